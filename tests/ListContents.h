#pragma once

#include "toolkit/DirListBox.h"
#include "toolkit/FileListBox.h"

#include <QStringList>

namespace rbtest {

// What a file list shows, entry by entry (bare names).
inline QStringList ListedNames(const rb::FileListBox &list) {
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i) names << list.List(i);
  return names;
}

// What a folder list shows, entry by entry (full paths).
inline QStringList ListedPaths(const rb::DirListBox &dir) {
  QStringList paths;
  for (int i = 0; i < dir.ListCount(); ++i) paths << dir.List(i);
  return paths;
}

}  // namespace rbtest
