#include "RenamePlan.h"

#include "InSlices.h"
#include "NameChecker.h"
#include "NumberRules.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"

#include <atomic>
#include <limits>

namespace rb::rename {

namespace {

constexpr int StemCut = 4;       // the temporary name drops this many characters of the old one
constexpr int NoticeAbove = 50;  // numbers (files, in a move) above this show the notice

const QString &NothingRenamed() {
  static const QString text = QStringLiteral("。名前は一つも変更していません");
  return text;
}

// Builds the steps in the order the run takes them, stopping where the run would. What
// would stop the run part-way and can be known now is refused before the first rename:
// half a run leaves a folder in a state no one chose (files under temporary names).
//
// Each file's names are formed first, for all files at once on a few threads (they
// depend on nothing but the file and its number); the checks then follow the run's own
// order, one step after the other.
class Planner {
 public:
  Planner(const RenameRequest &r, RenamePlan &plan, Refusals policy, bool stepByStep)
      : m_r(r),
        m_plan(plan),
        m_collect(policy == Refusals::CollectAll),
        m_stepByStep(stepByStep),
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

    int selected = 0;
    for (const ListedFile &f : m_r.files) selected += f.selected ? 1 : 0;
    m_plan.mode = selected == int(m_r.files.size()) ? RenameMode::TwoPhase : RenameMode::Direct;
    m_plan.steps.reserve(size_t(m_plan.mode == RenameMode::TwoPhase ? 2 * selected : selected));
    const bool ready = formNames(current);
    if (entriesReady) entriesReady();
    if (!m_stepByStep && ready && checkedAtOnce()) {
      settle(current);
    } else {
      m_names.reserve(size_t(selected) + m_r.entries.size() / 8 + 1);
      for (int i = 0; i < int(m_r.files.size()); ++i) {
        const ListedFile &f = m_r.files[size_t(i)];
        if (f.selected)
          m_names.hold(i, nativeOf(i), m_formed[size_t(i)].oldKey);
        else if (!f.native.isEmpty() || !f.name.isEmpty())
          m_names.keep(nativeOf(i), false);
      }
      m_names.keep(m_r.entries);
      m_plan.mode == RenameMode::Direct ? direct(current) : twoPhase(current);
    }
    if (m_plan.refused) return;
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
  // A name a file is to be given, formed ahead of the checks.
  struct Formed {
    QString shown;
    QByteArray native;
    NameChecker::Key key;
    QString problem;  // why the volume cannot give it to a file; empty: it can
  };
  struct FileNames {
    NameChecker::Key oldKey;
    bool hasTemporary = false;  // false: too short to have one
    Formed temporary;
    Formed final;        // empty when the file's number would pass 32767
    bool ready = false;  // every name formed, the volume can give each to a file
    int number = 0;
  };

  QByteArray nativeOf(int listIndex) const {
    const ListedFile &f = m_r.files[size_t(listIndex)];
    return f.native.isEmpty() ? platform::encodePath(f.name) : f.native;
  }

  Formed formed(QString shown, QByteArray native) const {
    Formed f{std::move(shown), std::move(native), {}, {}};
    f.key = m_names.key(f.native, f.shown);
    f.problem = m_names.nameProblem(f.shown, f.native);
    return f;
  }

