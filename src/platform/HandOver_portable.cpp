#include "HandOver.h"

#include <QDir>
#include <QStandardPaths>

// The portable layer has no channel: a second start with a folder is told that an
// instance runs, as one without a folder is.
namespace rb::platform {

struct HandOverListener::Impl {};

HandOverSendResult SendFolderToRunningInstance(const QString &) { return {HandOverSent::Unsupported, {}}; }

HandOverListener::HandOverListener(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {}
HandOverListener::~HandOverListener() = default;

bool HandOverListener::listen(QString &reason) {
  reason = QStringLiteral("この環境ではフォルダーの受け渡しができません");
  return false;
}

QString HandOverListener::ChannelFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/renbanker");
}

}  // namespace rb::platform
