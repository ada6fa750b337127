#include "MainFormRenbanker.h"

#include "Pictures.h"
#include "platform/InstanceLock.h"
#include "platform/Volumes.h"
#include "platform/WindowEffect.h"
#include "toolkit/Failure.h"
#include "toolkit/IndexPointModule.h"
#include "toolkit/SettingsStore.h"
#include "toolkit/Twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace rb {

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Magenta(255, 0, 255);
const QColor LightGreen(192, 255, 192);

const QString SettingsApp = QStringLiteral("Renbanker");
const QString SettingsSection = QStringLiteral("setting");
const QString InitialPattern = QStringLiteral("*.jpg;*jpeg");

// Design size of the client area, in twips.
constexpr double ClientWidth = 6765;
constexpr double ClientHeight = 5520;

template <typename T>
T *place(T *control, double left, double top, double width, double height) {
  MoveTw(control, left, top, width, height);
  return control;
}

Label *label(QWidget *parent, const QString &caption, const QColor &color, Qt::Alignment align, double left,
             double top, double width, double height) {
  auto *l = place(new Label(caption, parent), left, top, width, height);
  l->setForeColor(color);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

CommandButton *pictureButton(QWidget *parent, const QIcon &icon, double left, double top, double width,
                             double height) {
  auto *b = place(new CommandButton(QString(), parent), left, top, width, height);
  b->setIcon(icon);
  b->setIconSize(b->size() - QSize(8, 8));
  return b;
}

}  // namespace

