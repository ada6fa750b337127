#pragma once

#include <QString>
#include <QtGlobal>

// Numbers from the user's text, as the program's conventions read them: a text that is
// no number fails with a type mismatch, halves round to the even neighbour, and a value
// that does not fit its width fails with an overflow. All failures are rb::Failure.
namespace rb {

// A decimal number text ("1", " 2.5 ", "-5", "1e3"); locale-independent.
double TextToDouble(const QString &text, const QString &what);

qint16 RoundToInt16(double value, const QString &what);
qint32 RoundToInt32(double value, const QString &what);

}  // namespace rb
