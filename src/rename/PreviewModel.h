#pragma once

#include "RenamePlan.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace rb::rename {

// The rows of the preview: each file the run would rename, in list order, with its new
// name and, for a file the plan refuses, why. A model for a view that draws only the rows
// it shows, so a run of 30,000 files opens at once.
class PreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { OldName, NewName, Reason, ColumnCount };

  // `plan`: the request's plan with every refusal collected.
  PreviewModel(const RenameRequest &request, const RenamePlan &plan, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int refusedRows() const { return m_refused; }
  bool isRefused(int row) const { return !m_rows[size_t(row)].reason.isEmpty(); }
  QString text(int row, Column column) const;

 private:
  struct Row {
    QString oldName, newName, reason;
  };
  std::vector<Row> m_rows;
  int m_refused = 0;
};

}  // namespace rb::rename