MainFormRenbanker::MainFormRenbanker(Seams seams, QWidget *parent)
    : QMainWindow(parent), m_seams(seams), m_dispatch(seams.messages, this) {
  IndexPointModule::IndexPoint = 0;
  setWindowTitle(QStringLiteral("Renbanker"));
  setWindowIcon(Pictures::ProgramIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(ProgramFont(9.75));
  buildMenus();
  buildControls();
  wire();
}

MainFormRenbanker::~MainFormRenbanker() = default;

void MainFormRenbanker::buildMenus() {
  QMenuBar *bar = menuBar();
  MnuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
  FileEnd = MnuFile->addAction(QStringLiteral("終了(&X)"));
  MnuKakucyoushi = bar->addMenu(QStringLiteral("拡張子設定(&P)"));
  Kaku = new MenuItemArray(
      MnuKakucyoushi,
      {QStringLiteral(" jpg"), QStringLiteral(" gif"), QStringLiteral(" bmp"), QStringLiteral(" ico"),
       QStringLiteral(" txt"), QStringLiteral(" mp3"), QStringLiteral(" mpg"), QStringLiteral(" wav")},
      this);
  MnuDousa = bar->addMenu(QStringLiteral("動作モード設定(&M)"));
  Dousa =
      new MenuItemArray(MnuDousa, {QStringLiteral(" 標準モード"), QStringLiteral(" クイックモード")}, this);
  mnuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
  mnuVersion = mnuHelp->addAction(QStringLiteral("バージョン情報"));
}

void MainFormRenbanker::buildControls() {
  auto *w = new QWidget(this);
  w->setFixedSize(Px(ClientWidth), Px(ClientHeight));
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, LightGreen);
  w->setPalette(pal);
  w->setFont(ProgramFont(9));
  setCentralWidget(w);

  const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;

  // Left pane
  Drive1 = place(new DriveListBox(w), 120, 120, 2415, 300);
  Dir1 = place(new DirListBox(w), 120, 430, 2415, 1350);
  File1 = place(new FileListBox(FileListBox::SelectionMode::Extended, w), 120, 1790, 2415, 2970);
  Image1 = place(new QLabel(w), 120, 1800, 2415, 2895);
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::Box);
  Image1->hide();
  auto *progress = place(new QProgressBar(w), 120, 4800, 2415, 165);
  progress->setTextVisible(false);
  progress->hide();
  ProgressBar1 = progress;

  // Right pane
  Drive2 = place(new DriveListBox(w), 3240, 120, 2415, 300);
  Dir2 = place(new DirListBox(w), 3240, 430, 2415, 1350);
  File2 = place(new FileListBox(FileListBox::SelectionMode::Extended, w), 3240, 1790, 2415, 2970);
  File3 = place(new FileListBox(FileListBox::SelectionMode::Single, w), 3240, 1790, 2415, 2970);
  File3->hide();

  // Between the panes
  LblDouki = label(w, QStringLiteral("同期"), Blue, centre, 2640, 720, 495, 255);
  CmdDouki2 = place(new CommandButton(QStringLiteral("<-"), w), 2520, 960, 375, 375);
  CmdDouki1 = place(new CommandButton(QStringLiteral("->"), w), 2880, 960, 375, 375);
  Frame2 = place(new Frame(w), 2520, 1680, 735, 645);
  LblHyoujyun = label(Frame2, QStringLiteral(" 標準 モード"), Blue, left, 120, 180, 495, 495);
  LblHyoujyun->setWordWrap(true);
  LblQuiq = label(Frame2, QStringLiteral(" ｸｲｯｸ  モード"), Red, left, 80, 200, 615, 375);
  QFont gothic = ProgramFont(9);
  gothic.setFamilies(JapaneseFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                       QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                                       QStringLiteral("VL Gothic")}));
  LblQuiq->setFont(gothic);
  LblQuiq->setWordWrap(true);
  LblQuiq->hide();
  LblCopy = label(w, QStringLiteral("コピー"), Blue, right, 2650, 2400, 495, 255);
  CmdCopy = place(new CommandButton(QStringLiteral(">>"), w), 2520, 2640, 735, 375);
  CmdQuiqCopy = place(new CommandButton(QStringLiteral(">>"), w), 2520, 2640, 735, 375);
  CmdQuiqCopy->hide();
  CmdPrevious = pictureButton(w, Pictures::UpTriangle(), 2640, 2640, 490, 490);
  CmdPrevious->hide();
  LblIdou = label(w, QStringLiteral("移動"), Blue, left, 2650, 3360, 615, 255);
  CmdMove = place(new CommandButton(QStringLiteral(">>"), w), 2520, 3600, 735, 375);
  CmdQuiqMove = place(new CommandButton(QStringLiteral(">>"), w), 2520, 3600, 735, 375);
  CmdQuiqMove->hide();
  CmdNext = pictureButton(w, Pictures::DownTriangle(), 2640, 3600, 490, 490);
  CmdNext->hide();

  // Right of the right pane
  Label7 = label(w, QStringLiteral("Renbanker "), Magenta, right, 5700, 120, 1050, 225);
  // The fallback faces run wider than the design font: the title keeps to its design
  // width, so it never reaches over the right drive list.
  QFont title = ProgramFont(11.25, true);
  const int titleWidth = QFontMetrics(title).horizontalAdvance(Label7->text());
  if (titleWidth > Px(1050)) title.setPointSizeF(std::floor(11.25 * Px(1050) / titleWidth * 4) / 4);
  Label7->setFont(title);
  Label7->setAutoSize(true);
  Label8 = label(w, QStringLiteral("ver.1.35"), Magenta, right, 6000, 390, 615, 270);
  CmdMdir = pictureButton(w, Pictures::NewFolder(), 5640, 1320, 480, 370);
  Frame1 = place(new Frame(w), 5760, 2040, 950, 2655);
  CmdDeleat = pictureButton(Frame1, Pictures::WasteBin(), 120, 240, 735, 615);
  CmdDeleatView = pictureButton(Frame1, Pictures::WasteBin(), 120, 240, 735, 615);
  CmdDeleatView->hide();
  LabelFileSize2 = label(Frame1, QString(), Blue, right, 765, 1320, 75, 225);
  LabelFileSize2->setFont(ProgramFont(11.25));
  LabelFileSize2->setAutoSize(true);
  CmdAllFile = place(new CommandButton(QStringLiteral("全選択"), Frame1), 120, 1680, 735, 375);
  CmdRename = place(new CommandButton(QStringLiteral("変換"), Frame1), 120, 2160, 735, 375);

  // Bottom row
  CmdViewMode = place(new CommandButton(QStringLiteral("画像表示"), w), 120, 5010, 975, 375);
  CmdSyuryou = place(new CommandButton(QStringLiteral("終了"), w), 1320, 5010, 735, 375);
  CmdKaishibanReset = place(new CommandButton(QStringLiteral("RESET"), w), 2280, 5010, 735, 300);
  CmdKaishibanReset->setFont(ProgramFont(8.25));
  Label5 = label(w, QStringLiteral("ヘッド"), Qt::black, centre, 3240, 4800, 495, 255);
  TextFileHead = place(new TextBox(w), 3000, 5040, 1335, 270);
  TextFileHead->setAlignment(Qt::AlignRight);
  TextFileHead->setMaxLength(15);
  Label3 = label(w, QStringLiteral("開始番号"), Qt::black, left, 4200, 4800, 735, 255);
  TextKaishibangou = place(new TextBox(w), 4320, 5040, 495, 270);
  TextKaishibangou->setAlignment(Qt::AlignRight);
  TextKaishibangou->setMaxLength(5);
  TextKaishibangou->setText(QStringLiteral("1"));
  VScrollKaishibangou = place(new ScrollBar(Qt::Vertical, w), 4800, 5040, 255, 255);
  VScrollKaishibangou->setMin(30000);
  VScrollKaishibangou->setMax(1);
  VScrollKaishibangou->setValue(1);
  Label4 = label(w, QStringLiteral("桁数"), Qt::black, left, 5160, 4800, 615, 255);
  TextKetasu = place(new TextBox(w), 5040, 5040, 495, 270);
  TextKetasu->setAlignment(Qt::AlignRight);
  TextKetasu->setText(QStringLiteral("1"));
  VScrollKetasu = place(new ScrollBar(Qt::Vertical, w), 5520, 5040, 255, 255);
  VScrollKetasu->setMin(10);
  VScrollKetasu->setMax(1);
  VScrollKetasu->setValue(1);
  Label6 = label(w, QStringLiteral("テイル"), Qt::black, centre, 5820, 4800, 510, 180);
  Label6->setAutoSize(true);
  TextRear = place(new TextBox(w), 5760, 5040, 930, 270);

  // View mode's information row, over the numbering row when shown
  FrameView = place(new Frame(w), 2160, 4800, 4575, 615);
  ImageLogo = place(new QLabel(FrameView), 2280, 135, 2250, 390);
  ImageLogo->setPixmap(Pictures::Logo(ImageLogo->size(), Label7->font()));
  LabelFileSize = label(FrameView, QString(), Blue, right, 825, 240, 75, 225);
  LabelFileSize->setFont(ProgramFont(11.25));
  LabelFileSize->setAutoSize(true);
  LblFileCount = label(FrameView, QString(), Blue, right, 1410, 225, 105, 240);
  LblFileCount->setFont(ProgramFont(12, true));
  LblFileCount->setAutoSize(true);
  LblNaname = label(FrameView, QStringLiteral("/"), Blue, right, 1560, 230, 135, 255);
  LblNaname->setFont(ProgramFont(12, true));
  LblNaname->hide();
  LblFileSousu = label(FrameView, QString(), Blue, left, 1695, 225, 105, 240);
  LblFileSousu->setFont(ProgramFont(12, true));
  LblFileSousu->setAutoSize(true);
  FrameView->hide();
  FrameView->raise();
  for (Label *l : w->findChildren<Label *>()) l->fitToText();

  // The folders the toolkit gives the panes when the window loads: the home folder,
  // on the drive that holds it. Set before the wiring, so no handler runs for them.
  const QString home = platform::homeFolder();
  for (DirListBox *dir : {Dir1, Dir2}) dir->setPath(home);
  for (FileListBox *list : {File1, File2, File3}) {
    list->setPattern(InitialPattern);
    list->setPath(home);
  }
  for (DriveListBox *drive : {Drive1, Drive2}) drive->setDrive(home);

  setFixedSize(sizeHint());
}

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
  connect(mnuVersion, &QAction::triggered, this, &MainFormRenbanker::mnuVersion_Click);
  connect(VScrollKaishibangou, &ScrollBar::Change, this, &MainFormRenbanker::VScrollKaishibangou_Change);
  connect(VScrollKetasu, &ScrollBar::Change, this, &MainFormRenbanker::VScrollKetasu_Change);
  connect(CmdKaishibanReset, &CommandButton::Click, this, &MainFormRenbanker::CmdKaishibanReset_Click);
  connect(CmdRename, &CommandButton::Click, this, &MainFormRenbanker::CmdRename_Click);
}

