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

  // What the user is to learn, once, of the entries of `folder` that the lists leave out
  // because they could not be examined (a link that leads round in a circle, an entry the
  // volume cannot describe): the lists still show the rest. Whichever list reads the
  // folder first tells it; "" when there is nothing new to tell.
  static QString UnexaminedText(const QString &folder, const platform::FolderEntries &entries);

  // Starts reading the folder on a thread of its own, for a Read of it to come (start-up
  // knows the two folders it will show before its window exists). Read takes that reading
  // only while the folder's stamp is still the one taken before it; otherwise it reads
  // anew.
  static void Prefetch(const QString &folder);
};

}  // namespace rb
