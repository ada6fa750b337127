#pragma once

#include "platform/ReaderFolder.h"
#include "platform/SharedBlock.h"
#include "reader/ReaderWire.h"

#include <QByteArray>
#include <QSize>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rb::readers {

using reader::FileFacts;
using reader::PictureFacts;

// A decoded picture, or a RAW's preview, as a reader handed it over.
struct PictureAnswer {
  PictureFacts facts;
  std::shared_ptr<const platform::SharedBlock> block;  // its bytes, mapped while anyone holds them
};

// One request to the reader pool: the facts of a list of files of one folder, or one
// picture. The pool's threads fill it in; the caller takes it when it is done, waiting in
// whichever way suits its thread. Every file is answered, within its deadline.
class ReaderJob {
 public:
  enum class Kind { Facts, Picture };

  ReaderJob(Kind kind, std::shared_ptr<const platform::ReaderFolder> folder, std::vector<QByteArray> names,
            QSize box);
  ReaderJob(const ReaderJob &) = delete;
  ReaderJob &operator=(const ReaderJob &) = delete;

  Kind kind() const { return m_kind; }
  size_t size() const { return m_names.size(); }
  size_t answered() const;
  bool done() const;

  // Waits at most `ms` milliseconds; true once the job is done.
  bool waitFor(int ms) const;
  // Waits until the job is done, calling `keepAlive` on the caller's thread every
  // `everyMs` milliseconds meanwhile: the window's thread passes what keeps it painting.
  void wait(const std::function<void()> &keepAlive, int everyMs = 10) const;
  // Calls `callback` once the job is done: on one of the pool's threads, or here and now
  // if it is done already. The window posts from it to its own thread.
  void whenDone(std::function<void()> callback);
  // Gives the job up: the files not yet begun are answered Cancelled at once; one a
  // reader is reading ends within its deadline.
  void cancel();
  bool cancelled() const;

  // Once done: the facts of each name, in the order asked; or the picture.
  const std::vector<FileFacts> &facts() const { return m_facts; }
  const PictureAnswer &picture() const { return m_picture; }

  // For the pool's threads.
  const std::shared_ptr<const platform::ReaderFolder> &folder() const { return m_folder; }
  const std::vector<QByteArray> &names() const { return m_names; }
  QSize box() const { return m_box; }
  void answer(size_t index, const FileFacts &facts);
  void answer(PictureAnswer picture);
  // Answers every file of [from, from + count) not answered yet.
  void answerRest(size_t from, size_t count, const FileFacts &facts);

 private:
  void settle(std::unique_lock<std::mutex> &held);

  const Kind m_kind;
  const std::shared_ptr<const platform::ReaderFolder> m_folder;
  const std::vector<QByteArray> m_names;
  const QSize m_box;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<FileFacts> m_facts;
  std::vector<bool> m_isAnswered;
  PictureAnswer m_picture;
  size_t m_answered = 0;
  bool m_cancelled = false;
  std::function<void()> m_whenDone;
};

}  // namespace rb::readers
