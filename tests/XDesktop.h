#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

struct xcb_connection_t;

// A desktop for tests that need a real window system rather than the offscreen platform:
// an X server of the test's own (Xvfb, on a display it picks itself) and a small X client
// that finds a program's windows and asks them to close as a window manager does.
//
// Each request that matters is a round trip: a client that sends an event and hangs up
// at once may hang up before the server has read the request, and the server then drops
// it (a close sent that way is lost about half the time).
namespace rbtest {

class XDesktop {
 public:
  XDesktop();
  ~XDesktop();
  XDesktop(const XDesktop &) = delete;
  XDesktop &operator=(const XDesktop &) = delete;

  // False where no X server can be started here; reason() says why.
  bool ok() const { return m_connection != nullptr; }
  QString reason() const { return m_reason; }
  // ":N", for a program's DISPLAY.
  QString display() const { return m_display; }

  // The top-level windows that process `pid` has mapped and that take WM_DELETE_WINDOW.
  QList<quint32> windowsOf(qint64 pid);
  // Whether the window carries the property (e.g. "_NET_WM_ICON").
  bool hasProperty(quint32 window, const char *name);
  // The window's title (_NET_WM_NAME, UTF-8).
  QString titleOf(quint32 window);
  // The message a window manager sends for the close box: WM_PROTOCOLS / WM_DELETE_WINDOW.
  // False when the server refused it (no such window).
  bool sendClose(quint32 window);

 private:
  quint32 atom(const char *name);

  std::unique_ptr<QProcess> m_server;
  xcb_connection_t *m_connection = nullptr;
  quint32 m_root = 0;
  QString m_display;
  QString m_reason;
};

}  // namespace rbtest
