#pragma once

#include "ClockQuestions.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace rb {
class CommandButton;
class MessageSink;
}  // namespace rb

namespace rb::rename {

// カメラの時計合わせ: the cameras of the right list's files, a row each (maker, model, serial,
// how many pictures, the first and last date taken as the camera's clock gave them, and the
// correction). The correction is typed into its cell, or set by 写真から合わせる from one
// picture and when it was really taken. OK takes the corrections (what cannot be read is
// told, and the dialog stays); キャンセル and Esc leave them as they were.
class FrmCameraClock : public QDialog {
  Q_OBJECT

 public:
  enum Column { Make, Model, Serial, Pictures, First, Last, Correction, ColumnCount };

  FrmCameraClock(QWidget *parent, const ClockRequest &request, MessageSink &messages);

  // Shown modally over the parent; what the user left it with.
  ClockReply ShowModal();

  QLabel *LblGuide;
  QTableWidget *ListCameras;
  CommandButton *CmdFromPicture;  // 写真から合わせる...
  CommandButton *CmdOk, *CmdCancel;

  void ListCameras_Edited(QTableWidgetItem *item);
  void CmdFromPicture_Click();
  void CmdOk_Click();

 private:
  void showCorrection(int row, qint64 seconds);
  std::vector<ClockSetting> settings() const;

  const ClockRequest &m_request;
  MessageSink &m_messages;
  std::vector<std::optional<ClockSetting>> m_set;  // by row: the user's last setting
  bool m_showing = false;                          // a cell written by the dialog, not typed
};

}  // namespace rb::rename
