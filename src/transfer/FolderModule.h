#pragma once

#include <QString>

// What the new-folder dialog (FrmFolder) leaves behind when it unloads: the name as typed,
// and whether it was closed with "OK".
namespace rb::transfer::FolderModule {

inline QString FolderName;
inline bool FolderOk = false;

}  // namespace rb::transfer::FolderModule
