#pragma once

#include "CameraClock.h"

#include <vector>

class QWidget;

namespace rb::rename {

// The dialog's title, which what it tells carries too.
inline const QString &ClockTitle() {
  static const QString title = QStringLiteral("カメラの時計合わせ");
  return title;
}

// カメラの時計合わせ as it is put to the user: the cameras of the right list's files with
// their corrections as they stand.
struct ClockRequest {
  CameraFiles files;
  ClockCorrections corrections;
};

// What the user left the dialog with: OK with the settings made, in their order (each
// camera's last one counts), or nothing (キャンセル, Esc, the close box).
struct ClockReply {
  bool ok = false;
  std::vector<ClockSetting> settings;
};

// What waits for a person in カメラの時計合わせ, handed to the main window with its seams:
// the real one shows the dialog (ClockDialogs), a test's double answers from its script.
class ClockQuestions {
 public:
  virtual ~ClockQuestions() = default;

  // The dialog over the cameras; returns once it has gone.
  virtual ClockReply askClocks(QWidget *parent, const ClockRequest &request) = 0;
};

}  // namespace rb::rename
