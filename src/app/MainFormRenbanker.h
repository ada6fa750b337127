#pragma once

#include "MainFormState.h"
#include "MainViewScreen.h"
#include "MainWindowDelegate.h"
#include "MenuCommands.h"
#include "NumberingRow.h"
#include "PaneCommands.h"
#include "Settings.h"
#include "readers/ReaderPool.h"
#include "rename/BatchRename.h"
#include "rename/ClockDialogs.h"
#include "rename/HenkancyuNotice.h"
#include "rename/JournalRun.h"
#include "rename/TakenDates.h"
#include "toolkit/Controls.h"
#include "toolkit/DirListBox.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FileListModel.h"
#include "toolkit/FolderTreeModel.h"
#include "toolkit/ImageBox.h"
#include "toolkit/MenuItemArray.h"
#include "toolkit/MessageSink.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/ScrollBar.h"
#include "transfer/NewFolder.h"
#include "transfer/OperationWatch.h"
#include "transfer/TransferCommands.h"
#include "view/ViewMode.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

class QAction;
class QMenu;

namespace rb::platform {
class InstanceLock;
class HandOverListener;
}  // namespace rb::platform

namespace rb {

// What waits for a person, handed to the windows so tests can answer for the user; and
// what tests and benchmarks watch of the rename runs and the file operation (the program
// hands none).
struct Seams {
  MessageSink &messages;
  rename::RunProbe *runProbe = nullptr;
  transfer::OperationWatch *operations = nullptr;  // each file operation as it starts
  // The program the window's reader processes run, and their deadlines: empty, the
  // program's own reader beside it (ReaderProgram()). Tests name the build's reader, or a
  // stand-in that crashes or never answers.
  QString readerProgram = {};
  readers::ReaderPoolOptions readerOptions = {};
  // カメラの時計合わせ's dialog; none: the real one.
  rename::ClockQuestions *clocks = nullptr;
};

// The program's one main window: both panes, the numbering row, the command buttons
// and the menus. It builds its controls from its layout (MainFormRenbanker_Layout.cpp)
// and wires them to its handlers, one per handled event; each handler runs the work of
// its subsystem (pane commands, menus, numbering and rename, view) under its error trap.
class MainFormRenbanker : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainFormRenbanker(Seams seams, QWidget *parent = nullptr);
  ~MainFormRenbanker() override;

  // The start sequence, run before the window is first shown. False when the window
  // unloaded itself (another instance runs) and must not be shown.
  bool Form_Load();
  // The folder of the command line, opened by the start sequence as the right pane's
  // folder instead of the remembered one.
  void setStartFolder(const QString &folder) { m_startFolder = folder; }
  // Right after the first show, before the window takes any input: the rename runs that
  // never ended are asked about and recovered; the undo item is set.
  void Form_Shown();

  MainFormState state;
  Dispatcher &dispatcher() { return m_dispatch; }

  // ---- what the lists show and the commands read ----
  FileListModel Files1{FileListModel::Selection::Extended}, Files2{FileListModel::Selection::Extended};
  FileListModel Files3{FileListModel::Selection::Single};  // the view list: the right folder, one entry
  FolderTreeModel Folders1, Folders2;

  // ---- controls (public, as the other windows and commands use them) ----
  DriveListBox *Drive1, *Drive2;
  DirListBox *Dir1, *Dir2;
  FileListBox *File1, *File2, *File3;
  ImageBox *Image1;
  ProgressBar *ProgressBar1;
  Label *LblDouki;
  CommandButton *CmdDouki1, *CmdDouki2;
  Frame *Frame1, *Frame2, *FrameView;
  Label *LblHyoujyun, *LblQuiq, *LblCopy, *LblIdou;
  CommandButton *CmdCopy, *CmdQuiqCopy, *CmdMove, *CmdQuiqMove;
  CommandButton *CmdPrevious, *CmdNext;
  Label *Label7, *Label8;
  CommandButton *CmdMdir;
  CommandButton *CmdDeleat, *CmdDeleatView;
  Label *LabelFileSize2;
  CommandButton *CmdAllFile, *CmdRename;
  CommandButton *CmdViewMode, *CmdSyuryou, *CmdKaishibanReset;
  Label *Label5, *Label3, *Label4, *Label6;
  TextBox *TextFileHead, *TextKaishibangou, *TextKetasu, *TextRear;
  ScrollBar *VScrollKaishibangou, *VScrollKetasu;
  QLabel *ImageLogo;
  Label *LabelFileSize, *LblFileCount, *LblNaname, *LblFileSousu;

  // ---- menus ----
  QMenu *MnuFile, *MnuKakucyoushi, *MnuDousa, *MnuBangou, *mnuHelp;
  QAction *FilePreview, *FileUndo, *FileEnd, *mnuVersion, *mnuKeys;
  QAction *BangouRaw;  // RAW・XMP も一緒に変換: checked, each picture's companions go along
  QAction *BangouDateFields;  // 日時を名前に入れる: checked, the head's and tail's date fields are filled in
  QAction *BangouPerDay;   // 日ごとに番号を振り直す: checked, the numbers start again each day
  QAction *BangouClocks;   // カメラの時計合わせ...
  QAction *mnuDateFields;  // ヘルプ → 日時の記号
  MenuItemArray *Kaku, *Dousa;
  MenuItemArray *Bangou;  // the numbering order: 0 by name, 1 by the dates taken

