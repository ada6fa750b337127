#pragma once

class QWidget;

namespace rb {

class MessageSink;
class ProgressBar;

// What a long run (a rename, an undo, a recovery, a file operation) needs of the window it
// runs for, in the manner of KIO's job UI delegate: the window its run guard holds and its
// own windows and questions stand over, what waits for a person, and where its progress
// shows. The window implements it; a run never names a control of the window.
class JobDelegate {
 public:
  virtual ~JobDelegate() = default;

  virtual QWidget *window() const = 0;
  virtual MessageSink &messages() const = 0;

  // The notice that a long run is under way ("変換中！"): shown modeless, or brought to
  // the front when it is up already. Unloading a notice that is not loaded does nothing.
  // A window without one shows nothing.
  virtual void ShowNotice() {}
  virtual bool NoticeShown() const { return false; }
  virtual void UnloadNotice() {}

  // The thin bar a run that shows its progress in the window drives (below the left
  // list); null where the window has none.
  virtual ProgressBar *bar() const { return nullptr; }
};

}  // namespace rb
