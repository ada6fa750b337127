/*
 * Creates the window's menus and child controls, puts both panes on a starting folder and then
 * fixes the window's size. Every position is in twips and relative to the control's parent, so
 * what sits in a frame is placed from that frame's corner. Several controls share one rectangle,
 * such as the standard and quick copy buttons; one of them starts visible and the rest hidden, so
 * a mode changes by showing and hiding rather than by moving. The item arrays are filled in the
 * order of their tables, which lets a menu index serve as a table index.
 */
#include "MainFormRenbanker.h"

#include "StartFolder.h"

#include "Kinds.h"
#include "Pictures.h"
#include "platform/Volumes.h"
#include "toolkit/Twips.h"

#include <QFontMetrics>
#include <QMenuBar>

#include <cmath>

// The main window's layout: its menus and its controls at their design places, in
// twips, as they are when the window loads.
namespace rb {

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Magenta(255, 0, 255);
const QColor LightGreen(192, 255, 192);

const QString InitialPattern = QStringLiteral("*.jpg;*jpeg");

// Design size of the client area, in twips.
constexpr double ClientWidth = 6765;
// Height of the numbering area's parent widget without the menu bar, which the window adds on top.
constexpr double ClientHeight = 5520;

// Hands the control back with its own type, so creating, placing and assigning it fit in one
// expression.
template <typename T>
T *place(T *control, double left, double top, double width, double height) {
  MoveTw(control, left, top, width, height);
  return control;
}

// Callers give the horizontal alignment alone; the vertical centring is added here for all labels.
Label *label(QWidget *parent, const QString &caption, const QColor &color, Qt::Alignment align, double left,
             double top, double width, double height) {
  auto *l = place(new Label(caption, parent), left, top, width, height);
  l->setForeColor(color);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

// The icon size is taken from the button's size, so the button has to be placed before its icon
// size is set. The icon is 8 pixels smaller than the button each way, which leaves the border
// visible.
CommandButton *pictureButton(QWidget *parent, const QIcon &icon, double left, double top, double width,
                             double height) {
  auto *b = place(new CommandButton(QString(), parent), left, top, width, height);
  b->setIcon(icon);
  b->setIconSize(b->size() - QSize(8, 8));
  return b;
}

}  // namespace

void MainFormRenbanker::buildMenus() {
  QMenuBar *bar = menuBar();
  // The menus drop down in the program's face; the bar shows their titles in the same one.
  bar->setFont(ProgramFont(9));
  MnuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
  FilePreview = MnuFile->addAction(QStringLiteral("変換のプレビュー(&P)"));
  FileUndo = MnuFile->addAction(QStringLiteral("元に戻す(&U)"));
  FileUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  FileUndo->setEnabled(false);  // until the start finds a run to undo
  MnuFile->addSeparator();
  FileEnd = MnuFile->addAction(QStringLiteral("終了(&X)"));
  MnuKakucyoushi = bar->addMenu(QStringLiteral("拡張子設定(&P)"));
  // The array starts empty and gets one item for each kind. Separators go straight to the menu and
  // not through the array, so they do not shift the order of the kinds.
  Kaku = new MenuItemArray(MnuKakucyoushi, {}, this);
  for (const Kind &kind : Kinds()) {
    if (kind.startsGroup) MnuKakucyoushi->addSeparator();
    Kaku->Add({kind.caption});
  }
  MnuDousa = bar->addMenu(QStringLiteral("動作モード設定(&M)"));
  Dousa =
      new MenuItemArray(MnuDousa, {QStringLiteral(" 標準モード"), QStringLiteral(" クイックモード")}, this);
  MnuBangou = bar->addMenu(QStringLiteral("番号設定(&N)"));
  // Item i of Bangou stands for row i of NumberingOrders(). Bangou_Click, numberingOrder and
  // setNumberingChoices index both by the same number, so an item added, dropped or moved here
  // alone would select the wrong order.
  QStringList orders;
  for (const rename::NumberingOrderRow &row : rename::NumberingOrders()) orders << row.caption;
  Bangou = new MenuItemArray(MnuBangou, orders, this);
  MnuBangou->addSeparator();
  BangouRaw = MnuBangou->addAction(QStringLiteral("RAW・XMP も一緒に変換(&R)"));
  BangouRaw->setCheckable(true);
  MnuBangou->addSeparator();
  BangouDateFields = MnuBangou->addAction(QStringLiteral("日時を名前に入れる(&T)"));
  BangouDateFields->setCheckable(true);
  BangouPerDay = MnuBangou->addAction(QStringLiteral("日ごとに番号を振り直す(&P)"));
  BangouPerDay->setCheckable(true);
  BangouClocks = MnuBangou->addAction(QStringLiteral("カメラの時計合わせ(&C)..."));
  mnuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
  mnuVersion = mnuHelp->addAction(QStringLiteral("バージョン情報"));
  mnuKeys = mnuHelp->addAction(QStringLiteral("キー操作(&K)"));
  mnuDateFields = mnuHelp->addAction(QStringLiteral("日時の記号(&F)"));
}

// The controls are children of the central widget or of a frame in it, and Qt deletes them with
// their parent. The list boxes are given models that are members of the window; the models get
// their folder at the end, once all boxes exist.
void MainFormRenbanker::buildControls() {
  auto *w = new QWidget(this);
  w->setFixedSize(Px(ClientWidth), Px(ClientHeight));
  // A child widget does not paint its own background by default, so without this the green set in
  // the palette would not show.
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, LightGreen);
  w->setPalette(pal);
  // Set before the children are made: those without a font of their own take this one from their
  // parent.
  w->setFont(ProgramFont(9));
  setCentralWidget(w);

