#include "HenkancyuNotice.h"

namespace rb::rename {

HenkancyuNotice::~HenkancyuNotice() { Unload(); }

void HenkancyuNotice::Show() {
  // A notice closed by its close box waits for deletion: the next show loads a new one.
  if (m_window && !m_window->isVisible()) Unload();
  if (!m_window) {
    m_window = new FrmHenkancyu(m_mainWindow);
    m_window->Form_Load();
  }
  if (m_window->isVisible())
    m_window->raise();
  else
    m_window->show();
}

void HenkancyuNotice::Unload() { delete m_window.data(); }

}  // namespace rb::rename
