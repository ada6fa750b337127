#pragma once

#include "FileResult.h"
#include "MappedFile.h"
#include "SharedBlock.h"

#include <QByteArray>

#include <memory>

// The reader process's side of its channel to the window (see ReaderChannel): it takes
// the requests, opens the files they name inside the folder it was given and sends the
// answers back, with a shared block where one goes along.
namespace rb::platform {

class ReaderEndpoint {
 public:
  ReaderEndpoint();
  ~ReaderEndpoint();
  ReaderEndpoint(const ReaderEndpoint &) = delete;
  ReaderEndpoint &operator=(const ReaderEndpoint &) = delete;

  // Takes up the channel the window started this process with and readies the process
  // for reading (one heap arena: the memory cap counts address space). Fails when the
  // process was not started by the program as a reader.
  FileResult open();

  // The next request; false once the window has closed its side or is gone.
  bool receive(QByteArray &frame);
  FileResult send(const QByteArray &frame, const SharedBlock *block = nullptr);

  // The folder of the requests that follow: the descriptor that came with the last frame
  // where the layer hands descriptors over; elsewhere `path`.
  FileResult useFolder(const QByteArray &path);
  // Maps the entry `name` of that folder (see MappedFile::open).
  FileResult map(const QByteArray &name, MappedFile &out, qint64 maxBytes) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
