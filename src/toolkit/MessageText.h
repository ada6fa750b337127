#pragma once

#include <QString>

// Texts of message boxes made to fit on a screen, whatever names they carry (a stored
// path can be megabytes long). Both ends of a shortened piece stay: the start of a path
// and the file name at its end.
namespace rb {

// A name in 「」 longer than this is shortened in its middle.
constexpr int MaxShownNameChars = 100;
// A line still longer than this is shortened in its middle.
constexpr int MaxShownLineChars = 1000;
// Past this many lines, the middle ones give way to a line of "…".
constexpr int MaxShownLines = 40;

// `text` cut to maxChars characters by replacing its middle with "…"; shorter texts are
// returned as they are. Never splits a character made of two UTF-16 units.
QString ShortenMiddle(const QString &text, int maxChars);

// The text as a message box shows it, by the limits above.
QString FitMessageText(const QString &text);

}  // namespace rb
