#pragma once

#include <QString>

// The message texts that more than one command shows, written once: the transfers', view
// mode's and the error report's.
namespace rb::MessageTexts {

// An empty list (copy, move, delete, quick mode, view mode).
inline const QString NoFiles = QStringLiteral("ファイルがありません！");
// Entries listed, none selected.
inline const QString SelectToCopy = QStringLiteral("コピーするファイルを選択して下さい");
inline const QString SelectToMove = QStringLiteral("移動するファイルを選択して下さい");
inline const QString SelectToDelete = QStringLiteral("削除するファイルを選択して下さい");
// What stands under a name that a file was to take.
inline const QString FolderOfThatName = QStringLiteral("同じ名前のフォルダーがあります");
// The title of those and of the error report.
inline const QString ErrorTitle = QStringLiteral("Error");

}  // namespace rb::MessageTexts
