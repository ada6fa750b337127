#include "HandOver.h"

#include "NativePath.h"

#include <QDir>
#include <QStandardPaths>

// The portable layer has no channel: a second start with a folder is told that an
// instance runs, as one without a folder is.
namespace rb::platform {

struct HandOverListener::Impl {};

HandOverSendResult SendFolderToRunningInstance(const QString &) { return {HandOverSent::Unsupported, {}}; }

HandOverListener::HandOverListener(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {}
HandOverListener::~HandOverListener() = default;

bool HandOverListener::listen(HandOverRefusal &why) {
  why = {HandOverRefusal::Cause::Unsupported, {}, {}, 0};
  return false;
}

QString HandOverListener::ChannelFolder() {
  return NativePath::fromText(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .joined("renbanker")
      .text();
}

}  // namespace rb::platform
