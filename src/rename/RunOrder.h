#pragma once

#include "RenamePlan.h"
#include "toolkit/PictureExtensions.h"

namespace rb::rename {

// Whether a picture is looked at together with the files named after it.
enum class Companions : quint8 { Alone, Along };

// The extensions of the RAW files a picture's companion may have, in lower case.
using rb::RawExtensions;

// Puts a request read in list order into the order of the run, before it is planned: the
// selected pictures in numbering order (by `taken` where the order is that of the dates,
// equal dates keeping the list's order), each followed by its companions found among the
// folder's entries where they go along. A companion is a file of the folder, not a file of
// the list, named after a listed picture: its stem plus a RAW extension or ".xmp" in any
// case, or its full name plus ".xmp". Where the list shows RAW files too, a listed RAW file
// whose picture of the same stem is listed and selected is that picture's companion
// (whether or not it is selected itself); one whose picture is not selected, or that has
// none, is a picture of its own. One that two listed pictures could own is never taken for
// either: the run is refused at the selected pictures that claim it.
void ArrangeRun(RenameRequest &request, Companions companions);

}  // namespace rb::rename
