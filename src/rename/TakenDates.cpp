#include "TakenDates.h"

#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "platform/WorkerPool.h"
#include "readers/ReaderPool.h"

#include <algorithm>

namespace rb::rename {

namespace {

using reader::ReadCause;
using reader::ReadStatus;

// What a reader's answer makes of a file's date: its own, else its modified time.
TakenDate DateOf(const reader::FileFacts &facts, qint64 modifiedNs) {
  TakenDate d{modifiedNs, DateSource::Modified, facts.make, facts.model, facts.serial};
  if (facts.status == ReadStatus::Unreadable) {
    d.source = DateSource::Unreadable;
  } else if (facts.status == ReadStatus::Read) {
    d.ns = facts.takenNs;
    const bool digitized =
        facts.tag == reader::DateTag::Digitized || facts.tag == reader::DateTag::XmpDigitized;
    d.source = digitized ? DateSource::Digitized : DateSource::Taken;
  }
  return d;
}

// An answer that says nothing of the file itself (no reader could start, the wait was given
// up, the file could not be opened just then) is asked again next time.
bool Lasting(const reader::FileFacts &facts) {
  return facts.status != ReadStatus::Unreadable ||
         (facts.cause != ReadCause::Cancelled && facts.cause != ReadCause::NoReader &&
          facts.cause != ReadCause::OpenFailed);
}

}  // namespace

size_t TakenDates::IdentityHash::operator()(const Identity &i) const noexcept {
  size_t h = i.inode != 0 ? std::hash<quint64>()(i.inode) : size_t(qHash(i.path));
  for (const quint64 v : {i.device, quint64(i.size), quint64(i.modifiedNs)})
    h ^= std::hash<quint64>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::vector<TakenDate> TakenDates::Of(const platform::FolderHandle &folder,
                                      const std::vector<QByteArray> &names,
                                      const std::function<void()> &keepAlive) {
  std::vector<TakenDate> dates(names.size());
  if (names.empty()) return dates;
  const platform::NativePath at = platform::NativePath::fromText(folder.path());
  // The files not known yet, for the readers: each with its identity and modified time.
  std::vector<Identity> identities(names.size());
  std::vector<char> unknown(names.size(), 0);
  // Looking at a file waits on the disk more than it computes: a few threads keep it busy,
  // each taking the next file as it is done with one.
  constexpr size_t MaxThreads = 6, PerThread = 16;
  const size_t threads =
      std::clamp(names.size() / PerThread, size_t(1), std::min(MaxThreads, platform::WorkerPool::cores()));
  platform::WorkerPool::inSlices(names.size(), names.size(), threads, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      platform::EntryFacts facts;
      if (!folder.stat(names[i], facts, true).ok()) continue;
      const Identity id{facts.device, facts.inode, facts.size, facts.modifiedNs,
                        facts.inode == 0 ? at.joined(names[i]).bytes() : QByteArray()};
      {
        const std::lock_guard<std::mutex> held(m_lock);
        if (const auto it = m_known.find(id); it != m_known.end()) {
          dates[i] = it->second;
          continue;
        }
      }
      identities[i] = id;
      unknown[i] = 1;
    }
  });

  std::vector<QByteArray> toRead;
  std::vector<size_t> of;
  for (size_t i = 0; i < names.size(); ++i)
    if (unknown[i]) {
      toRead.push_back(names[i]);
      of.push_back(i);
    }
  if (!toRead.empty()) {
    m_reads += toRead.size();
    const std::vector<reader::FileFacts> facts = m_readers.Facts(folder, toRead, keepAlive);
    const std::lock_guard<std::mutex> held(m_lock);
    for (size_t k = 0; k < of.size(); ++k) {
      const Identity &id = identities[of[k]];
      dates[of[k]] = DateOf(facts[k], id.modifiedNs);
      if (Lasting(facts[k])) m_known.insert_or_assign(id, dates[of[k]]);
    }
  }
  for (TakenDate &d : dates)
    if (d.source == DateSource::None) d.source = DateSource::Modified;
  return dates;
}

}  // namespace rb::rename
