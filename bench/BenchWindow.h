#pragma once

#include "SilentMessages.h"
#include "app/MainFormRenbanker.h"

#include <QCoreApplication>

#include <cstdlib>

// The real main window of a benchmark, loaded and shown, its messages going nowhere. Made
// after the application object; a window that cannot load ends the benchmark (exit 2).
struct BenchWindow {
  SilentMessages messages;
  rb::MainFormRenbanker w{rb::Seams{messages, nullptr, nullptr, QStringLiteral(READER_EXE)}};

  BenchWindow() {
    if (!w.Form_Load()) std::exit(2);
    w.show();
    QCoreApplication::processEvents();
  }
};
