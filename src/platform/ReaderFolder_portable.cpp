// Without descriptors a reader is given the folder's path; before each use the path is
// looked at again, so a folder renamed or replaced since the plan opened it is noticed
// (by its time of birth where the system keeps one, as the portable FolderHandle does).
// A swap between that look and the reader's open is not caught here.
#include "ReaderFolder.h"

namespace rb::platform {

ReaderFolder::ReaderFolder(const FolderHandle &folder) {
  if (!folder.isOpen()) return;
  m_path = encodePath(folder.path());
  m_identity = folder.identity();
  m_open = true;
}

ReaderFolder::~ReaderFolder() = default;

bool ReaderFolder::isOpen() const { return m_open; }
qintptr ReaderFolder::nativeHandle() const { return -1; }
const QByteArray &ReaderFolder::path() const { return m_path; }

bool ReaderFolder::stillThere() const {
  if (!m_open) return false;
  FolderHandle again;
  return again.open(decodeName(m_path)).ok() && again.identity() == m_identity;
}

}  // namespace rb::platform
