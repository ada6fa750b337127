#pragma once

#include "SilentMessages.h"
#include "app/MainFormRenbanker.h"
#include "rename/RunProbe.h"

#include <QCoreApplication>

#include <cstdlib>

// Whether the window's rename runs keep their journal: the journal's benchmark measures
// runs without it beside runs with it.
struct JournalSwitch : rb::rename::RunProbe {
  bool on = true;
  bool keepsJournal() const override { return on; }
};

// The real main window of a benchmark, loaded and shown, its messages going nowhere. Made
// after the application object; a window that cannot load ends the benchmark (exit 2).
struct BenchWindow {
  SilentMessages messages;
  JournalSwitch journal;
  rb::MainFormRenbanker w{rb::Seams{messages, &journal, nullptr, QStringLiteral(READER_EXE)}};

  BenchWindow() {
    if (!w.Form_Load()) std::exit(2);
    w.show();
    QCoreApplication::processEvents();
  }
};