  // Every selected file's names: the k-th file numbered takes the start number's k-th
  // successor, as the checks will find (past 32767 it takes none). True when every file
  // has its names, each one the volume can give a file.
  bool formNames(qint16 start) {
    const size_t n = m_r.files.size();
    m_formed.resize(n);
    std::vector<int> numberOf(n, 0);
    int k = int(start);
    for (size_t i = 0; i < n; ++i)
      if (m_r.files[i].selected) numberOf[i] = ++k;
    const bool twoPhase = m_plan.mode == RenameMode::TwoPhase;
    const bool fits = m_width <= m_names.rules().maxLength;
    const QByteArray head = platform::encodePath(m_r.head),
                     rest = platform::encodePath(m_r.tail + m_r.extension),
                     temporaryEnd = platform::encodePath(TemporaryMark() + m_r.extension);
    InSlices(n, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        const ListedFile &f = m_r.files[i];
        if (!f.selected) continue;
        FileNames &names = m_formed[i];
        const QByteArray native = nativeOf(int(i));
        names.oldKey = m_names.key(native, f.name);
        if (twoPhase) {
          QString shown;
          QByteArray nativeShown;
          names.hasTemporary =
              TemporaryNameOf(f.name, native, m_r.extension, temporaryEnd, shown, nativeShown);
          if (names.hasTemporary) names.temporary = formed(std::move(shown), std::move(nativeShown));
        }
        names.number = numberOf[i];
        if (!fits || numberOf[i] > std::numeric_limits<qint16>::max()) continue;
        // The digits are ASCII in both forms of the name.
        char buffer[NumberTextRoom];
        QByteArray wide;  // a width past any file system's names: the plan refuses it
        const QLatin1StringView digits =
            m_width <= MaxNameBytes
                ? NumberText(qint16(numberOf[i]), m_width, buffer)
                : QLatin1StringView(wide = NumberText(qint16(numberOf[i]), m_width).toLatin1());
        QString to;
        to.reserve(m_r.head.size() + digits.size() + m_r.tail.size() + m_r.extension.size());
        to.append(m_r.head).append(digits).append(m_r.tail).append(m_r.extension);
        QByteArray nativeTo;
        nativeTo.reserve(head.size() + digits.size() + rest.size());
        nativeTo.append(head).append(digits.data(), digits.size()).append(rest);
        names.final = formed(std::move(to), std::move(nativeTo));
        names.ready = names.final.problem.isEmpty() &&
                      (!twoPhase || (names.hasTemporary && names.temporary.problem.isEmpty()));
      }
    });
    for (size_t i = 0; i < n; ++i)
      if (m_r.files[i].selected && !m_formed[i].ready) return false;
    return true;
  }

  // Whether every step can be taken as formed, checked on a few threads at once: each
  // looks after the names whose hash falls to it, through the run's steps in order. Only
  // a run that refuses nothing is settled so; one that refuses a file is checked again
  // step by step, which also says who holds the name.
  bool checkedAtOnce() {
    const size_t n = m_r.files.size();
    constexpr size_t Shards = 8;
    constexpr quint8 None = 0xFF;
    const auto shardOf = [](const NameChecker::Key &k) { return quint8((k.hash >> 40) % Shards); };
    std::vector<NameChecker::Key> entryKeys(m_r.entries.size()), unselectedKeys(n);
    std::vector<quint8> entryShard(m_r.entries.size());
    InSlices(m_r.entries.size(), [&](size_t begin, size_t end) {
      for (size_t e = begin; e < end; ++e) {
        entryKeys[e] = m_names.key(m_r.entries[e].name);
        entryShard[e] = shardOf(entryKeys[e]);
      }
    });
    // Which shard each of a file's names falls to, in a few bytes per file: each shard
    // goes through these in the run's order and looks at the names only where they are its
    // own, so it meets the (larger) names of other shards' files not at all.
    struct FileShards {
      quint8 old = None, temporary = None, final = None, kept = None;
    };
    std::vector<FileShards> at(n);
    const bool twoPhase = m_plan.mode == RenameMode::TwoPhase;
    for (size_t i = 0; i < n; ++i) {
      const ListedFile &f = m_r.files[i];
      if (f.selected) {
        const FileNames &names = m_formed[i];
        at[i].old = shardOf(names.oldKey);
        if (twoPhase) at[i].temporary = shardOf(names.temporary.key);
        at[i].final = shardOf(names.final.key);
      } else if (!f.native.isEmpty() || !f.name.isEmpty()) {
        unselectedKeys[i] = m_names.key(nativeOf(int(i)));
        at[i].kept = shardOf(unselectedKeys[i]);
      }
    }
    std::atomic<bool> refused{false};
    InParallel(Shards, n, [&](size_t task) {
      const auto shard = quint8(task);
      NameChecker names(m_r.rules, [](int) { return QString(); });
      names.reserve(n / Shards + m_r.entries.size() / Shards + 16);
      for (size_t i = 0; i < n; ++i) {
        if (at[i].old == shard) names.hold(int(i), QByteArray(), m_formed[i].oldKey);
        if (at[i].kept == shard) names.keep(unselectedKeys[i], QByteArray(), false);
      }
      // The shards answer only whether the run refuses nothing; the names' holders (their
      // native names) are worked out step by step where it does.
      for (size_t e = 0; e < entryKeys.size(); ++e)
        if (entryShard[e] == shard) names.keep(entryKeys[e], QByteArray(), false);
      const auto step = [&](size_t i, quint8 fromShard, const NameChecker::Key &from, quint8 toShard,
                            const Formed &to) {
        if (fromShard != shard && toShard != shard) return true;
        if (from == to.key) return true;
        if (toShard == shard && !names.claim(int(i), to.key, QByteArray())) return false;
        if (fromShard == shard) names.release(from);
        return true;
      };
      for (size_t i = 0; i < n && twoPhase; ++i)
        if (!step(i, at[i].old, m_formed[i].oldKey, at[i].temporary, m_formed[i].temporary))
          return refused.store(true);
      for (size_t i = 0; i < n && !refused.load(std::memory_order_relaxed); ++i)
        if (at[i].final != None &&
            !step(i, twoPhase ? at[i].temporary : at[i].old,
                  twoPhase ? m_formed[i].temporary.key : m_formed[i].oldKey, at[i].final, m_formed[i].final))
          return refused.store(true);
    });
    return !refused;
  }

