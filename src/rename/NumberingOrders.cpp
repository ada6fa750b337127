/*
 * Keeps the numbering orders in one table and looks rows up by enum value or stored text, falling
 * back to the first row, so the table must not be empty.
 */
#include "NumberingOrders.h"

#include "RenamePlan.h"

namespace rb::rename {

namespace {

// Strictly earlier: files of equal date are not before each other either way, which lets a stable
// sort keep their list order.
bool takenEarlier(const ListedFile &a, const ListedFile &b) { return a.taken.ns < b.taken.ns; }

}  // namespace

const std::vector<NumberingOrderRow> &NumberingOrders() {
  static const std::vector<NumberingOrderRow> rows = {
      {NumberingOrder::Name, QStringLiteral("名前の順(&N)"), QStringLiteral("name"), false, nullptr},
      {NumberingOrder::Taken, QStringLiteral("撮影日時の順(&D)"), QStringLiteral("taken"), true,
       &takenEarlier},
  };
  return rows;
}

const NumberingOrderRow &RowOf(NumberingOrder order) {
  for (const NumberingOrderRow &row : NumberingOrders())
    if (row.order == order) return row;
  return NumberingOrders().front();
}

const NumberingOrderRow &RowStoredAs(const QString &stored) {
  for (const NumberingOrderRow &row : NumberingOrders())
    if (row.stored == stored) return row;
  return NumberingOrders().front();
}

}  // namespace rb::rename
