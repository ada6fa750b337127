#pragma once

#include "reader/ReaderWire.h"

#include <QByteArray>
#include <QString>

// The words the window gives what the readers could not read: the mark in the list of a
// run's dates, and the cause in the description of a failure.
namespace rb::readers {

// 日時の元 of a file whose metadata could not be read (it is numbered by its modified time).
QString UnreadableMark();

// Why a file could not be read, as one clause ("時間内に読み終わりませんでした").
QString CauseText(reader::ReadCause cause, int systemCode);

// "ファイル「IMG_0001.HEIC」を読めません：…", the name in the program's text.
QString UnreadableText(const QByteArray &name, reader::ReadCause cause, int systemCode);

}  // namespace rb::readers
