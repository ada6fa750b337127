#include "RenamePlan.h"

#include "NumberRules.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"

#include <QHash>

#include <limits>

namespace rb::rename {

namespace {

constexpr int StemCut = 4;       // the temporary name drops this many characters of the old one
constexpr int NoticeAbove = 50;  // numbers above this show the notice

// Builds the steps in the order the run takes them, stopping where the run would. What
// would stop the run part-way and can be known now is refused before the first rename:
// half a run leaves a folder in a state no one chose (files under temporary names).
class Planner {
 public:
  Planner(const RenameRequest &r, RenamePlan &plan) : m_r(r), m_plan(plan), m_rules(r.rules) {}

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
    // Of the names the run's files hold now, only those that a step could aim at are
    // kept: a name that neither begins and ends as the final names do nor ends as a
    // temporary name can meet no step.
    const QByteArray finalStart = key(platform::encodePath(m_r.head), m_r.head);
    const QByteArray finalEnd = key(platform::encodePath(m_r.tail + m_r.extension), m_r.tail + m_r.extension);
    const QString temporaryEnd = TemporaryMark() + m_r.extension;
    const QByteArray temporaryKeyEnd = key(platform::encodePath(temporaryEnd), temporaryEnd);
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      if (!m_r.files[size_t(i)].selected) continue;
      const QByteArray now = key(nativeOf(i), m_r.files[size_t(i)].name);
      if ((now.startsWith(finalStart) && now.endsWith(finalEnd)) ||
          (m_plan.mode == RenameMode::TwoPhase && now.endsWith(temporaryKeyEnd)))
        m_holders.insert(now, {i, false});
    }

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
  // Which file of the run holds a name, and whether the run gave it that name.
  struct Holder {
    int listIndex;
    bool renamed;
  };

  QByteArray nativeOf(int listIndex) const {
    const ListedFile &f = m_r.files[size_t(listIndex)];
    return f.native.isEmpty() ? platform::encodePath(f.name) : f.native;
  }

  // False when the run stops at a failure.
  bool direct(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      if (!f.selected) continue;
      if (!nextNumber(current, f.name)) return false;
      if (!addFinal(i, f.name, nativeOf(i), current)) return false;
    }
    return true;
  }

  bool twoPhase(qint16 &current) {
    for (int i = 0; i < int(m_r.files.size()); ++i) {
      const ListedFile &f = m_r.files[size_t(i)];
      const QByteArray native = nativeOf(i);
      // A name that is not valid text is cut by its bytes: its characters are unknown.
      const bool text = platform::isFaithfulName(native);
      if ((text ? f.name.size() : native.size()) < StemCut) {
        refuse(Failure(Failure::InvalidArgument,
                       QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(f.name)));
        return false;
      }
      QString temporary;
      QByteArray nativeTemporary;
      if (text) {
        temporary.reserve(f.name.size() - StemCut + TemporaryMark().size() + m_r.extension.size());
        temporary.append(QStringView(f.name).left(f.name.size() - StemCut))
            .append(TemporaryMark())
            .append(m_r.extension);
        nativeTemporary = platform::encodePath(temporary);
      } else {
        nativeTemporary =
            native.left(native.size() - StemCut) + platform::encodePath(TemporaryMark() + m_r.extension);
        temporary = platform::decodeName(nativeTemporary);
      }
      if (!add({RenameStep::Kind::ToTemporary, i, f.name, std::move(temporary), native,
                std::move(nativeTemporary), 0, false}))
        return false;
    }
    // Phase 1's steps are the first ones, in its order.
    const size_t moved = m_plan.steps.size();
    for (size_t s = 0; s < moved; ++s) {
      const int listIndex = m_plan.steps[s].listIndex;
      const QString temporary = m_plan.steps[s].to;
      const QByteArray nativeTemporary = m_plan.steps[s].nativeTo;
      if (!nextNumber(current, listedName(listIndex))) return false;
      if (!addFinal(listIndex, temporary, nativeTemporary, current)) return false;
    }
    return true;
  }

  bool nextNumber(qint16 &current, const QString &name) {
    try {
      current = NextNumber(current, name);
      return true;
    } catch (const Failure &f) {
      refuse(f);
      return false;
    }
  }

  bool addFinal(int listIndex, const QString &from, const QByteArray &nativeFrom, qint16 number) {
    if (m_width > m_rules.maxLength) {
      refuse(Failure(Failure::BadFileName,
                     QStringLiteral("桁数 %1 では名前が長すぎるため、「%2」の名前を変更できません"
                                    "（この場所のファイル名は %3 %4までです）")
                         .arg(m_width)
                         .arg(listedName(listIndex))
                         .arg(m_rules.maxLength)
                         .arg(lengthUnit())));
      return false;
    }
    const QString digits = NumberText(number, m_width);
    QString to;
    to.reserve(m_r.head.size() + digits.size() + m_r.tail.size() + m_r.extension.size());
    to.append(m_r.head).append(digits).append(m_r.tail).append(m_r.extension);
    QByteArray nativeTo = platform::encodePath(to);
    return add({RenameStep::Kind::ToFinal, listIndex, from, std::move(to), nativeFrom, std::move(nativeTo),
                number, number > NoticeAbove});
  }

