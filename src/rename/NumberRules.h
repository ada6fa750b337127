#pragma once

#include <QString>
#include <QtGlobal>

// How the numbering row's texts become the numbers and number texts of a rename run.
// Every failure is an rb::Failure with the number the run reports it by.
namespace rb::rename {

// Longest bare name any supported file system takes, in bytes. A digit count above it
// can name no file, so a run refuses it before forming any name.
constexpr int MaxNameBytes = 255;

// The start-number text less one, rounded half to even: the CurrentNumber a run starts
// from. No number (the empty text included) fails with 13, a result outside 16 bits with 6.
qint16 StartCurrentNumber(const QString &startText);

// The digit-count text as a 32-bit whole number, rounded half to even (13, 6).
qint32 DigitCountFromText(const QString &digitText);

// Width the number text is padded to: 0 (plain decimal) for a count of 0, else the count.
// A negative count fails with 5.
int NumberPatternWidth(qint32 digitCount);

// The number written with a pattern of `width` zeros: at least that many digits, never
// cut, the minus sign before the padded digits (-5 at width 3 gives "-005").
QString NumberText(qint16 number, int width);
// The same written into `buffer`, for the many names of a run, where `width` is at most
// MaxNameBytes: the sign, the padding and five digits.
constexpr int NumberTextRoom = 1 + MaxNameBytes + 5;
QLatin1StringView NumberText(qint16 number, int width, char (&buffer)[NumberTextRoom]);

// The number after `current`, for the file `name`; past 32767 fails with 6, naming it.
qint16 NextNumber(qint16 current, const QString &name);

}  // namespace rb::rename
