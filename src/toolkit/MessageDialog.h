#pragma once

#include "Question.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace rb {

// The program's message box and question dialog: an icon, the text, what the question
// adds below it, the "apply to all" box and a row of answers. However long the text and
// the names in it, the box fits on the screen: names are shortened in the middle, lines
// wrap anywhere, and a text taller than half the screen scrolls.
//
// Enter gives the focused answer (at first the Enter answer), Esc and the close box the
// Esc answer; an answer's access key works with Alt or, as in any message box, alone.
class MessageDialog : public QDialog {
  Q_OBJECT

 public:
  MessageDialog(QWidget *parent, const Question &question);

  // The answer given, or the Esc answer while none has been given.
  Reply reply() const;

  const QList<QPushButton *> &answerButtons() const { return m_buttons; }
  QCheckBox *applyToAllBox() const { return m_applyToAll; }
  QTextEdit *textView() const { return m_text; }

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void choose(int index);
  void fitOnScreen();

  Question m_question;
  QTextEdit *m_text = nullptr;
  QCheckBox *m_applyToAll = nullptr;
  QList<QPushButton *> m_buttons;
  int m_chosen;
};

}  // namespace rb
