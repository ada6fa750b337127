/*
 * Decides step by step whether a file of a run may take its new name, by keeping a table of who
 * holds each name of the folder as the plan proceeds. The names of the run's files and of the
 * entries that stay go in first; the steps then follow in the run's order, because a name that one
 * step gives up is free for the next. A step that passes moves its file from the old key to the
 * new one. Names are compared by key, but messages show the spelling stored with the holder. A
 * negative index in the table marks an entry that stays.
 */
#include "NameChecker.h"

#include "platform/FileSystem.h"
#include "toolkit/BareName.h"

namespace rb::rename {

namespace {

// A control character would be invisible in a message, so it is written as its code: a tab (9)
// becomes "U+0009".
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

// Where case does not count, "IMG.JPG" and "img.jpg" both get the key "img.jpg". Both overloads
// must give one name the same key, or a file could be held under one and released under the other;
// this one spares the decoding when the text is at hand.
NameChecker::Key NameChecker::key(const QByteArray &native, const QString &shown) const {
  return Key(m_rules.caseInsensitive ? shown.toCaseFolded().toUtf8() : native);
}

NameChecker::Key NameChecker::key(const QByteArray &native) const {
  return Key(m_rules.caseInsensitive ? platform::decodeName(native).toCaseFolded().toUtf8() : native);
}

void NameChecker::reserve(size_t names) { m_names.reserve(names); }

void NameChecker::hold(int index, const QByteArray &native, const QString &name) {
  hold(index, native, key(native, name));
}

// Overwrites any holder already there, while keep() writes only into a new place. Together they
// let a file of the run win over an entry of the same name in either order of calls.
void NameChecker::hold(int index, const QByteArray &native, const Key &key) {
  bool added = false;
  m_names.insert(key, added) = NameHolder{index, false, false, native};
}

void NameChecker::keep(const QByteArray &native, bool folder) { keep(key(native), native, folder); }

void NameChecker::keep(const Key &key, const QByteArray &native, bool folder) {
  bool added = false;
  NameHolder &h = m_names.insert(key, added);
  if (added) h = NameHolder{-1, false, folder, native};
}

// A name held by the same file also counts as held, so a step whose two keys are equal must not
// come here; take() settles that case itself.
bool NameChecker::claim(int index, const Key &to, const QByteArray &nativeTo) {
  bool added = false;
  NameHolder &h = m_names.insert(to, added);
  if (!added) return false;
  h = NameHolder{index, true, false, nativeTo};
  return true;
}

void NameChecker::release(const Key &from) { m_names.erase(from); }

void NameChecker::keep(const std::vector<platform::NamedEntry> &entries) {
  for (const platform::NamedEntry &e : entries) keep(e.name, e.folder);
}

bool NameChecker::isKept(const Key &key) const {
  // The cast is needed only because find() is not const; the lookup changes nothing in the table.
  const NameHolder *h = const_cast<NameTable &>(m_names).find(key);
  return h && h->index < 0;
}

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

// The first problem found is the one reported. Only the rules are read, not the table of holders,
// so the answer does not depend on how far the plan has gone.
QString NameChecker::nameProblem(const QString &name, const QByteArray &native) const {
  if (const BareNameFault bare = bareNameFault(name); bare != BareNameFault::None)
    return bareNameFaultText(bare);
  if (name.startsWith(QLatin1Char('.')))
    return QStringLiteral(
        "「.」で始まる名前は隠しファイルになり、一覧に表示されなくなります（ヘッドの先頭の「."
        "」を外してください）");
  // The unit matters: "あ" is one UTF-16 unit but three bytes in UTF-8. A name of exactly the
  // maximum length passes.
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
  return take(step, key(step.nativeFrom, step.from), key(step.nativeTo, step.to),
              nameProblem(step.to, step.nativeTo));
}

std::optional<Failure> NameChecker::take(const RenameStep &step, const Key &from, const Key &to,
                                         const QString &problem) {
  // Checked before the table is touched, so a refused step leaves its file holding the old name.
  if (!problem.isEmpty())
    return Failure(Failure::BadFileName, QStringLiteral("「%1」を「%2」という名前に変更できません：%3")
                                             .arg(m_shown(step.listIndex), printable(step.to), problem));
  bool added = false;
  // A change of case alone, such as "a.jpg" to "A.jpg" where case does not count, keeps its key.
  // Further down, the file would collide with itself, and the erase would drop the record just
  // written. Here the record only takes the new spelling.
  if (from == to) {
    m_names.insert(to, added) = NameHolder{step.listIndex, true, false, step.nativeTo};
    return std::nullopt;
  }
  const QString what = step.kind == RenameStep::Kind::ToTemporary ? QStringLiteral("一時的な名前")
                                                                  : QStringLiteral("新しい名前");
  // The new name must not be one that another file of the run holds at that point, nor
  // one an entry keeps that stays: the rename would stop there, part of the folder renamed.
  NameHolder &at = m_names.insert(to, added);
  if (!added) {
    const NameHolder other = at;
    // The note on letter case is added only when the spellings differ; for identical bytes the
    // clash explains itself.
    const QString folded = m_rules.caseInsensitive && step.nativeTo != other.native
                               ? QStringLiteral("（「%1」。この場所では大文字と小文字を区別しません）")
                                     .arg(platform::decodeName(other.native))
                               : QString();
    if (other.index < 0)
      return Failure(
          Failure::FileAlreadyExists,
          QStringLiteral("「%1」の%2「%3」と同じ名前の%4がすでにあります%5")
              .arg(m_shown(step.listIndex), what, step.to,
                   other.folder ? QStringLiteral("フォルダー") : QStringLiteral("ファイル"), folded));
    // A renamed holder got the name from an earlier step, so two files end up with the same one.
    // Otherwise the holder still has its name from before the run: with "a1" to "a2" planned ahead
    // of "a2" to "a3", the first step is refused.
    return Failure(
        Failure::FileAlreadyExists,
        other.renamed
            ? QStringLiteral("「%1」と「%2」が同じ%3「%4」になるため、変換できません%5")
                  .arg(m_shown(other.index), m_shown(step.listIndex), what, step.to, folded)
            : QStringLiteral("「%1」の%2「%3」は、同じ変換で名前を変える「%4」の今の名前と重なるため、"
                             "変換できません%5")
                  .arg(m_shown(step.listIndex), what, step.to, m_shown(other.index), folded));
  }
  // The old key is freed only once the new one is secured; from here a later step can take it.
  at = NameHolder{step.listIndex, true, false, step.nativeTo};
  m_names.erase(from);
  return std::nullopt;
}

}  // namespace rb::rename
