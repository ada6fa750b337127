#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace rb::rename {

struct ListedFile;

// The order in which the selected files take their numbers.
enum class NumberingOrder : quint8 { Name, Taken };

// Every numbering order, one row each, in the order of the 番号設定 menu: its item, the
// value the settings store keeps for it, whether the files' dates are read for it, and how
// it orders two selected files (none: as the list shows them; equal ones keep the list's
// order). A new order is a row here and a value of the enum.
struct NumberingOrderRow {
  NumberingOrder order;
  QString caption;  // the menu item, with its access key
  QString stored;   // under "Order" in the settings store
  bool readsDates = false;
  bool (*before)(const ListedFile &a, const ListedFile &b) = nullptr;
};

const std::vector<NumberingOrderRow> &NumberingOrders();
// The row of `order`; the first row (by name) for a value no row has.
const NumberingOrderRow &RowOf(NumberingOrder order);
// The row a stored value names; the first row for a value no row has.
const NumberingOrderRow &RowStoredAs(const QString &stored);

}  // namespace rb::rename
