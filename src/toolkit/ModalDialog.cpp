#include "ModalDialog.h"

#include "Window.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace rb {

ModalDialog::ModalDialog(QWidget *mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow) {}

void ModalDialog::centreOverMainWindow() { CenterOverMainWindow(this, m_mainWindow); }

// Before the first show the frame is not known and the load step centred the bare window;
// now that it is, centre the framed one.
void ModalDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (!m_centredWithFrame && frameGeometry().size() != size()) centreOverMainWindow();
  m_centredWithFrame = true;
}

void ModalDialog::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->ignore();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The dialog's own focus, which is the user's while it is the active window.
      if (auto *button = qobject_cast<QAbstractButton *>(focusWidget())) button->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace rb
