#include "RenamePlan.h"

#include "InSlices.h"
#include "NameChecker.h"
#include "NameForm.h"
#include "NumberRules.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"

#include <atomic>
#include <limits>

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
    if (const std::optional<Failure> refused = NamingRefusal(m_r)) {
      m_plan.failure = refused;
      m_plan.refused = true;
      return;
    }

    // The mode is the pictures' (companions go with their pictures, so they do not count).
    int selected = 0, pictures = 0, renamed = 0;
    for (const ListedFile &f : m_r.files) {
      renamed += f.selected ? 1 : 0;
      if (f.isCompanion()) continue;
      ++pictures;
      selected += f.selected ? 1 : 0;
    }
    m_plan.mode = selected == pictures ? RenameMode::TwoPhase : RenameMode::Direct;
    for (const Refusal &r : m_r.refusedBefore) refuse(r.listIndex, Failure(Failure::BadFileName, r.reason));
    if (stopped()) return;
    m_plan.steps.reserve(size_t(m_plan.mode == RenameMode::TwoPhase ? 2 * renamed : renamed));
    const bool ready = formNames(current);
    if (entriesReady) entriesReady();
    if (!m_stepByStep && !m_plan.refused && ready && checkedAtOnce()) {
      settle(current);
    } else {
      m_names.reserve(size_t(renamed) + m_r.entries.size() / 8 + 1);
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
    bool notice = false;  // the notice shows while it is renamed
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

  // Every selected file's names with the numbers NameForm gives (past 32767 a file takes
  // none), as the checks will find them. True when every file has its names, each one the
  // volume can give a file.
  bool formNames(qint16 start) {
    const size_t n = m_r.files.size();
    m_formed.resize(n);
    const NameForm form(m_r, start);
    m_last = form.last();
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
        // A file with an end of its own (a companion; any file where the kind keeps each
        // file's extension) keeps it in both its names.
        const QString &end = EndOf(f, m_r.extension);
        const bool ownEnd = !f.end.isEmpty();
        if (twoPhase) {
          QString shown;
          QByteArray nativeShown;
          names.hasTemporary = TemporaryNameOf(
              f.name, native, end, ownEnd ? platform::encodePath(TemporaryMark() + end) : temporaryEnd, shown,
              nativeShown);
          if (names.hasTemporary) names.temporary = formed(std::move(shown), std::move(nativeShown));
        }
        names.number = form.number(i);
        names.notice = form.showsNotice(i);
        if (!fits || names.number > std::numeric_limits<qint16>::max()) continue;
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
        const QByteArray &ownRest = ownEnd || form.perFile() ? platform::encodePath(fileTail + end) : rest;
        const QByteArray ownHead = form.perFile() ? platform::encodePath(fileHead) : QByteArray();
        const QByteArray &nativeHead = form.perFile() ? ownHead : head;
        QByteArray nativeTo;
        nativeTo.reserve(nativeHead.size() + digits.size() + ownRest.size());
        nativeTo.append(nativeHead).append(digits.data(), digits.size()).append(ownRest);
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
      // The shards answer only whether the run refuses nothing, so they know only which
      // names are taken; who holds a name is worked out step by step where it does.
      NameSet names;
      names.reserve(n / Shards + m_r.entries.size() / Shards + 16);
      for (size_t i = 0; i < n; ++i) {
        if (at[i].old == shard) names.insert(m_formed[i].oldKey);
        if (at[i].kept == shard) names.insert(unselectedKeys[i]);
      }
      for (size_t e = 0; e < entryKeys.size(); ++e)
        if (entryShard[e] == shard) names.insert(entryKeys[e]);
      const auto step = [&](quint8 fromShard, const NameChecker::Key &from, quint8 toShard,
                            const Formed &to) {
        if (fromShard != shard && toShard != shard) return true;
        if (from == to.key) return true;
        if (toShard == shard && !names.insert(to.key)) return false;
        if (fromShard == shard) names.erase(from);
        return true;
      };
      for (size_t i = 0; i < n && twoPhase; ++i)
        if (!step(at[i].old, m_formed[i].oldKey, at[i].temporary, m_formed[i].temporary))
          return refused.store(true);
      for (size_t i = 0; i < n && !refused.load(std::memory_order_relaxed); ++i)
        if (at[i].final != None &&
            !step(twoPhase ? at[i].temporary : at[i].old,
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
          m_plan.steps[at[i]] = toTemporary(int(i), names.temporary);
          m_plan.steps[count + at[i]] =
              toFinal(int(i), std::move(names.temporary.shown), std::move(names.temporary.native),
                      std::move(names.final), number, names.notice);
        } else {
          m_plan.steps[at[i]] =
              toFinal(int(i), f.name, nativeOf(int(i)), std::move(names.final), number, names.notice);
        }
      }
    });
    current = qint16(m_last);
  }

  // A file from its listed name to its temporary one.
  RenameStep toTemporary(int listIndex, const Formed &temporary) const {
    return {.kind = RenameStep::Kind::ToTemporary,
            .listIndex = listIndex,
            .from = m_r.files[size_t(listIndex)].name,
            .to = temporary.shown,
            .nativeFrom = nativeOf(listIndex),
            .nativeTo = temporary.native};
  }

  // A file to its final name, from where the run has it then.
  static RenameStep toFinal(int listIndex, QString from, QByteArray nativeFrom, Formed to, qint16 number,
                            bool notice) {
    return {.kind = RenameStep::Kind::ToFinal,
            .listIndex = listIndex,
            .from = std::move(from),
            .to = std::move(to.shown),
            .nativeFrom = std::move(nativeFrom),
            .nativeTo = std::move(to.native),
            .number = number,
            .showsNotice = notice};
  }

  // Planning stops at the first refusal, unless every one is collected.
  bool stopped() const { return m_plan.refused && !m_collect; }

  void direct(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!f.selected || !numbered(current, i)) continue;
      addFinal(i, f.name, nativeOf(i), m_formed[size_t(i)].oldKey,
               f.isCompanion() ? companionNumber(i) : current);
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
      moved[size_t(i)] = add(toTemporary(i, names.temporary), names.oldKey, names.temporary);
    }
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      if (!numbered(current, i)) continue;
      const FileNames &names = m_formed[size_t(i)];
      const qint16 number = m_r.files[size_t(i)].isCompanion() ? companionNumber(i) : current;
      if (moved[size_t(i)])
        addFinal(i, names.temporary.shown, names.temporary.native, names.temporary.key, number);
      else
        addFinal(i, m_r.files[size_t(i)].name, nativeOf(i), names.oldKey, number);
    }
  }

  // A picture takes the next number; a companion takes its picture's, and has none when
  // its picture's number would pass 32767 (the picture is refused for that).
  bool numbered(qint16 &current, int listIndex) {
    if (!m_r.files[size_t(listIndex)].isCompanion()) return nextNumber(current, listIndex);
    return m_formed[size_t(listIndex)].number <= std::numeric_limits<qint16>::max();
  }
  qint16 companionNumber(int listIndex) const { return qint16(m_formed[size_t(listIndex)].number); }

  bool nextNumber(qint16 &current, int listIndex) {
    try {
      const int number = m_formed[size_t(listIndex)].number;
      current = number <= std::numeric_limits<qint16>::max()
                    ? qint16(number)
                    : NextNumber(std::numeric_limits<qint16>::max(), listedName(listIndex));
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
    add(toFinal(listIndex, from, nativeFrom, to, number, m_formed[size_t(listIndex)].notice), fromKey, to);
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
  int m_last = 0;                   // the number of the last picture numbered
  std::vector<FileNames> m_formed;  // by list index
};

}  // namespace

RenamePlan PlanRename(const RenameRequest &request, Refusals refusals,
                      const std::function<void()> &entriesReady, bool stepByStep) {
  RenamePlan plan;
  Planner(request, plan, refusals, stepByStep).run(entriesReady);
  return plan;
}

}  // namespace rb::rename
