#include "MainFormRenbanker.h"

#include "AppTexts.h"
#include "Pictures.h"
#include "Settings.h"
#include "WindowAnimation.h"
#include "platform/FileSystem.h"
#include "platform/HandOver.h"
#include "platform/InstanceLock.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/RunGuard.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <cstdio>

namespace rb {

MainFormRenbanker::MainFormRenbanker(Seams seams, QWidget *parent)
    : QMainWindow(parent),
      m_seams(seams),
      m_readers(seams.readerProgram.isEmpty() ? readers::ReaderProgram() : seams.readerProgram,
                seams.readerOptions),
      m_dispatch(seams.messages, this) {
  // What a listing had to leave out (entries that could not be looked at) is told
  // through this window.
  const auto tell = [this](const QString &text) { m_dispatch.Tell(text); };
  for (FileListModel *files : {&Files1, &Files2, &Files3}) files->setTeller(tell);
  for (FolderTreeModel *folders : {&Folders1, &Folders2}) folders->setTeller(tell);
  setWindowTitle(QStringLiteral("Renbanker"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(ProgramFont(9.75));
  buildMenus();
  buildControls();
  m_panes = std::make_unique<PaneCommands>(
      Pane{*Drive1, Folders1, Files1, [this] { Drive1_Change(); }, [this] { Dir1_Change(); }},
      Pane{*Drive2, Folders2, Files2, [this] { Drive2_Change(); }, [this] { Dir2_Change(); }},
      *LabelFileSize2, state);
  m_menus =
      std::make_unique<MenuCommands>(MenuControls{*Kaku, *Dousa, Files1, Files2, Files3, *CmdCopy, *CmdMove,
                                                  *CmdQuiqCopy, *CmdQuiqMove, *LblHyoujyun, *LblQuiq},
                                     state, seams.messages, this);
  m_numbering =
      std::make_unique<NumberingRow>(NumberingControls{*TextFileHead, *TextKaishibangou, *TextKetasu,
                                                       *TextRear, *VScrollKaishibangou, *VScrollKetasu},
                                     state);
  m_viewScreen = std::make_unique<MainViewScreen>(*this);
  m_view = std::make_unique<view::ViewMode>(*m_viewScreen, seams.messages, this, &m_readers);
  m_newFolder = std::make_unique<transfer::NewFolder>(seams.messages);
  wire();
}

// Giving the icon decodes its pictures for the desktop, some milliseconds for its eight
// sizes, so it is given just after the window's first paint rather than before it.
void MainFormRenbanker::paintEvent(QPaintEvent *event) {
  QMainWindow::paintEvent(event);
  if (m_iconGiven) return;
  m_iconGiven = true;
  QTimer::singleShot(0, this, [this] { setWindowIcon(Pictures::ProgramIcon()); });
}

MainFormRenbanker::~MainFormRenbanker() = default;

void MainFormRenbanker::wire() {
  connect(CmdSyuryou, &CommandButton::Click, this, &MainFormRenbanker::CmdSyuryou_Click);
  connect(FileEnd, &QAction::triggered, this, &MainFormRenbanker::FileEnd_Click);
  connect(Drive1, &DriveListBox::Change, this, &MainFormRenbanker::Drive1_Change);
  connect(Drive2, &DriveListBox::Change, this, &MainFormRenbanker::Drive2_Change);
  connect(Dir1, &DirListBox::Change, this, &MainFormRenbanker::Dir1_Change);
  connect(Dir2, &DirListBox::Change, this, &MainFormRenbanker::Dir2_Change);
  connect(CmdDouki1, &CommandButton::Click, this, &MainFormRenbanker::CmdDouki1_Click);
  connect(CmdDouki2, &CommandButton::Click, this, &MainFormRenbanker::CmdDouki2_Click);
  connect(CmdAllFile, &CommandButton::Click, this, &MainFormRenbanker::CmdAllFile_Click);
  connect(File2, &FileListBox::Click, this, &MainFormRenbanker::File2_Click);
  connect(Kaku, &MenuItemArray::Click, this, &MainFormRenbanker::Kaku_Click);
  connect(Dousa, &MenuItemArray::Click, this, &MainFormRenbanker::Dousa_Click);
  connect(Bangou, &MenuItemArray::Click, this, &MainFormRenbanker::Bangou_Click);
  connect(mnuVersion, &QAction::triggered, this, &MainFormRenbanker::mnuVersion_Click);
  connect(mnuKeys, &QAction::triggered, this, &MainFormRenbanker::mnuKeys_Click);
  connect(mnuDateFields, &QAction::triggered, this, &MainFormRenbanker::mnuDateFields_Click);
  connect(BangouDateFields, &QAction::triggered, this, &MainFormRenbanker::BangouDateFields_Click);
  connect(BangouClocks, &QAction::triggered, this, &MainFormRenbanker::BangouClocks_Click);
  File3->installEventFilter(this);
  wireDrops();
  connect(VScrollKaishibangou, &ScrollBar::Change, this, &MainFormRenbanker::VScrollKaishibangou_Change);
  connect(VScrollKetasu, &ScrollBar::Change, this, &MainFormRenbanker::VScrollKetasu_Change);
  connect(CmdKaishibanReset, &CommandButton::Click, this, &MainFormRenbanker::CmdKaishibanReset_Click);
  connect(CmdRename, &CommandButton::Click, this, &MainFormRenbanker::CmdRename_Click);
  connect(FilePreview, &QAction::triggered, this, &MainFormRenbanker::FilePreview_Click);
  connect(FileUndo, &QAction::triggered, this, &MainFormRenbanker::FileUndo_Click);
  connect(CmdViewMode, &CommandButton::Click, this, &MainFormRenbanker::CmdViewMode_Click);
  connect(File3, &FileListBox::Click, this, &MainFormRenbanker::File3_Click);
  connect(CmdNext, &CommandButton::Click, this, &MainFormRenbanker::CmdNext_Click);
  connect(CmdPrevious, &CommandButton::Click, this, &MainFormRenbanker::CmdPrevious_Click);
  connect(CmdDeleatView, &CommandButton::Click, this, &MainFormRenbanker::CmdDeleatView_Click);
  connect(Image1, &ImageBox::DblClick, this, &MainFormRenbanker::Image1_DblClick);
  connect(CmdCopy, &CommandButton::Click, this, &MainFormRenbanker::CmdCopy_Click);
  connect(CmdMove, &CommandButton::Click, this, &MainFormRenbanker::CmdMove_Click);
  connect(CmdDeleat, &CommandButton::Click, this, &MainFormRenbanker::CmdDeleat_Click);
  connect(CmdQuiqCopy, &CommandButton::Click, this, &MainFormRenbanker::CmdQuiqCopy_Click);
  connect(CmdQuiqMove, &CommandButton::Click, this, &MainFormRenbanker::CmdQuiqMove_Click);
  connect(CmdMdir, &CommandButton::Click, this, &MainFormRenbanker::CmdMdir_Click);
}

// The window frame is known only once the window is shown, so the first show centres
// again with the real frame.
void MainFormRenbanker::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_centredWithFrame) return;
  m_centredWithFrame = true;
  QTimer::singleShot(0, this, [this] {
    if (frameGeometry().size() != size()) CenterOnScreen(this);
  });
}

// ---- Start ----

bool MainFormRenbanker::Form_Load() {
  // One instance per user: a second start says so and ends.
  m_instance = std::make_unique<platform::InstanceLock>(QStringLiteral("renbanker"));
  if (!m_instance->acquire()) {
    // A folder of the command line that was not handed over could not be opened: why.
    if (!m_startFolder.isEmpty())
      if (const platform::FileResult r = platform::checkFolder(m_startFolder); !r.ok())
        tellStartFolderRefused(FolderFailure(r, m_startFolder));
    m_seams.messages.show(this, QStringLiteral("すでにRenbankerは起動されています。"), MessageIcon::Warning,
                          QString());
    close();
    return false;
  }
  listenForFolders();
  // Empty names a killed run claimed on a FAT or exFAT volume and never filled: only now,
  // with no other instance running, can they be told from a run under way.
  platform::removeLeftClaims();
  // Centred on the screen; the opening animation, before the window shows.
  CenterOnScreen(this);
  AnimateOpening(*this, state);
  // The first extension and the standard mode checked in the menus.
  m_menus->SetStartChoices();
  // The numbering menu as the last exit left it, the cameras' clocks as the dialog left
  // them, and the kind of files listed (a kind other than the first lists the panes anew).
  setNumberingChoices(Settings::StoredNumbering());
  state.Clocks = Settings::StoredClocks();
  if (const int kind = MenuCommands::KindIndex(Settings::StoredKind()); kind > 0)
    m_dispatch.trapped([&] { m_menus->ChooseExtension(kind); });
  // The numbering row at its defaults (the digit bar's Change sets DigitCount and its text).
  m_dispatch.untrapped([&] { m_numbering->SetDefaults(); });
  // The home folder could not be shown: the panes show another, and the user learns why.
  if (!m_startProblem.isEmpty()) m_seams.messages.show(this, m_startProblem, MessageIcon::Warning, QString());
  // The two remembered folders, left then right; a refused one is reported and ends the
  // restore. A folder of the command line takes the right pane's place; one that cannot
  // be opened is told, and the remembered one follows.
  bool leftRestored = false;
  const auto restoreRight = [&] { SetRightFolder(Settings::RightFolder(state.SavedPath2)); };
  m_dispatch.trapped([&] {
    SetLeftFolder(Settings::LeftFolder(state.SavedPath1));
    leftRestored = true;
    if (m_startFolder.isEmpty()) restoreRight();
  });
  if (!m_startFolder.isEmpty() && !openFolderOnRight(m_startFolder) && leftRestored)
    m_dispatch.trapped(restoreRight);
  return true;
}

bool MainFormRenbanker::openFolderOnRight(const QString &folder) {
  const std::optional<Failure> failed = Dispatcher::Catch([&] { SetRightFolder(folder); });
  if (!failed) return true;
  tellStartFolderRefused(*failed);
  return false;
}

void MainFormRenbanker::tellStartFolderRefused(const Failure &failure) {
  m_seams.messages.show(this,
                        QStringLiteral("指定されたフォルダーを開けません：%1").arg(failure.description()),
                        MessageIcon::Warning, QString());
}

// ---- A folder handed over by a second start ----

void MainFormRenbanker::listenForFolders() {
  m_handOver = new platform::HandOverListener(this);
  platform::HandOverRefusal reason;
  // Without the channel the program works as before; a second start with a folder is then
  // told that an instance runs.
  if (!m_handOver->listen(reason))
    std::fprintf(stderr, "renbanker: %s\n", AppTexts::HandOverText(reason).toLocal8Bit().constData());
  connect(m_handOver, &platform::HandOverListener::Arrived, this, [this](const QString &folder) {
    m_handedFolder = folder;
    showHandedFolder();
  });
  m_handOverWait.setSingleShot(true);
  m_handOverWait.setInterval(100);
  connect(&m_handOverWait, &QTimer::timeout, this, &MainFormRenbanker::showHandedFolder);
}

// A run, or a question that waits for the user, is never disturbed: the folder is shown
// once they are over (the last one handed over, if several came meanwhile).
void MainFormRenbanker::showHandedFolder() {
  if (m_handedFolder.isEmpty()) return;
  if (RunGuard::Running() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    m_handOverWait.start();
    return;
  }
  const QString folder = std::exchange(m_handedFolder, QString());
  openFolderOnRight(folder);
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// ---- End ----

void MainFormRenbanker::CmdSyuryou_Click() {
  m_dispatch.untrapped([&] { exitProgram(); });
}
void MainFormRenbanker::FileEnd_Click() {
  m_dispatch.untrapped([&] { exitProgram(); });
}

void MainFormRenbanker::exitProgram() {
  AnimateClosing(*this, state);
  state.SavedPath1 = Folders1.Path();
  state.SavedPath2 = Folders2.Path();
  // The user asked to leave: a store that cannot be written is told (which file, why),
  // and the program ends all the same, the folders of the last good exit kept.
  if (const std::optional<Failure> failed = Dispatcher::Catch([&] {
        Settings::Store(state.SavedPath1, state.SavedPath2, numberingChoices(), m_menus->ChosenKind());
      }))
    m_seams.messages.show(
        this, failed->description() + QStringLiteral("。開いていたフォルダーは次の起動に引き継がれません"),
        MessageIcon::Warning, QString());
  unloadZoomWindow();
  close();
}

// QueryUnload: every unload of the window closes the zoom window and nothing else.
void MainFormRenbanker::closeEvent(QCloseEvent *event) {
  unloadZoomWindow();
  event->accept();
}

void MainFormRenbanker::unloadZoomWindow() { m_view->CloseZoom(); }

// ---- Pane wiring ----
// Each runs when the user changes the list, or when the code that set the list's path
// calls it because the path changed.

void MainFormRenbanker::SetLeftFolder(const QString &pathOrDrive) {
  if (Folders1.setPath(pathOrDrive)) Dir1_Change();
}
void MainFormRenbanker::SetRightFolder(const QString &pathOrDrive) {
  if (Folders2.setPath(pathOrDrive)) Dir2_Change();
}

void MainFormRenbanker::Drive1_Change() {
  m_dispatch.trapped([&] { SetLeftFolder(Drive1->Drive()); });
}
void MainFormRenbanker::Drive2_Change() {
  m_dispatch.trapped([&] { SetRightFolder(Drive2->Drive()); });
}
void MainFormRenbanker::Dir1_Change() {
  m_dispatch.trapped([&] { Files1.setPath(Folders1.Path()); });
}

void MainFormRenbanker::Dir2_Change() {
  m_dispatch.trapped([&] {
    Files2.setPath(Folders2.Path());
    Files3.setPath(Folders2.Path());
    m_viewScreen->HideSizeAndPosition();
    state.IndexPoint = 0;
  });
}

}  // namespace rb
