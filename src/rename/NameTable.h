#pragma once

#include <QByteArray>

#include <string_view>
#include <vector>

namespace rb::rename {

// Who holds a name of a folder while a run is planned.
struct NameHolder {
  int index = -1;        // the file of the run; -1: an entry that stays where it is
  bool renamed = false;  // the plan gives the file this name
  bool folder = false;   // an entry that stays, and is a folder
  QByteArray native;     // the name as it is held
};

// The names of a folder by who holds them. Planning a run of 30,000 files looks names up
// some 150,000 times: the table is open (a slot is a hash and a place, 16 bytes, probed
// in a row, a removal closing its gap at once), so it stays small enough for the caches
// and nothing is allocated per name but the name itself.
class NameTable {
 public:
  // A name as the volume tells names apart, with its hash worked out once.
  struct Key {
    QByteArray name;
    size_t hash = 0;
    Key() = default;
    explicit Key(QByteArray bytes)
        : name(std::move(bytes)),
          hash(std::hash<std::string_view>()(std::string_view(name.constData(), size_t(name.size())))) {}
    bool operator==(const Key &other) const { return hash == other.hash && name == other.name; }
  };

  // Room for this many names added (and removed) without the table growing.
  void reserve(size_t names);
  NameHolder *find(const Key &key);
  // The holder of `key`, made (empty) when there is none; `added` says which. It stays
  // where it is until the next insert.
  NameHolder &insert(const Key &key, bool &added);
  void erase(const Key &key);

 private:
  static constexpr quint32 Empty = 0xFFFFFFFFu;
  struct Slot {
    size_t hash = 0;
    quint32 at = Empty;  // in m_names
    bool used() const { return at != Empty; }
  };
  struct Named {
    QByteArray name;
    NameHolder holder;
  };

  size_t probe(const Key &key, bool &found) const;  // where the key is, or would go
  void rehash(size_t capacity);

  std::vector<Slot> m_slots;
  std::vector<Named> m_names;
  std::vector<quint32> m_free;  // places in m_names given up
  size_t m_live = 0;
};

// Which names are taken, and nothing of who takes them: for the check of a whole run at
// once, which asks only whether some step finds its new name taken. It keeps no copy of a
// name, only where the name's bytes lie, so the keys it is given must outlive it; filling
// it writes nothing to the names themselves (the threads that check a run at once share
// them).
class NameSet {
 public:
  using Key = NameTable::Key;

  void reserve(size_t names);
  bool insert(const Key &key);  // false: the name was taken already
  void erase(const Key &key);

 private:
  struct Slot {
    size_t hash = 0;
    const char *name = nullptr;
    qsizetype size = -1;  // -1: empty
    bool used() const { return size >= 0; }
  };

  size_t probe(const Key &key, bool &found) const;
  void rehash(size_t capacity);

  std::vector<Slot> m_slots;
  size_t m_live = 0;
};

}  // namespace rb::rename
