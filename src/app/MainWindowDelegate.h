#pragma once

#include "rename/HenkancyuNotice.h"
#include "toolkit/JobDelegate.h"

namespace rb {

// The main window as the long runs see it: their questions through the window's message
// seam, its notice of long renames, the bar below the left list.
class MainWindowDelegate final : public JobDelegate {
 public:
  MainWindowDelegate(QWidget &window, MessageSink &messages, rename::HenkancyuNotice &notice,
                     ProgressBar *const &bar)
      : m_window(window), m_messages(messages), m_notice(notice), m_bar(bar) {}

  QWidget *window() const override { return &m_window; }
  MessageSink &messages() const override { return m_messages; }
  void ShowNotice() override { m_notice.Show(); }
  bool NoticeShown() const override { return m_notice.isShown(); }
  void UnloadNotice() override { m_notice.Unload(); }
  ProgressBar *bar() const override { return m_bar; }

 private:
  QWidget &m_window;
  MessageSink &m_messages;
  rename::HenkancyuNotice &m_notice;
  ProgressBar *const &m_bar;  // the window's ProgressBar1, made with its controls
};

}  // namespace rb
