#include "MovePlan.h"

#include "NameChecker.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"

namespace rb::rename {

namespace {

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
      RenameStep s{.kind = kind,
                   .listIndex = i,
                   .from = platform::decodeName(from),
                   .to = platform::decodeName(to),
                   .nativeFrom = from,
                   .nativeTo = to,
                   .showsNotice = ordinal > NoticeAbove};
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
        refused.push_back({int(i), TooShortForTemporaryName(shown(int(i)))});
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

MovePlan PlanMoves(const MoveRequest &request) {
  MovePlan plan;
  MovePlanner(request, plan).run();
  return plan;
}

}  // namespace rb::rename
