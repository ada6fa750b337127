#pragma once

#include "MainFormRenbanker.h"

#include <memory>

class QApplication;

namespace rb {

// Program-wide settings of the application object (names, fonts, style).
void PrepareApplication(QApplication &app);

// Builds the main window, runs its start sequence and shows it, as the program starts.
// Null when the start sequence unloaded the window (another instance runs).
std::unique_ptr<MainFormRenbanker> StartMainWindow(Seams seams);

// The whole program: returns the exit code.
int RunRenbanker(int argc, char **argv);

}  // namespace rb
