#include "RenamePlan.h"

#include "InSlices.h"
#include "NameChecker.h"
#include "NameForm.h"
#include "NumberRules.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

namespace rb::rename {

namespace {

const QString &NothingRenamed() {
  static const QString text = QStringLiteral("。名前は一つも変更していません");
  return text;
}

// Builds the steps in the order the run takes them, stopping where the run would. What
// would stop the run part-way and can be known now is refused before the first rename:
// half a run leaves a folder in a state no one chose (files under temporary names).
//
// Each file's names are formed first, for all files at once on a few threads (they
// depend on nothing but the file and its number). The check then follows the run's own
// order on a few threads too, each looking after the names whose hash falls to it (its
// shard): a step's new name is claimed where that name is looked after and its old name
// given up where that one is. See check() for how a refusal in one shard reaches another.
class Planner {
 public:
  Planner(const RenameRequest &r, RenamePlan &plan, Refusals policy)
      : m_r(r),
        m_plan(plan),
        m_collect(policy == Refusals::CollectAll),
        m_names(r.rules, [this](int i) { return listedName(i); }) {}

  void run(const std::function<void()> &entriesReady) {
    qint16 current = 0;
    int width = 0;
    try {
      current = StartCurrentNumber(m_r.startText);
      m_plan.startCurrentNumber = current;
      m_plan.digitCount = DigitCountFromText(m_r.digitText);
      width = NumberPatternWidth(*m_plan.digitCount);
    } catch (const Failure &f) {
      m_plan.failure = f;
      return;
    }
    m_width = width;
    m_plan.destPath = NormalizeFolderPath(m_r.folder);
    if (const std::optional<Failure> refused = NamingRefusal(m_r)) {
      m_plan.failure = refused;
      m_plan.refused = true;
      return;
    }

    // The mode is the pictures' (companions go with their pictures, so they do not count).
    int selected = 0, pictures = 0;
    for (const ListedFile &f : m_r.files) {
      if (f.isCompanion()) continue;
      ++pictures;
      selected += f.selected ? 1 : 0;
    }
    m_plan.mode = selected == pictures ? RenameMode::TwoPhase : RenameMode::Direct;
    for (const Refusal &r : m_r.refusedBefore) refuse(r.listIndex, Failure(Failure::BadFileName, r.reason));
    if (stopped()) return;
    formNames(current);
    check(entriesReady);
    build();
    if (m_plan.refused) return;
    current = qint16(m_last);
    if (current == std::numeric_limits<qint16>::max()) {
      m_plan.failure =
          Failure(Failure::Overflow,
                  QStringLiteral("変換は終わりましたが、最後の番号 32767 の次の番号が 32767 を超えるため、"
                                 "開始番号を進められません（オーバーフロー）"));
      return;
    }
    m_plan.nextStart = current + 1;
  }

 private:
  using KeyRef = NameChecker::KeyRef;
  static constexpr size_t Shards = 8;

  // A name a file is to be given, formed ahead of the checks.
  struct Formed {
    QString shown;
    QByteArray native;
    QByteArray folded;  // its key's bytes where letter case does not count
    KeyRef key;         // into `native` or `folded`
    QString problem;    // why the volume cannot give it to a file; empty: it can
  };
  // What a file's move to a name is before the check: a step whose name may be taken, a
  // step the volume refuses (its name has a problem), a refusal without a step, or nothing
  // to do (a companion whose picture takes no number).
  enum class Move : quint8 { Step, Problem, TooShort, Overflow, TooWide, None };
  struct FileNames {
    QByteArray ownNative;  // the name encoded, where the list gives no bytes
    QByteArray oldFolded;  // its key's bytes where letter case does not count
    Formed temporary;
    Formed final;  // empty when the file's number would pass 32767
    int number = 0;
    bool notice = false;  // the notice shows while it is renamed
  };
  // Where a file's names fall and what its moves are, a few bytes a file: each shard goes
  // through these in the run's order and meets the (larger) names only where they are its
  // own.
  struct Route {
    quint8 old = 0, temporary = 0, final = 0;
    bool selected = false;
    bool listed = false;  // an unselected file with a name, which keeps it
    Move toTemporary = Move::None, toFinal = Move::None;
  };
  // The keys the check reads, a few words a file in the run's order, so a shard meets the
  // names it looks after in one stream rather than in the files' (larger) names.
  struct FileKeys {
    KeyRef old, temporary, final;
    const QByteArray *native = nullptr;  // the name it has
  };
  // A step refused because another holds its new name at that point, in the run's order:
  // the temporary moves first (slot = list index), then the final ones (files + index).
  struct Clash {
    size_t slot;
    NameHolder holder;
  };

