/*
 * Plays a rename run through on a table of the folder's names, before any file is touched, and
 * words the reason when a step cannot be done. The table is first filled with the files of the
 * run, then with the entries that stay; the steps are then taken in the order they will be carried
 * out, each claiming its new name and freeing its old one. Names are compared by key, case-folded
 * where the volume ignores case, so a clash is found as the volume would see it.
 */
#include "NameChecker.h"

#include "platform/FileSystem.h"
#include "toolkit/BareName.h"

namespace rb::rename {

namespace {

// Control characters would be invisible in a message, so a tab is shown as "U+0009".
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

NameChecker::Key NameChecker::key(const QByteArray &native, const QString &shown) const {
  return Key(m_rules.caseInsensitive ? shown.toCaseFolded().toUtf8() : native);
}

NameChecker::Key NameChecker::key(const QByteArray &native) const {
  return Key(m_rules.caseInsensitive ? platform::decodeName(native).toCaseFolded().toUtf8() : native);
}

// Makes a key without copying where case counts: the result then refers to `native`, otherwise to
// `folded`. Whichever it is must outlive the result.
NameChecker::KeyRef NameChecker::keyOf(const QByteArray &native, const QString &shown,
                                       QByteArray &folded) const {
  if (!m_rules.caseInsensitive) return KeyRef::of(native);
  folded = shown.toCaseFolded().toUtf8();
  return KeyRef::of(folded);
}

NameChecker::KeyRef NameChecker::keyOf(const QByteArray &native, QByteArray &folded) const {
  if (!m_rules.caseInsensitive) return KeyRef::of(native);
  folded = platform::decodeName(native).toCaseFolded().toUtf8();
  return KeyRef::of(folded);
}

void NameChecker::reserve(size_t names) { m_names.reserve(names); }

// Holders keep a pointer to these bytes, so elements of m_held must stay where they are as more
// are added.
const QByteArray *NameChecker::kept(const QByteArray &native) { return &m_held.emplace_back(native); }

void NameChecker::hold(NameTable &names, const KeyRef &key, const NameHolder &file) {
  bool added = false;
  names.insert(key, added) = file;
}

// A name already in the table keeps its holder. The folder's entries include the files of the run,
// so those must be held first; otherwise a file's own current name would count as one that stays.
void NameChecker::keep(NameTable &names, const KeyRef &key, const NameHolder &entry) {
  bool added = false;
  NameHolder &h = names.insert(key, added);
  if (added) h = entry;
}

// Returns the holder in the way, leaving the table as it was, or nothing once `to` belongs to
// `taker`. Equal keys are no clash: where case is ignored, "a.jpg" to "A.jpg" meets only the
// file's own entry.
std::optional<NameHolder> NameChecker::claim(NameTable &names, const KeyRef &from, const KeyRef &to,
                                             const NameHolder &taker) {
  bool added = false;
  NameHolder &at = names.insert(to, added);
  if (!added && !(from == to)) return at;
  at = taker;
  return std::nullopt;
}

// With equal keys the entry is the one just claimed, so erasing it would lose the file's new name.
void NameChecker::release(NameTable &names, const KeyRef &from, const KeyRef &to) {
  if (!(from == to)) names.erase(from);
}

void NameChecker::hold(int index, const QByteArray &native, const QString &name) {
  hold(m_names, m_keys.emplace_back(key(native, name)).ref(), NameHolder{kept(native), index, false, false});
}

void NameChecker::keep(const QByteArray &native, bool folder) {
  const Key &k = m_keys.emplace_back(key(native));
  keep(m_names, k.ref(), NameHolder{kept(native), -1, false, folder});
}

void NameChecker::keep(const std::vector<platform::NamedEntry> &entries) {
  for (const platform::NamedEntry &e : entries) keep(e.name, e.folder);
}

// Index -1 marks an entry that stays; files of the run have their list index, 0 or above.
bool NameChecker::isKept(const Key &key) {
  const NameHolder *h = m_names.find(key.ref());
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

QString NameChecker::nameProblem(const QString &name, const QByteArray &native) const {
  if (const BareNameFault bare = bareNameFault(name); bare != BareNameFault::None)
    return bareNameFaultText(bare);
  if (name.startsWith(QLatin1Char('.')))
    return QStringLiteral(
        "「.」で始まる名前は隠しファイルになり、一覧に表示されなくなります（ヘッドの先頭の「."
        "」を外してください）");
  // The unit depends on the volume: "写真.jpg" counts 6 in UTF-16 but 10 as UTF-8 bytes. A name of
  // exactly maxLength passes.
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

// Takes one step, or says why not and leaves the names in the table unchanged. Order matters: for
// a swap of a and b, both must first go to temporary names, which frees "a" and "b" for the final
// steps.
std::optional<Failure> NameChecker::take(const RenameStep &step) {
  if (const QString problem = nameProblem(step.to, step.nativeTo); !problem.isEmpty())
    return refusal(step, problem);
  const Key from = key(step.nativeFrom, step.from);
  Key to = key(step.nativeTo, step.to);
  if (const std::optional<NameHolder> other =
          claim(m_names, from.ref(), to.ref(), NameHolder{kept(step.nativeTo), step.listIndex, true, false}))
    return refusal(step, *other);
  // The table points at the new name's bytes from now on.
  m_keys.push_back(std::move(to));
  // Only now is the old name free for later steps; a refused step never gets here, so its file
  // goes on holding it.
  release(m_names, from.ref(), m_keys.back().ref());
  return std::nullopt;
}

Failure NameChecker::refusal(const RenameStep &step, const QString &problem) const {
  return Failure(Failure::BadFileName, QStringLiteral("「%1」を「%2」という名前に変更できません：%3")
                                           .arg(m_shown(step.listIndex), printable(step.to), problem));
}

Failure NameChecker::refusal(const RenameStep &step, const NameHolder &other) const {
  const QString what = step.kind == RenameStep::Kind::ToTemporary ? QStringLiteral("一時的な名前")
                                                                  : QStringLiteral("新しい名前");
  // The new name must not be one that another file of the run holds at that point, nor
  // one an entry keeps that stays: the rename would stop there, part of the folder renamed.
  const QString folded = m_rules.caseInsensitive && step.nativeTo != *other.native
                             ? QStringLiteral("（「%1」。この場所では大文字と小文字を区別しません）")
                                   .arg(platform::decodeName(*other.native))
                             : QString();
  if (other.index < 0)
    return Failure(
        Failure::FileAlreadyExists,
        QStringLiteral("「%1」の%2「%3」と同じ名前の%4がすでにあります%5")
            .arg(m_shown(step.listIndex), what, step.to,
                 other.folder ? QStringLiteral("フォルダー") : QStringLiteral("ファイル"), folded));
  // `renamed` tells the two clashes apart: a to x, then b to x gives two files one new name; a to
  // b while b has not moved yet meets b's current name.
  return Failure(
      Failure::FileAlreadyExists,
      other.renamed
          ? QStringLiteral("「%1」と「%2」が同じ%3「%4」になるため、変換できません%5")
                .arg(m_shown(other.index), m_shown(step.listIndex), what, step.to, folded)
          : QStringLiteral("「%1」の%2「%3」は、同じ変換で名前を変える「%4」の今の名前と重なるため、"
                           "変換できません%5")
                .arg(m_shown(step.listIndex), what, step.to, m_shown(other.index), folded));
}

}  // namespace rb::rename
