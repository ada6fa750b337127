#pragma once

#include <QString>

// The words that the standard and the quick transfers both tell the user.
namespace rb::transfer {

// The question before a delete for good, after what it deletes.
inline const QString DeleteForGoodQuestion =
    QStringLiteral("完全に削除しますか？削除したファイルは元に戻せません。");

// How far a run over the selection got: "選択した 5 個のうち 2 個をコピーしたところで止めました。",
// or that no file was touched.
QString DoneCountText(const QString &verb, int selected, int done);

// What follows a run the user stopped (キャンセル, Esc, the close box): that it was
// cancelled, and how many of the selected files were done.
QString CancelledText(const QString &verb, int selected, int done);

}  // namespace rb::transfer
