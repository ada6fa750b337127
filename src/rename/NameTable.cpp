#include "NameTable.h"

#include <cstring>
#include <utility>

namespace rb::rename {

namespace {

constexpr size_t Smallest = 16;

size_t CapacityFor(size_t names) {
  size_t capacity = Smallest;
  while (capacity < 2 * names) capacity *= 2;  // at most half full
  return capacity;
}

}  // namespace

void NameTable::reserve(size_t names) {
  if (const size_t capacity = CapacityFor(names); capacity > m_slots.size()) rehash(capacity);
}

bool NameTable::KeyRef::operator==(const KeyRef &other) const {
  // A name given up is most often looked up by the very key it was held by.
  return hash == other.hash && size == other.size &&
         (name == other.name || std::memcmp(name, other.name, size_t(size)) == 0);
}

size_t NameTable::probe(const KeyRef &key, bool &found) const {
  const size_t mask = m_slots.size() - 1;
  for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
    const Slot &s = m_slots[i];
    if (!s.used()) {
      found = false;
      return i;
    }
    if (s.key == key) {
      found = true;
      return i;
    }
  }
}

NameHolder *NameTable::find(const KeyRef &key) {
  return const_cast<NameHolder *>(std::as_const(*this).find(key));
}

const NameHolder *NameTable::find(const KeyRef &key) const {
  if (m_live == 0) return nullptr;
  bool found = false;
  const size_t i = probe(key, found);
  return found ? &m_slots[i].holder : nullptr;
}

NameHolder &NameTable::insert(const KeyRef &key, bool &added) {
  if (2 * (m_live + 1) > m_slots.size()) rehash(2 * m_slots.size());
  bool found = false;
  Slot &s = m_slots[probe(key, found)];
  added = !found;
  if (!found) {
    // A name of no bytes still needs a place: it is held (by a file of no name) all the same.
    s = {key, NameHolder()};
    if (!s.key.name) s.key.name = "";
    ++m_live;
  }
  return s.holder;
}

void NameTable::erase(const KeyRef &key) {
  if (m_live == 0) return;
  bool found = false;
  size_t i = probe(key, found);
  if (!found) return;
  --m_live;
  // The slots after it that it kept from their first choice move up, so no probe ever
  // needs to pass a gap (no slot is only marked gone).
  const size_t mask = m_slots.size() - 1;
  for (size_t j = (i + 1) & mask; m_slots[j].used(); j = (j + 1) & mask) {
    const size_t home = m_slots[j].key.hash & mask;
    // j may move to i when its first choice does not lie within (i, j], cyclically.
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (between) continue;
    m_slots[i] = m_slots[j];
    i = j;
  }
  m_slots[i] = Slot();
}

void NameTable::rehash(size_t capacity) {
  if (capacity < Smallest) capacity = Smallest;
  std::vector<Slot> old(capacity);
  old.swap(m_slots);
  const size_t mask = capacity - 1;
  for (const Slot &s : old) {
    if (!s.used()) continue;
    size_t i = s.key.hash & mask;
    while (m_slots[i].used()) i = (i + 1) & mask;
    m_slots[i] = s;
  }
}

}  // namespace rb::rename
