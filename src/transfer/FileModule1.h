#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace rb {
class MessageSink;
}

// The shell's file operation as this program provides it: the record a command fills and
// the one call that carries out a copy, a move or a delete of a whole list of files, with
// the operation's own progress window and questions. Used by the standard transfers and
// by view mode's delete.
namespace rb::transfer::FileModule1 {

constexpr quint32 FO_MOVE = 1;
constexpr quint32 FO_COPY = 2;
constexpr quint32 FO_DELETE = 3;
constexpr quint16 FOF_ALLOWUNDO = 0x40;  // a delete goes into the trash

// The record of one call. Names are native bytes (a name that is not valid text is
// carried as it is): pFrom is each full name followed by one NUL, and one more NUL ends
// the list; pTo is the target folder + "/" with two NULs.
struct SHFILEOPSTRUCT {
  quintptr hwnd = 0;  // the owning window's native handle
  quint32 wFunc = 0;
  QByteArray pFrom;
  QByteArray pTo;
  quint16 fFlags = 0;
  qint32 fAnyOperationsAborted = 0;  // set by the call: something was not done
  quint32 hNameMappings = 0;
  QString lpszProgressTitle;
};

// Sees each record as the call is handed it: what tests and benchmarks watch of the
// commands (the program hands none).
class CallWatch {
 public:
  virtual ~CallWatch() = default;
  virtual void called(const SHFILEOPSTRUCT &op) = 0;
};

// What the call is handed beside its record: the window that its own windows belong to
// (the record's hwnd names the same window), where its questions and messages go, and a
// watch when there is one.
struct Caller {
  QWidget *owner = nullptr;
  MessageSink &messages;
  CallWatch *watch = nullptr;
};

// Carries out the operation and returns when it is over; 0 when everything was done.
// A copy or move asks before replacing a same-named file; a delete with FOF_ALLOWUNDO
// asks before it moves the files into the trash (and asks again, file by file, before
// deleting for good a file that cannot go into a trash); without it, it asks before
// deleting for good. Its own failures it reports itself, and a run the user stopped it
// tells how far it got.
qint32 SHFileOperationA(SHFILEOPSTRUCT &op, const Caller &caller);

// The full names of a name list (pFrom), up to its closing NUL.
QList<QByteArray> NamesOf(const QByteArray &list);

}  // namespace rb::transfer::FileModule1
