#pragma once

#include "toolkit/MessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace rbtest {

// The scripted double of the program's message boxes and questions: every message and
// every question shown goes into one ordered log, `shown`, and returns at once.
//
// Questions are answered from the script: answerNext("replace", rb::Captions::Skip)
// answers the next "replace" question with スキップ(&S); answerEvery keeps answering
// every question of its kind. A question nobody scripted is answered with its Esc answer
// (so a missing script never replaces or deletes a file) and logged as unscripted; so is
// a scripted answer the question does not offer. A test sees both in faults().
//
// Name dialogs likewise: answerNextName("folderName", "new", rb::Captions::Ok) types
// "new" and presses OK; rb::Captions::Cancel or CloseBox close it without a name. An
// unscripted one is closed by its close box and logged as unscripted.
class RecordingMessages final : public rb::MessageSink {
 public:
  struct Shown {
    QString text;
    rb::MessageIcon icon;
    QString title;              // as asked for; "" means the program's title
    QWidget *parent = nullptr;  // the window it was shown over

    // A question only:
    bool question = false;
    QString kind;
    QStringList answers;
    QString enterAnswer, escapeAnswer;
    QString applyToAllCaption;
    bool hasExtraContent = false;
    std::function<QWidget *(QWidget *parent)> extraContent;  // to build it as the dialog would
    QString answer;                                          // what the double answered
    bool applyToAll = false;
    bool scripted = false;  // false: answered with the Esc answer, for want of a script

    // A name dialog only (its kind and title above; `text` is what was typed, `answer`
    // the button that closed it):
    bool nameDialog = false;
  };

  // The button of a name dialog's script that stands for its close box.
  static inline const QString CloseBox = QStringLiteral("(close box)");

  void show(QWidget *parent, const QString &text, rb::MessageIcon icon, const QString &title) override {
    Shown s;
    s.parent = parent;
    s.text = text;
    s.icon = icon;
    s.title = title;
    record(s);
  }

  rb::Reply ask(QWidget *parent, const rb::Question &q) override {
    Shown s;
    s.parent = parent;
    s.question = true;
    s.text = q.text;
    s.icon = q.icon;
    s.title = q.title;
    s.kind = q.kind;
    s.answers = q.answers;
    s.enterAnswer = q.answers.value(q.enterAnswer);
    s.escapeAnswer = q.answers.value(q.escapeIndex());
    s.applyToAllCaption = q.applyToAll;
    s.hasExtraContent = bool(q.extraContent);
    s.extraContent = q.extraContent;

    rb::Reply reply;
    reply.index = q.escapeIndex();
    bool offered = true;
    for (int i = 0; i < m_script.size(); ++i) {
      const Script &next = m_script.at(i);
      if (next.kind != q.kind) continue;
      const int index = int(q.answers.indexOf(next.answer));
      if (index >= 0) {
        reply.index = index;
        reply.applyToAll = next.applyToAll && !q.applyToAll.isEmpty();
        s.scripted = true;
      } else {
        offered = false;
        m_faults << QStringLiteral("the %1 question offers no answer \"%2\" (%3)")
                        .arg(q.kind, next.answer, q.answers.join(QStringLiteral(", ")));
      }
      if (!next.every) m_script.removeAt(i);
      break;
    }
    if (!s.scripted && offered) m_faults << QStringLiteral("unscripted %1 question: %2").arg(q.kind, q.text);
    reply.answer = q.answers.value(reply.index);
    s.answer = reply.answer;
    s.applyToAll = reply.applyToAll;
    record(s);
    return reply;
  }

  rb::NameReply askName(QWidget *, const rb::NameRequest &request) override {
    Shown s;
    s.nameDialog = true;
    s.kind = request.kind;
    s.title = request.title;
    s.answer = CloseBox;
    for (int i = 0; i < m_names.size(); ++i) {
      if (m_names.at(i).kind != request.kind) continue;
      s.text = m_names.at(i).typed;
      s.answer = m_names.at(i).button;
      s.scripted = true;
      m_names.removeAt(i);
      break;
    }
    if (!s.scripted)
      m_faults << QStringLiteral("unscripted %1 name dialog: %2").arg(request.kind, request.title);
    record(s);
    rb::NameReply reply;
    reply.ok = s.answer == rb::Captions::Ok;
    if (reply.ok) reply.name = s.text;
    return reply;
  }

  // The next name dialog of `kind`: `typed` is typed into it, then `button` closes it
  // (rb::Captions::Ok, rb::Captions::Cancel or CloseBox).
  void answerNextName(const QString &kind, const QString &typed, const QString &button) {
    m_names.push_back({kind, typed, button});
  }

  // The next question of `kind` gets `answer` (a caption as the question offers it).
  void answerNext(const QString &kind, const QString &answer, bool applyToAll = false) {
    m_script.push_back({kind, answer, applyToAll, false});
  }
  // Every question of `kind` from now on gets `answer`.
  void answerEvery(const QString &kind, const QString &answer, bool applyToAll = false) {
    m_script.push_back({kind, answer, applyToAll, true});
  }

  // Unscripted questions and answers a question did not offer, in the order they came;
  // answerNext scripts that no question used.
  QStringList faults() const {
    QStringList all = m_faults;
    for (const Script &s : m_script)
      if (!s.every) all << QStringLiteral("unused answer for a %1 question: %2").arg(s.kind, s.answer);
    for (const NameScript &n : m_names)
      all << QStringLiteral("unused name for a %1 dialog: %2").arg(n.kind, n.typed);
    return all;
  }

  QList<Shown> questions() const {
    QList<Shown> q;
    for (const Shown &s : shown)
      if (s.question) q << s;
    return q;
  }
  // The texts of the messages and questions (name dialogs left out).
  QStringList texts() const {
    QStringList t;
    for (const Shown &s : shown)
      if (!s.nameDialog) t << s.text;
    return t;
  }
  QList<Shown> nameDialogs() const {
    QList<Shown> n;
    for (const Shown &s : shown)
      if (s.nameDialog) n << s;
    return n;
  }
  void clear() {
    shown.clear();
    m_faults.clear();
  }

  QList<Shown> shown;
  std::function<void(const Shown &)> onShow;  // e.g. to look at the screen while "shown"

 private:
  struct Script {
    QString kind, answer;
    bool applyToAll, every;
  };

  void record(const Shown &s) {
    shown.push_back(s);
    if (onShow) onShow(shown.back());
  }

  struct NameScript {
    QString kind, typed, button;
  };

  QList<Script> m_script;
  QList<NameScript> m_names;
  QStringList m_faults;
};

}  // namespace rbtest
