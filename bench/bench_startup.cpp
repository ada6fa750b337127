// Start-up to the first complete paint of the main window with both panes restored on a
// folder of 1,000 pictures, against a bare Qt Widgets window showing one Japanese caption
// in the program's font set-up; each a process of its own on the offscreen platform, timed
// from its start to the paint it reports, measured in turn in one run. A bare window
// without a caption is measured for scale.
//
//   bench_startup [rounds]     (default 21, never fewer than 7)
#include "BenchHomes.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// From the start of the process to its first complete paint, which it reports on stdout.
double runOnce(const QString &program) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  double painted = -1;
  while (painted < 0 && p.waitForReadyRead(60000))
    if (p.readAllStandardOutput().contains("painted")) painted = double(t.nsecsElapsed()) / 1e6;
  if (!p.waitForFinished(60000) || p.exitCode() != 0 || painted < 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    std::exit(2);
  }
  return painted;
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QCoreApplication app(argc, argv);
  const int rounds = roundsArgument(argc, argv, 1, 21);

  const QString pictures = root.path() + QStringLiteral("/pictures");
  QDir().mkpath(pictures);
  for (int i = 1; i <= 1000; ++i) {
    QFile f(pictures + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    if (!f.open(QIODevice::WriteOnly)) return 2;
  }
  {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
                QStringLiteral("Renbanker"));
    s.setValue(QStringLiteral("setting/Ichi1"), pictures);
    s.setValue(QStringLiteral("setting/Ichi2"), pictures);
  }

  const QString dir = QCoreApplication::applicationDirPath();
  const QString bare = dir + QStringLiteral("/startup_bare");
  const QString caption = dir + QStringLiteral("/startup_bare_text");
  const QString renbanker = dir + QStringLiteral("/startup_renbanker");
  for (const QString &program : {bare, caption, renbanker}) runOnce(program);  // warm the caches

  std::vector<double> bareTimes;
  Rounds startup;
  for (int i = 0; i < rounds; ++i) {
    bareTimes.push_back(runOnce(bare));
    startup.take([&] { return runOnce(renbanker); }, [&] { return runOnce(caption); });
  }
  std::printf("start-up to the first complete paint, %d interleaved rounds of each\n", rounds);
  std::printf("  (for scale: a bare window, no caption, %.1f ms median)\n", median(bareTimes));
  reportRounds("Renbanker, both panes on 1,000 pictures, against a window with one Japanese caption",
               "Renbanker", "one Japanese caption", startup, 1.5);
  return 0;
}