  const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;

  // Left pane
  Drive1 = place(new DriveListBox(w), 120, 120, 2415, 300);
  Dir1 = place(new DirListBox(Folders1, w), 120, 430, 2415, 1350);
  File1 = place(new FileListBox(Files1, w), 120, 1790, 2415, 2970);
  // Lies over nearly the same area as File1, so the two are not meant to be visible together.
  Image1 = place(new ImageBox(w), 120, 1800, 2415, 2895);
  Image1->setStretch(true);
  Image1->setFrameShape(QFrame::Box);
  Image1->hide();
  ProgressBar1 = place(new ProgressBar(w), 120, 4800, 2415, 165);
  ProgressBar1->hide();

  // Right pane
  Drive2 = place(new DriveListBox(w), 3240, 120, 2415, 300);
  Dir2 = place(new DirListBox(Folders2, w), 3240, 430, 2415, 1350);
  File2 = place(new FileListBox(Files2, w), 3240, 1790, 2415, 2970);
  // Has exactly the rectangle of File2 but its own model, Files3, so its folder and pattern can
  // differ from those of the right list.
  File3 = place(new FileListBox(Files3, w), 3240, 1790, 2415, 2970);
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
  // Same rectangle as CmdCopy. The key and drop handlers try the standard button first and then
  // this one, and pressFor passes over a hidden button, so visibility decides which copy runs.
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
  // Scales the point size by the room over the measured width, then rounds down to a quarter
  // point, since rounding up could pass the limit again. With room for 70 pixels and a text 80
  // wide, 11.25 * 70 / 80 is 9.84, times 4 is 39.4, floored to 39, which gives 9.75 points. The
  // product starts with a double, so no integer division cuts the ratio.
  if (titleWidth > Px(1050)) title.setPointSizeF(std::floor(11.25 * Px(1050) / titleWidth * 4) / 4);
  Label7->setFont(title);
  Label7->setAutoSize(true);
  Label8 = label(w, QStringLiteral("ver.1.35"), Magenta, right, 6000, 390, 615, 270);
  CmdMdir = pictureButton(w, Pictures::NewFolder(), 5640, 1320, 480, 370);
  Frame1 = place(new Frame(w), 5760, 2040, 950, 2655);
  const QIcon wasteBin = Pictures::WasteBin();
  // Both delete buttons share this place and icon; F8 and Delete try this one first and
  // CmdDeleatView after it.
  CmdDeleat = pictureButton(Frame1, wasteBin, 120, 240, 735, 615);
  CmdDeleatView = pictureButton(Frame1, wasteBin, 120, 240, 735, 615);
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
  TextFileHead->setMaxLength(NumberingRow::HeadLength);
  Label3 = label(w, QStringLiteral("開始番号"), Qt::black, left, 4200, 4800, 735, 255);
  TextKaishibangou = place(new TextBox(w), 4320, 5040, 495, 270);
  TextKaishibangou->setAlignment(Qt::AlignRight);
  // Five characters hold the largest number the scroll bar beside it offers, 30000.
  TextKaishibangou->setMaxLength(5);
  TextKaishibangou->setText(QStringLiteral("1"));
  VScrollKaishibangou = place(new ScrollBar(Qt::Vertical, w), 4800, 5040, 255, 255);
  // The range runs backwards, with 30000 at the Min end and 1 at the Max end, so moving towards
  // Max lowers the number. Exchanging the two would turn the arrows' effect round.
  VScrollKaishibangou->setMin(30000);
  VScrollKaishibangou->setMax(1);
  // Agrees with the "1" put in the text box above; change the two starting values together.
  VScrollKaishibangou->setValue(1);
  Label4 = label(w, QStringLiteral("桁数"), Qt::black, left, 5160, 4800, 615, 255);
  TextKetasu = place(new TextBox(w), 5040, 5040, 495, 270);
  TextKetasu->setAlignment(Qt::AlignRight);
  TextKetasu->setText(QStringLiteral("1"));
  VScrollKetasu = place(new ScrollBar(Qt::Vertical, w), 5520, 5040, 255, 255);
  // Backwards like the start number's bar, here for 10 down to 1 digits.
  VScrollKetasu->setMin(10);
  VScrollKetasu->setMax(1);
  VScrollKetasu->setValue(1);
  Label6 = label(w, QStringLiteral("テイル"), Qt::black, centre, 5820, 4800, 510, 180);
  Label6->setAutoSize(true);
  TextRear = place(new TextBox(w), 5760, 5040, 930, 270);

