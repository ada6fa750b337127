#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace rb {

enum class MessageIcon { None, Warning, Question, Information };

// Answers and the check box as the questions of the program word them: the letter after
// "&" is the access key.
namespace Captions {
inline const QString Overwrite = QStringLiteral("上書き(&R)");
inline const QString Skip = QStringLiteral("スキップ(&S)");
inline const QString Cancel = QStringLiteral("キャンセル");
inline const QString Yes = QStringLiteral("はい(&Y)");
inline const QString No = QStringLiteral("いいえ(&N)");
inline const QString Ok = QStringLiteral("OK");
inline const QString ApplyToAll = QStringLiteral("以降すべてに適用(&A)");
// A rename run that never ended, or was stopped part-way: finished, taken back, or left.
inline const QString Continue = QStringLiteral("続きを実行(&C)");
inline const QString Undo = QStringLiteral("元に戻す(&U)");
inline const QString Leave = QStringLiteral("そのまま(&L)");
}  // namespace Captions

// A question put to the user. `kind` names it for the scripts of tests ("replace",
// "transferError", "trash", "permanentDelete", "recovery", "undo", "temporaryNames", …);
// the real dialog does not show it.
struct Question {
  QString kind;
  QString text;
  QString title;  // "" shows the program's title
  MessageIcon icon = MessageIcon::Question;
  QStringList answers;    // captions, left to right, with their access keys
  int enterAnswer = 0;    // what Enter gives
  int escapeAnswer = -1;  // what Esc and the close box give; -1: the last answer
  QString applyToAll;     // the check box's caption; "" for none
  // Builds more content for the real dialog, under the text (the two files of a replace
  // question side by side). The test double records that there is one, no more.
  std::function<QWidget *(QWidget *parent)> extraContent;

  int escapeIndex() const { return escapeAnswer >= 0 ? escapeAnswer : int(answers.size()) - 1; }
};

// The user's answer: which answer, and whether "apply to all" was checked.
struct Reply {
  int index = -1;
  QString answer;  // its caption, as in Question::answers
  bool applyToAll = false;

  bool is(const QString &caption) const { return answer == caption; }
};

// What a name dialog gave back: OK with the name as typed, or nothing (キャンセル, or the
// close box).
struct NameReply {
  bool ok = false;
  QString name;
};

// A name asked for in a dialog of its own (the new folder's). `kind` names it for the
// scripts of tests ("folderName"); `dialog` shows the real dialog modally and returns
// once it has gone.
struct NameRequest {
  QString kind;
  QString title;  // the dialog's title, for the record
  std::function<NameReply(QWidget *parent)> dialog;
};

}  // namespace rb
