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
  Refused,     // the channel folder is not safe to use (see the refusal)
  Unsupported  // this platform layer has no channel
};

// Why the channel cannot be used, with the facts the caller words it by.
struct HandOverRefusal {
  enum class Cause {
    None,
    NoRuntimeFolder,  // the user has no runtime folder
    CannotMake,       // the channel folder could not be made
    CannotExamine,    // the channel folder could not be looked at
    NotAFolder,       // something else stands at the channel folder's path
    OtherOwner,       // the channel folder belongs to another user
    OpenToOthers,     // the channel folder lets others in (`mode`)
    NameTooLong,      // the channel's path is too long for a socket
    CannotOpen,       // the channel (`path`, the socket) could not be opened
    Unsupported,      // this platform layer has no channel
  };
  Cause cause = Cause::None;
  QString path;        // the channel folder, or for CannotOpen its socket
  QString systemText;  // the OS's words for the error behind it, where there is one
  unsigned mode = 0;   // the folder's permission bits (OpenToOthers)
};

struct HandOverSendResult {
  HandOverSent sent = HandOverSent::NoListener;
  HandOverRefusal refusal;  // why the channel was refused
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

  // False when the channel cannot be opened; `why` says why.
  bool listen(HandOverRefusal &why);

  // Where the channel lives (the folder of mode 0700), for tests.
  static QString ChannelFolder();

 signals:
  void Arrived(const QString &folder);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
