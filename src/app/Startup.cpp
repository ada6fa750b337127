#include "Startup.h"

#include "RememberedFolders.h"
#include "toolkit/DriveFolders.h"
#include "toolkit/FolderSnapshot.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/ProgramStyle.h"
#include "toolkit/QtMessageSink.h"

#include <QApplication>

namespace rb {

void PrepareApplication(QApplication &app) {
  QApplication::setApplicationName(QStringLiteral("Renbanker"));
  QApplication::setOrganizationName(QStringLiteral("Renbanker"));
  QApplication::setApplicationDisplayName(QString());
  // What the start sequence will read needs no window: it is read meanwhile, while the
  // font database loads.
  DriveFolders::Prefetch();
  FolderSnapshot::Prefetch(RememberedFolders::Left(QString()));
  FolderSnapshot::Prefetch(RememberedFolders::Right(QString()));
  QApplication::setStyle(new ProgramStyle);
  QApplication::setFont(ProgramFont(9));
  app.setQuitOnLastWindowClosed(true);
}

std::unique_ptr<MainFormRenbanker> StartMainWindow(Seams seams) {
  auto window = std::make_unique<MainFormRenbanker>(seams);
  if (!window->Form_Load()) return nullptr;
  window->show();
  window->Form_Shown();
  return window;
}

int RunRenbanker(int argc, char **argv) {
  QApplication app(argc, argv);
  PrepareApplication(app);
  QtMessageSink messages;
  auto window = StartMainWindow(Seams{messages});
  if (!window) return 0;
  return app.exec();
}

}  // namespace rb