  // The steps of a run that refuses nothing, each file's names moved into them.
  void settle(qint16 &current) {
    const size_t n = m_r.files.size();
    const bool twoPhase = m_plan.mode == RenameMode::TwoPhase;
    std::vector<size_t> at(n, 0);  // the file's place among those renamed
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
      if (m_r.files[i].selected) at[i] = count++;
    m_plan.steps.resize(twoPhase ? 2 * count : count);
    InSlices(n, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        const ListedFile &f = m_r.files[i];
        if (!f.selected) continue;
        FileNames &names = m_formed[i];
        const auto number = qint16(names.number);
        if (twoPhase) {
          m_plan.steps[at[i]] = {
              RenameStep::Kind::ToTemporary, int(i), f.name, names.temporary.shown, nativeOf(int(i)),
              names.temporary.native,        0,      false};
          m_plan.steps[count + at[i]] = {RenameStep::Kind::ToFinal,
                                         int(i),
                                         std::move(names.temporary.shown),
                                         std::move(names.final.shown),
                                         std::move(names.temporary.native),
                                         std::move(names.final.native),
                                         number,
                                         number > NoticeAbove};
        } else {
          m_plan.steps[at[i]] = {RenameStep::Kind::ToFinal,
                                 int(i),
                                 f.name,
                                 std::move(names.final.shown),
                                 nativeOf(int(i)),
                                 std::move(names.final.native),
                                 number,
                                 number > NoticeAbove};
        }
      }
    });
    current = qint16(int(current) + int(count));
  }

  // Planning stops at the first refusal, unless every one is collected.
  bool stopped() const { return m_plan.refused && !m_collect; }

  void direct(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!f.selected || !nextNumber(current, i)) continue;
      addFinal(i, f.name, nativeOf(i), m_formed[size_t(i)].oldKey, current);
    }
  }

  void twoPhase(qint16 &current) {
    // Where each file goes to its final name from: its temporary name, or (refused, under
    // CollectAll) its old one.
    std::vector<bool> moved(m_r.files.size(), false);
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      const FileNames &names = m_formed[size_t(i)];
      if (!names.hasTemporary) {
        refuse(i,
               Failure(Failure::InvalidArgument,
                       QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(f.name)));
        continue;
      }
      moved[size_t(i)] = add({RenameStep::Kind::ToTemporary, i, f.name, names.temporary.shown, nativeOf(i),
                              names.temporary.native, 0, false},
                             names.oldKey, names.temporary);
    }
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      if (!nextNumber(current, i)) continue;
      const FileNames &names = m_formed[size_t(i)];
      if (moved[size_t(i)])
        addFinal(i, names.temporary.shown, names.temporary.native, names.temporary.key, current);
      else
        addFinal(i, m_r.files[size_t(i)].name, nativeOf(i), names.oldKey, current);
    }
  }

  bool nextNumber(qint16 &current, int listIndex) {
    try {
      current = NextNumber(current, listedName(listIndex));
      return true;
    } catch (const Failure &f) {
      refuse(listIndex, f);
      return false;
    }
  }

  void addFinal(int listIndex, const QString &from, const QByteArray &nativeFrom,
                const NameChecker::Key &fromKey, qint16 number) {
    if (m_width > m_names.rules().maxLength) {
      refuse(listIndex, Failure(Failure::BadFileName,
                                QStringLiteral("桁数 %1 では名前が長すぎるため、「%2」の名前を変更できません"
                                               "（この場所のファイル名は %3 %4までです）")
                                    .arg(m_width)
                                    .arg(listedName(listIndex))
                                    .arg(m_names.rules().maxLength)
                                    .arg(m_names.lengthUnit())));
      return;
    }
    const Formed &to = m_formed[size_t(listIndex)].final;
    add({RenameStep::Kind::ToFinal, listIndex, from, to.shown, nativeFrom, to.native, number,
         number > NoticeAbove},
        fromKey, to);
  }

  // False when the step is refused (under CollectAll it is kept all the same).
  bool add(RenameStep step, const NameChecker::Key &fromKey, const Formed &to) {
    if (const std::optional<Failure> refused = m_names.take(step, fromKey, to.key, to.problem)) {
      refuse(step.listIndex, *refused);
      if (m_collect) m_plan.steps.push_back(std::move(step));
      return false;
    }
    m_plan.steps.push_back(std::move(step));
    return true;
  }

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
  const bool m_collect, m_stepByStep;
  NameChecker m_names;
  int m_width = 0;
  std::vector<FileNames> m_formed;  // by list index
};

