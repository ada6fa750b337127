#pragma once

#include <QByteArray>
#include <QString>

namespace rb::platform {

// A path as the OS has it: its native bytes, so a name that is not valid text is still
// reached by what it is. Every layer joins a folder and a name, takes a path apart and
// shows it through this one value, so all of them agree on where the separator goes.
class NativePath {
 public:
  NativePath() = default;
  // Any native bytes are a path, so a call that takes one takes bytes as they are; a path
  // in the program's text is encoded with fromText.
  NativePath(QByteArray bytes) : m_bytes(std::move(bytes)) {}
  static NativePath fromText(const QString &path);

  const QByteArray &bytes() const { return m_bytes; }
  const char *data() const { return m_bytes.constData(); }
  bool isEmpty() const { return m_bytes.isEmpty(); }

  // The entry `name` (bare, native) of this folder, one "/" between them: the folder's own
  // separators at its end are dropped first, a root's among them ("/", "C:/"), so a root
  // and a folder given with a "/" at its end join as any other folder does.
  NativePath joined(const QByteArray &name) const;
  // The folder the path's last name lies in: "/a/b" gives "/a", "/a" gives "/", "b" gives ".".
  NativePath parent() const;
  // The path's last name: "/a/b" gives "b".
  QByteArray name() const;
  // The path as the program shows it (names that are not valid text with replacement
  // characters).
  QString text() const;

  bool operator==(const NativePath &) const = default;

 private:
  QByteArray m_bytes;
};

}  // namespace rb::platform
