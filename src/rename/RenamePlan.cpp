#include "RenamePlan.h"

#include "NumberRules.h"
#include "toolkit/FolderText.h"

#include <limits>

namespace rb::rename {

namespace {

const QString TemporaryMark = QStringLiteral("z0temp");
constexpr int StemCut = 4;       // the temporary name drops this many characters of the old one
constexpr int NoticeAbove = 50;  // numbers above this show the notice

// Builds the steps in the order the run takes them, stopping where the run would.
class Planner {
 public:
  Planner(const RenameRequest &r, RenamePlan &plan) : m_r(r), m_plan(plan) {}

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

    const bool finished = m_plan.mode == RenameMode::Direct ? direct(current) : twoPhase(current);
    if (!finished) return;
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
  // False when the run stops at a failure.
  bool direct(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!f.selected) continue;
      if (!readable(f)) return false;
      if (!nextNumber(current, f.name)) return false;
      if (!addFinal(i, f.name, current)) return false;
    }
    return true;
  }

  bool twoPhase(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!readable(f)) return false;
      if (f.name.size() < StemCut) {
        fail(Failure(Failure::InvalidArgument,
                     QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(f.name)));
        return false;
      }
      QString temporary;
      temporary.reserve(f.name.size() - StemCut + TemporaryMark.size() + m_r.extension.size());
      temporary.append(QStringView(f.name).left(f.name.size() - StemCut))
          .append(TemporaryMark)
          .append(m_r.extension);
      if (!add({RenameStep::Kind::ToTemporary, i, f.name, std::move(temporary), 0, false})) return false;
    }
    // Phase 1's steps are the first ones, in its order.
    const size_t moved = m_plan.steps.size();
    for (size_t s = 0; s < moved; ++s) {
      const int listIndex = m_plan.steps[s].listIndex;
      const QString temporary = m_plan.steps[s].to;
      if (!nextNumber(current, temporary)) return false;
      if (!addFinal(listIndex, temporary, current)) return false;
    }
    return true;
  }

  bool nextNumber(qint16 &current, const QString &name) {
    try {
      current = NextNumber(current, name);
      return true;
    } catch (const Failure &f) {
      fail(f);
      return false;
    }
  }

  bool addFinal(int listIndex, const QString &from, qint16 number) {
    if (m_width > MaxNameBytes) {
      refuse(Failure(Failure::BadFileName,
                     QStringLiteral("桁数 %1 では名前が長すぎるため、「%2」の名前を変更できません"
                                    "（ファイル名は %3 バイトまでです）")
                         .arg(m_width)
                         .arg(listedName(listIndex))
                         .arg(MaxNameBytes)));
      return false;
    }
    const QString digits = NumberText(number, m_width);
    QString to;
    to.reserve(m_r.head.size() + digits.size() + m_r.tail.size() + m_r.extension.size());
    to.append(m_r.head).append(digits).append(m_r.tail).append(m_r.extension);
    return add({RenameStep::Kind::ToFinal, listIndex, from, std::move(to), number, number > NoticeAbove});
  }

  bool add(RenameStep step) {
    const QString problem = BareNameProblem(step.to);
    if (!problem.isEmpty()) {
      refuse(
          Failure(Failure::BadFileName, QStringLiteral("「%1」を「%2」という名前に変更できません：%3")
                                            .arg(listedName(step.listIndex), printable(step.to), problem)));
      return false;
    }
    m_plan.steps.push_back(std::move(step));
    return true;
  }

  // A name the list shows with replacement characters would reach the disk as another
  // name; the run must not act on it.
  bool readable(const ListedFile &f) {
    if (f.faithful) return true;
    refuse(Failure(Failure::BadFileName,
                   QStringLiteral("「%1」は名前の文字コードを読み取れないファイルのため、変換できません。"
                                  "このファイルを変換の対象から外すか、名前を直してください")
                       .arg(f.name)));
    return false;
  }

  // Refusals come before any rename, so they name the file as the list shows it.
  const QString &listedName(int listIndex) const { return m_r.files[size_t(listIndex)].name; }

  void fail(const Failure &f) { m_plan.failure = f; }
  void refuse(const Failure &f) {
    m_plan.failure = f;
    m_plan.refused = true;
    m_plan.steps.clear();
  }

  static QString printable(const QString &name) {
    QString shown = name;
    shown.replace(QChar(0), QStringLiteral("\\0"));
    return shown;
  }

  const RenameRequest &m_r;
  RenamePlan &m_plan;
  int m_width = 0;
};

}  // namespace

QString BareNameProblem(const QString &name) {
  if (name.isEmpty()) return QStringLiteral("名前が空です");
  if (name.contains(QLatin1Char('/'))) return QStringLiteral("名前に「/」は使えません");
  if (name.contains(QChar(0))) return QStringLiteral("名前に NUL 文字は使えません");
  if (name == QStringLiteral(".") || name == QStringLiteral(".."))
    return QStringLiteral("「.」と「..」はフォルダーを指す名前のため使えません");
  return QString();
}

RenamePlan PlanRename(const RenameRequest &request) {
  RenamePlan plan;
  Planner(request, plan).run();
  return plan;
}

}  // namespace rb::rename
