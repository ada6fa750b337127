/*
 * Starts an Xvfb server of its own and, over one xcb connection to it, finds a process's windows,
 * reads their properties and asks them to close. The constructor starts the server, learns its
 * display number and connects; a step that fails leaves its reason and ends the constructor there.
 * Window ids from windowsOf() are what the other queries and sendClose() take. Those use the
 * connection unchecked, so they need a constructor that got through; windowsOf() without a
 * connection gives an empty list.
 */
#include "XDesktop.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace rbtest {

namespace {

// Frees what xcb hands out.
struct Freed {
  // xcb allocates replies and errors with malloc, so delete would be wrong here.
  void operator()(void *p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Freed>;

}  // namespace

XDesktop::XDesktop() {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) {
    m_reason = QStringLiteral("Xvfb is not installed (Debian's xvfb)");
    return;
  }
  m_server = std::make_unique<QProcess>();
  // -displayfd: the server takes a free display number itself and writes it to its output.
  m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
  QByteArray said;
  const QDeadlineTimer deadline(15000);
  // The number can arrive in pieces, "1" and then "2\n", so only the newline shows it is complete.
  // A server that ends early stops the wait before the 15 seconds are over.
  while (!said.contains('\n') && !deadline.hasExpired() && m_server->state() != QProcess::NotRunning) {
    m_server->waitForReadyRead(100);
    said += m_server->readAllStandardOutput();
  }
  bool number = false;
  // "12\n" gives 12 and the display ":12"; empty output is no number, so a server that said
  // nothing fails here too.
  const int n = said.trimmed().toInt(&number);
  if (!number) {
    m_reason =
        QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
    return;
  }
  m_display = QStringLiteral(":%1").arg(n);
  xcb_connection_t *c = xcb_connect(m_display.toLatin1().constData(), nullptr);
  // xcb_connect returns an object even when it fails, and that too must be disconnected to be
  // freed.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    m_reason = QStringLiteral("cannot connect to Xvfb on ") + m_display;
    return;
  }
  m_connection = c;
  m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XDesktop::~XDesktop() {
  if (m_connection) xcb_disconnect(m_connection);
  if (m_server && m_server->state() != QProcess::NotRunning) {
    // Asked to end first, killed after 5 seconds; the last wait collects the killed process.
    m_server->terminate();
    if (!m_server->waitForFinished(5000)) m_server->kill();
    m_server->waitForFinished(5000);
  }
}

quint32 XDesktop::atom(const char *name) {
  // The 0 (only_if_exists) makes the server create a name it does not know yet, so XCB_ATOM_NONE
  // here means that the request failed.
  const Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : quint32(XCB_ATOM_NONE);
}

QList<quint32> XDesktop::windowsOf(qint64 pid) {
  QList<quint32> found;
  if (!m_connection) return found;
  // Only direct children of the root are looked at, bottom of the stack first. A window manager
  // that puts windows into frames would hide them from this search.
  const Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
  if (!tree) return found;
  const xcb_atom_t pidAtom = atom("_NET_WM_PID"), protocols = atom("WM_PROTOCOLS"),
                   deleteWindow = atom("WM_DELETE_WINDOW");
  const xcb_window_t *children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const xcb_window_t w = children[i];
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, w), nullptr));
    // A window can go between the tree query and this one; it then has no reply and is skipped.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    const Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // The length is checked before the value is read: a window without the property, or with
    // another type, has a reply with no value.
    if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
        *static_cast<const quint32 *>(xcb_get_property_value(owner.get())) != quint32(pid))
      continue;
    const Reply<xcb_get_property_reply_t> taken(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, w, protocols, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!taken) continue;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(taken.get()));
    // The length is in bytes and an atom takes 4, so 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(taken.get()) / 4;
    for (int k = 0; k < count; ++k)
      if (atoms[k] == deleteWindow) {
        found << w;
        break;
      }
  }
  return found;
}

bool XDesktop::hasProperty(quint32 window, const char *name) {
  const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
      m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, 1), nullptr));
  // The type tells whether the property exists, so an empty one counts as well.
  return r && r->type != XCB_ATOM_NONE;
}

QString XDesktop::titleOf(quint32 window) {
  const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
      m_connection,
      xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
      nullptr));
  if (!r) return QString();
  // The value has no terminating null, hence the explicit length; the 1024 asked for counts 4-byte
  // units, at most 4096 bytes of title.
  return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
}

bool XDesktop::sendClose(quint32 window) {
  xcb_client_message_event_t event;
  // The whole 32-byte event goes to the server, so the fields not set below must be zero.
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // Sent to the window's owner (no event mask), as window managers send it; the checked
  // request returns once the server has taken it.
  const Reply<xcb_generic_error_t> error(
      xcb_request_check(m_connection, xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                             reinterpret_cast<const char *>(&event))));
  // True means the server took the event, not that the window has closed; a window already gone
  // gives an error and false.
  return !error;
}

}  // namespace rbtest
