#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace rb {

// One long run at a time (a rename, a transfer, a quick pass, an undo, a recovery). While
// a guard is active its window takes no input: mouse, keys, wheel, shortcuts and menu
// accelerators, drag and drop and context menus are dropped, and a close (by the close
// box, or any other) waits for the run's end. Painting goes on, and the run's own windows (the notice,
// a progress window, a question asked mid-run) are other top-level windows and stay
// fully usable. The run's yields (DoEvents) hand the user's input out meanwhile, so none
// of it is left queued for after the run.
//
//   RunGuard run(mainWindow);
//   if (!run.active()) return;  // another run is under way: nothing starts
class RunGuard final : public QObject {
  Q_OBJECT

 public:
  explicit RunGuard(QWidget *window);
  ~RunGuard() override;

  // False when another run was under way at construction: this one must not start.
  bool active() const { return m_active; }

  // Whether a run is under way.
  static bool Running();

 protected:
  bool eventFilter(QObject *receiver, QEvent *event) override;

 private:
  bool guards(const QObject *receiver) const;

  QPointer<QWidget> m_window;
  bool m_active = false;
  bool m_closeAsked = false;
};

}  // namespace rb
