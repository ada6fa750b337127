#pragma once

#include "platform/FileSystem.h"
#include "rename/NameChecker.h"
#include "rename/NumberRules.h"
#include "rename/RenamePlan.h"
#include "rename/TemporaryName.h"
#include "toolkit/FolderText.h"

#include <QStringList>

#include <limits>
#include <map>

// The rename plan's rules written as plainly as they are said, for the tests to hold the
// program's plan against: every step looked at in the run's order, one after the other,
// against a map of who holds each name. It shares with the program only the rules of a
// single name (its key, what the volume refuses in it, how it is formed) and the words of
// the refusals, never how the steps are checked.
namespace rbtest {

class ReferencePlan {
 public:
  static rb::rename::RenamePlan of(const rb::rename::RenameRequest &r, rb::rename::Refusals refusals) {
    ReferencePlan p(r, refusals);
    p.run();
    return p.m_plan;
  }

 private:
  struct Holder {
    int index = -1;  // -1: an entry that stays
    bool renamed = false, folder = false;
    QByteArray native;
  };

  ReferencePlan(const rb::rename::RenameRequest &r, rb::rename::Refusals refusals)
      : m_r(r),
        m_collect(refusals == rb::rename::Refusals::CollectAll),
        m_rules(r.rules, [this](int i) { return shown(i); }) {}

  QString shown(int i) const {
    const rb::rename::ListedFile &f = m_r.files[size_t(i)];
    return f.name.isEmpty() ? rb::platform::decodeName(f.native) : f.name;
  }
  QByteArray nativeOf(int i) const {
    const rb::rename::ListedFile &f = m_r.files[size_t(i)];
    return f.native.isEmpty() ? rb::platform::encodePath(f.name) : f.native;
  }
  QByteArray keyOf(const QByteArray &native) const { return m_rules.key(native).name; }
  bool stopped() const { return m_plan.refused && !m_collect; }

  void refuse(int i, const rb::Failure &f) {
    m_plan.refusals.push_back({i, f.description()});
    if (!m_plan.refused)
      m_plan.failure =
          rb::Failure(f.number(), f.description() + QStringLiteral("。名前は一つも変更していません"));
    m_plan.refused = true;
    if (!m_collect) m_plan.steps.clear();
  }

  // The step checked against the names held now: taken, or refused and nothing changed.
  bool take(const rb::rename::RenameStep &step) {
    bool made = true;
    if (const QString problem = m_rules.nameProblem(step.to, step.nativeTo); !problem.isEmpty()) {
      refuse(step.listIndex, m_rules.refusal(step, problem));
      made = false;
    } else {
      const QByteArray from = keyOf(step.nativeFrom), to = keyOf(step.nativeTo);
      const auto held = m_held.find(to);
      if (from != to && held != m_held.end()) {
        const rb::rename::NameHolder other{&held->second.native, held->second.index, held->second.renamed,
                                           held->second.folder};
        refuse(step.listIndex, m_rules.refusal(step, other));
        made = false;
      } else {
        m_held[to] = {step.listIndex, true, false, step.nativeTo};
        if (from != to) m_held.erase(from);
      }
    }
    if (made || m_collect) m_plan.steps.push_back(step);
    return made;
  }

