#include "StartFolder.h"

#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "platform/Volumes.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"

namespace rb::StartFolder {

namespace {

// A folder the lists can show: there, a folder, readable, and its entries can be read.
platform::FileResult readable(const QString &folder) {
  if (platform::encodePath(folder).size() >= platform::maxPathBytes())
    return platform::FileResult::fromErrno(ENAMETOOLONG);
  if (const platform::FileResult r = platform::checkFolder(folder); !r.ok()) return r;
  platform::FolderEntries entries;
  return platform::readFolder(folder, entries);
}

}  // namespace

Choice Choose() {
  const QString home = platform::homeFolder();
  const platform::FileResult r = home.isEmpty() ? platform::FileResult::fromErrno(ENOENT) : readable(home);
  if (r.ok()) return {home, QString()};
  QString folder = home.isEmpty() ? QStringLiteral("/") : home;
  while (folder != QLatin1String("/")) {
    folder = platform::NativePath::fromText(folder).parent().text();
    if (readable(folder).ok()) break;
  }
  const QString shownHome =
      home.isEmpty() ? QStringLiteral("（ホームフォルダーが設定されていません）") : home;
  return {folder, QStringLiteral("ホームフォルダー「%1」を開けません：%2。代わりに「%3」を表示します")
                      .arg(shownHome, Failure::causeText(r), folder)};
}

}  // namespace rb::StartFolder
