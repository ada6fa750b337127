#pragma once

#include "RenamePlan.h"

#include <QAbstractTableModel>
#include <QString>

#include <unordered_map>
#include <vector>

namespace rb::rename {

// The rows of the preview: each file the run would rename, in numbering order (each
// picture's companions under it), with its new name, the date it is numbered or named by
// where the run reads the dates (with its camera's correction beside it), and, for a file
// the plan refuses, why. Where the numbers start again each day, each day's rows share a
// shade, the next day's rows the other one. A model
// for a view that draws only the rows it shows, so a run of 30,000 files opens at once: it
// keeps the request and the plan as they are and finds a row's names in them when the row
// is drawn.
class PreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { OldName, NewName, Date, DateKind, Reason, ColumnCount };

  // `plan`: the request's plan with every refusal collected.
  PreviewModel(RenameRequest request, RenamePlan plan, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int refusedRows() const { return int(m_reasons.size()); }
  bool isRefused(int row) const { return m_reasons.count(row) != 0; }
  QString text(int row, Column column) const;
  const RenamePlan &plan() const { return m_plan; }
  // The date columns mean something only where the run reads the dates.
  bool showsDates() const { return m_showsDates; }
  // Where the numbers start again each day: whether the row's file is the first of its day
  // (a picture, not a companion), and how many days the run numbers.
  bool startsDay(int row) const { return !m_day.empty() && m_dayStart[size_t(row)] != 0; }
  int days() const { return m_days; }

 private:
  RenameRequest m_request;
  RenamePlan m_plan;
  bool m_showsDates = false;
  std::vector<int> m_file;       // by row: the file's place in the list
  std::vector<int> m_day;        // by row, per day only: the day's place, 0 on
  std::vector<char> m_dayStart;  // by row, per day only
  int m_days = 0;
  std::vector<int> m_final;                    // by row: its step to its final name, or -1
  std::unordered_map<int, QString> m_reasons;  // by row: why the plan refuses the file
};

}  // namespace rb::rename
