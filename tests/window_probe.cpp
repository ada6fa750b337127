// The real main window with the real message boxes and dialogs, on whatever window system
// the environment names, in a process of its own, for tests that close its windows from
// outside as a window manager does. `window_probe WHAT FOLDER` opens FOLDER on the right,
// then opens one window through its command:
//   version  ヘルプ → バージョン情報        keys     ヘルプ → キー操作
//   preview  ファイル → 変換のプレビュー    zoom     画像表示, then a double-click on the picture
//   folder   the new-folder button         message  the delete button with nothing selected
//   clocks   番号設定 → カメラの時計合わせ
// and prints, one line each:
//   "main ID"            the main window is shown (ID: its native window)
//   "opened ID TITLE"    another window of the program is shown
//   "closed TITLE"       that window is gone again
//   "returned"           the command that opened it has returned
//   "zoom open|none"     whether view mode still holds a zoom window, after each close
//   "ended"              the main window is closed and the program's loop is over
#include "app/MainFormRenbanker.h"
#include "app/Startup.h"
#include "toolkit/QtMessageSink.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <map>

namespace {

void say(const QString &line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// Tells each other top-level window of the program as it is shown and as it goes.
class WindowWatch : public QObject {
 public:
  explicit WindowWatch(rb::MainFormRenbanker &main) : m_main(main) {
    connect(&m_tick, &QTimer::timeout, this, [this] { look(); });
    m_tick.start(10);
  }

 private:
  void look() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (w == &m_main || m_shown.count(w) || !w->isVisible() || !w->windowHandle() ||
          !w->windowHandle()->isExposed())
        continue;
      m_shown.emplace(w, Shown{QPointer<QWidget>(w), w->windowTitle()});
      say(QStringLiteral("opened %1 %2").arg(quintptr(w->winId())).arg(w->windowTitle()));
    }
    for (auto it = m_shown.begin(); it != m_shown.end();) {
      if (it->second.widget && it->second.widget->isVisible()) {
        ++it;
        continue;
      }
      say(QStringLiteral("closed %1").arg(it->second.title));
      say(QStringLiteral("zoom %1").arg(m_main.View().ZoomWindow() ? QStringLiteral("open")
                                                                   : QStringLiteral("none")));
      it = m_shown.erase(it);
    }
  }

  struct Shown {
    QPointer<QWidget> widget;
    QString title;
  };
  rb::MainFormRenbanker &m_main;
  QTimer m_tick;
  std::map<const QWidget *, Shown> m_shown;
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const QString what = args.at(1);
  rb::QtMessageSink messages;
  auto w = rb::StartMainWindow(rb::Seams{messages}, args.at(2));
  if (!w) return 3;
  WindowWatch watch(*w);
  QTimer::singleShot(0, w.get(), [&] {
    say(QStringLiteral("main %1").arg(quintptr(w->winId())));
    if (what == QLatin1String("version")) {
      w->mnuVersion_Click();
    } else if (what == QLatin1String("keys")) {
      w->mnuKeys_Click();
    } else if (what == QLatin1String("preview")) {
      w->FilePreview_Click();
    } else if (what == QLatin1String("zoom")) {
      w->CmdViewMode_Click();
      w->Image1_DblClick();
    } else if (what == QLatin1String("folder")) {
      w->CmdMdir_Click();
    } else if (what == QLatin1String("message")) {
      w->CmdDeleat_Click();
    } else if (what == QLatin1String("clocks")) {
      w->BangouClocks_Click();
    }
    say(QStringLiteral("returned"));
  });
  app.exec();
  say(QStringLiteral("ended"));
  return 0;
}
