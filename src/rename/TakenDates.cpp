#include "TakenDates.h"

#include "DateReader.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"

#include <algorithm>
#include <thread>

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
  QByteArray prefix = platform::encodePath(folder.path());
  if (!prefix.endsWith('/')) prefix += '/';
  // A metadata read waits on the disk more than it computes: a few threads keep it busy.
  constexpr size_t MaxThreads = 6, PerThread = 16;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::clamp(names.size() / PerThread, size_t(1), std::min(MaxThreads, cores));
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < names.size();) {
      platform::EntryFacts facts;
      if (!folder.stat(names[i], facts, true).ok()) continue;
      const QByteArray path = prefix + names[i];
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
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread &t : pool) t.join();
  for (TakenDate &d : dates)
    if (d.source == DateSource::None) d.source = DateSource::Modified;
  return dates;
}

}  // namespace rb::rename
