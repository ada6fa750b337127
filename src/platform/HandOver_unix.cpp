#include "HandOver.h"

#include "NativePath.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace rb::platform {

namespace {

// A folder path is never longer than this; anything longer is not one.
constexpr qsizetype MessageLimit = 8192;

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

using Cause = HandOverRefusal::Cause;

// The channel folder, made when missing; refused unless it is the user's own folder
// that only the user can enter.
bool checkedChannelFolder(QString &folder, HandOverRefusal &why) {
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) {
    why = {Cause::NoRuntimeFolder, {}, {}, 0};
    return false;
  }
  folder = NativePath::fromText(runtime).joined("renbanker").text();
  const QByteArray native = QFile::encodeName(folder);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    why = {Cause::CannotMake, folder, errorText(errno), 0};
    return false;
  }
  struct stat st;
  if (::lstat(native.constData(), &st) != 0) {
    why = {Cause::CannotExamine, folder, errorText(errno), 0};
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = {Cause::NotAFolder, folder, {}, 0};
    return false;
  }
  if (st.st_uid != ::getuid()) {
    why = {Cause::OtherOwner, folder, {}, 0};
    return false;
  }
  if ((st.st_mode & 07777) != 0700) {
    why = {Cause::OpenToOthers, folder, {}, unsigned(st.st_mode & 07777)};
    return false;
  }
  return true;
}

bool socketAddress(const QString &folder, sockaddr_un &address) {
  const QByteArray path = NativePath::fromText(folder).joined("handover").bytes();
  if (size_t(path.size()) >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return true;
}

// An absolute path of an existing folder, with nothing odd in it.
bool isFolderPath(const QByteArray &message) {
  if (message.isEmpty() || message.front() != '/' || message.contains('\0')) return false;
  struct stat st;
  return ::stat(message.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

HandOverSendResult SendFolderToRunningInstance(const QString &folder) {
  HandOverSendResult result;
  QString channel;
  if (!checkedChannelFolder(channel, result.refusal)) return {HandOverSent::Refused, result.refusal};
  sockaddr_un address;
  if (!socketAddress(channel, address)) return {HandOverSent::NoListener, {}};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {HandOverSent::NoListener, {}};
  if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    ::close(fd);
    return {HandOverSent::NoListener, {}};
  }
  const QByteArray message = QFile::encodeName(folder);
  qsizetype done = 0;
  while (done < message.size()) {
    const ssize_t n = ::send(fd, message.constData() + done, size_t(message.size() - done), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
  return {done == message.size() ? HandOverSent::Delivered : HandOverSent::NoListener, {}};
}

struct HandOverListener::Impl {
  struct Connection {
    int fd;
    QSocketNotifier *notifier;
    QByteArray message;
  };

  HandOverListener *q;
  int fd = -1;
  QString socketPath;
  QSocketNotifier *accepting = nullptr;
  std::vector<Connection *> connections;

  void acceptOne() {
    const int c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return;
    // Only the user's own processes are heard (the folder already keeps others out).
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
      ::close(c);
      return;
    }
    auto *connection = new Connection{c, new QSocketNotifier(c, QSocketNotifier::Read, q), {}};
    connections.push_back(connection);
    QObject::connect(connection->notifier, &QSocketNotifier::activated, q,
                     [this, connection] { read(connection); });
  }

  void read(Connection *connection) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        connection->message.append(buffer, n);
        if (connection->message.size() > MessageLimit) return finish(connection, false);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      return finish(connection, n == 0);
    }
  }

  void finish(Connection *connection, bool whole) {
    const QByteArray message = connection->message;
    connection->notifier->setEnabled(false);
    connection->notifier->deleteLater();
    ::close(connection->fd);
    std::erase(connections, connection);
    delete connection;
    if (whole && isFolderPath(message)) emit q->Arrived(QFile::decodeName(message));
  }
};

HandOverListener::HandOverListener(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {
  d->q = this;
}

HandOverListener::~HandOverListener() {
  for (Impl::Connection *c : d->connections) {
    ::close(c->fd);
    delete c;
  }
  if (d->fd >= 0) {
    ::close(d->fd);
    ::unlink(QFile::encodeName(d->socketPath).constData());
  }
}

// Called while the instance lock is held: a socket left by an instance that crashed is
// no one's, and is replaced.
bool HandOverListener::listen(HandOverRefusal &why) {
  QString channel;
  if (!checkedChannelFolder(channel, why)) return false;
  sockaddr_un address;
  if (!socketAddress(channel, address)) {
    why = {Cause::NameTooLong, channel, {}, 0};
    return false;
  }
  d->socketPath = QFile::decodeName(address.sun_path);
  ::unlink(address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    why = {Cause::CannotOpen, d->socketPath, errorText(errno), 0};
    if (fd >= 0) ::close(fd);
    return false;
  }
  d->fd = fd;
  d->accepting = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(d->accepting, &QSocketNotifier::activated, this, [this] { d->acceptOne(); });
  return true;
}

QString HandOverListener::ChannelFolder() {
  return NativePath::fromText(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .joined("renbanker")
      .text();
}

}  // namespace rb::platform
