#pragma once

#include <QtGlobal>

// The list position carried between the file list and the view list: written by the
// right list's size display and by the view display, reset by a change of the right
// folder, read when view mode is switched. 0 at program start.
namespace rb::IndexPointModule {

inline qint32 IndexPoint = 0;

}  // namespace rb::IndexPointModule
