// Start-up to the first painted main window with both panes restored (the right one on a
// folder of 10,000 files), against a bare Qt Widgets program, both as whole processes on
// the offscreen platform, measured alternately in one run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include "BenchHomes.h"
#include "Timing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double runOnce(const QString &program) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    std::exit(2);
  }
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QCoreApplication app(argc, argv);

  const QString big = root.path() + QStringLiteral("/big");
  const QString small = root.path() + QStringLiteral("/small");
  QDir().mkpath(big);
  QDir().mkpath(small);
  for (int i = 0; i < 10000; ++i) {
    QFile f(big + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    if (!f.open(QIODevice::WriteOnly)) return 2;
  }
  {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
                QStringLiteral("Renbanker"));
    s.setValue(QStringLiteral("setting/Ichi1"), small);
    s.setValue(QStringLiteral("setting/Ichi2"), big);
  }

  const QString dir = QCoreApplication::applicationDirPath();
  const QString bare = dir + QStringLiteral("/startup_bare");
  const QString bareText = dir + QStringLiteral("/startup_bare_text");
  const QString renbanker = dir + QStringLiteral("/startup_renbanker");
  runOnce(bare);  // warm the caches of all three
  runOnce(bareText);
  runOnce(renbanker);

  std::vector<double> bareTimes, textTimes, ownTimes;
  const int rounds = 15;
  for (int i = 0; i < rounds; ++i) {
    bareTimes.push_back(runOnce(bare));
    textTimes.push_back(runOnce(bareText));
    ownTimes.push_back(runOnce(renbanker));
  }
  const double b = median(bareTimes), t = median(textTimes), r = median(ownTimes);
  const double ratio = r / b;
  std::printf("start-up to first paint, median of %d runs each\n", rounds);
  std::printf("  bare Qt Widgets window      %8.1f ms\n", b);
  std::printf("  bare window with a caption  %8.1f ms  (pays for fonts and text)\n", t);
  std::printf("  Renbanker, panes restored   %8.1f ms  (right pane: 10,000 files)\n", r);
  std::printf("  ratio %.2fx   target <= 1.5x: %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
  std::printf("  over the captioned window: %.2fx\n", r / t);
  return 0;
}
