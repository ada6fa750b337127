#pragma once

#include "DateFields.h"
#include "toolkit/Failure.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace rb::rename {

struct RenameRequest;

// What each file of a run is named with besides its number's digits and its end: the
// number, and the head and tail, their date fields filled in from the file's date where
// 日時を名前に入れる is on (a companion takes its picture's). The numbers run on through
// the pictures in numbering order, or, where 日ごとに番号を振り直す is on, start again at
// the start number for each calendar day of the (corrected) dates, each day counting on
// where it left off. The planner forms every name from these.
class NameForm {
 public:
  NameForm(const RenameRequest &request, qint16 startCurrent);

  // The number of the selected file at `listIndex` in the request (a picture's own, a
  // companion its picture's); past 32767 where the run would overflow (the plan refuses it).
  int number(size_t listIndex) const { return m_number[listIndex]; }
  // Whether the notice of a long run shows while the file is renamed: past number 50 of
  // the run counted through, whether or not the days start again, so a long run is told
  // as it is without them.
  bool showsNotice(size_t listIndex) const { return m_notice[listIndex] != 0; }
  // Whether the heads and tails differ from file to file, and each file's.
  bool perFile() const { return !m_heads.empty(); }
  const QString &head(size_t listIndex) const;
  const QString &tail(size_t listIndex) const;
  // The number of the last picture numbered (the last of its day), or the start number
  // less one where none is.
  int last() const { return m_last; }

 private:
  const RenameRequest &m_r;
  std::vector<int> m_number;
  std::vector<char> m_notice;
  std::vector<QString> m_heads, m_tails;  // by list index, where the fields are filled in
  int m_last = 0;
};

// Whether a run of the request names or numbers its files by their dates, so they are to
// be read whatever the order.
bool NamesNeedDates(const RenameRequest &request);

// What refuses the request as a whole before any name is formed: a number per day with no
// day in the name, where every day's first file would take the same name.
std::optional<Failure> NamingRefusal(const RenameRequest &request);

}  // namespace rb::rename
