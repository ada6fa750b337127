/*
 * Builds a folder list as one flat vector: the open folders from the volume's root down to the
 * current one, then that folder's subfolders one level deeper. The constructor, setPath and
 * Refresh all go through show(), which swaps the new rows in only after the reading has succeeded.
 * setPath also records the folder in DriveFolders, which is where a drive name given later gets
 * its folder from.
 */
#include "FolderTreeModel.h"

#include "DriveFolders.h"
#include "Failure.h"
#include "FolderFailure.h"
#include "FolderSnapshot.h"
#include "FolderText.h"
#include "NaturalOrder.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Volumes.h"

#include <algorithm>

namespace rb {

namespace {

QString joined(const QString &folder, const QByteArray &name) {
  return platform::NativePath::fromText(folder).joined(name).text();
}

// A drive's current folder, or the nearest folder above it that is still there.
QString folderOnDrive(const QString &driveName, const QString &root) {
  QString folder = DriveFolders::CurrentFolder(root);
  while (!platform::checkFolder(folder).ok()) {
    if (folder == root) throw DriveUnavailableFailure(driveName);
    const QString up = CleanFolderPath(folder + QStringLiteral("/.."));
    // A step that climbs above the root or no longer moves is replaced by the root, so the loop
    // ends: the next round either finds the root there or throws.
    folder = up.size() < root.size() || up == folder ? root : up;
  }
  return folder;
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject *parent) : QObject(parent) {
  const QString home = platform::homeFolder();
  const QString start = DriveFolders::CurrentFolder(DriveFolders::VolumeRootOf(home));
  // A list must exist even when the home folder cannot be read; the root then stands in.
  for (const QString &folder : {start, QStringLiteral("/")}) {
    try {
      show(folder, false);
      return;
    } catch (const Failure &) {
    }
  }
  // Neither folder could be listed: the path is kept without rows, FolderIndex() is -1, and
  // Refresh tries this folder again.
  m_path = start;
}

void FolderTreeModel::show(const QString &folder, bool reread) {
  const platform::FolderEntries *read = nullptr;
  const platform::FileResult r = FolderSnapshot::Read(folder, reread, read);
  if (!r.ok()) throw FolderFailure(r, folder);
  if (const QString left = FolderSnapshot::UnexaminedText(folder, *read); !left.isEmpty() && m_tell)
    m_tell(left);
  // Copied because the snapshot is shared with the other lists and the sort below works in place.
  std::vector<QByteArray> folders = read->folders;

  std::vector<Entry> entries;
  QString root = DriveFolders::VolumeRootOf(folder);
  // Without a known volume root, the text up to the first "/" stands in: "/" for "/srv/pics".
  if (root.isEmpty()) root = folder.left(folder.indexOf(QLatin1Char('/')) + 1);
  QString at = root;
  entries.push_back({root, root, 0, true, true});
  // For "/srv/pics" under the root "/", the open rows are "/", "/srv" and "/srv/pics" at levels 0,
  // 1 and 2, and the subfolders get level 3.
  for (const QString &part : folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at = joined(at, platform::encodePath(part));
    entries.push_back({at, part, int(entries.size()), true, true});
  }
  const int level = int(entries.size());
  NaturalSort(folders);
  for (const QByteArray &native : folders) {
    const QString name = platform::decodeName(native);
    entries.push_back({joined(folder, native), name, level, false, platform::isFaithfulName(native)});
  }
  m_entries.swap(entries);
  m_path = folder;
  // Must follow the swap, since FolderIndex() counts the open rows of m_entries. They stand first,
  // so three open rows give index 2.
  m_highlight = FolderIndex();
  emit Listed();
}

int FolderTreeModel::FolderIndex() const {
  return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.open; })) - 1;
}

void FolderTreeModel::checkIndex(int index) const {
  if (index >= 0 && index < ListCount()) return;
  throw Failure(
      Failure::InvalidPropertyValue,
      QStringLiteral("フォルダー一覧の番号 %1 は範囲外です（項目数 %2）").arg(index).arg(ListCount()));
}

bool FolderTreeModel::setPath(const QString &pathOrDrive) {
  // Nothing stored yet (a first start): the list keeps its folder.
  if (pathOrDrive.isEmpty()) return false;
  if (IsBeyondPathLimit(pathOrDrive)) throw PathBeyondLimitFailure(pathOrDrive);
  const QString root = DriveFolders::RootOfDriveName(pathOrDrive);
  const QString folder = root.isEmpty() ? CleanFolderPath(pathOrDrive) : folderOnDrive(pathOrDrive, root);
  // Compared before show(), which overwrites m_path.
  const bool changed = folder != m_path;
  show(folder, false);
  // Reached only when show() has not thrown, so a folder that cannot be listed is not remembered
  // for its drive.
  DriveFolders::SetCurrentFolder(folder);
  return changed;
}

void FolderTreeModel::Refresh() { show(m_path, true); }

QString FolderTreeModel::List(int index) const { return EntryAt(index).path; }

const FolderTreeModel::Entry &FolderTreeModel::EntryAt(int index) const {
  checkIndex(index);
  return m_entries[size_t(index)];
}

// A row of -1 is refused, and the signal goes out even when the row is already highlighted.
void FolderTreeModel::setHighlight(int row) {
  checkIndex(row);
  m_highlight = row;
  emit HighlightMoved();
}

}  // namespace rb
