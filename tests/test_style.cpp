// The program's style and the sizes its controls take: what the start-up leaves out (no
// painting threads for a tall scroll bar, no image files for the menu bar's icon) must
// change nothing on the screen, and labels fitted late must end at the size they would
// have had.
#include "TestSupport.h"
#include "toolkit/FileListBox.h"
#include "toolkit/Label.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/ProgramStyle.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleFactory>

namespace {

// The bar as the given style paints it.
QImage painted(QScrollBar &bar, QStyle *style) {
  bar.setStyle(style);
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::magenta);
  bar.render(&image);
  return image;
}

}  // namespace

class TestStyle : public QObject {
  Q_OBJECT

  rb::ProgramStyle *m_style = nullptr;
  QStyle *m_base = nullptr;

 private slots:
  void initTestCase() {
    m_style = new rb::ProgramStyle;
    m_style->setParent(this);
    m_base = QStyleFactory::create(m_style->baseStyle()->name());
    QVERIFY(m_base);
    m_base->setParent(this);
  }

  // First, before anything in this process has painted a tall fill.
  void aTallScrollBarStartsNoPaintingThreads() {
    const int before = rbtest::ThreadCount();
    if (before < 0) QSKIP("this system does not list a process's threads");
    QScrollBar bar(Qt::Vertical);
    bar.resize(14, 500);
    bar.setRange(0, 100);
    painted(bar, m_style);
    QCOMPARE(rbtest::ThreadCount(), before);
    // The base style starts them: the check above can fail.
    painted(bar, m_base);
    QVERIFY(rbtest::ThreadCount() > before);
  }

  void scrollBarsLookAsTheBaseStyleDrawsThem_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");
    QTest::newRow("list bar, 196 high") << int(Qt::Vertical) << QSize(14, 196) << 40;
    QTest::newRow("just one band") << int(Qt::Vertical) << QSize(14, 64) << 0;
    QTest::newRow("one line more than a band") << int(Qt::Vertical) << QSize(14, 65) << 100;
    QTest::newRow("tall, at the end") << int(Qt::Vertical) << QSize(16, 701) << 100;
    QTest::newRow("spin bar") << int(Qt::Vertical) << QSize(17, 17) << 50;
    QTest::newRow("horizontal, wide") << int(Qt::Horizontal) << QSize(400, 16) << 70;
  }

  void scrollBarsLookAsTheBaseStyleDrawsThem() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QScrollBar bar{Qt::Orientation(orientation)};
    bar.resize(size);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(value);
    QCOMPARE(painted(bar, m_style), painted(bar, m_base));
  }

  // The menu bar's overflow arrow is drawn in code, not read from the style's files.
  void menuBarIconIsDrawn() {
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
      const QIcon drawn = m_style->standardIcon(icon);
      QVERIFY(!drawn.isNull());
      QVERIFY(!drawn.pixmap(16, 16).isNull());
      QVERIFY(drawn.cacheKey() != m_base->standardIcon(icon).cacheKey());
    }
    QVERIFY(!m_style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());  // others as the base's
    QMainWindow w;
    w.setStyle(m_style);
    w.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }

  // A label fitted while hidden, or while empty, ends where it would have been fitted at
  // once: auto-sized to its text, its anchor edge kept.
  void lateFittedLabelsTakeTheirSize_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("hiddenFirst");  // else: empty first
    QTest::newRow("right-aligned, hidden") << int(Qt::AlignRight) << true;
    QTest::newRow("centred, hidden") << int(Qt::AlignHCenter) << true;
    QTest::newRow("left-aligned, empty") << int(Qt::AlignLeft) << false;
    QTest::newRow("right-aligned, empty") << int(Qt::AlignRight) << false;
  }

  void lateFittedLabelsTakeTheirSize() {
    QFETCH(int, alignment);
    QFETCH(bool, hiddenFirst);
    const QString caption = QStringLiteral("1.07MB");
    QWidget window;
    window.resize(300, 100);
    auto make = [&](QWidget *parent, const QString &text) {
      auto *l = new rb::Label(text, parent);
      l->setFont(rb::ProgramFont(12, true));
      l->setAlignment(Qt::Alignment(alignment) | Qt::AlignVCenter);
      l->setGeometry(100, 10, 10, 10);
      return l;
    };
    rb::Label *atOnce = make(&window, caption);
    atOnce->setAutoSize(true);

    auto *frame = new QWidget(&window);
    frame->setGeometry(0, 0, 300, 100);
    rb::Label *late = make(frame, hiddenFirst ? caption : QString());
    if (hiddenFirst) frame->hide();
    late->setAutoSize(true);
    const QRect before = late->geometry();
    if (hiddenFirst) {
      QCOMPARE(before, QRect(100, 10, 10, 10));  // not fitted while hidden
      frame->show();
    } else {
      late->setCaption(caption);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(late->geometry(), atOnce->geometry());
    QVERIFY(late->width() >= late->sizeHint().width());
  }

  // A list's rows follow its font: the row height is kept per font, not once for all.
  void rowsFollowTheFont() {
    rbtest::TestDir dir;
    dir.write(QStringLiteral("a.jpg"));
    rb::FileListModel files(rb::FileListModel::Selection::Extended);
    rb::FileListBox list(files);
    files.setPath(dir.path());
    list.setFont(rb::ProgramFont(9));
    const int small = list.ItemRect(0).height();
    list.setFont(rb::ProgramFont(20));
    QVERIFY2(list.ItemRect(0).height() > small,
             qPrintable(QStringLiteral("%1 then %2").arg(small).arg(list.ItemRect(0).height())));
  }
};

RBTEST_MAIN(TestStyle)
#include "test_style.moc"
