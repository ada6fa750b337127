/*
 * Words how a stopped run ended; a run with nothing done gets its own sentence, and the cancelled
 * text leads into either form.
 */
#include "TransferTexts.h"

namespace rb::transfer {

QString DoneCountText(const QString &verb, int selected, int done) {
  if (done == 0) return QStringLiteral("どのファイルも%1していません。").arg(verb);
  return QStringLiteral("選択した %1 個のうち %2 個を%3したところで止めました。")
      .arg(selected)
      .arg(done)
      .arg(verb);
}

QString CancelledText(const QString &verb, int selected, int done) {
  return QStringLiteral("キャンセルしました。\n") + DoneCountText(verb, selected, done);
}

}  // namespace rb::transfer
