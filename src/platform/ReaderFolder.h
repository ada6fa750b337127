#pragma once

#include "FolderHandle.h"

#include <QByteArray>
#include <QtGlobal>

// A folder as the reader processes are given it, held for as long as requests for it
// are under way, whatever becomes of the caller's own handle meanwhile: its descriptor
// where the layer holds one (handed to the reader with the request, so the reader opens
// names inside the very folder the plan holds, never a path built again); elsewhere its
// path with what the folder was when it was opened, looked at again before each use.
namespace rb::platform {

class ReaderFolder {
 public:
  explicit ReaderFolder(const FolderHandle &folder);
  ~ReaderFolder();
  ReaderFolder(const ReaderFolder &) = delete;
  ReaderFolder &operator=(const ReaderFolder &) = delete;

  bool isOpen() const;
  qintptr nativeHandle() const;    // -1 where the layer holds none
  const QByteArray &path() const;  // native bytes, as the folder was opened
  // Whether the folder is still the one the handle held: always, for a descriptor; for a
  // path, whether it still leads to the same folder.
  bool stillThere() const;

 private:
  qintptr m_handle = -1;
  QByteArray m_path;
  FolderIdentity m_identity;
  bool m_open = false;
};

}  // namespace rb::platform
