#pragma once

#include "MountedAt.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rbtest {

// A network share of the test's own: an sshd of its own on 127.0.0.1 (its own host key
// and configuration, a key of its own as the only way in, a free port chosen now) serving
// a temporary folder, mounted with sshfs for the length of one test; unmounted and the
// server ended when it goes. Neither a system sshd nor the user's ~/.ssh is used. Where
// the machine cannot (no sshd, no sshfs, no /dev/fuse), reason() says why and the test
// skips:
//
//   rbtest::SshShare share;
//   if (!share.ok()) QSKIP(qPrintable(share.reason()));
//
// sshfs as it comes: no RENAME_NOREPLACE, a link is a new node with a number of its own,
// and every mount numbers the nodes anew.
class SshShare {
 public:
  SshShare() {
    if (!m_dir.isValid()) {
      fail(QStringLiteral("no temporary folder"));
      return;
    }
    m_served = m_dir.path() + QStringLiteral("/served");
    m_mount = m_dir.path() + QStringLiteral("/mnt");
    QDir().mkpath(m_served);
    QDir().mkpath(m_mount);
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
      fail(QStringLiteral("no /dev/fuse on this machine: sshfs cannot mount"));
      return;
    }
    for (const QString &tool : {Sshd, QStringLiteral("sshfs"), QStringLiteral("ssh-keygen")})
      if (!QFile::exists(tool) && QStandardPaths::findExecutable(tool).isEmpty()) {
        fail(tool + QStringLiteral(" is not installed (Debian: openssh-server, sshfs)"));
        return;
      }
    if (!startServer()) return;
    mount();
  }

  ~SshShare() {
    unmount();
    if (m_server.state() != QProcess::NotRunning) {
      m_server.terminate();
      if (!m_server.waitForFinished(10000)) m_server.kill();
      m_server.waitForFinished(10000);
    }
  }

  SshShare(const SshShare &) = delete;
  SshShare &operator=(const SshShare &) = delete;

  bool ok() const { return m_mounted && m_reason.isEmpty(); }
  QString reason() const { return m_reason; }
  // The folder as the client sees it, through the mount; and as the server holds it.
  QString path() const { return m_mount; }
  QString served() const { return m_served; }

  // Mounts the served folder (again); false, with reason(), when it does not mount.
  bool mount() {
    if (m_mounted) return true;
    const QStringList args{
        QStringLiteral("%1@127.0.0.1:%2").arg(userName(), m_served),
        m_mount,
        QStringLiteral("-F"),
        QStringLiteral("/dev/null"),
        QStringLiteral("-p"),
        QString::number(m_port),
        QStringLiteral("-o"),
        QStringLiteral("IdentityFile=%1/client_key,IdentitiesOnly=yes,UserKnownHostsFile=%1/known_hosts,"
                       "StrictHostKeyChecking=yes,BatchMode=yes,PasswordAuthentication=no")
            .arg(m_dir.path()),
    };
    if (!run(QStringLiteral("sshfs"), args)) return false;
    m_mounted = isMounted();
    if (!m_mounted) fail(QStringLiteral("sshfs ended but nothing is mounted at ") + m_mount);
    return m_mounted;
  }

  // Unmounts it, lazily where a process still holds something of it.
  bool unmount() {
    if (!m_mounted) return true;
    const QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty()
                                   ? QStringLiteral("fusermount")
                                   : QStringLiteral("fusermount3");
    if (!run(fusermount, {QStringLiteral("-u"), m_mount}, true))
      run(fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), m_mount}, true);
    m_mounted = isMounted();
    return !m_mounted;
  }

 private:
  static constexpr const char *SshdPath = "/usr/sbin/sshd";  // sshd must be named absolutely
  inline static const QString Sshd = QString::fromLatin1(SshdPath);

  static QString userName() {
    const passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
  }

  // A port free now on 127.0.0.1: the kernel's pick for a socket bound to port 0.
  static int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) == 0)
      port = ntohs(a.sin_port);
    ::close(fd);
    return port;
  }

  bool answers() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(m_port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return connected;
  }

  bool startServer() {
    const QString d = m_dir.path();
    if (!run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
              QString(), QStringLiteral("-f"), d + QStringLiteral("/host_key")}) ||
        !run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
              QString(), QStringLiteral("-f"), d + QStringLiteral("/client_key")}))
      return false;
    m_port = freePort();
    if (m_port == 0) {
      fail(QStringLiteral("no free port on 127.0.0.1"));
      return false;
    }
    QFile::copy(d + QStringLiteral("/client_key.pub"), d + QStringLiteral("/authorized_keys"));
    QFile hostPub(d + QStringLiteral("/host_key.pub"));
    QFile known(d + QStringLiteral("/known_hosts"));
    if (!hostPub.open(QIODevice::ReadOnly) || !known.open(QIODevice::WriteOnly)) {
      fail(QStringLiteral("cannot write the keys"));
      return false;
    }
    known.write(QStringLiteral("[127.0.0.1]:%1 ").arg(m_port).toUtf8() + hostPub.readAll());
    known.close();
    QFile config(d + QStringLiteral("/sshd_config"));
    if (!config.open(QIODevice::WriteOnly)) {
      fail(QStringLiteral("cannot write the server's configuration"));
      return false;
    }
    config.write(QStringLiteral("Port %1\n"
                                "ListenAddress 127.0.0.1\n"
                                "HostKey %2/host_key\n"
                                "AuthorizedKeysFile %2/authorized_keys\n"
                                "AuthenticationMethods publickey\n"
                                "PubkeyAuthentication yes\n"
                                "PasswordAuthentication no\n"
                                "KbdInteractiveAuthentication no\n"
                                "PermitRootLogin prohibit-password\n"
                                "StrictModes no\n"
                                "UsePAM no\n"
                                "PidFile none\n"
                                "Subsystem sftp internal-sftp\n")
                     .arg(m_port)
                     .arg(d)
                     .toUtf8());
    config.close();
    // sshd's privilege separation wants its empty folder, which a fresh system may lack.
    if (::geteuid() == 0) QDir().mkpath(QStringLiteral("/run/sshd"));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(Sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                          d + QStringLiteral("/sshd_config")});
    if (!m_server.waitForStarted(10000)) {
      fail(QStringLiteral("sshd does not start: ") + m_server.errorString());
      return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!answers()) {
      if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
        m_server.waitForFinished(1000);
        fail(QStringLiteral("sshd does not answer on port %1: ").arg(m_port) +
             QString::fromLocal8Bit(m_server.readAll()).trimmed());
        return false;
      }
      m_server.waitForReadyRead(20);  // its log, or the next look
    }
    return true;
  }

  bool isMounted() const { return IsMountedAt(m_mount); }

  void fail(const QString &why) { m_reason = why; }

  bool run(const QString &program, const QStringList &args, bool quiet = false) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      if (!quiet)
        fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed() +
             p.errorString());
      return false;
    }
    return true;
  }

  QTemporaryDir m_dir;
  QString m_served, m_mount, m_reason;
  QProcess m_server;
  int m_port = 0;
  bool m_mounted = false;
};

}  // namespace rbtest
