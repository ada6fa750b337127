#pragma once

#include "rename/HenkancyuNotice.h"
#include "toolkit/JobDelegate.h"

namespace rb {

// The main window as the long runs see it: its questions through the window's message
// seam, its notice of long renames.
class MainWindowDelegate final : public JobDelegate {
 public:
  MainWindowDelegate(QWidget &window, MessageSink &messages, rename::HenkancyuNotice &notice)
      : m_window(window), m_messages(messages), m_notice(notice) {}

  QWidget *window() override { return &m_window; }
  MessageSink &messages() override { return m_messages; }
  void ShowNotice() override { m_notice.Show(); }
  bool NoticeShown() const override { return m_notice.isShown(); }
  void UnloadNotice() override { m_notice.Unload(); }

 private:
  QWidget &m_window;
  MessageSink &m_messages;
  rename::HenkancyuNotice &m_notice;
};

}  // namespace rb
