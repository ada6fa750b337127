#include "NativePath.h"

#include "FileSystem.h"

namespace rb::platform {

NativePath NativePath::fromText(const QString &path) { return NativePath(encodePath(path)); }

NativePath NativePath::joined(const QByteArray &name) const {
  qsizetype folder = m_bytes.size();
  while (folder > 0 && m_bytes[folder - 1] == '/') --folder;
  // A drive root ("C:\") loses its separator as "C:/" does.
  if (m_bytes.size() == 3 && m_bytes[1] == ':' && m_bytes[2] == '\\') folder = 2;
  // Built here rather than by adding to a copy: the folder's bytes are shared by the many
  // names joined to it, on several threads at once.
  QByteArray path;
  path.reserve(folder + 1 + name.size());
  path.append(m_bytes.constData(), folder).append('/').append(name);
  return NativePath(std::move(path));
}

NativePath NativePath::parent() const {
  const qsizetype slash = m_bytes.lastIndexOf('/');
  if (slash < 0) return NativePath(QByteArrayLiteral("."));
  return NativePath(m_bytes.left(qMax<qsizetype>(slash, 1)));
}

QByteArray NativePath::name() const { return m_bytes.mid(m_bytes.lastIndexOf('/') + 1); }

QString NativePath::text() const { return decodeName(m_bytes); }

}  // namespace rb::platform
