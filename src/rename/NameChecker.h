#pragma once

#include "RenamePlan.h"

#include <QHash>

#include <functional>
#include <optional>

namespace rb::rename {

// The names of one folder as a run changes them, told apart as its volume tells them
// apart: which file of the run holds a name at each point of the plan, and which names
// the folder's other entries keep. A step is refused when the volume cannot give its new
// name to a file (too long, hidden, a character it refuses, no bare name) or when the
// name is held at that point: by another file of the run, or by an entry that stays.
// Every plan of the program (rename, preview, undo, recovery) checks its steps here.
class NameChecker {
 public:
  // `shown(i)`: how messages name file i of the run.
  NameChecker(const platform::NameRules &rules, std::function<QString(int)> shown);

  // File `index` of the run holds `native` before the run.
  void hold(int index, const QByteArray &native, const QString &name);
  // An entry that stays under its name (a folder, a file the run does not rename). Names
  // held by files of the run are theirs, whatever order the calls come in.
  void keep(const QByteArray &native, bool folder);
  void keep(const std::vector<FolderEntry> &entries);

  // Why the step cannot be made, or nothing; when it can, its file holds the new name.
  // A refused step changes nothing.
  std::optional<Failure> take(const RenameStep &step);

  // Why the volume cannot give `name` to a file, in words; empty when it can.
  QString nameProblem(const QString &name, const QByteArray &native) const;

  // A name as the volume tells names apart.
  QString key(const QByteArray &native, const QString &shown) const;
  QString key(const QByteArray &native) const;

  bool isKept(const QString &key) const;
  const platform::NameRules &rules() const { return m_rules; }
  QString lengthUnit() const;

 private:
  struct Holder {
    int index;
    bool renamed;       // by the plan: the name is one the run gives the file
    QByteArray native;  // the name as the file holds it
  };

  QString volumeName() const;

  const platform::NameRules m_rules;
  std::function<QString(int)> m_shown;
  QHash<QString, Holder> m_holders;  // by key: the names the run's files hold, as planned so far
  struct Kept {
    bool folder;
    QByteArray native;
  };
  QHash<QString, Kept> m_kept;  // by key: names that entries which stay keep
};

}  // namespace rb::rename
