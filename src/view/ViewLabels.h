#pragma once

namespace rb {
class Label;
}

namespace rb::view {

// The view mode's size and position labels in its information row: the picture's size,
// its number, the "/" and the number of pictures.
struct ViewLabels {
  Label &LabelFileSize, &LblFileCount, &LblNaname, &LblFileSousu;

  // A change of the right folder: what they tell is of a picture of another folder.
  // Done in view mode or not.
  void HideAll() const;
};

}  // namespace rb::view
