// Picture loading (formats, EXIF orientation, the decoding for the box, failures), the
// image box and the picture box with its persistent canvas.
#include "FailureOf.h"
#include "PictureFiles.h"
#include "PlatformLayer.h"
#include "TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/ImageBox.h"
#include "toolkit/LoadPicture.h"
#include "toolkit/PictureBox.h"

#include <QImageWriter>
#include <QSignalSpy>

#include <fcntl.h>
#include <unistd.h>

using rb::Failure;
using rb::ImageBox;
using rb::LoadPicture;
using rb::Picture;
using rb::PictureBox;
using rb::PictureRequest;
using rbtest::failureOf;
using rbtest::near;
using rbtest::TestDir;

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 160, 0);
const qint64 Everything = qint64(1) << 40;  // keep the natural size whatever the file

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The colour in the middle of one side of an image.
QRgb sideOf(const QImage &image, const QString &side) {
  const int w = image.width(), h = image.height();
  if (side == QLatin1String("top")) return image.pixel(w / 2, h / 8);
  if (side == QLatin1String("bottom")) return image.pixel(w / 2, h - 1 - h / 8);
  if (side == QLatin1String("left")) return image.pixel(w / 8, h / 2);
  return image.pixel(w - 1 - w / 8, h / 2);
}

QString opposite(const QString &side) {
  if (side == QLatin1String("top")) return QStringLiteral("bottom");
  if (side == QLatin1String("bottom")) return QStringLiteral("top");
  if (side == QLatin1String("left")) return QStringLiteral("right");
  return QStringLiteral("left");
}

// Each pixel says where it is: red = x, green = y (both below 256).
QImage coordinates(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 0));
  return image;
}

