#include "NameTable.h"

#include <cstring>

namespace rb::rename {

namespace {

constexpr size_t Smallest = 16;

size_t CapacityFor(size_t names) {
  size_t capacity = Smallest;
  while (capacity < 2 * names) capacity *= 2;  // at most half full
  return capacity;
}

// After slot i was emptied, the slots after it that it kept from their first choice move
// up, so no probe ever needs to pass a gap (no slot is only marked gone). Returns the slot
// left empty at the end.
template <typename Slot>
size_t CloseGap(std::vector<Slot> &table, size_t i) {
  const size_t mask = table.size() - 1;
  for (size_t j = (i + 1) & mask; table[j].used(); j = (j + 1) & mask) {
    const size_t home = table[j].hash & mask;
    // j may move to i when its first choice does not lie within (i, j], cyclically.
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (between) continue;
    table[i] = table[j];
    i = j;
  }
  return i;
}

// The slots again at `capacity`, each at its first free choice.
template <typename Slot>
void Rehash(std::vector<Slot> &table, size_t capacity) {
  if (capacity < Smallest) capacity = Smallest;
  std::vector<Slot> old(capacity);
  old.swap(table);
  const size_t mask = capacity - 1;
  for (const Slot &s : old) {
    if (!s.used()) continue;
    size_t i = s.hash & mask;
    while (table[i].used()) i = (i + 1) & mask;
    table[i] = s;
  }
}

}  // namespace

void NameTable::reserve(size_t names) {
  const size_t capacity = CapacityFor(names);
  m_names.reserve(names);
  if (capacity > m_slots.size()) rehash(capacity);
}

size_t NameTable::probe(const Key &key, bool &found) const {
  const size_t mask = m_slots.size() - 1;
  for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
    const Slot &s = m_slots[i];
    if (s.at == Empty) {
      found = false;
      return i;
    }
    if (s.hash == key.hash && m_names[s.at].name == key.name) {
      found = true;
      return i;
    }
  }
}

NameHolder *NameTable::find(const Key &key) {
  if (m_live == 0) return nullptr;
  bool found = false;
  const size_t i = probe(key, found);
  return found ? &m_names[m_slots[i].at].holder : nullptr;
}

NameHolder &NameTable::insert(const Key &key, bool &added) {
  if (2 * (m_live + 1) > m_slots.size()) rehash(2 * m_slots.size());
  bool found = false;
  Slot &s = m_slots[probe(key, found)];
  added = !found;
  if (!found) {
    ++m_live;
    s.hash = key.hash;
    // A name given up leaves its place for the next: a run's renames give up one name
    // for each they take.
    if (!m_free.empty()) {
      s.at = m_free.back();
      m_free.pop_back();
      m_names[s.at] = {key.name, NameHolder()};
    } else {
      s.at = quint32(m_names.size());
      m_names.push_back({key.name, NameHolder()});
    }
  }
  return m_names[s.at].holder;
}

void NameTable::erase(const Key &key) {
  if (m_live == 0) return;
  bool found = false;
  size_t i = probe(key, found);
  if (!found) return;
  m_names[m_slots[i].at] = Named();
  m_free.push_back(m_slots[i].at);
  --m_live;
  m_slots[CloseGap(m_slots, i)] = Slot();
}

void NameTable::rehash(size_t capacity) { Rehash(m_slots, capacity); }

void NameSet::reserve(size_t names) {
  if (const size_t capacity = CapacityFor(names); capacity > m_slots.size()) rehash(capacity);
}

size_t NameSet::probe(const Key &key, bool &found) const {
  const size_t mask = m_slots.size() - 1;
  const qsizetype size = key.name.size();
  for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
    const Slot &s = m_slots[i];
    if (s.size < 0) {
      found = false;
      return i;
    }
    if (s.hash == key.hash && s.size == size &&
        std::memcmp(s.name, key.name.constData(), size_t(size)) == 0) {
      found = true;
      return i;
    }
  }
}

bool NameSet::insert(const Key &key) {
  if (2 * (m_live + 1) > m_slots.size()) rehash(2 * m_slots.size());
  bool found = false;
  Slot &s = m_slots[probe(key, found)];
  if (found) return false;
  s = {key.hash, key.name.constData(), key.name.size()};
  ++m_live;
  return true;
}

void NameSet::erase(const Key &key) {
  if (m_live == 0) return;
  bool found = false;
  const size_t i = probe(key, found);
  if (!found) return;
  --m_live;
  m_slots[CloseGap(m_slots, i)] = Slot();
}

void NameSet::rehash(size_t capacity) { Rehash(m_slots, capacity); }

}  // namespace rb::rename
