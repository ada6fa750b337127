/*
 * Turns the cause of a failed read into the Japanese text shown to the user, either as a clause of
 * its own or set into a sentence with the file's name.
 */
#include "ReaderTexts.h"

#include "platform/FileSystem.h"

namespace rb::readers {

using reader::ReadCause;

QString UnreadableMark() { return QStringLiteral("読めません"); }

QString CauseText(ReadCause cause, int systemCode) {
  // None, and a value outside the enum, get the general text after the switch.
  switch (cause) {
    case ReadCause::None:
      break;
    case ReadCause::NotAPicture:
      return QStringLiteral("画像ファイルではないか、対応していない形式です");
    case ReadCause::OpenFailed:
      // The one text that shows systemCode; the other causes leave it out.
      return QStringLiteral("ファイルを開けません（エラー %1）").arg(systemCode);
    case ReadCause::Crashed:
      return QStringLiteral("読み取りの途中で読み取りプログラムが異常終了しました");
    case ReadCause::Aborted:
      return QStringLiteral("読み取りの途中で読み取りプログラムが中断しました");
    case ReadCause::TimedOut:
      return QStringLiteral("時間内に読み終わりませんでした");
    case ReadCause::OutOfMemory:
      return QStringLiteral("読み取りに使えるメモリを超えました");
    case ReadCause::NoReader:
      return QStringLiteral("読み取りプログラムを起動できません");
    case ReadCause::Garbled:
      return QStringLiteral("読み取りプログラムの応答が壊れています");
    case ReadCause::Cancelled:
      return QStringLiteral("読み取りを取りやめました");
    case ReadCause::NoPreview:
      return QStringLiteral("RAW ファイルにプレビュー画像がありません");
  }
  return QStringLiteral("読み取れません");
}

QString UnreadableText(const QByteArray &name, ReadCause cause, int systemCode) {
  // Both values go into one arg call: chained calls would replace a "%2" that is part of the
  // file's name.
  return QStringLiteral("ファイル「%1」を読めません：%2")
      .arg(platform::decodeName(name), CauseText(cause, systemCode));
}

}  // namespace rb::readers
