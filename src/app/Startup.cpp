#include "Startup.h"

#include "AppTexts.h"
#include "CommandLine.h"
#include "Settings.h"
#include "platform/FileSystem.h"
#include "platform/HandOver.h"
#include "platform/ProcessMemory.h"
#include "toolkit/DriveFolders.h"
#include "toolkit/FolderSnapshot.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/ProgramStyle.h"
#include "toolkit/QtMessageSink.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace rb {

void PrepareApplication(QApplication &app) {
  QApplication::setApplicationName(QStringLiteral("Renbanker"));
  QApplication::setOrganizationName(QStringLiteral("Renbanker"));
  QApplication::setApplicationDisplayName(QString());
  QApplication::setApplicationVersion(QStringLiteral(RB_VERSION));
  // The desktop entry's name: the task bar shows its icon, and Wayland's compositor
  // knows the window by it.
  QGuiApplication::setDesktopFileName(QStringLiteral(RB_DESKTOP_ID));
  // What the start sequence will read needs no window: it is read meanwhile, while the
  // font database loads.
  DriveFolders::Prefetch();
  FolderSnapshot::Prefetch(Settings::LeftFolder(QString()));
  FolderSnapshot::Prefetch(Settings::RightFolder(QString()));
  QApplication::setStyle(new ProgramStyle);
  QApplication::setFont(ProgramFont(9));
  app.setQuitOnLastWindowClosed(true);
}

namespace {

void print(FILE *to, const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  std::fflush(to);
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char **argv, QString &startFolder) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::Help:
      print(stdout, HelpText());
      return 0;
    case CommandLine::Action::Version:
      print(stdout, VersionText());
      return 0;
    case CommandLine::Action::Wrong:
      print(stderr, QStringLiteral("renbanker: %1\n").arg(line.wrong) + HelpText());
      return 2;
    case CommandLine::Action::Start:
      break;
  }
  startFolder = line.folder.isEmpty() ? QString() : AbsoluteFolder(line.folder);
  // A folder that cannot be opened is never handed over: the start tells why.
  if (startFolder.isEmpty() || !platform::checkFolder(startFolder).ok()) return std::nullopt;
  const platform::HandOverSendResult sent = platform::SendFolderToRunningInstance(startFolder);
  if (sent.sent == platform::HandOverSent::Delivered) return 0;
  if (sent.sent == platform::HandOverSent::Refused)
    print(stderr, QStringLiteral("renbanker: %1\n").arg(AppTexts::HandOverText(sent.refusal)));
  return std::nullopt;
}

std::unique_ptr<MainFormRenbanker> StartMainWindow(Seams seams, const QString &startFolder) {
  auto window = std::make_unique<MainFormRenbanker>(seams);
  window->setStartFolder(startFolder);
  if (!window->Form_Load()) return nullptr;
  window->show();
  window->Form_Shown();
  return window;
}

int RunRenbanker(int argc, char **argv) {
  platform::KeepFreedMemory();
  QString startFolder;
  if (const std::optional<int> ended = AnswerCommandLine(argc, argv, startFolder)) return *ended;
  QApplication app(argc, argv);
  PrepareApplication(app);
  QtMessageSink messages;
  auto window = StartMainWindow(Seams{messages}, startFolder);
  if (!window) return 0;
  return app.exec();
}

}  // namespace rb
