#pragma once

#include "ListContents.h"
#include "RecordingCalls.h"
#include "RunHooks.h"
#include "StoredSettings.h"
#include "TestSupport.h"
#include "app/MainFormRenbanker.h"

namespace rbtest {

// The build's reader program, which the window's readers run in tests.
inline QString BuildReader() { return QStringLiteral(RB_READER_EXE); }

// The real main window, built as the program builds it, its message boxes recorded, its
// rename runs and file-operation calls watched, its readers the build's (or the program
// given), its camera clock dialog the given double (none: the real one); its start
// sequence not run yet.
struct BuiltWindow {
  explicit BuiltWindow(const QString &reader = BuildReader(),
                       rb::readers::ReaderPoolOptions readerOptions = {},
                       rb::rename::ClockQuestions *clocks = nullptr)
      : w(rb::Seams{messages, &runs, &calls, reader, readerOptions, clocks}) {}
  RecordingMessages messages;
  RunHooks runs;
  RecordingCalls calls;
  rb::MainFormRenbanker w;
};

// The real main window after its start sequence, shown.
struct LoadedWindow : BuiltWindow {
  explicit LoadedWindow(const QString &reader = BuildReader(),
                        rb::readers::ReaderPoolOptions readerOptions = {},
                        rb::rename::ClockQuestions *clocks = nullptr)
      : BuiltWindow(reader, readerOptions, clocks) {
    if (!w.Form_Load()) qFatal("window did not load");
    w.show();
  }

  // Selects the right list's files named in `which`: "all", or names joined by ","; then
  // the list's click, as after the user's last Ctrl+click.
  void selectInFile2(const QString &which) {
    const QStringList names = which.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool any = false;
    for (int i = 0; i < w.Files2.ListCount(); ++i)
      if (which == QLatin1String("all") || names.contains(w.Files2.List(i))) {
        w.Files2.setSelected(i, true);
        any = true;
      }
    if (any) w.File2_Click();
  }

  // The user's click on entry i of the right list (with Ctrl: added to the selection).
  void clickInFile2(int i, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    w.File2->ScrollTo(i);
    QTest::mouseClick(w.File2, Qt::LeftButton, modifiers, w.File2->ItemRect(i).center());
  }

  // The colour view mode's picture shows in its upper half.
  QRgb shownColour() {
    const QImage shown = w.Image1->grab().toImage();
    return shown.pixel(shown.width() / 2, shown.height() / 4);
  }

  // The numbering row's head, start number and digit count, typed in.
  void numbering(const QString &head, const QString &start, const QString &digits) {
    w.TextFileHead->setText(head);
    w.TextKaishibangou->setText(start);
    w.TextKetasu->setText(digits);
  }
};

// The program left one of its three ways: "button" (終了), "menu" (終了(&X)) or anything
// else the close box (which stores nothing).
inline void Leave(rb::MainFormRenbanker &w, const QString &way) {
  if (way == QLatin1String("button"))
    QTest::mouseClick(w.CmdSyuryou, Qt::LeftButton);
  else if (way == QLatin1String("menu"))
    w.FileEnd->trigger();
  else
    w.close();
}

// The settings store's entries of the remembered folders ("Ichi1", "Ichi2").
inline QString StoredFolder(const QString &key) { return Stored(QStringLiteral("setting/") + key); }
inline void StoreFolder(const QString &key, const QString &folder) {
  Store(QStringLiteral("setting/") + key, folder);
}

// Forgets the folders a previous exit stored, so each case starts on the load folders.
inline void ClearStoredFolders() { ClearStore(); }

}  // namespace rbtest
