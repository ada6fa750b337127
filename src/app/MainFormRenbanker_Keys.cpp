#include "MainFormRenbanker.h"

#include "toolkit/RunGuard.h"

#include <QKeyEvent>

// The keys of two-pane file managers and image viewers. Each runs the handler of the
// button it stands for, and only where that button would act: while it is shown and
// enabled, never while a run holds the window (the run's guard keeps keys from it too).
namespace rb {

namespace {

bool isInLeftPane(const QWidget *focus, const MainFormRenbanker &w) {
  for (const QWidget *c = focus; c; c = c->parentWidget())
    if (c == w.File1 || c == w.Dir1 || c == w.Drive1) return true;
  return false;
}

bool isFolderList(const QWidget *focus) {
  return qobject_cast<const DirListBox *>(focus) || qobject_cast<const DriveListBox *>(focus);
}

}  // namespace

const QString &MainFormRenbanker::KeysText() {
  static const QString text = QStringLiteral(
      "F5\tコピー（動作モードのコピー >>）\n"
      "F6\t移動（動作モードの移動 >>）\n"
      "F7\t新しいフォルダー\n"
      "F8, Delete\t右側で選んだファイルをごみ箱へ削除\n"
      "Shift+Delete\t右側で選んだファイルを完全に削除\n"
      "Ctrl+A\tファイル一覧のすべてを選択\n"
      "\n"
      "画像表示モード\n"
      "→, PgDn\t次の画像\n"
      "←, PgUp\t前の画像\n"
      "Delete, F8\t表示している画像をごみ箱へ削除\n"
      "Enter\t拡大表示\n"
      "\n"
      "ドラッグ＆ドロップ\n"
      "左のファイル一覧から右のファイル一覧・フォルダー一覧へ：コピー（Shift を押しながらで移動）\n"
      "他のプログラムから右のファイル一覧へ：コピー\n"
      "ファイル一覧から他のプログラムへ：選んだファイルを渡します");
  return text;
}

void MainFormRenbanker::mnuKeys_Click() {
  m_dispatch.untrapped(
      [&] { m_seams.messages.show(this, KeysText(), MessageIcon::None, QStringLiteral("キー操作")); });
}

// Runs the button's handler where the button would take the click.
bool MainFormRenbanker::pressFor(CommandButton *button, void (MainFormRenbanker::*handler)()) {
  if (RunGuard::Running() || !button->isVisibleTo(this) || !button->isEnabled()) return false;
  (this->*handler)();
  return true;
}

bool MainFormRenbanker::handleKey(const QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  const QWidget *focus = focusWidget();
  if (mods == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_F5:
        return pressFor(CmdCopy, &MainFormRenbanker::CmdCopy_Click) ||
               pressFor(CmdQuiqCopy, &MainFormRenbanker::CmdQuiqCopy_Click);
      case Qt::Key_F6:
        return pressFor(CmdMove, &MainFormRenbanker::CmdMove_Click) ||
               pressFor(CmdQuiqMove, &MainFormRenbanker::CmdQuiqMove_Click);
      case Qt::Key_F7:
        return pressFor(CmdMdir, &MainFormRenbanker::CmdMdir_Click);
      case Qt::Key_F8:
      case Qt::Key_Delete:
        // The delete acts on the right pane: not where the user is at work on the left.
        if (isInLeftPane(focus, *this)) return false;
        return pressFor(CmdDeleat, &MainFormRenbanker::CmdDeleat_Click) ||
               pressFor(CmdDeleatView, &MainFormRenbanker::CmdDeleatView_Click);
      default:
        break;
    }
    // View mode's keys, but in the drive and folder lists, which keep theirs.
    if (isFolderList(focus)) return false;
    switch (key) {
      case Qt::Key_Right:
      case Qt::Key_PageDown:
        return pressFor(CmdNext, &MainFormRenbanker::CmdNext_Click);
      case Qt::Key_Left:
      case Qt::Key_PageUp:
        return pressFor(CmdPrevious, &MainFormRenbanker::CmdPrevious_Click);
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (RunGuard::Running() || !Image1->isVisibleTo(this)) return false;
        Image1_DblClick();
        return true;
      default:
        return false;
    }
  }
  if (mods == Qt::ShiftModifier && key == Qt::Key_Delete && !isInLeftPane(focus, *this))
    return pressFor(CmdDeleat, &MainFormRenbanker::DeletePermanently);
  return false;
}

// What the focused control does not take comes up to the window.
void MainFormRenbanker::keyPressEvent(QKeyEvent *event) {
  if (handleKey(event)) return event->accept();
  QMainWindow::keyPressEvent(event);
}

// The view list keeps Page Up and Page Down for itself; in view mode they step instead.
bool MainFormRenbanker::eventFilter(QObject *watched, QEvent *event) {
  if (watched == File3 && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) && handleKey(key)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace rb
