#pragma once

#include "MainFormRenbanker.h"

#include <memory>
#include <optional>

class QApplication;

namespace rb {

// Program-wide settings of the application object (names, fonts, style).
void PrepareApplication(QApplication &app);

// What the command line settles before any window or display: the help and the version
// printed, a wrong line told, a folder handed to the running instance. The exit code when
// the program ends here; otherwise nothing, and `startFolder` holds the folder to open
// (absolute, empty when none).
std::optional<int> AnswerCommandLine(int argc, char **argv, QString &startFolder);

// Builds the main window, runs its start sequence and shows it, as the program starts,
// with `startFolder` (when not empty) as the right pane's folder. Null when the start
// sequence unloaded the window (another instance runs).
std::unique_ptr<MainFormRenbanker> StartMainWindow(Seams seams, const QString &startFolder = QString());

// The whole program: returns the exit code.
int RunRenbanker(int argc, char **argv);

}  // namespace rb
