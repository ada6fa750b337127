#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

// The program's small pictures, drawn in code: the window icon, the logo of the view
// row and the pictures of the picture buttons.
namespace rb::Pictures {

QIcon ProgramIcon();
QIcon NewFolder();
QIcon WasteBin();
QIcon UpTriangle();
QIcon DownTriangle();
QPixmap Logo(const QSize &size, const QFont &font);

}  // namespace rb::Pictures
