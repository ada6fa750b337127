// Starts the program as main does, but with message boxes printed instead of shown,
// so a test can see what a second start says. Prints "started" when a window was built.
#include "app/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
class PrintedMessages final : public rb::MessageSink {
 public:
  void show(QWidget *, const QString &text, rb::MessageIcon icon, const QString &title) override {
    std::printf("message|%s|%s|%s\n", text.toUtf8().constData(),
                icon == rb::MessageIcon::Warning ? "warning" : "none", title.toUtf8().constData());
    std::fflush(stdout);
  }
};
}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  PrintedMessages messages;
  auto window = rb::StartMainWindow(rb::Seams{messages});
  std::printf("%s\n", window ? "started" : "refused");
  std::fflush(stdout);
  return 0;
}
