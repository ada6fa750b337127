#pragma once

#include "FileResult.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// Bytes that a reader process writes and the window reads without sending them down a
// pipe: a decoded picture of tens of megabytes. Where the OS has them (Linux), an
// anonymous memory file, sealed before it is handed over, so that the writer can no
// longer change or shrink it under the reader (a shrunk mapping would fault the
// window); elsewhere the bytes themselves, carried behind the answer.
namespace rb::platform {

class SharedBlock {
 public:
  ~SharedBlock();
  SharedBlock(const SharedBlock &) = delete;
  SharedBlock &operator=(const SharedBlock &) = delete;

  // A new block of `bytes` for the writer to fill.
  static std::unique_ptr<SharedBlock> create(qint64 bytes, FileResult &result);
  // The block of a descriptor received from the other process, mapped whole to be read;
  // refused unless it is sealed against change and shrinking. It takes the descriptor.
  static std::unique_ptr<SharedBlock> adopt(qintptr handle, FileResult &result);
  // The block of bytes received inline (the layer without descriptors).
  static std::unique_ptr<SharedBlock> fromBytes(QByteArray bytes);

  uchar *writable();  // null once sealed, and for a received block
  const uchar *data() const;
  qint64 size() const;
  // Ends the writing: from now on the block only reads, and it can be handed over.
  FileResult seal();
  // The descriptor to hand over, where the layer has one; -1 elsewhere.
  qintptr nativeHandle() const;

 private:
  SharedBlock();
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
