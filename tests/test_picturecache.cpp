// The picture cache of view mode: what it keeps, when it reads again, and the read-ahead.
#include "FailureOf.h"
#include "PictureFiles.h"
#include "TestSupport.h"
#include "toolkit/Failure.h"
#include "view/PictureCache.h"

using rb::Picture;
using rb::PictureRequest;
using rb::view::PictureCache;
using rbtest::TestDir;

namespace {

const PictureRequest ForBox{QSize(32, 24), -1};

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// n JPEG files 0.jpg .. of the size asked, each of its own content.
QList<QByteArray> pictures(const TestDir &dir, int n, QSize size = QSize(64, 48)) {
  QList<QByteArray> paths;
  for (int i = 0; i < n; ++i) {
    const QString file = dir.file(QStringLiteral("%1.jpg").arg(i));
    rbtest::writeBytes(
        file, rbtest::encodePicture(rbtest::photoLike(size.width(), size.height(), quint32(i + 1)), "jpeg"));
    paths << native(file);
  }
  return paths;
}

}  // namespace

class TestPictureCache : public QObject {
  Q_OBJECT

 private slots:
  void keptWhileTheFileIsUnchanged() {
    TestDir dir;
    const QByteArray path = pictures(dir, 1).front();
    PictureCache cache;
    const Picture first = cache.Load(path, ForBox);
    const Picture again = cache.Load(path, ForBox);
    QCOMPARE(again.Shown().cacheKey(), first.Shown().cacheKey());
    QCOMPARE(cache.counts().reads, 1);
    QCOMPARE(cache.counts().hits, 1);
    // Another box size is another decoding.
    QCOMPARE(cache.Load(path, {QSize(16, 12), -1}).Shown().size(), QSize(16, 12));
    QCOMPARE(cache.counts().reads, 2);
  }

  // A file replaced by another picture (same name, other content) is read again.
  void readAgainWhenTheFileChanged() {
    TestDir dir;
    const QString file = dir.file(QStringLiteral("a.jpg"));
    rbtest::writeBytes(file, rbtest::encodePicture(rbtest::twoTone(40, 40, Qt::red, Qt::blue), "jpeg"));
    PictureCache cache;
    QVERIFY(rbtest::near(cache.Load(native(file), ForBox).Shown().pixel(16, 2), Qt::red));
    rbtest::writeBytes(file, rbtest::encodePicture(rbtest::photoLike(80, 40), "jpeg"));
    const Picture now = cache.Load(native(file), ForBox);
    QCOMPARE(now.Size(), QSize(80, 40));
    QCOMPARE(cache.counts().reads, 2);
  }

  void readAheadIsUsed() {
    TestDir dir;
    const QList<QByteArray> paths = pictures(dir, 2);
    PictureCache cache;
    cache.Load(paths[0], ForBox);
    cache.Prefetch(paths[1], ForBox);
    cache.WaitForReadAhead();
    QCOMPARE(cache.counts().readAheads, 1);
    QCOMPARE(cache.Load(paths[1], ForBox).Size(), QSize(64, 48));
    QCOMPARE(cache.counts().reads, 1);
    QCOMPARE(cache.counts().hits, 1);
    // Asked again for what it holds, the read-ahead reads nothing.
    cache.Prefetch(paths[1], ForBox);
    cache.WaitForReadAhead();
    QCOMPARE(cache.counts().readAheads, 1);
  }

  // Load while the read-ahead of the same picture runs waits for it rather than
  // reading the file a second time.
  void loadMeetsTheReadAheadUnderWay() {
    TestDir dir;
    const QList<QByteArray> paths = pictures(dir, 1, QSize(3000, 2000));
    PictureCache cache;
    const PictureRequest full{QSize(), qint64(1) << 40};
    cache.Prefetch(paths[0], full);
    const Picture p = cache.Load(paths[0], full);
    QCOMPARE(p.Size(), QSize(3000, 2000));
    const PictureCache::Counts c = cache.counts();
    QCOMPARE(c.reads + c.readAheads, 1);
  }

  // A read-ahead that fails is forgotten; the picture's own load reports the cause.
  void failedReadAheadIsReportedByLoad() {
    TestDir dir;
    const QString file = dir.write(QStringLiteral("broken.jpg"), "not a picture");
    PictureCache cache;
    cache.Prefetch(native(file), ForBox);
    cache.WaitForReadAhead();
    const rbtest::Outcome o = rbtest::failureOf([&] { cache.Load(native(file), ForBox); });
    QCOMPARE(o.number, int(rb::Failure::InvalidPicture));
    QVERIFY(o.description.contains(file));
    QCOMPARE(cache.CachedCount(), 0);
  }

  void bounded_data() {
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("kept");
    const qint64 one = 32 * 24 * 4;
    QTest::newRow("by count") << 3 << (qint64(1) << 30) << 3;
    QTest::newRow("by bytes") << 100 << one * 2 + 1 << 2;
    QTest::newRow("one over the bound stays") << 100 << one / 2 << 1;
  }

  void bounded() {
    QFETCH(int, maxCount);
    QFETCH(qint64, maxBytes);
    QFETCH(int, kept);
    TestDir dir;
    const QList<QByteArray> paths = pictures(dir, 5);
    PictureCache cache(maxCount, maxBytes);
    for (const QByteArray &p : paths) cache.Load(p, ForBox);
    QCOMPARE(cache.CachedCount(), kept);
    QVERIFY(cache.CachedBytes() <= qMax(maxBytes, qint64(32 * 24 * 4)));
    // The most recent are the ones kept.
    cache.Load(paths.back(), ForBox);
    QCOMPARE(cache.counts().hits, 1);
  }
};

RBTEST_MAIN(TestPictureCache)
#include "test_picturecache.moc"
