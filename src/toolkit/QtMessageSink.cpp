#include "QtMessageSink.h"

#include "MessageDialog.h"

namespace rb {

void QtMessageSink::show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) {
  Question q;
  q.kind = QStringLiteral("message");
  q.text = text;
  q.title = title;
  q.icon = icon;
  q.answers = {Captions::Ok};
  q.enterAnswer = q.escapeAnswer = 0;
  ask(parent, q);
}

Reply QtMessageSink::ask(QWidget *parent, const Question &question) {
  MessageDialog dialog(parent, question);
  dialog.exec();
  return dialog.reply();
}

NameReply QtMessageSink::askName(QWidget *parent, const NameRequest &request) {
  return request.dialog(parent);
}

}  // namespace rb
