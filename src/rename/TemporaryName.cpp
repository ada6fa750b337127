#include "TemporaryName.h"

#include "platform/FileSystem.h"

namespace rb::rename {

namespace {

constexpr int StemCut = 4;  // the temporary name drops this many characters of the old one

}  // namespace

const QString &TemporaryMark() {
  static const QString mark = QStringLiteral("z0temp");
  return mark;
}

QString TooShortForTemporaryName(const QString &shown) {
  return QStringLiteral("「%1」は名前が短すぎるため、一時的な名前を作れません").arg(shown);
}

bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension, QString &shown,
                     QByteArray &nativeShown) {
  return TemporaryNameOf(name, native, extension, platform::encodePath(TemporaryMark() + extension), shown,
                         nativeShown);
}

bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension,
                     const QByteArray &nativeEnd, QString &shown, QByteArray &nativeShown) {
  // A name that is not valid text is cut by its bytes: its characters are unknown.
  const bool text = platform::isFaithfulName(native);
  if ((text ? name.size() : native.size()) < StemCut) return false;
  const auto cutBytes = [&] {
    nativeShown.clear();
    nativeShown.reserve(native.size() - StemCut + nativeEnd.size());
    nativeShown.append(native.constData(), native.size() - StemCut).append(nativeEnd);
  };
  if (text) {
    shown.clear();
    shown.reserve(name.size() - StemCut + TemporaryMark().size() + extension.size());
    shown.append(QStringView(name).left(name.size() - StemCut)).append(TemporaryMark()).append(extension);
    // A name ending in four ASCII characters (".jpg") ends in the same four bytes.
    bool ascii = native.size() >= StemCut;
    for (qsizetype c = name.size() - StemCut; ascii && c < name.size(); ++c)
      ascii =
          name[c].unicode() < 0x80 && uchar(native[native.size() - (name.size() - c)]) == name[c].unicode();
    if (ascii)
      cutBytes();
    else
      nativeShown = platform::encodePath(shown);
  } else {
    cutBytes();
    shown = platform::decodeName(nativeShown);
  }
  return true;
}

}  // namespace rb::rename