  static quint8 ShardOf(const KeyRef &k) { return quint8((k.hash >> 40) % Shards); }
  // The clashes found in parts (by shard, by slice) as one list in the run's order.
  static std::vector<Clash> inRunOrder(std::vector<std::vector<Clash>> parts) {
    std::vector<Clash> all;
    for (std::vector<Clash> &part : parts) all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end(), [](const Clash &a, const Clash &b) { return a.slot < b.slot; });
    return all;
  }

  const QByteArray &nativeOf(int listIndex) const {
    const ListedFile &f = m_r.files[size_t(listIndex)];
    return f.native.isEmpty() ? m_formed[size_t(listIndex)].ownNative : f.native;
  }

  Formed formed(QString shown, QByteArray native) const {
    Formed f{std::move(shown), std::move(native), {}, {}, {}};
    // The key points at bytes that stay where they are while `f` moves.
    f.key = m_names.keyOf(f.native, f.shown, f.folded);
    f.problem = m_names.nameProblem(f.shown, f.native);
    return f;
  }

  // Every file's names and moves, with the numbers and the text around them NameForm
  // gives, as the run will (past 32767 a file takes none).
  void formNames(qint16 start) {
    const size_t n = m_r.files.size();
    m_formed.resize(n);
    m_route.resize(n);
    m_keys.resize(n);
    const NameForm form(m_r, start);
    m_last = form.last();
    for (size_t i = 0; i < n; ++i)
      if (m_r.files[i].selected) {
        m_formed[i].number = form.number(i);
        m_formed[i].notice = form.showsNotice(i);
      }
    const bool twoPhase = m_plan.mode == RenameMode::TwoPhase;
    const bool fits = m_width <= m_names.rules().maxLength;
    const QByteArray head = platform::encodePath(m_r.head),
                     rest = platform::encodePath(m_r.tail + m_r.extension),
                     temporaryEnd = platform::encodePath(TemporaryMark() + m_r.extension);
    InSlices(n, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        const ListedFile &f = m_r.files[i];
        FileNames &names = m_formed[i];
        Route &route = m_route[i];
        if (f.native.isEmpty()) names.ownNative = platform::encodePath(f.name);
        const QByteArray &native = nativeOf(int(i));
        m_keys[i].native = &native;
        if (!f.selected) {
          route.listed = !native.isEmpty();
          if (route.listed) {
            m_keys[i].old = m_names.keyOf(native, names.oldFolded);
            route.old = ShardOf(m_keys[i].old);
          }
          continue;
        }
        route.selected = true;
        m_keys[i].old = m_names.keyOf(native, f.name, names.oldFolded);
        route.old = ShardOf(m_keys[i].old);
        // A file with an end of its own (a companion; any file where the kind keeps each
        // file's extension) keeps it in both its names.
        const QString &end = EndOf(f, m_r.extension);
        const bool hasOwnEnd = !f.end.isEmpty();
        // The texts all files share are read, never copied: a copy on eight threads at once
        // would make each wait for the others to count it.
        QByteArray ownEnd;
        if (hasOwnEnd) ownEnd = platform::encodePath(TemporaryMark() + end);
        if (twoPhase) {
          QString shown;
          QByteArray nativeShown;
          route.toTemporary = Move::TooShort;
          if (TemporaryNameOf(f.name, native, end, hasOwnEnd ? ownEnd : temporaryEnd, shown, nativeShown)) {
            names.temporary = formed(std::move(shown), std::move(nativeShown));
            route.temporary = ShardOf(names.temporary.key);
            m_keys[i].temporary = names.temporary.key;
            route.toTemporary = names.temporary.problem.isEmpty() ? Move::Step : Move::Problem;
          }
        }
        if (names.number > std::numeric_limits<qint16>::max()) {
          // A companion has no number when its picture's would pass 32767 (the picture is
          // refused for that).
          route.toFinal = f.isCompanion() ? Move::None : Move::Overflow;
          continue;
        }
        if (!fits) {
          route.toFinal = Move::TooWide;
          continue;
        }
        // The digits are ASCII in both forms of the name.
        char buffer[NumberTextRoom];
        QByteArray wide;  // a width past any file system's names: the plan refuses it
        const QLatin1StringView digits =
            m_width <= MaxNameBytes
                ? NumberText(qint16(names.number), m_width, buffer)
                : QLatin1StringView(wide = NumberText(qint16(names.number), m_width).toLatin1());
        const QString &fileHead = form.head(i), &fileTail = form.tail(i);
        QString to;
        to.reserve(fileHead.size() + digits.size() + fileTail.size() + end.size());
        to.append(fileHead).append(digits).append(fileTail).append(end);
        // Where the date fields give each file a head and a tail of its own, they are its own
        // bytes too.
        const bool ownText = hasOwnEnd || form.perFile();
        if (ownText) ownEnd = platform::encodePath(fileTail + end);
        const QByteArray &ownRest = ownText ? ownEnd : rest;
        QByteArray ownHead;
        if (form.perFile()) ownHead = platform::encodePath(fileHead);
        const QByteArray &nativeHead = form.perFile() ? ownHead : head;
        QByteArray nativeTo;
        nativeTo.reserve(nativeHead.size() + digits.size() + ownRest.size());
        nativeTo.append(nativeHead).append(digits.data(), digits.size()).append(ownRest);
        names.final = formed(std::move(to), std::move(nativeTo));
        route.final = ShardOf(names.final.key);
        m_keys[i].final = names.final.key;
        route.toFinal = names.final.problem.isEmpty() ? Move::Step : Move::Problem;
      }
    });
  }

  size_t files() const { return m_r.files.size(); }
  bool twoPhase() const { return m_plan.mode == RenameMode::TwoPhase; }
  // The run's moves in its order: every file to its temporary name (two-phase only), then
  // every file to its final name.
  static size_t temporarySlot(size_t i) { return i; }
  size_t finalSlot(size_t i) const { return files() + i; }

  // Which steps another holds the new name of, and who. A shard knows for sure whether the
  // steps that claim its own names are refused; for the old names it gives up it must know
  // whether steps claiming other shards' names were made, and it takes them as `assumed`.
  // Taken as made at first, a pass finds every step refused at least up to the first
  // refusal; where the preview wants every refusal, the passes are repeated with what the
  // last one found until nothing changes (a refusal makes a later one only through a name
  // it leaves held), and after a few passes settled on a single shard, which assumes
  // nothing.
  //
  // The folder's other entries keep their names through the whole run (no step gives up a
  // name that is not a file's of the run), so they refuse the steps to their names whatever
  // the order, and nothing else: the passes run on the files' own names while the folder is
  // still being read, and the steps an entry refuses are added once it has been.
  void check(const std::function<void()> &entriesReady) {
    std::vector<char> known = knownRefusals();
    runNames();
    m_clashes = settle(known);
    if (entriesReady) entriesReady();
    std::vector<Clash> kept = keptByEntries();
    if (kept.empty()) return;
    // Under StopAtFirst the first refusal is either one found so far, which is exact up to
    // the first step an entry refuses, or that step.
    if (m_collect) {
      for (const Clash &c : kept) known[c.slot] = 1;
      m_clashes = settle(known);
    }
    m_clashes = inRunOrder({std::move(m_clashes), std::move(kept)});
  }

  // Refusals known before any name is looked at: their steps change nothing either.
  std::vector<char> knownRefusals() const {
    const size_t n = files();
    std::vector<char> known(2 * n, 0);
    for (size_t i = 0; i < n; ++i) {
      known[temporarySlot(i)] = m_route[i].toTemporary != Move::Step;
      known[finalSlot(i)] = m_route[i].toFinal != Move::Step;
    }
    return known;
  }

  // The passes until their refusals settle (see check()): `fixed` are the steps refused
  // whatever holds their names (known before, or by an entry), which change nothing.
  std::vector<Clash> settle(const std::vector<char> &fixed) const {
    std::vector<char> assumed = fixed;
    size_t shards = Shards;
    for (int pass = 1;; ++pass) {
      std::vector<Clash> found = clashes(shards, fixed, assumed);
      if (!m_collect || shards == 1) return found;
      std::vector<char> now = fixed;
      for (const Clash &c : found) now[c.slot] = 1;
      if (now == assumed) return found;
      assumed = std::move(now);
      if (pass >= 2) shards = 1;
    }
  }

  // The names the run's files hold before it, in a table for each shard: a selected file's
  // is its own, an unselected file keeps its name.
  void runNames() {
    m_runNames.assign(Shards, NameTable());
    InParallel(Shards, files(), [&](size_t task) { m_runNames[task] = runNames(quint8(task), Shards); });
  }

  NameTable runNames(quint8 shard, size_t shards) const {
    const size_t n = files();
    const auto mine = [&](quint8 s) { return shards == 1 || s == shard; };
    NameTable names;
    names.reserve(2 * n / shards + 16);  // room for the names the run gives as well
    for (size_t i = 0; i < n; ++i)
      if (m_route[i].selected && mine(m_route[i].old))
        NameChecker::hold(names, m_keys[i].old, NameHolder{m_keys[i].native, int(i), false, false});
    for (size_t i = 0; i < n; ++i)
      if (m_route[i].listed && mine(m_route[i].old))
        NameChecker::keep(names, m_keys[i].old, NameHolder{m_keys[i].native, -1, false, false});
    return names;
  }

  // One pass of the check on `shards` shards: the steps refused, in the run's order.
  std::vector<Clash> clashes(size_t shards, const std::vector<char> &fixed,
                             const std::vector<char> &assumed) const {
    const size_t n = files();
    const bool twoPhase = this->twoPhase();
    // Under StopAtFirst nothing past the first refusal counts.
    std::atomic<size_t> first{std::numeric_limits<size_t>::max()};
    if (!m_collect)
      for (size_t slot = twoPhase ? 0 : n; slot < fixed.size(); ++slot)
        if (fixed[slot] && isRefusal(slot)) {
          first = slot;
          break;
        }
    std::vector<std::vector<Clash>> found(shards);
    InParallel(shards, n, [&](size_t task) {
      const auto shard = quint8(task);
      const auto mine = [&](quint8 s) { return shards == 1 || s == shard; };
      NameTable names = shards == 1 ? runNames(0, 1) : m_runNames[task];
      std::vector<Clash> &clashes = found[task];
      // Whether the step is made: claimed here, or as assumed.
      const auto step = [&](size_t slot, int i, const KeyRef &from, quint8 fromShard, const KeyRef &to,
                            const QByteArray *toNative, quint8 toShard) {
        if (fixed[slot]) return false;
        bool made = !assumed[slot];
        if (mine(toShard)) {
          const std::optional<NameHolder> other =
              NameChecker::claim(names, from, to, NameHolder{toNative, i, true, false});
          made = !other;
          if (other) {
            clashes.push_back({slot, *other});
            for (size_t at = first.load();
                 !m_collect && slot < at && !first.compare_exchange_weak(at, slot);) {
            }
          }
        }
        if (made && mine(fromShard)) NameChecker::release(names, from, to);
        return made;
      };
      std::vector<char> moved(twoPhase ? n : 0, 0);  // to the temporary name, as this shard knows it
      for (size_t i = 0; i < n && twoPhase; ++i) {
        const Route &r = m_route[i];
        if (r.toTemporary != Move::Step || (!mine(r.old) && !mine(r.temporary))) continue;
        if (temporarySlot(i) > first.load(std::memory_order_relaxed)) return;
        moved[i] = step(temporarySlot(i), int(i), m_keys[i].old, r.old, m_keys[i].temporary,
                        &m_formed[i].temporary.native, r.temporary);
      }
      for (size_t i = 0; i < n; ++i) {
        const Route &r = m_route[i];
        if (r.toFinal != Move::Step) continue;
        const bool fromTemporary = twoPhase && r.toTemporary == Move::Step &&
                                   (mine(r.temporary) ? moved[i] != 0 : !assumed[temporarySlot(i)]);
        const quint8 fromShard = fromTemporary ? r.temporary : r.old;
        if (!mine(fromShard) && !mine(r.final)) continue;
        if (finalSlot(i) > first.load(std::memory_order_relaxed)) return;
        step(finalSlot(i), int(i), fromTemporary ? m_keys[i].temporary : m_keys[i].old, fromShard,
             m_keys[i].final, &m_formed[i].final.native, r.final);
      }
    });
    return inRunOrder(std::move(found));
  }

  // The steps to a name that an entry of the folder keeps, other than the run's files.
  std::vector<Clash> keptByEntries() {
    const size_t n = files(), entries = m_r.entries.size();
    m_entryFolded.resize(m_names.rules().caseInsensitive ? entries : 0);
    std::vector<KeyRef> keys(entries);
    std::vector<char> outside(entries, 0);
    InSlices(entries, [&](size_t begin, size_t end) {
      QByteArray unused;
      for (size_t e = begin; e < end; ++e) {
        keys[e] = m_names.keyOf(m_r.entries[e].name, m_entryFolded.empty() ? unused : m_entryFolded[e]);
        outside[e] = !m_runNames[ShardOf(keys[e])].find(keys[e]);
      }
    });
    NameTable kept;  // the first entry of a name keeps it
    size_t count = 0;
    for (size_t e = 0; e < entries; ++e)
      if (outside[e]) {
        NameChecker::keep(kept, keys[e], NameHolder{&m_r.entries[e].name, -1, false, m_r.entries[e].folder});
        ++count;
      }
    if (count == 0) return {};
    std::vector<std::vector<Clash>> found;
    std::mutex lock;
    const bool twoPhase = this->twoPhase();
    InSlices(n, [&](size_t begin, size_t end) {
      std::vector<Clash> mine;
      for (size_t i = begin; i < end; ++i) {
        if (twoPhase && m_route[i].toTemporary == Move::Step)
          if (const NameHolder *h = kept.find(m_keys[i].temporary)) mine.push_back({temporarySlot(i), *h});
        if (m_route[i].toFinal == Move::Step)
          if (const NameHolder *h = kept.find(m_keys[i].final)) mine.push_back({finalSlot(i), *h});
      }
      const std::lock_guard<std::mutex> held(lock);
      found.push_back(std::move(mine));
    });
    return inRunOrder(std::move(found));
  }

  // Whether the move in `slot` is refused before its name is looked at (a companion
  // without a number is no refusal: its picture is refused).
  bool isRefusal(size_t slot) const {
    const size_t n = files();
    const Move m = slot < n ? m_route[slot].toTemporary : m_route[slot - n].toFinal;
    return m != Move::Step && m != Move::None;
  }

  // The plan from the check: under StopAtFirst the first refusal and no step, or every
  // step; under CollectAll every step there is a name for, and every refusal.
  void build() {
    const size_t n = files();
    const bool twoPhase = this->twoPhase();
    std::vector<char> clashed(2 * n, 0);
    for (const Clash &c : m_clashes) clashed[c.slot] = 1;
    // Where each file goes to its final name from: its temporary name, or (refused, under
    // CollectAll) its old one.
    const auto moved = [&](size_t i) {
      return twoPhase && m_route[i].toTemporary == Move::Step && !clashed[temporarySlot(i)];
    };
    const auto stepOf = [&](size_t slot) {
      if (slot < n) return toTemporary(int(slot));
      const size_t i = slot - n;
      return moved(i) ? toFinal(int(i), m_formed[i].temporary.shown, m_formed[i].temporary.native,
                                m_formed[i].final)
                      : toFinal(int(i), m_r.files[i].name, nativeOf(int(i)), m_formed[i].final);
    };
    auto clash = m_clashes.cbegin();
    for (size_t slot = twoPhase ? 0 : n; slot < 2 * n && !stopped(); ++slot) {
      while (clash != m_clashes.cend() && clash->slot < slot) ++clash;
      if (clash != m_clashes.cend() && clash->slot == slot) {
        refuse(stepOf(slot).listIndex, m_names.refusal(stepOf(slot), clash->holder));
      } else if (isRefusal(slot)) {
        refuse(int(slot % n), refusalOf(slot, stepOf));
      }
    }
    if (stopped()) return;
    // The steps, each file's names moved into them where they are not needed again.
    const auto makes = [&](Move m) { return m == Move::Step || m == Move::Problem; };
    std::vector<size_t> at(2 * n, 0);
    size_t count = 0;
    for (size_t slot = twoPhase ? 0 : n; slot < 2 * n; ++slot)
      if (makes(slot < n ? m_route[slot].toTemporary : m_route[slot - n].toFinal)) at[slot] = count++;
    m_plan.steps.resize(count);
    InSlices(n, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        FileNames &names = m_formed[i];
        const bool fromTemporary = moved(i);
        if (twoPhase && makes(m_route[i].toTemporary))
          m_plan.steps[at[temporarySlot(i)]] = toTemporary(int(i));
        if (!makes(m_route[i].toFinal)) continue;
        m_plan.steps[at[finalSlot(i)]] =
            fromTemporary ? toFinal(int(i), std::move(names.temporary.shown),
                                    std::move(names.temporary.native), std::move(names.final))
                          : toFinal(int(i), m_r.files[i].name, nativeOf(int(i)), std::move(names.final));
      }
    });
  }

  // Why the move in `slot` is refused, where no name of another is the cause.
  template <typename StepOf>
  Failure refusalOf(size_t slot, const StepOf &stepOf) const {
    const size_t n = files();
    const int i = int(slot % n);
    switch (slot < n ? m_route[slot].toTemporary : m_route[slot - n].toFinal) {
      case Move::Problem: {
        const RenameStep step = stepOf(slot);
        return m_names.refusal(
            step, slot < n ? m_formed[size_t(i)].temporary.problem : m_formed[size_t(i)].final.problem);
      }
      case Move::TooShort:
        return Failure(Failure::InvalidArgument, TooShortForTemporaryName(m_r.files[size_t(i)].name));
      case Move::Overflow:
        try {
          NextNumber(std::numeric_limits<qint16>::max(), listedName(i));
        } catch (const Failure &f) {
          return f;
        }
        break;
      case Move::TooWide:
        return Failure(Failure::BadFileName,
                       QStringLiteral("桁数 %1 では名前が長すぎるため、「%2」の名前を変更できません"
                                      "（この場所のファイル名は %3 %4までです）")
                           .arg(m_width)
                           .arg(listedName(i))
                           .arg(m_names.rules().maxLength)
                           .arg(m_names.lengthUnit()));
      case Move::Step:
      case Move::None:
        break;
    }
    return Failure(Failure::InvalidArgument, QString());
  }

  // A file from its listed name to its temporary one.
  RenameStep toTemporary(int listIndex) const {
    return {.kind = RenameStep::Kind::ToTemporary,
            .listIndex = listIndex,
            .from = m_r.files[size_t(listIndex)].name,
            .to = m_formed[size_t(listIndex)].temporary.shown,
            .nativeFrom = nativeOf(listIndex),
            .nativeTo = m_formed[size_t(listIndex)].temporary.native};
  }

  // A file to its final name, from where the run has it then.
  RenameStep toFinal(int listIndex, QString from, QByteArray nativeFrom, Formed to) const {
    const auto number = qint16(m_formed[size_t(listIndex)].number);
    return {.kind = RenameStep::Kind::ToFinal,
            .listIndex = listIndex,
            .from = std::move(from),
            .to = std::move(to.shown),
            .nativeFrom = std::move(nativeFrom),
            .nativeTo = std::move(to.native),
            .number = number,
            .showsNotice = m_formed[size_t(listIndex)].notice};
  }

  // Planning stops at the first refusal, unless every one is collected.
  bool stopped() const { return m_plan.refused && !m_collect; }

  // Refusals come before any rename, so they name the file as the list shows it.
  QString listedName(int listIndex) const {
    const ListedFile &f = m_r.files[size_t(listIndex)];
    return f.name.isEmpty() ? platform::decodeName(f.native) : f.name;
  }

  void refuse(int listIndex, const Failure &f) {
    m_plan.refusals.push_back({listIndex, f.description()});
    if (!m_plan.refused) m_plan.failure = Failure(f.number(), f.description() + NothingRenamed());
    m_plan.refused = true;
    if (!m_collect) m_plan.steps.clear();
  }

  const RenameRequest &m_r;
  RenamePlan &m_plan;
  const bool m_collect;
  NameChecker m_names;  // the rules and the words of the check
  int m_width = 0;
  int m_last = 0;                         // the number of the last picture numbered
  std::vector<FileNames> m_formed;        // by list index
  std::vector<Route> m_route;             // by list index
  std::vector<FileKeys> m_keys;           // by list index
  std::vector<NameTable> m_runNames;      // by shard
  std::vector<QByteArray> m_entryFolded;  // the entries' keys where letter case does not count
  std::vector<Clash> m_clashes;           // in the run's order
};

}  // namespace

RenamePlan PlanRename(const RenameRequest &request, Refusals refusals,
                      const std::function<void()> &entriesReady) {
  RenamePlan plan;
  Planner(request, plan, refusals).run(entriesReady);
  return plan;
}

}  // namespace rb::rename
