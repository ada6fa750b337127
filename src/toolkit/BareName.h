#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Which names a file or a folder may be given inside a folder, whatever the volume: a name
// with "/" or NUL would leave the folder or be cut, "." and ".." are the folders
// themselves. What a volume refuses on top (length, characters) is its own rule.
namespace rb {

enum class BareNameFault { None, Empty, Slash, Nul, DotName };

BareNameFault bareNameFault(QStringView name);
BareNameFault bareNameFault(QByteArrayView native);

// The fault in words, for a name of a file ("" for None).
QString bareNameFaultText(BareNameFault fault);

// Text from elsewhere (a camera's model) made fit to stand inside a name: every character
// no name may hold, and every one of `refusedAlso` (what the volume refuses besides), by
// `replacement`.
QString nameCharactersOnly(QString text, QStringView refusedAlso, QChar replacement);

}  // namespace rb