// Top first, then left, in twips. The window frame is known only once the window is
// shown, so the first show centres again with the real frame.
void MainFormRenbanker::centreOnScreen() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  const QSize own = frameGeometry().size();
  const float top = (float(Tw(s.height())) - float(Tw(own.height()))) / 2.0f;
  const float left = (float(Tw(s.width())) - float(Tw(own.width()))) / 2.0f;
  move(s.left() + Px(left), s.top() + Px(top));
}

void MainFormRenbanker::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_centredWithFrame) return;
  m_centredWithFrame = true;
  QTimer::singleShot(0, this, [this] {
    if (frameGeometry().size() != size()) centreOnScreen();
  });
}

QRect MainFormRenbanker::windowRect() const {
  const QRect f = frameGeometry();
  return QRect(QPoint(f.left(), f.top()), QPoint(f.right() + 1, f.bottom() + 1));
}

// ---- Start ----

bool MainFormRenbanker::Form_Load() {
  // 1. One instance per user.
  m_instance = std::make_unique<platform::InstanceLock>(QStringLiteral("renbanker"));
  if (!m_instance->acquire()) {
    m_seams.messages.show(this, QStringLiteral("すでにRenbankerは起動されています。"), MessageIcon::Warning,
                          QString());
    close();
    return false;
  }

  // 2. Centre on the screen.
  centreOnScreen();

  // 3. Opening animation, from the rectangle turned inside out to the window's own.
  state.AnimRectTo = windowRect();
  const QRect &to = state.AnimRectTo;
  state.AnimRectFrom = QRect(QPoint(to.right(), to.bottom()), QPoint(to.left(), to.top()));
  platform::animateWindowRects(quintptr(winId()), state.AnimRectFrom, state.AnimRectTo);

  // 4. Menus.
  Kaku->setChecked(0, true);
  state.Extension = QStringLiteral(".jpg");
  Dousa->setChecked(0, true);

  // 5. Numbering row (the digit bar's Change sets DigitCount and its text).
  m_dispatch.untrapped([&] { setNumberingDefaults(); });

  // 6-8. The two remembered folders; a refused one is reported and ends the restore.
  m_dispatch.trapped([&] {
    const QString left = GetSetting(SettingsApp, SettingsSection, QStringLiteral("Ichi1"), state.SavedPath1);
    if (!left.isEmpty()) Dir1->setPath(left);
    const QString right = GetSetting(SettingsApp, SettingsSection, QStringLiteral("Ichi2"), state.SavedPath2);
    if (!right.isEmpty()) Dir2->setPath(right);
  });
  return true;
}