  // View mode's information row, over the numbering row when shown
  FrameView = place(new Frame(w), 2160, 4800, 4575, 615);
  FrameView->hide();  // before its labels are made, so they take their sizes when shown
  ImageLogo = place(new QLabel(FrameView), 2280, 135, 2250, 390);
  // The logo is drawn for the label's final size and in the title's font, so it must come after
  // the label is placed and after Label7 has its reduced font.
  ImageLogo->setPixmap(Pictures::Logo(ImageLogo->size(), Label7->font()));
  LabelFileSize = label(FrameView, QString(), Blue, right, 825, 240, 75, 225);
  LabelFileSize->setFont(ProgramFont(11.25));
  LabelFileSize->setAutoSize(true);
  LblFileCount = label(FrameView, QString(), Blue, right, 1410, 225, 105, 240);
  LblFileCount->setFont(ProgramFont(12, true));
  LblFileCount->setAutoSize(true);
  LblNaname = label(FrameView, QStringLiteral("/"), Blue, right, 1560, 230, 135, 255);
  LblNaname->setFont(ProgramFont(12, true));
  // Hidden by itself as well as through its frame: Qt keeps an explicitly hidden child hidden when
  // the parent is shown, so the slash needs its own show.
  LblNaname->hide();
  LblFileSousu = label(FrameView, QString(), Blue, left, 1695, 225, 105, 240);
  LblFileSousu->setFont(ProgramFont(12, true));
  LblFileSousu->setAutoSize(true);
  FrameView->raise();
  // findChildren searches the frames too, so their labels are fitted as well. It runs once, after
  // captions, fonts and word wrap are set; a label created further down would be missed.
  for (Label *l : w->findChildren<Label *>()) l->fitToText();

  // The folders the toolkit gives the panes when the window loads: the home folder (or
  // the nearest readable one above it), on the drive that holds it; what kept the home
  // folder away is told at load.
  const StartFolder::Choice start = StartFolder::Choose();
  m_startProblem = start.problem;
  for (FolderTreeModel *folders : {&Folders1, &Folders2}) folders->setPath(start.folder);
  for (FileListModel *list : {&Files1, &Files2, &Files3}) {
    // A file list starts out on the home folder; where that cannot be read, the list is
    // moved before the pattern makes it read its folder.
    if (!start.problem.isEmpty()) list->setPath(start.folder);
    // Setting the pattern makes the list read its folder, which is why the order of these calls
    // matters.
    list->setPattern(InitialPattern);
    list->setPath(start.folder);
  }
  // Takes the whole folder path, not just a drive name, so the drive shown matches the folder the
  // lists were given.
  for (DriveListBox *drive : {Drive1, Drive2}) drive->setDrive(start.folder);

  // The hint covers the fixed central widget and the menu bar, so it is taken last; menus added to
  // an empty bar afterwards would not be counted in the height.
  setFixedSize(sizeHint());
}

}  // namespace rb
