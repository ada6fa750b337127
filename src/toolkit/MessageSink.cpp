#include "MessageSink.h"

#include <QMessageBox>

namespace rb {

void QtMessageSink::show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) {
  QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  title.isEmpty() ? ProgramTitle() : title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace rb
