#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace rb::readers {
class ReaderPool;
}

namespace rb::transfer {

class OperationWatch;

enum class OperationKind { Copy, Move, Delete };

// One file operation as plain data: what is done, to which files, into which folder.
// Names are native bytes, so a name that is not valid text is still reached by what it
// really is. The files are given one way or the other: bare names in a folder, or full
// paths (files another program dropped, view mode's shown file).
struct OperationRequest {
  OperationKind kind = OperationKind::Copy;
  QString sourceFolder;           // the folder of `names`, in the program's form
  std::vector<QByteArray> names;  // bare native names in it, in list order
  std::vector<QByteArray> paths;  // or full native paths, when there are no names
  QString targetFolder;           // copy and move
  OperationWatch *watch = nullptr;
  readers::ReaderPool *readers = nullptr;  // the pictures of the replace question Qt cannot read

  size_t count() const { return names.empty() ? paths.size() : names.size(); }
  // The full native path of the k-th file.
  QByteArray source(size_t k) const;
};

}  // namespace rb::transfer
