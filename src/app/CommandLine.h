#pragma once

#include <QString>
#include <QStringList>

namespace rb {

// What the command line asks: renbanker [FOLDER], --help, --version.
struct CommandLine {
  enum class Action { Start, Help, Version, Wrong };
  Action action = Action::Start;
  QString folder;  // as given, empty when none
  QString wrong;   // what is wrong with the line, for Wrong
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const QStringList &arguments);

QString HelpText();
QString VersionText();

// The folder of the command line made absolute against the working folder.
QString AbsoluteFolder(const QString &folder);

}  // namespace rb
