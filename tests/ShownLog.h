#pragma once

#include "RecordingMessages.h"

#include <QtTest>

namespace rbtest {

// Checks what was shown, in order: each "part&part" entry is in the text of the message
// (or, "?kind&part", of the question of that kind) shown in that place of the log.
inline void VerifyShown(const RecordingMessages &messages, const QStringList &expected) {
  QStringList log;
  for (const auto &s : messages.shown)
    log << (s.question ? QLatin1Char('?') + s.kind + QLatin1Char(' ') : QString()) + s.text;
  QVERIFY2(messages.shown.size() == expected.size(), qPrintable(log.join(QStringLiteral(" | "))));
  for (int i = 0; i < expected.size(); ++i) {
    QStringList parts = expected[i].split(QLatin1Char('&'));
    const auto &s = messages.shown[i];
    if (parts.first().startsWith(QLatin1Char('?'))) {
      QVERIFY2(s.question && s.kind == parts.first().mid(1), qPrintable(log[i]));
      parts.removeFirst();
    } else {
      QVERIFY2(!s.question, qPrintable(log[i]));
    }
    for (const QString &part : parts)
      QVERIFY2(s.text.contains(part), qPrintable(log[i] + QStringLiteral(" lacks ") + part));
  }
}

}  // namespace rbtest