  // ---- other windows ----
  rename::HenkancyuNotice FrmHenkancyu{this};  // the notice of long renames
  // What the long runs ask of this window: its questions, its notice.
  JobDelegate &Delegate() { return m_delegate; }
  view::ViewMode &View() { return *m_view; }  // view mode and its zoom window
  // The dates taken read this session, by file.
  const rename::TakenDates &TakenDatesRead() const { return m_takenDates; }
  // The reader processes: what pictures say of themselves, and the pictures Qt cannot read.
  readers::ReaderPool &Readers() { return m_readers; }

  // A pane's folder list set by code, and the wiring that follows when its folder changed
  // (Dir1_Change, Dir2_Change). Fails as the folder list does, before anything follows.
  void SetLeftFolder(const QString &pathOrDrive);
  void SetRightFolder(const QString &pathOrDrive);

  // ---- handlers ----
  // Start and end of the program
  void CmdSyuryou_Click();
  void FileEnd_Click();
  // Pane wiring
  void Drive1_Change();
  void Drive2_Change();
  void Dir1_Change();
  void Dir2_Change();
  // Pane commands
  void CmdDouki1_Click();
  void CmdDouki2_Click();
  void CmdAllFile_Click();
  void File2_Click();
  // Menus
  void Kaku_Click(int index);
  void Dousa_Click(int index);
  void Bangou_Click(int index);
  void BangouDateFields_Click();
  void BangouClocks_Click();
  void mnuVersion_Click();
  void mnuKeys_Click();
  void mnuDateFields_Click();
  // Numbering row and rename
  void VScrollKaishibangou_Change();
  void VScrollKetasu_Change();
  void CmdKaishibanReset_Click();
  void CmdRename_Click();
  // Rename journal and preview
  void FilePreview_Click();
  void FileUndo_Click();
  // View mode
  void CmdViewMode_Click();
  void File3_Click();
  void CmdNext_Click();
  void CmdPrevious_Click();
  void CmdDeleatView_Click();
  void Image1_DblClick();
  // Standard copy, move and delete
  void CmdCopy_Click();
  void CmdMove_Click();
  void CmdDeleat_Click();
  void DeletePermanently();  // Shift+Delete: the delete button's, past the trash
  // Quick copy and move, new folder
  void CmdQuiqCopy_Click();
  void CmdQuiqMove_Click();
  void CmdMdir_Click();

 protected:
  void closeEvent(QCloseEvent *event) override;  // QueryUnload
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void buildControls();
  void buildMenus();
  void wire();
  void exitProgram();
  // Keys and drops (MainFormRenbanker_Keys.cpp, MainFormRenbanker_Drops.cpp)
  static const QString &KeysText();
  bool handleKey(const QKeyEvent *event);
  bool pressFor(CommandButton *button, void (MainFormRenbanker::*handler)());
  void wireDrops();
  bool dropOnRight(const DropOffer &offer, bool drop, bool takesOtherPrograms);
  void copyDroppedFiles(const QList<QByteArray> &files);
  bool openFolderOnRight(const QString &folder);
  void tellStartFolderRefused(const Failure &failure);
  void listenForFolders();
  void showHandedFolder();
  void unloadZoomWindow();
  rename::RenameJob renameJob();
  rename::RenameRequest renameRequest() const;
  void renamed(const rename::RenameOutcome &outcome);
  void refreshListsOf(const std::vector<QString> &folders);
  // A view command run with the window's state and its result written back.
  template <class Command>
  void runView(Command command, bool trapped);
  view::ViewRequest viewRequest() const;
  // The numbering menu's choices, as its checks show them.
  rename::NumberingOrder numberingOrder() const;
  rename::Companions companions() const;
  Settings::Numbering numberingChoices() const;
  void setNumberingChoices(const Settings::Numbering &choices);
  static QString DateFieldsText();
  rename::ClockQuestions &clockQuestions() { return m_seams.clocks ? *m_seams.clocks : m_clockDialogs; }
  // A transfer command's request and its commands, and what it did written into the window.
  transfer::TransferRequest transferRequest(const FileListModel &from) const;
  transfer::TransferCommands transferCommands();
  void transferDone(const transfer::TransferResult &done);
  void operationDone(const transfer::OperationResult &done, const std::optional<Failure> &alsoFailed = {});
  rename::JournalRunTarget journalTarget();
  void journalDone(const rename::JournalOutcome &done);
  void updateUndoItem();
  bool refusedInViewMode();

  Seams m_seams;
  readers::ReaderPool m_readers;  // started at their first request, ended with the window
  MainWindowDelegate m_delegate{*this, m_seams.messages, FrmHenkancyu, ProgressBar1};
  rename::ClockDialogs m_clockDialogs{m_seams.messages};
  bool m_iconGiven = false;
  QString m_startProblem;  // why the panes could not start on the home folder
  QString m_startFolder;   // of the command line
  platform::HandOverListener *m_handOver = nullptr;
  QString m_handedFolder;  // handed over while a run or a question was under way
  QTimer m_handOverWait;
  Dispatcher m_dispatch;
  std::unique_ptr<platform::InstanceLock> m_instance;
  std::unique_ptr<MainViewScreen> m_viewScreen;
  std::unique_ptr<view::ViewMode> m_view;
  bool m_centredWithFrame = false;
  // The subsystems' work on this window's controls, made once the controls are.
  std::unique_ptr<PaneCommands> m_panes;
  std::unique_ptr<MenuCommands> m_menus;
  std::unique_ptr<NumberingRow> m_numbering;
  rename::TakenDates m_takenDates{m_readers};  // read this session, by file
  std::unique_ptr<transfer::NewFolder> m_newFolder;
};

}  // namespace rb
