#pragma once

#include "platform/FileSystem.h"

#include <QString>

namespace rb {

// One reading of a folder shared by the lists that show it in the same step: a change
// of the right folder lists it in the folder list and in both file lists, and start-up
// does that for a folder of thousands of files. The reading is kept only until the
// event loop next runs and only while the folder's own times are unchanged; Refresh
// never uses it.
class FolderSnapshot {
 public:
  // The folder's entries; fresh reads the folder whatever is kept. A failure to read
  // is returned and nothing is kept.
  static platform::FileResult Read(const QString &folder, bool fresh,
                                   const platform::FolderEntries *&entries);

  // Changes with every reading and every drop, so what was made from a reading can be
  // kept alongside it.
  static quint64 Generation();
};

}  // namespace rb
