#pragma once

#include "JournalRecord.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"
#include "toolkit/Question.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace rb {
class MessageSink;
}

namespace rb::rename {

class HenkancyuNotice;
class RunProbe;

// What the undo and the recovery of recorded runs use of the main window.
struct JournalRunTarget {
  QWidget &mainWindow;  // owns their questions and messages
  MessageSink &messages;
  HenkancyuNotice &notice;
  std::function<void(const QString &folder)> folderChanged;  // the lists showing it are read again
  RunProbe *probe = nullptr;                                 // tests' only
};

// A recorded run, and where its record is.
struct KnownRun {
  QString path;
  JournalRecord record;
};

// The undo of the last runs and the recovery of runs cut short, both worked from the
// runs' journals and both run like a rename: under the run guard (the caller holds it),
// with the notice, the record rewritten before the first rename with where the run now
// brings the files, so a kill during an undo or a recovery is recovered in turn. A file
// is moved only when it is found by its identity under one of its names and its new name
// is free (through its temporary name where names cross); nothing is ever replaced, and
// every file left where it is is named afterwards, with why.
class JournalRun {
 public:
  explicit JournalRun(const JournalRunTarget &target) : m_t(target) {}

  // At start: each run that never ended is asked about (finish it, take it back, leave
  // the folder as it is), done, and told; a record that cannot be read is told of and
  // set aside, never acted on.
  void RecoverUnfinished();
  // Whether there is anything for RecoverUnfinished to ask or tell.
  static bool AnyToRecover();

  // ファイル → 元に戻す: the last run that ended, back to its old names, once the user
  // says so. The run before it is next.
  void UndoLast();
  static bool CanUndo();

  // The newest record of `folder` that knows files of it under one of these names as
  // their temporary ones.
  static std::optional<KnownRun> Knowing(const platform::FolderHandle &folder,
                                         const std::vector<QByteArray> &temporaryNames);
  // What the temporary-names question says of such a run.
  static QString KnownRunText(const KnownRun &run);
  // Brings the files of a known run to the names `toward`, and tells what was done.
  void Resume(const KnownRun &run, JournalTarget toward);

 private:
  struct Located;
  struct Moves;

  std::optional<Located> locate(const QString &path, const JournalRecord &record, const QString &why);
  Moves plan(const Located &located, JournalTarget toward) const;
  int carry(Located &located, Moves &moves);
  void recover(const QString &path);
  void tellDamaged(const QString &path, const QString &why);
  void tell(const QString &text, MessageIcon icon = MessageIcon::Warning);
  void tellDone(const QString &text, const Moves &moves);
  // What a run on a record did: `how` before the count, `more` after the first sentence.
  static QString doneText(const Located &located, const Moves &moves, int moved, const QString &how,
                          const QString &more);

  JournalRunTarget m_t;
};

}  // namespace rb::rename
