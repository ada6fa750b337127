#include "RunGuard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace rb {

namespace {

bool g_running = false;

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The widget an event's receiver stands for: a window's own widget, the widget an action
// or a shortcut sits in.
const QWidget *widgetOf(const QObject *receiver) {
  if (receiver->isWidgetType()) return static_cast<const QWidget *>(receiver);
  if (const auto *window = qobject_cast<const QWindow *>(receiver)) {
    for (QWidget *top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }
  if (const auto *action = qobject_cast<const QAction *>(receiver)) {
    for (const QObject *o : action->associatedObjects())
      if (o->isWidgetType()) return static_cast<const QWidget *>(o);
  }
  for (const QObject *at = receiver->parent(); at; at = at->parent())
    if (at->isWidgetType()) return static_cast<const QWidget *>(at);
  return nullptr;
}

}  // namespace

RunGuard::RunGuard(QWidget *window) : m_window(window) {
  if (g_running || !QCoreApplication::instance()) return;
  g_running = m_active = true;
  QCoreApplication::instance()->installEventFilter(this);
}

RunGuard::~RunGuard() {
  if (!m_active) return;
  // Input that reached the window system since the last yield is dropped here, while
  // the filter still stands, rather than delivered once the run is over.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::instance()->removeEventFilter(this);
  g_running = false;
  if (m_closeAsked && m_window)
    QTimer::singleShot(0, m_window.data(), [w = m_window] {
      if (w) w->close();
    });
}

bool RunGuard::Running() { return g_running; }

// A receiver inside the guarded window, its menus and drop-down lists (popups) included;
// a window of its own (a dialog, the notice) is the run's and is not guarded.
bool RunGuard::guards(const QObject *receiver) const {
  if (!m_window) return false;
  for (const QWidget *w = widgetOf(receiver); w; w = w->parentWidget()) {
    w = w->window();
    if (w == m_window) return true;
    if (w->windowType() != Qt::Popup) return false;
  }
  return false;
}

bool RunGuard::eventFilter(QObject *receiver, QEvent *event) {
  if (event->type() == QEvent::Close) {
    // Qt delivers a close by code to a shown window as the window system's close, so the
    // two cannot be told apart: both wait.
    if (!m_window || widgetOf(receiver) != m_window) return false;
    m_closeAsked = true;
    event->ignore();
    return true;
  }
  return isInput(event->type()) && guards(receiver);
}

}  // namespace rb
