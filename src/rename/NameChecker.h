#pragma once

#include "NameTable.h"
#include "RenameStep.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>

namespace rb::rename {

// The names of one folder as a run changes them, told apart as its volume tells them
// apart: which file of the run holds a name at each point of the plan, and which names
// the folder's other entries keep. A step is refused when the volume cannot give its new
// name to a file (too long, hidden, a character it refuses, no bare name) or when the
// name is held at that point: by another file of the run, or by an entry that stays.
// Every plan of the program (rename, preview, undo, recovery) checks its steps by these
// rules: the undo and the recovery step by step in the checker's own table, the rename in
// tables of its own that each look after a share of the names (claim, release).
class NameChecker {
 public:
  // A name as the volume tells names apart: its bytes, or where letter case does not
  // count, its case-folded text.
  using Key = NameTable::Key;
  using KeyRef = NameTable::KeyRef;
  struct KeyHash {
    size_t operator()(const Key &k) const noexcept { return k.hash; }
  };
  template <typename T>
  using KeyMap = std::unordered_map<Key, T, KeyHash>;

  // `shown(i)`: how messages name file i of the run.
  NameChecker(const platform::NameRules &rules, std::function<QString(int)> shown);

  // File `index` of the run holds `native` before the run.
  void hold(int index, const QByteArray &native, const QString &name);
  // An entry that stays under its name (a folder, a file the run does not rename). Names
  // held by files of the run are theirs, whatever order the calls come in.
  void keep(const QByteArray &native, bool folder);
  void keep(const std::vector<platform::NamedEntry> &entries);
  // Room for this many names held, so the table does not grow while a long run is planned.
  void reserve(size_t names);

  // Why the step cannot be made, or nothing; when it can, its file holds the new name.
  // A refused step changes nothing.
  std::optional<Failure> take(const RenameStep &step);
  bool isKept(const Key &key);

  // The same rules on a table the caller keeps, whose keys and names outlive it.
  // A name held before the run: by the run's file, or by an entry that stays (unless a
  // file of the run holds it).
  static void hold(NameTable &names, const KeyRef &key, const NameHolder &file);
  static void keep(NameTable &names, const KeyRef &key, const NameHolder &entry);
  // The first half of a step: its new name `to` is given to `taker` when it is free or is
  // the step's own name; otherwise nothing changes and the name's holder comes back.
  static std::optional<NameHolder> claim(NameTable &names, const KeyRef &from, const KeyRef &to,
                                         const NameHolder &taker);
  // The second half, once the step is made: its old name is free.
  static void release(NameTable &names, const KeyRef &from, const KeyRef &to);

  // Why a step is refused, in words: the volume cannot give its new name to a file
  // (`problem`, from nameProblem), or `holder` holds it.
  Failure refusal(const RenameStep &step, const QString &problem) const;
  Failure refusal(const RenameStep &step, const NameHolder &holder) const;

  // Why the volume cannot give `name` to a file, in words; empty when it can.
  QString nameProblem(const QString &name, const QByteArray &native) const;

  Key key(const QByteArray &native, const QString &shown) const;
  Key key(const QByteArray &native) const;
  // The same without a copy: the bytes of `native` itself where letter case counts, else
  // those of `folded`, which it fills. Both must outlive the key.
  KeyRef keyOf(const QByteArray &native, const QString &shown, QByteArray &folded) const;
  KeyRef keyOf(const QByteArray &native, QByteArray &folded) const;

  const platform::NameRules &rules() const { return m_rules; }
  QString lengthUnit() const;

 private:
  QString volumeName() const;
  const QByteArray *kept(const QByteArray &native);

  const platform::NameRules m_rules;
  std::function<QString(int)> m_shown;
  NameTable m_names;              // who holds each name, as the plan has gone so far
  std::deque<Key> m_keys;         // what m_names points at
  std::deque<QByteArray> m_held;  // the names its holders point at
};

}  // namespace rb::rename
