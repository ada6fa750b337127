#include "RunOrder.h"

#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace rb::rename {

namespace {

constexpr char Sidecar[] = "xmp";

// A name as the volume tells names apart, for matching stems.
QByteArray Folded(const QByteArray &native, const platform::NameRules &rules) {
  // Case folding works on characters, so the bytes are decoded first. Keys and lookups must both
  // pass through here, or equal names would miss each other.
  return rules.caseInsensitive ? platform::decodeName(native).toCaseFolded().toUtf8() : native;
}

// A companion found for a picture: its index in the request's entries and what its new name will
// end in.
struct Match {
  int entry = -1;
  QString end;
};

}  // namespace

void ArrangeRun(RenameRequest &r, Companions companions) {
  const size_t n = r.files.size();
  // The selected pictures take the places of the selected ones in numbering order; the
  // unselected ones, which only keep their names, stay where they are.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  if (const auto before = RowOf(r.order).before) {
    std::vector<int> selected;
    for (size_t i = 0; i < n; ++i)
      if (r.files[i].selected) selected.push_back(int(i));
    std::vector<int> sorted = selected;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return before(r.files[size_t(a)], r.files[size_t(b)]); });
    for (size_t k = 0; k < selected.size(); ++k) order[size_t(selected[k])] = sorted[k];
  }

  std::vector<std::vector<Match>> companionsOf(n);
  std::vector<std::vector<int>> listedCompanionsOf(n);  // listed RAW files that go with a picture
  std::vector<int> ownerOf(n, -1);                      // of such a RAW file, its picture
  std::vector<std::pair<int, QString>> claimed;         // picture, why it is refused
  if (companions == Companions::Along) {
    const auto nativeOf = [&](size_t i) {
      return r.files[i].native.isEmpty() ? platform::encodePath(r.files[i].name) : r.files[i].native;
    };
    const auto refuseAll = [&](const QByteArray &companion, const std::vector<int> &owners) {
      QStringList names;
      for (const int o : owners)
        names << QStringLiteral("「%1」").arg(platform::decodeName(nativeOf(size_t(o))));
      const QString why =
          QStringLiteral("「%1」は %2 のどれの RAW・XMP ファイルか決められないため、一緒に変換できません")
              .arg(platform::decodeName(companion), names.join(QStringLiteral("、")));
      for (const int o : owners)
        if (r.files[size_t(o)].selected) claimed.push_back({o, why});
    };
    // Where the list shows RAW files beside the pictures (every kind of picture listed), a
    // RAW file whose picture of the same stem is listed and selected goes with it and takes
    // no number of its own; one without such a picture is a picture itself.
    std::vector<bool> raw(n, false);
    QHash<QByteArray, std::vector<int>> picturesByStem;
    for (size_t i = 0; i < n; ++i) {
      const QByteArray native = nativeOf(i);
      const qsizetype dot = native.lastIndexOf('.');
      if (dot <= 0) continue;
      const QString extension = platform::decodeName(native.mid(dot + 1));
      raw[i] = RawExtensions().contains(extension, Qt::CaseInsensitive);
      if (!raw[i] && extension.compare(QLatin1StringView(Sidecar), Qt::CaseInsensitive) != 0)
        picturesByStem[Folded(native.left(dot), r.rules)].push_back(int(i));
    }
    for (size_t i = 0; i < n; ++i) {
      if (!raw[i]) continue;
      const QByteArray native = nativeOf(i);
      const auto it = picturesByStem.constFind(Folded(native.left(native.lastIndexOf('.')), r.rules));
      if (it == picturesByStem.cend()) continue;
      if (it->size() > 1) {
        refuseAll(native, *it);
      } else if (r.files[size_t(it->front())].selected) {
        ownerOf[i] = it->front();
        listedCompanionsOf[size_t(it->front())].push_back(int(i));
      }
    }
    QHash<QByteArray, std::vector<int>> byStem, byFullName;
    QSet<QByteArray> listed;
    for (size_t i = 0; i < n; ++i) {
      const QByteArray native = nativeOf(i);
      listed.insert(Folded(native, r.rules));
      if (ownerOf[i] >= 0) continue;  // a sidecar of its stem is its picture's
      byFullName[Folded(native, r.rules)].push_back(int(i));
      if (const qsizetype dot = native.lastIndexOf('.'); dot > 0)
        byStem[Folded(native.left(dot), r.rules)].push_back(int(i));
    }
    for (size_t e = 0; e < r.entries.size(); ++e) {
      const FolderEntry &entry = r.entries[e];
      const qsizetype dot = entry.name.lastIndexOf('.');
      if (entry.folder || dot <= 0 || listed.contains(Folded(entry.name, r.rules))) continue;
      const QString extension = platform::decodeName(entry.name.mid(dot + 1));
      const bool sidecar = extension.compare(QLatin1StringView(Sidecar), Qt::CaseInsensitive) == 0;
      if (!sidecar && !RawExtensions().contains(extension, Qt::CaseInsensitive)) continue;
      // Who could own it: the pictures of its stem, and for a sidecar the picture whose
      // full name it carries.
      std::vector<std::pair<int, QString>> owners;
      const QString ownEnd = QLatin1Char('.') + extension;
      if (const auto it = byStem.constFind(Folded(entry.name.left(dot), r.rules)); it != byStem.cend())
        for (const int p : *it) owners.push_back({p, ownEnd});
      if (sidecar)
        if (const auto it = byFullName.constFind(Folded(entry.name.left(dot), r.rules));
            it != byFullName.cend())
          for (const int p : *it) owners.push_back({p, EndOf(r.files[size_t(p)], r.extension) + ownEnd});
      if (owners.empty()) continue;
      if (owners.size() == 1) {
        if (r.files[size_t(owners[0].first)].selected)
          companionsOf[size_t(owners[0].first)].push_back({int(e), owners[0].second});
        continue;
      }
      std::vector<int> owning;
      for (const auto &o : owners) owning.push_back(o.first);
      refuseAll(entry.name, owning);
    }
  }

  std::vector<ListedFile> files;
  files.reserve(n);
  std::vector<int> at(n, -1);
  for (const int i : order) {
    if (ownerOf[size_t(i)] >= 0) continue;  // after its picture
    at[size_t(i)] = int(files.size());
    files.push_back(std::move(r.files[size_t(i)]));
    const int picture = int(files.size()) - 1;
    // The listed RAW files first, in the list's order; then the folder's, in its order.
    for (const int k : listedCompanionsOf[size_t(i)]) {
      at[size_t(k)] = int(files.size());
      ListedFile &c = files.emplace_back(std::move(r.files[size_t(k)]));
      if (c.name.isEmpty()) c.name = platform::decodeName(c.native);
      c.selected = true;
      c.companionOf = picture;
      c.end = OwnExtension(c.name);
    }
    std::vector<Match> &own = companionsOf[size_t(i)];
    std::sort(own.begin(), own.end(), [](const Match &a, const Match &b) { return a.entry < b.entry; });
    for (const Match &m : own) {
      ListedFile c;
      c.native = r.entries[size_t(m.entry)].name;
      c.name = platform::decodeName(c.native);
      c.selected = true;
      c.companionOf = picture;
      c.end = m.end;
      files.push_back(std::move(c));
    }
  }
  r.files = std::move(files);
  for (const auto &[picture, why] : claimed) r.refusedBefore.push_back({at[size_t(picture)], why});
}

}  // namespace rb::rename
