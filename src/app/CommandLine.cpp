#include "CommandLine.h"

#include <QDir>

namespace rb {

CommandLine ParseCommandLine(const QStringList &arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const QString &a : arguments) {
    if (!optionsEnded && a == QLatin1String("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
      return {CommandLine::Action::Help, {}, {}};
    } else if (!optionsEnded && (a == QLatin1String("--version") || a == QLatin1String("-v"))) {
      return {CommandLine::Action::Version, {}, {}};
    } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      return {CommandLine::Action::Wrong, {}, QStringLiteral("不明なオプションです：%1").arg(a)};
    } else if (!line.folder.isEmpty()) {
      return {CommandLine::Action::Wrong, {}, QStringLiteral("開けるフォルダーは一つだけです：%1").arg(a)};
    } else if (a.isEmpty()) {
      return {CommandLine::Action::Wrong, {}, QStringLiteral("フォルダーの名前が空です")};
    } else {
      line.folder = a;
    }
  }
  return line;
}

QString HelpText() {
  return QStringLiteral(
      "使い方: renbanker [フォルダー]\n"
      "フォルダーの画像を連番の名前に変える Renbanker を起動します。\n"
      "フォルダーを指定すると、右側（作業側）のフォルダーとして開きます。左側は前回のままです。\n"
      "Renbanker がすでに起動していれば、そのウィンドウの右側にフォルダーを渡して終了します。\n"
      "\n"
      "  -h, --help     この説明を表示して終了します\n"
      "  -v, --version  バージョンを表示して終了します\n");
}

QString VersionText() { return QStringLiteral("Renbanker " RB_VERSION "\n"); }

QString AbsoluteFolder(const QString &folder) {
  return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

}  // namespace rb
