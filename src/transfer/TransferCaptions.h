#pragma once

#include "toolkit/Question.h"

// The answers of the file operation's own questions, beside the common ones.
namespace rb::Captions {
inline const QString KeepBoth = QStringLiteral("両方残す(&K)");
inline const QString DeletePermanently = QStringLiteral("完全に削除(&D)");
}  // namespace rb::Captions
