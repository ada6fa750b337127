#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace rb::platform {
struct NameRules;
}

// The names a transfer gives where a name is taken, on native bytes (a name that is not
// valid text keeps its bytes).
namespace rb::transfer {

// "photo.jpg" → "photo" and ".jpg"; ".profile" has no extension; "a.tar.gz" keeps ".gz".
struct NameParts {
  QByteArray stem, extension;
};
NameParts SplitName(const QByteArray &name);

// Both kept: the copy's k-th name (k from 2): "photo (2).jpg".
QByteArray NumberedName(const QByteArray &name, int k);

// A copy onto itself: the k-th name (k from 1): "photo - コピー.jpg", "photo - コピー (2).jpg".
QByteArray CopyName(const QByteArray &name, int k);

// The first name(k), k = first, first + 1, …, that `taken` does not hold; empty when the
// first 10,000 are all taken.
QByteArray FirstFreeName(const std::function<QByteArray(int)> &name, int first,
                         const std::function<bool(const QByteArray &)> &taken);

// Why the volume of `rules` refuses the bare name, in words ("" when it takes it).
QString NameRefusal(const QByteArray &name, const platform::NameRules &rules);

}  // namespace rb::transfer
