/*
 * Runs a fresh camera clock dialog for each question and returns its reply.
 */
#include "ClockDialogs.h"

#include "FrmCameraClock.h"

namespace rb::rename {

ClockReply ClockDialogs::askClocks(QWidget *parent, const ClockRequest &request) {
  FrmCameraClock dialog(parent, request, m_messages);
  return dialog.ShowModal();
}

}  // namespace rb::rename
