#pragma once

#include "ReaderJob.h"
#include "ReaderQueue.h"
#include "ReaderSlot.h"
#include "platform/FolderHandle.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rb::readers {

struct ReaderPoolOptions {
  int readers = 0;                        // 0: one per core, 2 to 12
  int deadlineMs = 2000;                  // for each file's facts
  int pictureDeadlineMs = 4000;           // for a picture (a 48-megapixel HEIC decodes in 1 s)
  int startMs = 10000;                    // for a reader to start
  qint64 memoryCap = qint64(1536) << 20;  // each reader's address space
};

// The reader processes of the window: what pictures say of themselves (dates taken, the
// camera) and the pixels of the kinds Qt does not decode are read in processes of the
// program's own (renbanker-reader), a few at a time, so that a file that crashes, aborts,
// hangs or floods a parser costs that file alone (it is answered Unreadable with the
// cause) and never the window. The window's process links no metadata or picture library
// for it. Readers start at the first request and stay for the next.
//
// The window passes ReaderProgram(); tests pass a stand-in reader that misbehaves.
class ReaderPool {
 public:
  explicit ReaderPool(QString readerProgram, ReaderPoolOptions options = {});
  ~ReaderPool();  // files not yet begun are answered Cancelled; readers end
  ReaderPool(const ReaderPool &) = delete;
  ReaderPool &operator=(const ReaderPool &) = delete;

  // The facts of the named files of `folder` (bare native names, in any bytes), read in
  // the folder the handle holds, not at its path.
  std::shared_ptr<ReaderJob> StartFacts(const platform::FolderHandle &folder, std::vector<QByteArray> names);
  // The picture of the file `name`, decoded for `box` (empty: its natural size); it goes
  // before any facts waiting.
  std::shared_ptr<ReaderJob> StartPicture(const platform::FolderHandle &folder, const QByteArray &name,
                                          QSize box);

  // The same, waited for; `keepAlive` runs on the caller's thread every few milliseconds
  // meanwhile (the window's thread passes what keeps it painting).
  std::vector<FileFacts> Facts(const platform::FolderHandle &folder, const std::vector<QByteArray> &names,
                               const std::function<void()> &keepAlive = {});
  PictureAnswer Picture(const platform::FolderHandle &folder, const QByteArray &name, QSize box,
                        const std::function<void()> &keepAlive = {});

  int readers() const { return m_readers; }
  // Readers started so far, and files under which a reader ended.
  int started() const { return m_tally.started.load(); }
  int failed() const { return m_tally.failed.load(); }

 private:
  std::shared_ptr<ReaderJob> Submit(std::shared_ptr<ReaderJob> job, bool first);

  ReaderSettings m_settings;
  const int m_readers;
  ReaderTally m_tally;
  ReaderQueue m_queue;
  std::mutex m_slotsMutex;
  std::vector<std::unique_ptr<ReaderSlot>> m_slots;  // made at the first request
};

// The program's reader: beside the program as installed (libexec/renbanker/, by a path
// relative to the program's own folder, never looked up on PATH); the build tree lays it
// out the same way.
QString ReaderProgram();
// The same for a program in `programFolder`.
QString ReaderProgramBeside(const QString &programFolder);

}  // namespace rb::readers
