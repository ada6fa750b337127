// The program's worker threads kept against threads started anew, measured alternately in
// the same run on the plan of a run of every file of a folder of 30,000 (the plan the
// preview makes, every refusal collected; its passes over the files on the worker pool):
//   the pool as the program keeps it, its threads waiting for the next pass, against the
//   same pool letting each thread go as soon as it is idle, so every pass starts its threads
//   anew                                                              target <= 1.0x
//
//   bench_workers [files] [rounds]     (default 30000 21, never fewer than 7)
#include "BenchHomes.h"
#include "Timing.h"
#include "platform/WorkerPool.h"
#include "rename/RenamePlan.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  const BenchHomes root;
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 30000;
  const int rounds = roundsArgument(argc, argv, 2, 21);

  // The request the window reads for every file of such a folder: IMG_00000.jpg, … to
  // photo00000.jpg, …; the folder holds the files and nothing else.
  rb::rename::RenameRequest request;
  request.head = QStringLiteral("photo");
  request.startText = QStringLiteral("0");
  request.digitText = QStringLiteral("5");
  request.extension = QStringLiteral(".jpg");
  request.folder = root.path();
  for (int i = 0; i < count; ++i) {
    const QByteArray name = "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg";
    request.files.push_back({QString::fromLatin1(name), true, name});
    request.entries.push_back({name, false});
  }
  QThreadPool &pool = rb::platform::WorkerPool::pool();
  const int kept = pool.expiryTimeout();
  const auto plan = [&](int expiry) {
    pool.setExpiryTimeout(expiry);
    rb::rename::RenamePlan p;
    const double ms = msOf([&] { p = rb::rename::PlanRename(request, rb::rename::Refusals::CollectAll); });
    if (p.refused || p.steps.size() != size_t(2 * count)) std::exit(2);
    pool.setExpiryTimeout(kept);
    return ms;
  };
  plan(kept);  // both warmed once: the code and the allocator's heaps
  plan(0);
  const Rounds r = interleaved(
      rounds, [&] { return plan(kept); }, [&] { return plan(0); });
  std::printf("%d files, %d interleaved rounds of each side\n", count, rounds);
  reportRounds("the plan of a run of every file", "threads kept", "threads started for each pass", r, 1.0);
  return 0;
}
