#include "NameChecker.h"

#include "platform/FileSystem.h"

namespace rb::rename {

namespace {

QString shownCharacter(QChar c) {
  return c.unicode() < 0x20 ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                            : QString(c);
}

QString printable(const QString &name) {
  QString shown = name;
  shown.replace(QChar(0), QStringLiteral("\\0"));
  return shown;
}

}  // namespace

NameChecker::NameChecker(const platform::NameRules &rules, std::function<QString(int)> shown)
    : m_rules(rules), m_shown(std::move(shown)) {}

QString NameChecker::key(const QByteArray &native, const QString &shown) const {
  return m_rules.caseInsensitive ? shown.toCaseFolded() : QString::fromLatin1(native);
}

QString NameChecker::key(const QByteArray &native) const {
  return m_rules.caseInsensitive ? platform::decodeName(native).toCaseFolded() : QString::fromLatin1(native);
}

void NameChecker::hold(int index, const QByteArray &native, const QString &name) {
  const QString k = key(native, name);
  m_kept.remove(k);
  m_holders.insert(k, {index, false, native});
}

void NameChecker::keep(const QByteArray &native, bool folder) {
  const QString k = key(native);
  if (!m_holders.contains(k)) m_kept.insert(k, {folder, native});
}

void NameChecker::keep(const std::vector<FolderEntry> &entries) {
  m_kept.reserve(qsizetype(entries.size()));
  for (const FolderEntry &e : entries) keep(e.name, e.folder);
}

bool NameChecker::isKept(const QString &key) const { return m_kept.contains(key); }

QString NameChecker::lengthUnit() const {
  return m_rules.lengthInUtf16 ? QStringLiteral("文字") : QStringLiteral("バイト");
}

QString NameChecker::volumeName() const {
  switch (m_rules.kind) {
    case platform::VolumeKind::Fat:
      return QStringLiteral("FAT");
    case platform::VolumeKind::ExFat:
      return QStringLiteral("exFAT");
    case platform::VolumeKind::Other:
      break;
  }
  return QStringLiteral("このボリューム");
}

QString NameChecker::nameProblem(const QString &name, const QByteArray &native) const {
  if (const QString bare = BareNameProblem(name); !bare.isEmpty()) return bare;
  if (name.startsWith(QLatin1Char('.')))
    return QStringLiteral(
        "「.」で始まる名前は隠しファイルになり、一覧に表示されなくなります（ヘッドの先頭の「."
        "」を外してください）");
  const qsizetype length = m_rules.lengthInUtf16 ? name.size() : native.size();
  if (length > m_rules.maxLength)
    return QStringLiteral("名前が長すぎます（%1 %2。この場所のファイル名は %3 %2までです）")
        .arg(length)
        .arg(lengthUnit())
        .arg(m_rules.maxLength);
  if (!m_rules.refusedCharacters.isEmpty())
    for (const QChar c : name)
      if (m_rules.refusedCharacters.contains(c))
        return QStringLiteral("この場所（%1）では名前に「%2」は使えません")
            .arg(volumeName(), shownCharacter(c));
  return QString();
}

std::optional<Failure> NameChecker::take(const RenameStep &step) {
  if (const QString problem = nameProblem(step.to, step.nativeTo); !problem.isEmpty())
    return Failure(Failure::BadFileName, QStringLiteral("「%1」を「%2」という名前に変更できません：%3")
                                             .arg(m_shown(step.listIndex), printable(step.to), problem));
  const QString from = key(step.nativeFrom, step.from), to = key(step.nativeTo, step.to);
  if (from == to) {
    m_holders.insert(to, {step.listIndex, true, step.nativeTo});
    return std::nullopt;
  }
  const QString what = step.kind == RenameStep::Kind::ToTemporary ? QStringLiteral("一時的な名前")
                                                                  : QStringLiteral("新しい名前");
  // The new name must not be one that another file of the run holds at that point, nor
  // one an entry keeps that stays: the rename would stop there, part of the folder renamed.
  if (const auto it = m_holders.constFind(to); it != m_holders.constEnd()) {
    const Holder other = it.value();
    const QString folded = m_rules.caseInsensitive && step.nativeTo != other.native
                               ? QStringLiteral("（この場所では大文字と小文字を区別しません）")
                               : QString();
    return Failure(
        Failure::FileAlreadyExists,
        other.renamed
            ? QStringLiteral("「%1」と「%2」が同じ%3「%4」になるため、変換できません%5")
                  .arg(m_shown(other.index), m_shown(step.listIndex), what, step.to, folded)
            : QStringLiteral("「%1」の%2「%3」は、同じ変換で名前を変える「%4」の今の名前と重なるため、"
                             "変換できません%5")
                  .arg(m_shown(step.listIndex), what, step.to, m_shown(other.index), folded));
  }
  if (const auto it = m_kept.constFind(to); it != m_kept.constEnd()) {
    const QString folded = m_rules.caseInsensitive && step.nativeTo != it->native
                               ? QStringLiteral("（「%1」。この場所では大文字と小文字を区別しません）")
                                     .arg(platform::decodeName(it->native))
                               : QString();
    return Failure(Failure::FileAlreadyExists,
                   QStringLiteral("「%1」の%2「%3」と同じ名前の%4がすでにあります%5")
                       .arg(m_shown(step.listIndex), what, step.to,
                            it->folder ? QStringLiteral("フォルダー") : QStringLiteral("ファイル"), folded));
  }
  m_holders.remove(from);
  m_holders.insert(to, {step.listIndex, true, step.nativeTo});
  return std::nullopt;
}

}  // namespace rb::rename
