#include "RenamePlan.h"

#include "NameChecker.h"
#include "NumberRules.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"

#include <QHash>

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
class Planner {
 public:
  Planner(const RenameRequest &r, RenamePlan &plan, Refusals policy)
      : m_r(r),
        m_plan(plan),
        m_collect(policy == Refusals::CollectAll),
        m_names(r.rules, [this](int i) { return listedName(i); }) {}

  void run() {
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
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (f.selected)
        m_names.hold(i, nativeOf(i), f.name);
      else if (!f.native.isEmpty() || !f.name.isEmpty())
        m_names.keep(nativeOf(i), false);
    }
    m_names.keep(m_r.entries);

    m_plan.mode == RenameMode::Direct ? direct(current) : twoPhase(current);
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
  QByteArray nativeOf(int listIndex) const {
    const ListedFile &f = m_r.files[size_t(listIndex)];
    return f.native.isEmpty() ? platform::encodePath(f.name) : f.native;
  }

  // Planning stops at the first refusal, unless every one is collected.
  bool stopped() const { return m_plan.refused && !m_collect; }

  void direct(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!f.selected || !nextNumber(current, i)) continue;
      addFinal(i, f.name, nativeOf(i), current);
    }
  }

  void twoPhase(qint16 &current) {
    // Where each file goes to its final name from: its temporary name, or (refused, under
    // CollectAll) its old one.
    std::vector<std::pair<QString, QByteArray>> sources(m_r.files.size());
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      const QByteArray native = nativeOf(i);
      sources[size_t(i)] = {f.name, native};
      QString temporary;
      QByteArray nativeTemporary;
      if (!TemporaryNameOf(f.name, native, m_r.extension, temporary, nativeTemporary)) {
        refuse(i,
               Failure(Failure::InvalidArgument,
                       QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(f.name)));
        continue;
      }
      if (add({RenameStep::Kind::ToTemporary, i, f.name, temporary, native, nativeTemporary, 0, false}))
        sources[size_t(i)] = {std::move(temporary), std::move(nativeTemporary)};
    }
    for (int i = 0; i < int(m_r.files.size()) && !stopped(); ++i) {
      if (!nextNumber(current, i)) continue;
      addFinal(i, sources[size_t(i)].first, sources[size_t(i)].second, current);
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

  void addFinal(int listIndex, const QString &from, const QByteArray &nativeFrom, qint16 number) {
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
    const QString digits = NumberText(number, m_width);
    QString to;
    to.reserve(m_r.head.size() + digits.size() + m_r.tail.size() + m_r.extension.size());
    to.append(m_r.head).append(digits).append(m_r.tail).append(m_r.extension);
    QByteArray nativeTo = platform::encodePath(to);
    add({RenameStep::Kind::ToFinal, listIndex, from, std::move(to), nativeFrom, std::move(nativeTo), number,
         number > NoticeAbove});
  }

  // False when the step is refused (under CollectAll it is kept all the same).
  bool add(RenameStep step) {
    if (const std::optional<Failure> refused = m_names.take(step)) {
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
  const bool m_collect;
  NameChecker m_names;
  int m_width = 0;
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
    for (size_t i = 0; i < n; ++i) {
      m_fromKey[i] = m_keys.key(m_r.moves[i].from);
      m_toKey[i] = m_keys.key(m_r.moves[i].to);
      m_keys.hold(int(i), m_r.moves[i].from, platform::decodeName(m_r.moves[i].from));
      m_movingFrom.insert(m_fromKey[i], int(i));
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
        if (const auto it = m_wanting.constFind(m_fromKey[size_t(stays)]); it != m_wanting.constEnd())
          for (const int i : *it)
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
    for (size_t i = 0; i < n; ++i)
      if (!m_left[i]) names.hold(int(i), m_r.moves[i].from, platform::decodeName(m_r.moves[i].from));
    for (size_t i = 0; i < n; ++i)
      if (m_left[i]) names.keep(m_r.moves[i].from, false);
    names.keep(m_r.entries);
    // The files standing where another file of the run goes step aside first.
    std::vector<bool> aside(n, false);
    for (size_t i = 0; i < n; ++i)
      if (const auto it = m_movingFrom.constFind(m_toKey[i]); !m_left[i] && it != m_movingFrom.constEnd())
        if (*it != int(i) && !m_left[size_t(*it)]) aside[size_t(*it)] = true;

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
  std::vector<QString> m_fromKey, m_toKey;
  QHash<QString, int> m_movingFrom;            // by key: the file of the run under that name now
  QHash<QString, std::vector<int>> m_wanting;  // by key: the files to be given that name
  std::vector<int> m_queue;                    // left out, their names not yet passed on
};

}  // namespace

const QString &TemporaryMark() {
  static const QString mark = QStringLiteral("z0temp");
  return mark;
}

bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension, QString &shown,
                     QByteArray &nativeShown) {
  // A name that is not valid text is cut by its bytes: its characters are unknown.
  const bool text = platform::isFaithfulName(native);
  if ((text ? name.size() : native.size()) < StemCut) return false;
  if (text) {
    shown.clear();
    shown.reserve(name.size() - StemCut + TemporaryMark().size() + extension.size());
    shown.append(QStringView(name).left(name.size() - StemCut)).append(TemporaryMark()).append(extension);
    nativeShown = platform::encodePath(shown);
  } else {
    nativeShown = native.left(native.size() - StemCut) + platform::encodePath(TemporaryMark() + extension);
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

RenamePlan PlanRename(const RenameRequest &request, Refusals refusals) {
  RenamePlan plan;
  Planner(request, plan, refusals).run();
  return plan;
}

MovePlan PlanMoves(const MoveRequest &request) {
  MovePlan plan;
  MovePlanner(request, plan).run();
  return plan;
}

}  // namespace rb::rename