  void run() {
    qint16 current = 0;
    int width = 0;
    try {
      current = rb::rename::StartCurrentNumber(m_r.startText);
      m_plan.startCurrentNumber = current;
      m_plan.digitCount = rb::rename::DigitCountFromText(m_r.digitText);
      width = rb::rename::NumberPatternWidth(*m_plan.digitCount);
    } catch (const rb::Failure &f) {
      m_plan.failure = f;
      return;
    }
    m_plan.destPath = rb::NormalizeFolderPath(m_r.folder);
    int selected = 0, pictures = 0;
    for (const rb::rename::ListedFile &f : m_r.files)
      if (!f.isCompanion()) {
        ++pictures;
        selected += f.selected ? 1 : 0;
      }
    const bool twoPhase = selected == pictures;
    m_plan.mode = twoPhase ? rb::rename::RenameMode::TwoPhase : rb::rename::RenameMode::Direct;
    for (const rb::rename::Refusal &r : m_r.refusedBefore)
      refuse(r.listIndex, rb::Failure(rb::Failure::BadFileName, r.reason));
    if (stopped()) return;

    // Every selected file holds its name; the rest keep theirs, as does every other entry.
    const size_t n = m_r.files.size();
    for (size_t i = 0; i < n; ++i)
      if (m_r.files[i].selected) m_held[keyOf(nativeOf(int(i)))] = {int(i), false, false, nativeOf(int(i))};
    for (size_t i = 0; i < n; ++i)
      if (!m_r.files[i].selected && !nativeOf(int(i)).isEmpty())
        m_held.try_emplace(keyOf(nativeOf(int(i))), Holder{-1, false, false, nativeOf(int(i))});
    for (const rb::platform::NamedEntry &e : m_r.entries)
      m_held.try_emplace(keyOf(e.name), Holder{-1, false, e.folder, e.name});

    std::vector<QString> temporary(n);
    std::vector<QByteArray> nativeTemporary(n);
    std::vector<bool> moved(n, false);
    if (twoPhase)
      for (size_t i = 0; i < n && !stopped(); ++i) {
        const rb::rename::ListedFile &f = m_r.files[i];
        if (!rb::rename::TemporaryNameOf(f.name, nativeOf(int(i)), rb::rename::EndOf(f, m_r.extension),
                                         temporary[i], nativeTemporary[i])) {
          refuse(int(i),
                 rb::Failure(rb::Failure::InvalidArgument, rb::rename::TooShortForTemporaryName(f.name)));
          continue;
        }
        moved[i] = take({.kind = rb::rename::RenameStep::Kind::ToTemporary,
                         .listIndex = int(i),
                         .from = f.name,
                         .to = temporary[i],
                         .nativeFrom = nativeOf(int(i)),
                         .nativeTo = nativeTemporary[i]});
      }
    std::vector<int> numberOf(n, 0);
    for (size_t i = 0; i < n && !stopped(); ++i) {
      const rb::rename::ListedFile &f = m_r.files[i];
      if (!f.selected) continue;
      if (f.isCompanion()) {
        numberOf[i] = numberOf[size_t(f.companionOf)];
        if (numberOf[i] > std::numeric_limits<qint16>::max()) continue;  // its picture is refused
      } else {
        try {
          current = rb::rename::NextNumber(current, shown(int(i)));
        } catch (const rb::Failure &overflow) {
          numberOf[i] = std::numeric_limits<qint16>::max() + 1;
          refuse(int(i), overflow);
          continue;
        }
        numberOf[i] = current;
      }
      if (width > m_r.rules.maxLength) {
        refuse(int(i),
               rb::Failure(rb::Failure::BadFileName,
                           QStringLiteral("桁数 %1 では名前が長すぎるため、「%2」の名前を変更できません"
                                          "（この場所のファイル名は %3 %4までです）")
                               .arg(width)
                               .arg(shown(int(i)))
                               .arg(m_r.rules.maxLength)
                               .arg(m_rules.lengthUnit())));
        continue;
      }
      const QString to = m_r.head + rb::rename::NumberText(qint16(numberOf[i]), width) + m_r.tail +
                         rb::rename::EndOf(f, m_r.extension);
      const auto number = qint16(numberOf[i]);
      take({.kind = rb::rename::RenameStep::Kind::ToFinal,
            .listIndex = int(i),
            .from = moved[i] ? temporary[i] : f.name,
            .to = to,
            .nativeFrom = moved[i] ? nativeTemporary[i] : nativeOf(int(i)),
            .nativeTo = rb::platform::encodePath(to),
            .number = number,
            .showsNotice = number > rb::rename::NoticeAbove});
    }
    if (m_plan.refused) return;
    if (current == std::numeric_limits<qint16>::max()) {
      m_plan.failure = rb::Failure(rb::Failure::Overflow, QString());
      return;
    }
    m_plan.nextStart = current + 1;
  }

  const rb::rename::RenameRequest &m_r;
  const bool m_collect;
  rb::rename::NameChecker m_rules;  // the rules of one name, and the words
  std::map<QByteArray, Holder> m_held;
  rb::rename::RenamePlan m_plan;
};

// A plan as one text: its steps, where it stops and why, what it refuses. The words of the
// closing overflow are not the reference's to know: only that it is one.
inline QString Planned(const rb::rename::RenamePlan &p) {
  QStringList t;
  for (const rb::rename::RenameStep &s : p.steps)
    t << QStringLiteral("%1 %2 %3>%4 %5>%6 #%7%8")
             .arg(int(s.kind))
             .arg(s.listIndex)
             .arg(s.from, s.to, QString::fromLatin1(s.nativeFrom.toHex()),
                  QString::fromLatin1(s.nativeTo.toHex()))
             .arg(s.number)
             .arg(s.showsNotice ? QStringLiteral("!") : QString());
  const bool closing = p.failure && !p.refused && p.failure->number() == rb::Failure::Overflow;
  t << QStringLiteral("failure %1 %2")
           .arg(p.failure ? p.failure->number() : 0)
           .arg(p.failure && !closing ? p.failure->description() : QString());
  t << QStringLiteral("refused %1 next %2 mode %3")
           .arg(p.refused)
           .arg(p.nextStart.value_or(-1))
           .arg(int(p.mode));
  for (const rb::rename::Refusal &r : p.refusals)
    t << QStringLiteral("refusal %1 %2").arg(r.listIndex).arg(r.reason);
  return t.join(QLatin1Char('\n'));
}

}  // namespace rbtest
