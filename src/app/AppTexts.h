#pragma once

#include <QString>

// The main window's own message texts that more than one of its commands shows.
namespace rb::AppTexts {

// A command that cannot run while view mode shows the right folder's pictures, and the
// title it is told under.
inline const QString RefusedInViewMode = QStringLiteral("画像表示モードでは変更できません");
inline const QString ViewModeTitle = QStringLiteral("画像表示モード");

}  // namespace rb::AppTexts
