#pragma once

#include "NameTable.h"
#include "RenameStep.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace rb::rename {

// The names of one folder as a run changes them, told apart as its volume tells them
// apart: which file of the run holds a name at each point of the plan, and which names
// the folder's other entries keep. A step is refused when the volume cannot give its new
// name to a file (too long, hidden, a character it refuses, no bare name) or when the
// name is held at that point: by another file of the run, or by an entry that stays.
// Every plan of the program (rename, preview, undo, recovery) checks its steps here.
class NameChecker {
 public:
  // A name as the volume tells names apart: its bytes, or where letter case does not
  // count, its case-folded text.
  using Key = NameTable::Key;
  struct KeyHash {
    size_t operator()(const Key &k) const noexcept { return k.hash; }
  };
  template <typename T>
  using KeyMap = std::unordered_map<Key, T, KeyHash>;

  // `shown(i)`: how messages name file i of the run.
  NameChecker(const platform::NameRules &rules, std::function<QString(int)> shown);

  // File `index` of the run holds `native` before the run.
  void hold(int index, const QByteArray &native, const QString &name);
  void hold(int index, const QByteArray &native, const Key &key);
  // An entry that stays under its name (a folder, a file the run does not rename). Names
  // held by files of the run are theirs, whatever order the calls come in.
  void keep(const QByteArray &native, bool folder);
  void keep(const std::vector<platform::NamedEntry> &entries);
  void keep(const Key &key, const QByteArray &native, bool folder);
  // Room for this many names held, so the tables do not grow while a long run is planned.
  void reserve(size_t names);

  // Why the step cannot be made, or nothing; when it can, its file holds the new name.
  // A refused step changes nothing.
  std::optional<Failure> take(const RenameStep &step);
  // The same with the names' keys and the new name's problem worked out before (key(),
  // nameProblem(): both may run on any thread).
  std::optional<Failure> take(const RenameStep &step, const Key &from, const Key &to, const QString &problem);

  // The two halves of a step whose new name raises no problem, for a check split by name:
  // file `index` takes `to` (false when something holds it), and gives up `from`.
  bool claim(int index, const Key &to, const QByteArray &nativeTo);
  void release(const Key &from);

  // Why the volume cannot give `name` to a file, in words; empty when it can.
  QString nameProblem(const QString &name, const QByteArray &native) const;

  Key key(const QByteArray &native, const QString &shown) const;
  Key key(const QByteArray &native) const;

  bool isKept(const Key &key) const;
  const platform::NameRules &rules() const { return m_rules; }
  QString lengthUnit() const;

 private:
  QString volumeName() const;

  const platform::NameRules m_rules;
  std::function<QString(int)> m_shown;
  NameTable m_names;  // who holds each name, as the plan has gone so far
};

}  // namespace rb::rename