  bool add(RenameStep step) {
    if (const QString problem = nameProblem(step); !problem.isEmpty()) {
      refuse(
          Failure(Failure::BadFileName, QStringLiteral("「%1」を「%2」という名前に変更できません：%3")
                                            .arg(listedName(step.listIndex), printable(step.to), problem)));
      return false;
    }
    if (!takeName(step)) return false;
    m_plan.steps.push_back(std::move(step));
    return true;
  }

  // What keeps the volume from giving the step's new name to a file.
  QString nameProblem(const RenameStep &step) const {
    const QString &to = step.to;
    if (const QString bare = BareNameProblem(to); !bare.isEmpty()) return bare;
    if (to.startsWith(QLatin1Char('.')))
      return QStringLiteral(
          "「.」で始まる名前は隠しファイルになり、一覧に表示されなくなります（ヘッドの先頭の「."
          "」を外してください）");
    const qsizetype length = m_rules.lengthInUtf16 ? to.size() : step.nativeTo.size();
    if (length > m_rules.maxLength)
      return QStringLiteral("名前が長すぎます（%1 %2。この場所のファイル名は %3 %2までです）")
          .arg(length)
          .arg(lengthUnit())
          .arg(m_rules.maxLength);
    if (!m_rules.refusedCharacters.isEmpty())
      for (const QChar c : to)
        if (m_rules.refusedCharacters.contains(c))
          return QStringLiteral("この場所（%1）では名前に「%2」は使えません")
              .arg(volumeName(), shownCharacter(c));
    return QString();
  }

  // The new name must not be one that another file of the run holds at that point: the
  // rename would stop there, with part of the folder renamed.
  bool takeName(const RenameStep &step) {
    const QByteArray from = key(step.nativeFrom, step.from), to = key(step.nativeTo, step.to);
    if (from != to) {
      if (const auto it = m_holders.constFind(to); it != m_holders.constEnd()) {
        const Holder other = it.value();
        const QString folded = m_rules.caseInsensitive && step.nativeTo != nativeNameHeldBy(other)
                                   ? QStringLiteral("（この場所では大文字と小文字を区別しません）")
                                   : QString();
        const QString what = step.kind == RenameStep::Kind::ToTemporary ? QStringLiteral("一時的な名前")
                                                                        : QStringLiteral("新しい名前");
        refuse(Failure(
            Failure::FileAlreadyExists,
            other.renamed
                ? QStringLiteral("「%1」と「%2」が同じ%3「%4」になるため、変換できません%5")
                      .arg(listedName(other.listIndex), listedName(step.listIndex), what, step.to, folded)
                : QStringLiteral("「%1」の%2「%3」は、同じ変換で名前を変える「%4」の今の名前と重なるため、"
                                 "変換できません%5")
                      .arg(listedName(step.listIndex), what, step.to, listedName(other.listIndex), folded)));
        return false;
      }
      m_holders.remove(from);
    }
    // Final names differ by their numbers, and every temporary name is given before the
    // first final one: only a temporary name can stand in a later step's way.
    if (step.kind == RenameStep::Kind::ToTemporary) m_holders.insert(to, {step.listIndex, true});
    return true;
  }

  QByteArray nativeNameHeldBy(const Holder &h) const {
    if (!h.renamed) return nativeOf(h.listIndex);
    for (auto it = m_plan.steps.crbegin(); it != m_plan.steps.crend(); ++it)
      if (it->listIndex == h.listIndex) return it->nativeTo;
    return QByteArray();
  }

  // Names as the volume tells them apart.
  QByteArray key(const QByteArray &native, const QString &shown) const {
    return m_rules.caseInsensitive ? shown.toCaseFolded().toUtf8() : native;
  }

  QString lengthUnit() const {
    return m_rules.lengthInUtf16 ? QStringLiteral("文字") : QStringLiteral("バイト");
  }

  QString volumeName() const {
    switch (m_rules.kind) {
      case platform::VolumeKind::Fat:
        return QStringLiteral("FAT");
      case platform::VolumeKind::ExFat:
        return QStringLiteral("exFAT");
      case platform::VolumeKind::Other:
        break;
    }
    return QStringLiteral("このボリューム");
  }

  static QString shownCharacter(QChar c) {
    return c.unicode() < 0x20 ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                              : QString(c);
  }

  // Refusals come before any rename, so they name the file as the list shows it.
  const QString &listedName(int listIndex) const { return m_r.files[size_t(listIndex)].name; }

  void refuse(const Failure &f) {
    m_plan.failure = Failure(f.number(), f.description() + QStringLiteral("。名前は一つも変更していません"));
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
  const platform::NameRules &m_rules;
  int m_width = 0;
  QHash<QByteArray, Holder> m_holders;  // by key(): the names the run's files hold, as far as planned
};

}  // namespace

const QString &TemporaryMark() {
  static const QString mark = QStringLiteral("z0temp");
  return mark;
}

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
