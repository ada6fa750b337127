#include "JournalRecord.h"

#include "FileIdentityRule.h"
#include "InSlices.h"
#include "TemporaryName.h"

#include "platform/FileSystem.h"
#include "platform/NativePath.h"

#include <array>
#include <cstring>

namespace rb::rename {

namespace {

// The second form adds KnownBy to the header and a head digest to each file.
constexpr char Magic[] = "RBJRNL02";
constexpr char FirstMagic[] = "RBJRNL01";
constexpr char EndMagic[] = "RBJEND01";
constexpr int MagicBytes = 8;
constexpr int HeaderBytes = MagicBytes + 4 + 4;  // magic, body length, body checksum

// CRC-32 (the one of zip and PNG), eight bytes a step: a record of 30,000 files is some
// megabytes, checked before every recovery and written before every run.
struct CrcTables {
  std::array<std::array<quint32, 256>, 8> t{};
  CrcTables() {
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (quint32 i = 0; i < 256; ++i)
      for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

quint32 crc32(const char *data, qsizetype size) {
  static const CrcTables tables;
  const auto &t = tables.t;
  quint32 c = 0xFFFFFFFFu;
  const auto *p = reinterpret_cast<const unsigned char *>(data);
  for (; size >= 8; size -= 8, p += 8) {
    const quint32 lo = c ^ (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
        t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; size > 0; --size, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Little-endian fields, names as a length and their bytes, into a buffer sized first.
class Writer {
 public:
  explicit Writer(qsizetype size) : m_out(size, Qt::Uninitialized), m_at(m_out.data()) {}
  void u8(quint8 v) { *m_at++ = char(v); }
  void u32(quint32 v) { raw(v); }
  void u64(quint64 v) { raw(v); }
  void i64(qint64 v) { raw(quint64(v)); }
  void bytes(const QByteArray &b) {
    u32(quint32(b.size()));
    std::memcpy(m_at, b.constData(), size_t(b.size()));
    m_at += b.size();
  }
  void raw(const char *data, qsizetype size) {
    std::memcpy(m_at, data, size_t(size));
    m_at += size;
  }
  QByteArray &out() { return m_out; }
  qsizetype written() const { return m_at - m_out.constData(); }

 private:
  template <typename T>
  void raw(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) *m_at++ = char((v >> (8 * i)) & 0xFF);
  }
  QByteArray m_out;
  char *m_at;
};

class Reader {
 public:
  Reader(const char *data, qsizetype size) : m_p(data), m_end(data + size) {}
  bool ok() const { return m_ok; }
  bool atEnd() const { return m_p == m_end; }
  quint8 u8() { return quint8(raw<quint8>()); }
  quint32 u32() { return raw<quint32>(); }
  quint64 u64() { return raw<quint64>(); }
  qint64 i64() { return qint64(raw<quint64>()); }
  QByteArray bytes() {
    const quint32 n = u32();
    if (!m_ok || qsizetype(n) > m_end - m_p) {
      m_ok = false;
      return QByteArray();
    }
    QByteArray b(m_p, qsizetype(n));
    m_p += n;
    return b;
  }

 private:
  template <typename T>
  T raw() {
    if (!m_ok || m_end - m_p < qsizetype(sizeof(T))) {
      m_ok = false;
      return T();
    }
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= T(T(static_cast<unsigned char>(m_p[i])) << (8 * i));
    m_p += sizeof(T);
    return v;
  }
  const char *m_p, *m_end;
  bool m_ok = true;
};

quint32 readU32(const char *p) {
  Reader r(p, 4);
  return r.u32();
}

// 0: not a record; else the form, 1 or 2.
int formOf(const char *head) {
  if (std::memcmp(head, Magic, MagicBytes) == 0) return 2;
  if (std::memcmp(head, FirstMagic, MagicBytes) == 0) return 1;
  return 0;
}

// The fewest bytes an entry takes: three name lengths, four numbers, and the head.
constexpr qint64 minEntryBytes(int form) { return form == 1 ? 44 : 52; }

bool validTarget(quint8 t) {
  return t == quint8(JournalTarget::FinalNames) || t == quint8(JournalTarget::OldNames);
}

std::optional<JournalEnd> decodeEnd(const QByteArray &tail) {
  if (tail.size() != JournalEndBytes || std::memcmp(tail.constData(), EndMagic, MagicBytes) != 0)
    return std::nullopt;
  Reader r(tail.constData() + MagicBytes, JournalEndBytes - MagicBytes);
  JournalEnd end;
  end.stopped = r.u8() != 0;
  r.u8(), r.u8(), r.u8();
  end.stepsDone = r.u32();
  end.stepsTotal = r.u32();
  r.u32();
  r.u32();
  const quint32 sum = r.u32();
  if (!r.ok() || sum != crc32(tail.constData(), JournalEndBytes - 4)) return std::nullopt;
  return end;
}

}  // namespace

QByteArray EncodeJournal(const JournalRecord &record) {
  qsizetype size = HeaderBytes + 4 + 16 + 16 + 4 + record.folder.size() + 4;
  for (const JournalEntry &e : record.entries)
    size += 12 + e.oldName.size() + e.temporaryName.size() + e.finalName.size() + 40;
  Writer w(size);
  w.raw(Magic, MagicBytes);
  w.u32(0);  // the body's length and checksum, once it is written
  w.u32(0);
  w.u8(quint8(record.target));
  w.u8(quint8(record.volume));
  w.u8(quint8(record.knownBy));
  w.u8(0);
  w.i64(record.startedMs);
  w.i64(record.writtenMs);
  w.u64(record.folderIdentity.device);
  w.u64(record.folderIdentity.inode);
  w.bytes(record.folder);
  w.u32(quint32(record.entries.size()));
  for (const JournalEntry &e : record.entries) {
    w.bytes(e.oldName);
    w.bytes(e.temporaryName);
    w.bytes(e.finalName);
    w.u64(e.identity.device);
    w.u64(e.identity.inode);
    w.i64(e.identity.size);
    w.i64(e.identity.modifiedNs);
    w.u64(e.identity.head);
  }
  QByteArray &out = w.out();
  Q_ASSERT(w.written() == out.size());
  const qsizetype body = out.size() - HeaderBytes;
  const quint32 sum = crc32(out.constData() + HeaderBytes, body);
  for (int i = 0; i < 4; ++i) {
    out[MagicBytes + i] = char((quint32(body) >> (8 * i)) & 0xFF);
    out[MagicBytes + 4 + i] = char((sum >> (8 * i)) & 0xFF);
  }
  return out;
}

QByteArray EncodeJournalEnd(const JournalEnd &end) {
  Writer w(JournalEndBytes);
  w.raw(EndMagic, MagicBytes);
  w.u8(end.stopped ? 1 : 0);
  w.u8(0), w.u8(0), w.u8(0);
  w.u32(end.stepsDone);
  w.u32(end.stepsTotal);
  w.u32(0);
  w.u32(0);
  w.u32(crc32(w.out().constData(), w.written()));
  return w.out();
}

std::optional<JournalRecord> DecodeJournal(const QByteArray &bytes, QString &why) {
  const int form = bytes.size() < HeaderBytes ? 0 : formOf(bytes.constData());
  if (form == 0) {
    why = bytes.isEmpty() ? QStringLiteral("記録が空です") : QStringLiteral("変換の記録の形をしていません");
    return std::nullopt;
  }
  const qint64 body = readU32(bytes.constData() + MagicBytes);
  const quint32 sum = readU32(bytes.constData() + MagicBytes + 4);
  if (bytes.size() < HeaderBytes + body) {
    why = QStringLiteral("記録が途中で切れています（%1 バイトのはずが %2 バイトです）")
              .arg(HeaderBytes + body)
              .arg(bytes.size());
    return std::nullopt;
  }
  if (crc32(bytes.constData() + HeaderBytes, body) != sum) {
    why = QStringLiteral("記録の中身が壊れています（検査値が合いません）");
    return std::nullopt;
  }
  Reader r(bytes.constData() + HeaderBytes, body);
  JournalRecord record;
  const quint8 target = r.u8();
  const quint8 volume = r.u8();
  const quint8 knownBy = r.u8();
  r.u8();
  record.startedMs = r.i64();
  record.writtenMs = r.i64();
  record.folderIdentity.device = r.u64();
  record.folderIdentity.inode = r.u64();
  record.folder = r.bytes();
  const quint32 count = r.u32();
  // A count beyond what the body holds is no count.
  const qint64 least = minEntryBytes(form);
  if (r.ok() && qint64(count) * least <= body) {
    record.entries.resize(count);
    for (JournalEntry &e : record.entries) {
      e.oldName = r.bytes();
      e.temporaryName = r.bytes();
      e.finalName = r.bytes();
      e.identity.device = r.u64();
      e.identity.inode = r.u64();
      e.identity.size = r.i64();
      e.identity.modifiedNs = r.i64();
      if (form >= 2) e.identity.head = r.u64();
      if (!r.ok()) break;
    }
  }
  // The first form wrote a zero where KnownBy is now.
  if (!r.ok() || !r.atEnd() || !validTarget(target) || volume > quint8(platform::VolumeKind::ExFat) ||
      knownBy > quint8(KnownBy::Content) || record.folder.isEmpty() || qint64(count) * least > body) {
    why = QStringLiteral("記録の中身が読めません（形が合いません）");
    return std::nullopt;
  }
  record.target = JournalTarget(target);
  record.volume = platform::VolumeKind(volume);
  record.knownBy = KnownBy(knownBy);
  if (bytes.size() == HeaderBytes + body + JournalEndBytes)
    record.end = decodeEnd(bytes.right(JournalEndBytes));
  return record;
}

std::optional<JournalSummary> DecodeJournalSummary(const QByteArray &head, const QByteArray &tail,
                                                   qint64 fileSize) {
  if (head.size() < HeaderBytes + 20 || formOf(head.constData()) == 0) return std::nullopt;
  const qint64 body = readU32(head.constData() + MagicBytes);
  if (fileSize < HeaderBytes + body) return std::nullopt;
  Reader r(head.constData() + HeaderBytes, head.size() - HeaderBytes);
  JournalSummary s;
  const quint8 target = r.u8();
  r.u8(), r.u8(), r.u8();
  r.i64();
  s.writtenMs = r.i64();
  if (!r.ok() || !validTarget(target)) return std::nullopt;
  s.target = JournalTarget(target);
  if (fileSize == HeaderBytes + body + JournalEndBytes) s.end = decodeEnd(tail);
  return s;
}

FileIdentity IdentityOf(const platform::EntryFacts &facts) {
  return {facts.device, facts.inode, facts.size, facts.modifiedNs};
}

bool SameFile(const FileIdentity &recorded, const platform::EntryFacts &now, platform::VolumeKind volume) {
  if (now.isFolder || now.size != recorded.size || now.modifiedNs != recorded.modifiedNs) return false;
  const bool inodesLast = volume == platform::VolumeKind::Other && recorded.inode != 0;
  return !inodesLast || now.inode == recorded.inode;
}

JournalRecord RecordRun(const RenamePlan &plan, const RenameRequest &request,
                        const platform::FolderHandle &folder) {
  JournalRecord record;
  record.target = JournalTarget::FinalNames;
  record.folder = platform::encodePath(folder.path());
  record.folderIdentity = folder.identity();
  record.volume = request.rules.kind;
  record.knownBy = FileIdentityRule::For(folder);
  // A two-phase plan holds each file's move to its temporary name first, then its move on
  // to its final name; a direct one only the latter. Entries follow the first move of
  // each file, which is the list's order.
  std::vector<int> entryOf(request.files.size(), -1), fileOf;
  for (const RenameStep &step : plan.steps) {
    int &at = entryOf[size_t(step.listIndex)];
    if (at < 0) {
      at = int(record.entries.size());
      record.entries.push_back({step.nativeFrom, QByteArray(), QByteArray(), {}});
      fileOf.push_back(step.listIndex);
    }
    JournalEntry &e = record.entries[size_t(at)];
    (step.kind == RenameStep::Kind::ToTemporary ? e.temporaryName : e.finalName) = step.nativeTo;
  }
  // One look per file, on a few threads: a volume takes some microseconds for each.
  std::vector<platform::FileResult> looked(record.entries.size());
  InSlicesOfLooks(record.entries.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      JournalEntry &e = record.entries[i];
      // A file renamed straight to its final name still has a temporary name, where an
      // undo whose names cross steps it aside.
      if (e.temporaryName.isEmpty()) {
        QString shown;
        const ListedFile &f = request.files[size_t(fileOf[i])];
        TemporaryNameOf(f.name, e.oldName, EndOf(f, request.extension), shown, e.temporaryName);
      }
      platform::EntryFacts facts;
      looked[i] = folder.stat(e.oldName, facts);
      e.identity = IdentityOf(facts);
    }
  });
  for (size_t i = 0; i < looked.size(); ++i)
    if (!looked[i].ok())
      throw Failure::fromFile(
          looked[i],
          QStringLiteral("「%1」の名前を変更できません（名前は一つも変更していません）")
              .arg(platform::NativePath::fromText(folder.path()).joined(record.entries[i].oldName).text()));
  if (record.knownBy == KnownBy::Content) FileIdentityRule::RecordHeads(record, folder);
  return record;
}

std::vector<NameKind> LocateFiles(const JournalRecord &record, const platform::FolderHandle &folder) {
  std::vector<NameKind> at(record.entries.size(), NameKind::Missing);
  const FileIdentityRule rule(record, folder);
  // The name the run was last bringing it to first: a kill leaves most files there.
  const bool toFinal = record.target == JournalTarget::FinalNames;
  // Files known by content are read as well as looked at, each a wait on a network share.
  InSlices(
      record.entries.size(),
      [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
          const JournalEntry &e = record.entries[i];
          const QByteArray &first = toFinal ? e.finalName : e.oldName;
          const QByteArray &last = toFinal ? e.oldName : e.finalName;
          if (rule.holds(first, e.identity))
            at[i] = toFinal ? NameKind::Final : NameKind::Old;
          else if (rule.holds(e.temporaryName, e.identity))
            at[i] = NameKind::Temporary;
          else if (rule.holds(last, e.identity))
            at[i] = toFinal ? NameKind::Old : NameKind::Final;
        }
      },
      record.knownBy == KnownBy::Content ? FileIdentityRule::HeadsWorthThreads : WorthThreads);
  return at;
}

}  // namespace rb::rename
