/*
 * Joins a rename request and its plan into table rows. The constructor maps list places to rows
 * once, then ties each final step, refusal and day to its row, so drawing a cell takes only
 * lookups by row. Request and plan must belong together, since the plan's list indexes are used on
 * the request's files. Nothing changes after construction, so the model sends no change signals.
 */
#include "PreviewModel.h"

#include "LocalClock.h"
#include "NameForm.h"
#include "readers/ReaderTexts.h"

#include <QBrush>
#include <QColor>

#include <unordered_map>

namespace rb::rename {

PreviewModel::PreviewModel(RenameRequest request, RenamePlan plan, QObject *parent)
    : QAbstractTableModel(parent), m_request(std::move(request)), m_plan(std::move(plan)) {
  const std::vector<ListedFile> &files = m_request.files;
  // List place to row, -1 for an unselected file: with the first of three files unselected it
  // holds -1, 0, 1 and m_file holds 1, 2. Steps must name selected files, as their rows index
  // m_final unchecked.
  std::vector<int> rowOf(files.size(), -1);
  m_file.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].selected) continue;
    rowOf[i] = int(m_file.size());
    m_file.push_back(int(i));
  }
  m_final.assign(m_file.size(), -1);
  for (size_t s = 0; s < m_plan.steps.size(); ++s)
    if (m_plan.steps[s].kind == RenameStep::Kind::ToFinal)
      m_final[size_t(rowOf[size_t(m_plan.steps[s].listIndex)])] = int(s);
  // A file can be refused twice, for its temporary name and for its final one. Its reasons are
  // joined under one row, so refusedRows() counts files, not refusals.
  for (const Refusal &r : m_plan.refusals) {
    QString &reason = m_reasons[rowOf[size_t(r.listIndex)]];
    reason = reason.isEmpty() ? r.reason : reason + QStringLiteral("／") + r.reason;
  }
  m_showsDates = NamesNeedDates(m_request);
  // Leaving here keeps m_day empty, which startsDay() and the row shading take to mean that the
  // numbers do not start again each day.
  if (!m_request.numberPerDay) return;
  // The days in the order their rows first come, as the numbering counts them.
  m_day.assign(m_file.size(), 0);
  m_dayStart.assign(m_file.size(), 0);
  std::unordered_map<qint64, int> dayOf;
  LocalClock clock;
  for (size_t row = 0; row < m_file.size(); ++row) {
    const ListedFile &f = files[size_t(m_file[row])];
    if (f.isCompanion()) {
      // Reads the picture's day, so the picture's row must already have been filled in above this
      // one.
      m_day[row] = m_day[size_t(rowOf[size_t(f.companionOf)])];
      continue;
    }
    // A new day takes the count of days so far as its place, and a day met again keeps its own:
    // days A, B, A give 0, 1, 0, with m_days ending at 2.
    const auto [day, added] = dayOf.try_emplace(clock.at(f.taken.ns).julianDay, m_days);
    m_day[row] = day->second;
    if (added) {
      m_dayStart[row] = 1;
      ++m_days;
    }
  }
}

int PreviewModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_file.size());
}

int PreviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

namespace {

// A date as the list shows it, set right by its camera's correction, which stands beside it.
QString DateText(const TakenDate &date) {
  // Qualified because the function being defined hides the namespace's own DateText, which takes
  // the bare time.
  const QString text = rename::DateText(date.ns);
  return date.correction == 0 ? text : QStringLiteral("%1（%2）").arg(text, CorrectionText(date.correction));
}

}  // namespace

QString PreviewModel::text(int row, Column column) const {
  const ListedFile &file = m_request.files[size_t(m_file[size_t(row)])];
  switch (column) {
    case OldName:
      // A companion under its picture.
      return file.isCompanion() ? QStringLiteral("　└ ") + file.name : file.name;
    case Date:
      return showsDates() && !file.isCompanion() ? DateText(file.taken) : QString();
    case DateKind:
      if (!showsDates() || file.isCompanion()) return QString();
      switch (file.taken.source) {
        case DateSource::Taken:
        case DateSource::Digitized:
          return QStringLiteral("撮影日時");
        case DateSource::Unreadable:
          return readers::UnreadableMark();  // numbered by its modified time, as the date shows
        case DateSource::None:
        case DateSource::Modified:
          break;
      }
      return QStringLiteral("更新日時");
    case NewName:
      // A refused row can still show a new name, because the plan keeps a step wherever a name
      // could be formed; without a step the cell stays empty.
      return m_final[size_t(row)] < 0 ? QString() : m_plan.steps[size_t(m_final[size_t(row)])].to;
    case Reason: {
      const auto it = m_reasons.find(row);
      return it == m_reasons.end() ? QString() : it->second;
    }
    case ColumnCount:
      break;
  }
  return QString();
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const {
  // The row is checked here because text() indexes its vectors without a check; a column outside
  // the enum merely gives an empty text there.
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return text(index.row(), Column(index.column()));
    case Qt::ForegroundRole:
      // Rows the plan refuses in red, as the program marks what stops a command.
      return isRefused(index.row()) ? QVariant(QBrush(QColor(255, 0, 0))) : QVariant();
    case Qt::BackgroundRole:
      // Every other day shaded, so the days the numbers start again at stand apart.
      return !m_day.empty() && m_day[size_t(index.row())] % 2 == 1 ? QVariant(QBrush(QColor(232, 240, 255)))
                                                                   : QVariant();
    default:
      return QVariant();
  }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case OldName:
      return QStringLiteral("今の名前");
    case NewName:
      return QStringLiteral("新しい名前");
    case Date:
      return QStringLiteral("日時");
    case DateKind:
      return QStringLiteral("日時の元");
    case Reason:
      return QStringLiteral("変換できない理由");
    default:
      return QVariant();
  }
}

}  // namespace rb::rename
