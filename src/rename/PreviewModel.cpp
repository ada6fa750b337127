#include "PreviewModel.h"

#include <QBrush>
#include <QColor>

namespace rb::rename {

PreviewModel::PreviewModel(const RenameRequest &request, const RenamePlan &plan, QObject *parent)
    : QAbstractTableModel(parent) {
  std::vector<int> rowOf(request.files.size(), -1);
  for (size_t i = 0; i < request.files.size(); ++i) {
    if (!request.files[i].selected) continue;
    rowOf[i] = int(m_rows.size());
    m_rows.push_back({request.files[i].name, QString(), QString()});
  }
  for (const RenameStep &step : plan.steps)
    if (step.kind == RenameStep::Kind::ToFinal)
      m_rows[size_t(rowOf[size_t(step.listIndex)])].newName = step.to;
  for (const Refusal &r : plan.refusals) {
    QString &reason = m_rows[size_t(rowOf[size_t(r.listIndex)])].reason;
    if (reason.isEmpty()) ++m_refused;
    reason = reason.isEmpty() ? r.reason : reason + QStringLiteral("／") + r.reason;
  }
}

int PreviewModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int PreviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString PreviewModel::text(int row, Column column) const {
  const Row &r = m_rows[size_t(row)];
  switch (column) {
    case OldName:
      return r.oldName;
    case NewName:
      return r.newName;
    case Reason:
      return r.reason;
    case ColumnCount:
      break;
  }
  return QString();
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= int(m_rows.size())) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return text(index.row(), Column(index.column()));
    case Qt::ForegroundRole:
      // Rows the plan refuses in red, as the program marks what stops a command.
      return isRefused(index.row()) ? QVariant(QBrush(QColor(255, 0, 0))) : QVariant();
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
    case Reason:
      return QStringLiteral("変換できない理由");
    default:
      return QVariant();
  }
}

}  // namespace rb::rename