// ---- End ----

void MainFormRenbanker::CmdSyuryou_Click() {
  m_dispatch.untrapped([&] { exitProgram(); });
}
void MainFormRenbanker::FileEnd_Click() {
  m_dispatch.untrapped([&] { exitProgram(); });
}

void MainFormRenbanker::exitProgram() {
  state.AnimRectFrom = windowRect();
  state.AnimRectTo = QRect(QPoint(0, 0), QPoint(0, 0));
  platform::animateWindowRects(quintptr(winId()), state.AnimRectFrom, state.AnimRectTo);
  state.SavedPath1 = Dir1->Path();
  state.SavedPath2 = Dir2->Path();
  SaveSetting(SettingsApp, SettingsSection, QStringLiteral("Ichi1"), state.SavedPath1);
  SaveSetting(SettingsApp, SettingsSection, QStringLiteral("Ichi2"), state.SavedPath2);
  unloadZoomWindow();
  close();
}

// QueryUnload: every unload of the window closes the zoom window and nothing else.
void MainFormRenbanker::closeEvent(QCloseEvent *event) {
  unloadZoomWindow();
  event->accept();
}

void MainFormRenbanker::unloadZoomWindow() {
  // The zoom window arrives with view mode; until then there is nothing to unload.
}

// ---- Pane wiring ----

void MainFormRenbanker::Drive1_Change() {
  m_dispatch.trapped([&] { Dir1->setPath(Drive1->Drive()); });
}
void MainFormRenbanker::Drive2_Change() {
  m_dispatch.trapped([&] { Dir2->setPath(Drive2->Drive()); });
}
void MainFormRenbanker::Dir1_Change() {
  m_dispatch.trapped([&] { File1->setPath(Dir1->Path()); });
}

void MainFormRenbanker::Dir2_Change() {
  m_dispatch.trapped([&] {
    File2->setPath(Dir2->Path());
    File3->setPath(Dir2->Path());
    for (QWidget *view : {static_cast<QWidget *>(LabelFileSize), static_cast<QWidget *>(LblNaname),
                          static_cast<QWidget *>(LblFileSousu), static_cast<QWidget *>(LblFileCount)})
      view->hide();
    IndexPointModule::IndexPoint = 0;
  });
}

}  // namespace rb
