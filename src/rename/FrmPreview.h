#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QTreeView;

namespace rb {
class CommandButton;
}

namespace rb::rename {

struct PreparedRun;
class PreviewModel;

// 変換のプレビュー: the run that "変換" would make for the selection and the numbering row
// as they are, file by file, old name beside new name, the files the plan refuses marked
// with why. "変換" (only while no file is refused) closes the window and runs exactly
// what the main window's "変換" runs; "閉じる" closes it. The main window takes no input
// while it is open (window-modal), so what it shows stays what "変換" would do.
class FrmPreview : public QDialog {
  Q_OBJECT

 public:
  FrmPreview(QWidget *mainWindow, PreparedRun &&run, std::function<void()> rename);

  // Load: over the main window's middle.
  void Form_Load();

  QLabel *LblSummary;
  QTreeView *ListPreview;
  CommandButton *CmdHenkan;  // 変換
  CommandButton *CmdClose;   // 閉じる

  PreviewModel &model() const { return *m_model; }

  void CmdHenkan_Click();
  void CmdClose_Click();

 private:
  QWidget *m_mainWindow;
  PreviewModel *m_model;
  std::function<void()> m_rename;
};

}  // namespace rb::rename
