#include "ReaderFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace rb::platform {

ReaderFolder::ReaderFolder(const FolderHandle &folder) {
  if (!folder.isOpen()) return;
  // A descriptor of its own, to the same open folder: the caller may close its handle.
  m_handle = ::fcntl(int(folder.nativeHandle()), F_DUPFD_CLOEXEC, 3);
  m_path = encodePath(folder.path());
  m_identity = folder.identity();
  m_open = m_handle >= 0;
}

ReaderFolder::~ReaderFolder() {
  if (m_handle >= 0) ::close(int(m_handle));
}

bool ReaderFolder::isOpen() const { return m_open; }
qintptr ReaderFolder::nativeHandle() const { return m_handle; }
const QByteArray &ReaderFolder::path() const { return m_path; }
bool ReaderFolder::stillThere() const { return m_open; }

}  // namespace rb::platform
