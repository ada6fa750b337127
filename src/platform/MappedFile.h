#pragma once

#include "FileResult.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// A file of a folder mapped to be read, as a reader process parses it: nothing is read
// until a parser touches it, and a parser that reads past what it needs costs only the
// pages it touches.
namespace rb::platform {

class MappedFile {
 public:
  MappedFile();
  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  // Opens the entry `name` of a folder (its descriptor where the layer holds one, else its
  // native path) and maps at most `maxBytes` of it. A name with a "/" in it, and anything
  // that is not a regular file (a folder, a pipe, a device), is refused with EINVAL
  // before it is read. An empty file maps to nothing and succeeds.
  FileResult open(qintptr folder, const QByteArray &folderPath, const QByteArray &name, qint64 maxBytes);

  const uchar *data() const;
  qint64 size() const;  // what is mapped
  qint64 fileSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
