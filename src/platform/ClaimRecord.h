#pragma once

#include <QByteArray>
#include <QList>

namespace rb::platform {

// Where a rename must claim its new name with an empty file before moving the file onto
// it (volumes with neither RENAME_NOREPLACE nor hard links: FAT, exFAT), a kill between
// the two steps would leave that empty file behind. Each claim is written down first, in
// a record of the user's own, and crossed out once the rename is through; the next start
// removes what a killed run left: a file still at the claimed name, still empty, and
// made at the time written down. Each line that guards a step is on the disk before the
// step is taken.
class ClaimRecord {
 public:
  // Recorded while it lives: the claim of `fullName` about to be made.
  class Claim {
   public:
    explicit Claim(const QByteArray &fullName);
    ~Claim();
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;

   private:
    QByteArray m_name;
    bool m_recorded = false;
  };

  // Recorded while it lives: the file `fullName` about to step aside under `asideName`
  // (a full name in the same folder), as a case-only rename does on a volume that ignores
  // case. A run killed before the file took its new name leaves it aside; the next start
  // puts it back under its own name.
  class Aside {
   public:
    Aside(const QByteArray &fullName, const QByteArray &asideName);
    ~Aside();
    Aside(const Aside &) = delete;
    Aside &operator=(const Aside &) = delete;

   private:
    QByteArray m_aside;
    bool m_recorded = false;
  };

  // Mends what a run that was killed left (only while no other instance of the program
  // runs): removes its claims, and puts each file it had set aside back under its own
  // name where that name is free. Returns the full names removed or put back.
  static QList<QByteArray> removeLeft();
};

}  // namespace rb::platform
