#include "TakenDates.h"

#include "DateReader.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "platform/WorkerPool.h"

#include <algorithm>

namespace rb::rename {

size_t TakenDates::IdentityHash::operator()(const Identity &i) const noexcept {
  size_t h = i.inode != 0 ? std::hash<quint64>()(i.inode) : size_t(qHash(i.path));
  for (const quint64 v : {i.device, quint64(i.size), quint64(i.modifiedNs)})
    h ^= std::hash<quint64>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::vector<TakenDate> TakenDates::Of(const platform::FolderHandle &folder,
                                      const std::vector<QByteArray> &names) {
  std::vector<TakenDate> dates(names.size());
  if (names.empty()) return dates;
  const platform::NativePath at = platform::NativePath::fromText(folder.path());
  // A metadata read waits on the disk more than it computes: a few threads keep it busy,
  // each taking the next file as it is done with one.
  constexpr size_t MaxThreads = 6, PerThread = 16;
  const size_t threads =
      std::clamp(names.size() / PerThread, size_t(1), std::min(MaxThreads, platform::WorkerPool::cores()));
  platform::WorkerPool::inSlices(names.size(), names.size(), threads, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      platform::EntryFacts facts;
      if (!folder.stat(names[i], facts, true).ok()) continue;
      const QByteArray path = at.joined(names[i]).bytes();
      const Identity id{facts.device, facts.inode, facts.size, facts.modifiedNs,
                        facts.inode == 0 ? path : QByteArray()};
      {
        const std::lock_guard<std::mutex> held(m_lock);
        if (const auto it = m_known.find(id); it != m_known.end()) {
          dates[i] = it->second;
          continue;
        }
      }
      ++m_reads;
      const std::optional<qint64> taken = DateReader::Read(path);
      dates[i] =
          taken ? TakenDate{*taken, DateSource::Taken} : TakenDate{facts.modifiedNs, DateSource::Modified};
      const std::lock_guard<std::mutex> held(m_lock);
      m_known.insert_or_assign(id, dates[i]);
    }
  });
  for (TakenDate &d : dates)
    if (d.source == DateSource::None) d.source = DateSource::Modified;
  return dates;
}

}  // namespace rb::rename
