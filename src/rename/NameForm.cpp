/*
 * Settles the number, the notice flag and any filled-in head and tail of the selected files in one
 * pass over the list; the accessors then only read the results. The request is kept by reference,
 * so it must outlive the NameForm. The free functions judge a request from its settings alone.
 */
#include "NameForm.h"

#include "RenamePlan.h"

#include <unordered_map>

namespace rb::rename {

NameForm::NameForm(const RenameRequest &r, qint16 startCurrent) : m_r(r), m_last(startCurrent) {
  const size_t n = r.files.size();
  m_number.assign(n, 0);
  m_notice.assign(n, 0);
  const DateFields head(r.head), tail(r.tail);
  const bool filled = r.dateFields && (head.any() || tail.any());
  LocalClock clock;
  if (filled) {
    m_heads.resize(n);
    m_tails.resize(n);
  }
  std::unordered_map<qint64, int> dayNumber;  // the last number of each day so far
  int counted = startCurrent;                 // the run counted through
  for (size_t i = 0; i < n; ++i) {
    const ListedFile &f = r.files[i];
    if (!f.selected) continue;
    // A companion copies what its picture was given, so the picture must stand earlier in the
    // list; a later one would still hold 0 here.
    if (f.isCompanion()) {
      const auto picture = size_t(f.companionOf);
      m_number[i] = m_number[picture];
      m_notice[i] = m_notice[picture];
      if (filled) {
        m_heads[i] = m_heads[picture];
        m_tails[i] = m_tails[picture];
      }
      continue;
    }
    // Counted in an int, so from 32766 two pictures get 32767 and 32768 without wrapping, and the
    // planner can refuse the second.
    ++counted;
    WallTime at;
    if (filled || r.numberPerDay) at = clock.at(f.taken.ns);
    if (r.numberPerDay) {
      // A new day enters at the start number less one and a known day keeps its count: with
      // startCurrent 0, pictures of days A, A, B, A get 1, 2, 1, 3.
      const auto [day, added] = dayNumber.try_emplace(at.julianDay, int(startCurrent));
      m_number[i] = ++day->second;
    } else {
      m_number[i] = counted;
    }
    m_notice[i] = counted > NoticeAbove;
    m_last = m_number[i];
    if (filled) {
      const QString camera = head.has(DateField::Camera) || tail.has(DateField::Camera)
                                 ? CameraInName(f.taken.model, r.rules.refusedCharacters)
                                 : QString();
      m_heads[i] = head.filled(at, camera);
      m_tails[i] = tail.filled(at, camera);
    }
  }
}

const QString &NameForm::head(size_t listIndex) const { return perFile() ? m_heads[listIndex] : m_r.head; }
const QString &NameForm::tail(size_t listIndex) const { return perFile() ? m_tails[listIndex] : m_r.tail; }

bool NamesNeedDates(const RenameRequest &r) {
  if (RowOf(r.order).readsDates || r.numberPerDay) return true;
  return r.dateFields && (DateFields(r.head).any() || DateFields(r.tail).any());
}

std::optional<Failure> NamingRefusal(const RenameRequest &r) {
  if (!r.numberPerDay) return std::nullopt;
  if (!r.dateFields)
    return Failure(Failure::InvalidArgument,
                   QStringLiteral("日ごとに番号を振り直すには、番号設定の「日時を名前に入れる」も要ります。"
                                  "名前に日付がないと、どの日の最初のファイルも同じ名前になります。"));
  if (!DateFields(r.head).has(DateField::Day) && !DateFields(r.tail).has(DateField::Day))
    return Failure(
        Failure::InvalidArgument,
        QStringLiteral("日ごとに番号を振り直すには、ヘッドかテイルに {DD} などの日付が要ります。"));
  return std::nullopt;
}

}  // namespace rb::rename