bool canWrite(const char *format) { return QImageWriter::supportedImageFormats().contains(format); }

}  // namespace

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  // ---- loading ----

  void everyFormat_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG") << QByteArray("jpeg") << QStringLiteral("a.jpg");
    QTest::newRow("GIF") << QByteArray("gif") << QStringLiteral("a.gif");
    QTest::newRow("BMP") << QByteArray("bmp") << QStringLiteral("a.bmp");
    QTest::newRow("icon") << QByteArray("ico") << QStringLiteral("a.ico");
    QTest::newRow("PNG under a .jpg name") << QByteArray("png") << QStringLiteral("misnamed.jpg");
    QTest::newRow("WebP") << QByteArray("webp") << QStringLiteral("a.webp");
    QTest::newRow("TIFF") << QByteArray("tiff") << QStringLiteral("a.tif");
  }

  void everyFormat() {
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    if (format != "gif" && !canWrite(format.constData()))
      QSKIP("Qt has no writer for this format here (image format plug-ins)");
    TestDir dir;
    rbtest::writeBytes(dir.file(name), rbtest::encodePicture(rbtest::twoTone(48, 32, Red, Blue), format));
    const Picture p = LoadPicture(native(dir.file(name)), {QSize(), Everything});
    QCOMPARE(p.Size(), QSize(48, 32));
    QVERIFY(p.HasFull());
    QVERIFY(near(sideOf(p.Full(), QStringLiteral("top")), Red));
    QVERIFY(near(sideOf(p.Full(), QStringLiteral("bottom")), Blue));
  }

  // Stored 60 × 40 with red on top; shown the way its EXIF orientation says, whether
  // decoded at full size or for a box.
  void exifOrientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QString>("redSide");
    QTest::newRow("1 as stored") << 1 << QSize(60, 40) << QStringLiteral("top");
    QTest::newRow("6 portrait, turned clockwise") << 6 << QSize(40, 60) << QStringLiteral("right");
    QTest::newRow("8 portrait, turned anticlockwise") << 8 << QSize(40, 60) << QStringLiteral("left");
    QTest::newRow("3 upside down") << 3 << QSize(60, 40) << QStringLiteral("bottom");
  }

  void exifOrientation() {
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QString, redSide);
    TestDir dir;
    const QString file = dir.file(QStringLiteral("portrait.jpg"));
    const QByteArray jpeg = rbtest::encodePicture(rbtest::twoTone(60, 40, Red, Blue), "jpeg");
    rbtest::writeBytes(file, rbtest::withExifOrientation(jpeg, quint16(orientation)));

    const Picture full = LoadPicture(native(file), {QSize(), Everything});
    QCOMPARE(full.Size(), upright);
    QVERIFY(near(sideOf(full.Full(), redSide), Red));
    QVERIFY(near(sideOf(full.Full(), opposite(redSide)), Blue));

    const QSize box(30, 24);
    const Picture forBox = LoadPicture(native(file), {box, -1});
    QCOMPARE(forBox.Size(), upright);
    QVERIFY(!forBox.HasFull());
    QCOMPARE(forBox.Shown().size(), box);
    QVERIFY(near(sideOf(forBox.Shown(), redSide), Red));
    QVERIFY(near(sideOf(forBox.Shown(), opposite(redSide)), Blue));
  }

  // A photo larger than the box is decoded for the box; the natural size is kept only
  // for a file within the limit asked for.
  void decodedForTheBox_data() {
    QTest::addColumn<bool>("withinLimit");
    QTest::newRow("large file: box only") << false;
    QTest::newRow("file within the limit: natural size kept") << true;
  }

  void decodedForTheBox() {
    QFETCH(bool, withinLimit);
    TestDir dir;
    const QString file = dir.file(QStringLiteral("photo.jpg"));
    const QByteArray bytes = rbtest::encodePicture(rbtest::photoLike(1600, 1200), "jpeg", 90);
    rbtest::writeBytes(file, bytes);
    const QSize box(161, 193);
    const qint64 limit = withinLimit ? bytes.size() : bytes.size() - 1;
    const Picture p = LoadPicture(native(file), {box, limit});
    QCOMPARE(p.Size(), QSize(1600, 1200));
    QCOMPARE(p.Shown().size(), box);
    QCOMPARE(p.HasFull(), withinLimit);
    if (withinLimit) QCOMPARE(p.Full().size(), QSize(1600, 1200));
  }

  void failures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("cause");
    const QByteArray jpeg = rbtest::encodePicture(rbtest::photoLike(64, 64), "jpeg");
    const int notPicture = Failure::InvalidPicture;
    QTest::newRow("a text file") << QStringLiteral("notes.txt") << QByteArray("hello, world\n") << notPicture
                                 << QStringLiteral("画像ファイルではないか、対応していない形式です");
    QTest::newRow("an empty file") << QStringLiteral("empty.jpg") << QByteArray("") << notPicture
                                   << QStringLiteral("画像ファイルではないか、対応していない形式です");
    QTest::newRow("a JPEG cut inside its header")
        << QStringLiteral("cut.jpg") << jpeg.left(100) << notPicture << QStringLiteral("画像");
    // TGA files carry no signature; Qt's reader would take many files for them.
    QImage tga(8, 8, QImage::Format_RGB32);
    tga.fill(Red);
    if (canWrite("tga"))
      QTest::newRow("a TGA picture is not a format of the program")
          << QStringLiteral("a.jpg") << rbtest::encodePicture(tga, "tga") << notPicture
          << QStringLiteral("対応していない形式");
    // A JPEG that claims 20000 × 20000 pixels: refused before anything is allocated.
    QTest::newRow("400 megapixels") << QStringLiteral("huge.jpg") << rbtest::claimingSize(jpeg, 20000, 20000)
                                    << notPicture
                                    << QStringLiteral("画像が大きすぎます（20000 × 20000 ピクセル）");
    QTest::newRow("a file that is not there")
        << QStringLiteral("gone.jpg") << QByteArray() << int(Failure::FileNotFound)
        << QStringLiteral("ファイルまたはフォルダーが見つかりません");
  }

  void failures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, cause);
    TestDir dir;
    const QString file = dir.file(name);
    if (!content.isNull()) rbtest::writeBytes(file, content);
    for (const PictureRequest &request :
         {PictureRequest{QSize(), Everything}, PictureRequest{QSize(16, 16), -1}}) {
      const rbtest::Outcome o = failureOf([&] { LoadPicture(native(file), request); });
      QCOMPARE(o.number, number);
      QVERIFY2(o.description.startsWith(QStringLiteral("ファイル「%1」の画像を読み込めません：").arg(file)),
               qPrintable(o.description));
      QVERIFY2(o.description.contains(cause), qPrintable(o.description));
    }
  }

  // A name that is not valid UTF-8 (a Shift_JIS "写真.jpg") opens by its bytes.
  void nameNotValidText() {
    if (rbtest::PortableLayer())
      QSKIP("the portable layer reaches files through Qt, by names that are valid text only");
    TestDir dir;
    const QByteArray name = native(dir.path()) + "/\x8e\xca\x90\x5e.jpg";
    QFile f(QFile::decodeName(name));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    f.write(rbtest::encodePicture(rbtest::twoTone(20, 10, Red, Blue), "jpeg"));
    f.close();
    QCOMPARE(LoadPicture(name, {QSize(), Everything}).Size(), QSize(20, 10));
    ::unlink(name.constData());  // the temporary folder cannot name it to remove it
  }

  // Qt's own allocation limit (256 MB) would refuse a 100-megapixel photo.
  void hundredMegapixels() {
    TestDir dir;
    const QString file = dir.file(QStringLiteral("big.jpg"));
    QImage image(10000, 10000, QImage::Format_RGB32);
    image.fill(Green);
    rbtest::writeBytes(file, rbtest::encodePicture(image, "jpeg", 50));
    image = QImage();
    const Picture p = LoadPicture(native(file), {QSize(), Everything});
    QCOMPARE(p.Full().size(), QSize(10000, 10000));
  }

  // ---- image box ----

  void imageBoxStretch() {
    QWidget container;
    container.resize(300, 200);
    auto *box = new ImageBox(&container);
    box->setGeometry(10, 10, 100, 50);
    box->setStretch(true);
    const Picture p(QSize(10, 10), rbtest::twoTone(10, 10, Red, Blue), QImage());
    box->setPicture(p);
    const QImage shown = box->grab().toImage();
    QCOMPARE(box->size(), QSize(100, 50));
    for (int x : {1, 50, 98}) {
      QVERIFY(near(shown.pixel(x, 5), Red, 0));
      QVERIFY(near(shown.pixel(x, 45), Blue, 0));
    }
  }

  void imageBoxNaturalSize_data() {
    QTest::addColumn<bool>("pixelContainer");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("in a twips container") << false << 600.0 << 450.0;
    QTest::newRow("in a pixel container") << true << 40.0 << 30.0;
  }

  void imageBoxNaturalSize() {
    QFETCH(bool, pixelContainer);
    QFETCH(double, width);
    QFETCH(double, height);
    PictureBox container;
    container.setScaleMode(pixelContainer ? rb::ScaleMode::Pixels : rb::ScaleMode::Twips);
    ImageBox box(container.Inside());
    box.setStretch(false);
    box.setPicture(Picture(QSize(40, 30), rbtest::twoTone(4, 3, Red, Blue), QImage()));
    QCOMPARE(box.Width(), width);
    QCOMPARE(box.Height(), height);
  }

  void imageBoxDoubleClick() {
    ImageBox box;
    box.resize(50, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &ImageBox::DblClick);
    QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(spy.count(), 1);
  }

  // ---- picture box ----

  void scaleArea_data() {
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<bool>("border");
    QTest::addColumn<double>("scaleWidth");
    QTest::addColumn<double>("scaleHeight");
    QTest::newRow("pixels, no border") << true << false << 100.0 << 80.0;
    QTest::newRow("twips, no border") << false << false << 1500.0 << 1200.0;
    QTest::newRow("pixels, single border") << true << true << 96.0 << 76.0;
  }

  void scaleArea() {
    QFETCH(bool, pixels);
    QFETCH(bool, border);
    QFETCH(double, scaleWidth);
    QFETCH(double, scaleHeight);
    PictureBox box;
    box.setScaleMode(pixels ? rb::ScaleMode::Pixels : rb::ScaleMode::Twips);
    box.setBorderStyle(border ? PictureBox::Border::FixedSingle : PictureBox::Border::None);
    box.resize(100, 80);
    QCOMPARE(box.ScaleWidth(), scaleWidth);
    QCOMPARE(box.ScaleHeight(), scaleHeight);
  }

  // What is painted stays on the canvas: shown again, enlarged, it is still there.
  void paintPictureKeepsItsDrawing() {
    PictureBox box;
    box.setBorderStyle(PictureBox::Border::None);
    box.setBackColor(Green);
    box.setScaleMode(rb::ScaleMode::Pixels);
    box.resize(200, 100);
    box.PaintPicture(Picture(QSize(10, 10), rbtest::twoTone(10, 10, Red, Blue), QImage()), 20, 10, 40, 20);
    auto check = [&](const QImage &c) {
      QVERIFY(near(c.pixel(40, 14), Red, 0));
      QVERIFY(near(c.pixel(40, 25), Blue, 0));
      QVERIFY(near(c.pixel(10, 10), Green, 0));
      QVERIFY(near(c.pixel(70, 20), Green, 0));
    };
    check(box.Canvas());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    check(box.grab().toImage());
    box.hide();
    box.resize(300, 150);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    check(box.grab().toImage());
    QVERIFY(near(box.grab().toImage().pixel(250, 120), Green, 0));
  }

  // A box inside a box: placed from the inner corner in the outer box's unit and clipped
  // by it, so moving the inner one to (-30, -20) shows its pixel (30, 20) at the corner.
  void clipsWhatItHolds_data() {
    QTest::addColumn<bool>("border");
    QTest::newRow("viewport without border") << false;
    QTest::newRow("viewport with a single border") << true;
  }

  void clipsWhatItHolds() {
    QFETCH(bool, border);
    PictureBox viewport;
    viewport.setScaleMode(rb::ScaleMode::Pixels);
    viewport.setBorderStyle(border ? PictureBox::Border::FixedSingle : PictureBox::Border::None);
    viewport.setBackColor(Blue);
    viewport.resize(54, 44);
    auto *canvas = new PictureBox(viewport.Inside());
    canvas->setBorderStyle(PictureBox::Border::None);
    canvas->Move(0, 0, 200, 100);
    const QImage grid = coordinates(200, 100);
    canvas->PaintPicture(Picture(grid.size(), grid, grid), 0, 0, canvas->ScaleWidth(), canvas->ScaleHeight());
    canvas->setLeft(-30);
    canvas->setTop(-20);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    const QImage shown = viewport.grab().toImage();
    const int inner = border ? 2 : 0;
    QCOMPARE(QColor(shown.pixel(inner, inner)), QColor(30, 20, 0));
    QCOMPARE(QColor(shown.pixel(inner + 10, inner + 5)), QColor(40, 25, 0));
    // Nothing of the canvas reaches over the border.
    if (border) QVERIFY(QColor(shown.pixel(0, 0)) != QColor(29, 19, 0));
  }

  // An opaque picture painted over the whole canvas at its own size is held once.
  void naturalSizeCanvasSharesThePicture() {
    PictureBox box;
    box.setBorderStyle(PictureBox::Border::None);
    box.setScaleMode(rb::ScaleMode::Pixels);
    box.resize(300, 200);
    const QImage photo = rbtest::photoLike(300, 200);
    const Picture p(photo.size(), photo.scaled(30, 20), photo);
    box.PaintPicture(p, 0, 0, box.ScaleWidth(), box.ScaleHeight());
    QCOMPARE(box.Canvas().cacheKey(), photo.cacheKey());
    QCOMPARE(box.Canvas(), photo);
  }
};

RBTEST_MAIN(TestPictures)
#include "test_pictures.moc"
