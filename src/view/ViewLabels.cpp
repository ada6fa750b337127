#include "ViewLabels.h"

#include "toolkit/Label.h"

namespace rb::view {

void ViewLabels::HideAll() const {
  for (Label *label : {&LabelFileSize, &LblNaname, &LblFileSousu, &LblFileCount}) label->hide();
}

}  // namespace rb::view