// The moves of a recorded run. A file is left where it is when its new name is kept by
// an entry that stays (a file of the folder outside the run, a folder, a file of the run
// left where it is, another file of the run given the same name first) or when a step of
// its own is refused; what it leaves holds its name in turn, so the leaving spreads until
// nothing more is left out. Then the steps are planned for the files that remain.
class MovePlanner {
 public:
  MovePlanner(const MoveRequest &r, MovePlan &plan)
      : m_r(r), m_plan(plan), m_left(r.moves.size(), false), m_keys(r.rules, [](int) { return QString(); }) {}

  void run() {
    const size_t n = m_r.moves.size();
    m_fromKey.resize(n);
    m_toKey.resize(n);
    m_keys.reserve(n);
    m_movingFrom.reserve(n);
    m_wanting.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      m_fromKey[i] = m_keys.key(m_r.moves[i].from);
      m_toKey[i] = m_keys.key(m_r.moves[i].to);
      m_keys.hold(int(i), m_r.moves[i].from, platform::decodeName(m_r.moves[i].from));
      m_movingFrom.insert_or_assign(m_fromKey[i], int(i));
      m_wanting[m_toKey[i]].push_back(int(i));
    }
    m_keys.keep(m_r.entries);
    for (size_t i = 0; i < n; ++i) {
      if (m_keys.isKept(m_toKey[i]))
        leave(int(i), QStringLiteral("「%1」という名前のファイルかフォルダーがすでにあります")
                          .arg(platform::decodeName(m_r.moves[i].to)));
      else if (const int first = m_wanting[m_toKey[i]].front(); first != int(i))
        leave(int(i), QStringLiteral("「%1」という名前には「%2」が先に戻ります")
                          .arg(platform::decodeName(m_r.moves[i].to), shown(first)));
    }
    for (;;) {
      while (!m_queue.empty()) {
        const int stays = m_queue.back();
        m_queue.pop_back();
        if (const auto it = m_wanting.find(m_fromKey[size_t(stays)]); it != m_wanting.end())
          for (const int i : it->second)
            if (i != stays)
              leave(i, QStringLiteral("「%1」という名前の「%2」がそのまま残ります")
                           .arg(platform::decodeName(m_r.moves[size_t(i)].to), shown(stays)));
      }
      const std::vector<Refusal> refused = plan();
      if (refused.empty()) return;
      for (const Refusal &r : refused) leave(r.listIndex, r.reason);
    }
  }

 private:
  QString shown(int i) const { return platform::decodeName(m_r.moves[size_t(i)].from); }

  void leave(int i, const QString &why) {
    if (m_left[size_t(i)]) return;
    m_left[size_t(i)] = true;
    m_plan.skipped.push_back({i, why});
    m_queue.push_back(i);
  }

  // The steps of the files that remain; the files whose steps were refused, if any (the
  // steps are then to be planned again without them).
  std::vector<Refusal> plan() {
    const size_t n = m_r.moves.size();
    NameChecker names(m_r.rules, [this](int i) { return shown(i); });
    names.reserve(n);
    for (size_t i = 0; i < n; ++i)
      if (!m_left[i]) names.hold(int(i), m_r.moves[i].from, platform::decodeName(m_r.moves[i].from));
    for (size_t i = 0; i < n; ++i)
      if (m_left[i]) names.keep(m_r.moves[i].from, false);
    names.keep(m_r.entries);
    // The files standing where another file of the run goes step aside first.
    std::vector<bool> aside(n, false);
    for (size_t i = 0; i < n; ++i)
      if (const auto it = m_movingFrom.find(m_toKey[i]); !m_left[i] && it != m_movingFrom.end())
        if (it->second != int(i) && !m_left[size_t(it->second)]) aside[size_t(it->second)] = true;

    m_plan.steps.clear();
    std::vector<Refusal> refused;
    std::vector<bool> out(m_left), moved(n, false);
    auto step = [&](RenameStep::Kind kind, int i, const QByteArray &from, const QByteArray &to, int ordinal) {
      RenameStep s{kind, i, platform::decodeName(from), platform::decodeName(to), from,
                   to,   0, ordinal > NoticeAbove};
      if (const std::optional<Failure> why = names.take(s)) {
        refused.push_back({i, why->description()});
        out[size_t(i)] = true;
        return false;
      }
      m_plan.steps.push_back(std::move(s));
      return true;
    };
    for (size_t i = 0; i < n; ++i) {
      if (!aside[i]) continue;
      const FileMove &m = m_r.moves[i];
      if (m.temporary.isEmpty()) {
        refused.push_back(
            {int(i),
             QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(shown(int(i)))});
        out[i] = true;
        continue;
      }
      moved[i] = step(RenameStep::Kind::ToTemporary, int(i), m.from, m.temporary, 0);
    }
    int ordinal = 0;
    for (size_t i = 0; i < n; ++i)
      if (!out[i])
        step(RenameStep::Kind::ToFinal, int(i), moved[i] ? m_r.moves[i].temporary : m_r.moves[i].from,
             m_r.moves[i].to, ++ordinal);
    if (!refused.empty()) m_plan.steps.clear();
    return refused;
  }

  const MoveRequest &m_r;
  MovePlan &m_plan;
  std::vector<bool> m_left;
  NameChecker m_keys;  // the names as the volume tells them apart, and those entries keep
  std::vector<NameChecker::Key> m_fromKey, m_toKey;
  NameChecker::KeyMap<int> m_movingFrom;            // the file of the run under that name now
  NameChecker::KeyMap<std::vector<int>> m_wanting;  // the files to be given that name
  std::vector<int> m_queue;                         // left out, their names not yet passed on
};

}  // namespace

