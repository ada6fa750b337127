#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace rb::readers {
class ReaderPool;
}

namespace rb::transfer {

// What the replace question shows of one file: its name, size and time, and a small
// picture of it where it is a picture. Made on the worker, shown by the dialog.
struct FileCard {
  QString name;  // bare name, as text
  bool exists = false;
  bool isFolder = false;
  qint64 size = 0;
  QDateTime modified;
  QImage thumbnail;  // null: no picture (the dialog shows the file's icon)

  // Safe on any thread; a picture is decoded small, and only up to a size worth reading,
  // those Qt does not decode (HEIC, a RAW's preview) by the readers, where given.
  static FileCard Of(const QByteArray &nativePath, readers::ReaderPool *readers = nullptr);
};

}  // namespace rb::transfer
