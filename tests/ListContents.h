#pragma once

#include "toolkit/FileListModel.h"
#include "toolkit/FolderTreeModel.h"

#include <QStringList>

namespace rbtest {

// What a file list shows, entry by entry (bare names).
inline QStringList ListedNames(const rb::FileListModel &list) {
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i) names << list.List(i);
  return names;
}

// What a folder list shows, entry by entry (full paths).
inline QStringList ListedPaths(const rb::FolderTreeModel &dir) {
  QStringList paths;
  for (int i = 0; i < dir.ListCount(); ++i) paths << dir.List(i);
  return paths;
}

}  // namespace rbtest
