#pragma once

#include "toolkit/Question.h"

#include <QString>

// The transfers' words that more than one place tells the user, and the answers of the file
// operation's own questions beside the common ones.
namespace rb::Captions {
inline const QString KeepBoth = QStringLiteral("両方残す(&K)");
inline const QString DeletePermanently = QStringLiteral("完全に削除(&D)");
}  // namespace rb::Captions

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
