#pragma once

class QWidget;

namespace rb {

class MessageSink;

// What a long run (a rename, an undo, a recovery) needs of the window it runs for, in the
// manner of KIO's job UI delegate: the window its run guard holds and its questions stand
// over, what waits for a person, and the notice of a long run. The window implements it;
// the run never names a control of the window.
class JobDelegate {
 public:
  virtual ~JobDelegate() = default;

  virtual QWidget *window() = 0;
  virtual MessageSink &messages() = 0;

  // The notice that a long run is under way ("変換中！"): shown modeless, or brought to
  // the front when it is up already.
  virtual void ShowNotice() = 0;
  virtual bool NoticeShown() const = 0;
  // Unloading a notice that is not loaded does nothing.
  virtual void UnloadNotice() = 0;
};

}  // namespace rb