const QString &TemporaryMark() {
  static const QString mark = QStringLiteral("z0temp");
  return mark;
}

bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension, QString &shown,
                     QByteArray &nativeShown) {
  return TemporaryNameOf(name, native, extension, platform::encodePath(TemporaryMark() + extension), shown,
                         nativeShown);
}

bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension,
                     const QByteArray &nativeEnd, QString &shown, QByteArray &nativeShown) {
  // A name that is not valid text is cut by its bytes: its characters are unknown.
  const bool text = platform::isFaithfulName(native);
  if ((text ? name.size() : native.size()) < StemCut) return false;
  const auto cutBytes = [&] {
    nativeShown.clear();
    nativeShown.reserve(native.size() - StemCut + nativeEnd.size());
    nativeShown.append(native.constData(), native.size() - StemCut).append(nativeEnd);
  };
  if (text) {
    shown.clear();
    shown.reserve(name.size() - StemCut + TemporaryMark().size() + extension.size());
    shown.append(QStringView(name).left(name.size() - StemCut)).append(TemporaryMark()).append(extension);
    // A name ending in four ASCII characters (".jpg") ends in the same four bytes.
    bool ascii = native.size() >= StemCut;
    for (qsizetype c = name.size() - StemCut; ascii && c < name.size(); ++c)
      ascii =
          name[c].unicode() < 0x80 && uchar(native[native.size() - (name.size() - c)]) == name[c].unicode();
    if (ascii)
      cutBytes();
    else
      nativeShown = platform::encodePath(shown);
  } else {
    cutBytes();
    shown = platform::decodeName(nativeShown);
  }
  return true;
}

QString BareNameProblem(const QString &name) {
  if (name.isEmpty()) return QStringLiteral("名前が空です");
  if (name.contains(QLatin1Char('/'))) return QStringLiteral("名前に「/」は使えません");
  if (name.contains(QChar(0))) return QStringLiteral("名前に NUL 文字は使えません");
  if (name == QStringLiteral(".") || name == QStringLiteral(".."))
    return QStringLiteral("「.」と「..」はフォルダーを指す名前のため使えません");
  return QString();
}

RenamePlan PlanRename(const RenameRequest &request, Refusals refusals,
                      const std::function<void()> &entriesReady, bool stepByStep) {
  RenamePlan plan;
  Planner(request, plan, refusals, stepByStep).run(entriesReady);
  return plan;
}

MovePlan PlanMoves(const MoveRequest &request) {
  MovePlan plan;
  MovePlanner(request, plan).run();
  return plan;
}

}  // namespace rb::rename
