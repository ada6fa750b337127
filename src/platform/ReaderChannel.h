#pragma once

#include "FileResult.h"
#include "ReaderFolder.h"
#include "SharedBlock.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

// The window's side of one reader process: starts it with its memory capped, sends it
// requests, waits for its answers no longer than asked, and ends it. Where the OS allows
// (Unix), a socket pair carries the frames and hands folders and shared blocks over as
// descriptors, the cap is the child's address space (RLIMIT_AS, set between fork and
// exec, so a stand-in reader is held to it as well), the reader dies with the thread
// that started it, and no core file is written for a crash. The portable layer runs the
// reader through QProcess on pipes: it has no cap, and a reader that grows without end is
// stopped by its deadline alone.
namespace rb::platform {

// How a reader process ended.
struct ReaderEnd {
  enum class How {
    Running,  // it has not ended (it could not be ended)
    Exited,   // code: its exit status
    Crashed,  // code: the signal (SIGSEGV, SIGBUS, …)
    Aborted,  // abort(): a failed check, a broken heap
    Killed,   // killed by the system, not by the channel (the memory of the machine ran out)
    Stopped,  // ended by the channel (its deadline)
    NotStarted,
  };
  How how = How::NotStarted;
  int code = 0;
};

class ReaderChannel {
 public:
  ReaderChannel();
  ~ReaderChannel();  // ends the reader
  ReaderChannel(const ReaderChannel &) = delete;
  ReaderChannel &operator=(const ReaderChannel &) = delete;

  // Starts `program` (a full path; never looked up on PATH) with its address space capped
  // at `memoryCap` bytes (0: no cap).
  FileResult start(const QString &program, qint64 memoryCap);
  bool isRunning() const;

  // Sends one frame; with `folder`, the folder goes along (its descriptor, where the layer
  // hands one over) and becomes the reader's folder for the requests that follow.
  FileResult send(const QByteArray &frame, const ReaderFolder *folder = nullptr);

  enum class Received {
    Frame,     // `frame` holds one frame, `block` the block that came with it (if any)
    TimedOut,  // nothing within the time
    Closed,    // the reader closed its side: it has ended or is ending
    Garbled,   // something came that is not a frame
  };
  Received receive(QByteArray &frame, std::unique_ptr<SharedBlock> &block, int timeoutMs);

  // Ends the reader, killing it first when `kill` (else waiting a moment for its own end,
  // and killing it then), and says how it ended.
  ReaderEnd stop(bool kill);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
