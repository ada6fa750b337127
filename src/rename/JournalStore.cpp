#include "JournalStore.h"

#include "platform/FileSystem.h"
#include "platform/StateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace rb::rename {

namespace {

const QString Suffix = QStringLiteral(".journal");
const QString AsideSuffix = QStringLiteral(".damaged");

std::optional<JournalSummary> summaryOf(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const qint64 size = f.size();
  const QByteArray head = f.read(JournalHeadBytes);
  QByteArray tail;
  if (size >= JournalEndBytes && f.seek(size - JournalEndBytes)) tail = f.read(JournalEndBytes);
  return DecodeJournalSummary(head, tail, size);
}

// `text` with the record's path for %1 and the cause in words for %2.
Failure storeFailure(const platform::FileResult &r, const QString &text, const QString &path) {
  return Failure(Failure::fromFile(r, QString()).number(), text.arg(path, Failure::causeText(r)));
}

}  // namespace

std::vector<JournalStore::Listed> JournalStore::List(std::vector<QString> *damaged) {
  const QDir folder(platform::stateFolder());
  std::vector<Listed> listed;
  for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString path = folder.filePath(name);
    if (platform::isInterruptedWrite(name)) {
      QFile::remove(path);
      continue;
    }
    if (!name.endsWith(Suffix)) continue;
    if (const std::optional<JournalSummary> s = summaryOf(path))
      listed.push_back({path, *s});
    else if (damaged)
      damaged->push_back(path);
  }
  std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
    return a.summary.writtenMs < b.summary.writtenMs;
  });
  return listed;
}

std::vector<JournalStore::Listed> JournalStore::Unfinished(std::vector<QString> *damaged) {
  std::vector<Listed> open;
  for (Listed &l : List(damaged))
    if (!l.summary.end) open.push_back(std::move(l));
  return open;
}

std::optional<JournalStore::Listed> JournalStore::LastUndoable() {
  const std::vector<Listed> all = List();
  for (auto it = all.crbegin(); it != all.crend(); ++it)
    if (it->summary.end && it->summary.target == JournalTarget::FinalNames) return *it;
  return std::nullopt;
}

std::optional<JournalRecord> JournalStore::Read(const QString &path, QString &why) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("記録を開けません（%1）").arg(f.errorString());
    return std::nullopt;
  }
  return DecodeJournal(f.readAll(), why);
}

QString JournalStore::Begin(JournalRecord &record, const QString &path) {
  QString at = path;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // Written later than any record before it, even where the clock went back.
  qint64 written = now;
  for (const Listed &l : List()) written = std::max(written, l.summary.writtenMs + 1);
  record.writtenMs = written;
  record.end.reset();
  if (at.isEmpty()) {
    if (record.startedMs == 0) record.startedMs = now;
    const QString base =
        platform::stateFolder() + QStringLiteral("/run-") +
        QDateTime::fromMSecsSinceEpoch(record.startedMs).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    at = base + Suffix;
    for (int n = 2; QFileInfo::exists(at); ++n) at = base + QLatin1Char('-') + QString::number(n) + Suffix;
  }
  if (const platform::FileResult r = platform::writeDurably(at, EncodeJournal(record)); !r.ok())
    throw storeFailure(
        r,
        QStringLiteral("変換の記録「%1」を書けません（%2）。記録を残せないまま名前を変えることは"
                       "しないため、名前は一つも変更していません"),
        at);
  return at;
}

void JournalStore::End(const QString &path, const JournalEnd &end) {
  if (const platform::FileResult r = platform::appendDurably(path, EncodeJournalEnd(end)); !r.ok())
    throw storeFailure(
        r,
        QStringLiteral("名前の変更は終わりましたが、変換の記録「%1」にそのことを書けません（%2）。"
                       "次に起動したときに、この変換について尋ねます"),
        path);
}

void JournalStore::Forget(const QString &path) {
  if (const platform::FileResult r = platform::removeDurably(path); !r.ok() && QFileInfo::exists(path))
    throw storeFailure(r, QStringLiteral("変換の記録「%1」を消せません（%2）"), path);
}

QString JournalStore::SetAside(const QString &path) {
  QString aside = path + AsideSuffix;
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = path + QLatin1Char('-') + QString::number(n) + AsideSuffix;
  if (!QFile::rename(path, aside)) return path;
  return aside;
}

void JournalStore::Trim() {
  std::vector<Listed> ended;
  for (Listed &l : List())
    if (l.summary.end) ended.push_back(std::move(l));
  for (size_t i = 0; i + KeptRuns < ended.size(); ++i) platform::removeDurably(ended[i].path);
}

}  // namespace rb::rename
