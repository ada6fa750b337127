#pragma once

#include <QByteArray>
#include <QList>

namespace rb::platform {

// Where a rename must claim its new name with an empty file before moving the file onto
// it (volumes with neither RENAME_NOREPLACE nor hard links: FAT, exFAT), a kill between
// the two steps would leave that empty file behind. Each claim is written down first, in
// a record of the user's own, and crossed out once the rename is through; the next start
// removes what a killed run left: a file still at the claimed name, still empty, and
// made at the time written down.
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

  // Removes the claims left by a run that was killed (only while no other instance of
  // the program runs); returns the full names removed.
  static QList<QByteArray> removeLeft();
};

}  // namespace rb::platform
