#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The channel through which a second start hands a folder to the running instance.
// It lives in the user's runtime folder, in a folder of its own that only its owner may
// enter (mode 0700, owned by the user, not a link): a channel folder that is anything
// else is refused by both sides, so no other user can hear or speak on it.
namespace rb::platform {

enum class HandOverSent {
  Delivered,   // a running instance took the connection; the folder is on its way
  NoListener,  // nothing listens: no instance runs, or one that has no channel
  Refused,     // the channel folder is not safe to use (see the reason)
  Unsupported  // this platform layer has no channel
};

struct HandOverSendResult {
  HandOverSent sent = HandOverSent::NoListener;
  QString reason;  // why a channel was refused, naming the folder
};

// Hands `folder` (an absolute path) to the running instance and returns at once.
HandOverSendResult SendFolderToRunningInstance(const QString &folder);

// The running instance's end: listens while it lives. Every folder path that arrives
// from a process of the same user is given to Arrived; whatever is not an absolute path
// of an existing folder is dropped.
class HandOverListener : public QObject {
  Q_OBJECT

 public:
  explicit HandOverListener(QObject *parent = nullptr);
  ~HandOverListener() override;

  // False when the channel cannot be opened; `reason` says why (naming the folder).
  bool listen(QString &reason);

  // Where the channel lives (the folder of mode 0700), for tests.
  static QString ChannelFolder();

 signals:
  void Arrived(const QString &folder);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
