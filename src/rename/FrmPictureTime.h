#pragma once

#include "CameraClock.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLabel;

namespace rb {
class CommandButton;
}

namespace rb::rename {

// 写真から合わせる: one picture of a camera, and the date and time it was really taken. The
// time starts at the picture's own date, as the camera's clock gave it; the correction is
// the difference.
class FrmPictureTime : public QDialog {
  Q_OBJECT

 public:
  // `camera` is a row of `files` with at least one picture that carries a date.
  FrmPictureTime(QWidget *parent, const CameraFiles &files, const CameraRow &camera);

  struct Answer {
    int picture = -1;  // its place among the files
    QDateTime really;
  };
  // Shown modally; nothing where it was left without OK.
  std::optional<Answer> ShowModal();

  QLabel *LblGuide;
  QComboBox *ComboPicture;    // the camera's pictures with their dates
  QDateTimeEdit *EditReally;  // 本当の撮影日時
  CommandButton *CmdOk, *CmdCancel;

  void ComboPicture_Change();

 private:
  const CameraFiles &m_files;
  std::vector<int> m_pictures;  // by item: the picture's place among the files
};

}  // namespace rb::rename
