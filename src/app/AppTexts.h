#pragma once

#include "platform/HandOver.h"

#include <QString>

// The main window's own message texts: those more than one of its commands shows, and the
// words for what the platform layer reports of the window's own means.
namespace rb::AppTexts {

// A command that cannot run while view mode shows the right folder's pictures, and the
// title it is told under.
inline const QString RefusedInViewMode = QStringLiteral("画像表示モードでは変更できません");
inline const QString ViewModeTitle = QStringLiteral("画像表示モード");

// The hand-over's refusals in the program's words: the start's and the running window's.
inline QString HandOverText(const platform::HandOverRefusal &why) {
  using Cause = platform::HandOverRefusal::Cause;
  switch (why.cause) {
    case Cause::None:
      break;
    case Cause::NoRuntimeFolder:
      return QStringLiteral("ユーザーの実行時フォルダーがありません");
    case Cause::CannotMake:
      return QStringLiteral("受け渡しのフォルダー「%1」を作れません：%2").arg(why.path, why.systemText);
    case Cause::CannotExamine:
      return QStringLiteral("受け渡しのフォルダー「%1」を調べられません：%2").arg(why.path, why.systemText);
    case Cause::NotAFolder:
      return QStringLiteral("受け渡しのフォルダー「%1」はフォルダーではありません").arg(why.path);
    case Cause::OtherOwner:
      return QStringLiteral("受け渡しのフォルダー「%1」は他のユーザーのものです").arg(why.path);
    case Cause::OpenToOthers:
      return QStringLiteral(
                 "受け渡しのフォルダー「%1」は持ち主以外にも開かれています（モード %2、0700 であるべきです）")
          .arg(why.path)
          .arg(why.mode, 4, 8, QLatin1Char('0'));
    case Cause::NameTooLong:
      return QStringLiteral("受け渡しのフォルダー「%1」の名前が長すぎます").arg(why.path);
    case Cause::CannotOpen:
      return QStringLiteral("受け渡しの通路「%1」を開けません：%2").arg(why.path, why.systemText);
    case Cause::Unsupported:
      return QStringLiteral("この環境ではフォルダーの受け渡しができません");
  }
  return QString();
}

}  // namespace rb::AppTexts
