#pragma once

#include <QByteArray>

#include <string_view>
#include <vector>

namespace rb::rename {

// Who holds a name of a folder while a run is planned.
struct NameHolder {
  const QByteArray *native = nullptr;  // the name as it is held
  int index = -1;                      // the file of the run; -1: an entry that stays where it is
  bool renamed = false;                // the plan gives the file this name
  bool folder = false;                 // an entry that stays, and is a folder
};

// The names of a folder by who holds them. Planning a run of 30,000 files looks names up
// some 150,000 times, on a few threads at once: the table is open (a slot is a hash, where
// the name's bytes lie and its holder, probed in a row, a removal closing its gap at once),
// so it stays small enough for the caches, and it copies nothing, so filling it writes
// nothing to the names themselves. The keys it is given, and the names its holders point
// at, must outlive it.
class NameTable {
 public:
  // Where a key's bytes lie, and its hash: what the table is given and keeps.
  struct KeyRef {
    const char *name = nullptr;
    qsizetype size = 0;
    size_t hash = 0;
    bool operator==(const KeyRef &other) const;
    // The key of `bytes` as they are, which must outlive it.
    static KeyRef of(const QByteArray &bytes) {
      return {bytes.constData(), bytes.size(),
              std::hash<std::string_view>()(std::string_view(bytes.constData(), size_t(bytes.size())))};
    }
  };
  // A name as the volume tells names apart, with its hash worked out once.
  struct Key {
    QByteArray name;
    size_t hash = 0;
    Key() = default;
    explicit Key(QByteArray bytes) : name(std::move(bytes)), hash(KeyRef::of(name).hash) {}
    bool operator==(const Key &other) const { return hash == other.hash && name == other.name; }
    KeyRef ref() const { return {name.constData(), name.size(), hash}; }
  };

  // Room for this many names without the table growing.
  void reserve(size_t names);
  NameHolder *find(const KeyRef &key);
  const NameHolder *find(const KeyRef &key) const;
  // The holder of `key`, made (empty) when there is none; `added` says which. It stays
  // where it is until the next insert or erase.
  NameHolder &insert(const KeyRef &key, bool &added);
  void erase(const KeyRef &key);

 private:
  struct Slot {
    KeyRef key;
    NameHolder holder;
    bool used() const { return key.name != nullptr; }
  };

  size_t probe(const KeyRef &key, bool &found) const;  // where the key is, or would go
  void rehash(size_t capacity);

  std::vector<Slot> m_slots;
  size_t m_live = 0;
};

}  // namespace rb::rename
