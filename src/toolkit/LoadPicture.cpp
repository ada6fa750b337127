#include "LoadPicture.h"

#include "Failure.h"
#include "PictureExtensions.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "readers/ReaderImage.h"
#include "readers/ReaderPool.h"
#include "readers/ReaderTexts.h"

#include <QFile>
#include <QImageReader>

namespace rb {

namespace {

// What the program opens as a picture. The decision is made from the content, so a
// photo saved under the wrong extension opens; other formats Qt may offer (TGA, whose
// files have no signature, would take text files for pictures) are refused.
bool isPictureFormat(const QByteArray &format) {
  static const QList<QByteArray> formats = {"jpeg", "jpg", "gif", "bmp", "ico", "cur", "png", "webp", "tiff"};
  return formats.contains(format.toLower());
}

QString readerCause(const QImageReader &reader) {
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
      return readers::CauseText(reader::ReadCause::NotAPicture, 0);
    case QImageReader::InvalidDataError:
      return QStringLiteral("画像のデータが壊れています");
    case QImageReader::DeviceError:
      return QStringLiteral("ファイルを読めません");
    case QImageReader::FileNotFoundError:
      return QStringLiteral("ファイルが見つかりません");
    case QImageReader::UnknownError:
      break;
  }
  return QStringLiteral("画像を読み込めません");
}

QString whatOf(const QByteArray &nativePath) {
  return QStringLiteral("ファイル「%1」の画像を読み込めません").arg(platform::decodeName(nativePath));
}

[[noreturn]] void refuse(const QByteArray &nativePath, const QString &cause) {
  throw Failure(Failure::InvalidPicture, whatOf(nativePath) + QStringLiteral("：") + cause);
}

// Qt refuses to allocate images above 256 MB; a 100-megapixel photo needs 400.
void raiseAllocationLimit() {
  static const bool raised = [] {
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 8 / (1024 * 1024)));
    return true;
  }();
  Q_UNUSED(raised);
}

// A picture Qt does not decode, through a reader: decoded there for the box (or at its
// natural size where the whole picture is kept), handed over in shared memory.
Picture LoadThroughReader(const QByteArray &nativePath, const PictureRequest &request, bool keepFull,
                          const std::function<void()> &keepAlive) {
  const platform::NativePath path(nativePath);
  platform::FolderHandle folder;
  if (const platform::FileResult r = folder.open(path.parent().text()); !r.ok())
    throw Failure::fromFile(r, whatOf(nativePath));
  const readers::PictureAnswer answer =
      request.readers->Picture(folder, path.name(), keepFull ? QSize() : request.boxSize, keepAlive);
  if (answer.facts.status != reader::ReadStatus::Read)
    refuse(nativePath, readers::CauseText(answer.facts.cause, answer.facts.systemCode));
  QImage image = readers::ReaderImage(answer);
  if (image.isNull()) refuse(nativePath, QStringLiteral("画像のデータが壊れています"));
  const auto fitted = [&](const QImage &from) {
    return request.boxSize.isEmpty() || request.boxSize == from.size()
               ? from
               : from.scaled(request.boxSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  if (!keepFull)
    return Picture(QSize(answer.facts.naturalWidth, answer.facts.naturalHeight), fitted(image), QImage());
  QImage shown = fitted(image);
  const QSize size = image.size();
  return Picture(size, std::move(shown), std::move(image));
}

}  // namespace

Picture LoadPicture(const QByteArray &nativePath, const PictureRequest &request, platform::FileStamp *stamp,
                    const std::function<void()> &keepAlive) {
  raiseAllocationLimit();
  QFile file;
  platform::FileStamp opened;
  if (const platform::FileResult r = platform::openForReading(nativePath, file, opened); !r.ok())
    throw Failure::fromFile(r, whatOf(nativePath));
  if (stamp) *stamp = opened;

  const bool keepFull = opened.size <= request.keepFullUpTo || request.boxSize.isEmpty();
  // A RAW file is a TIFF container to Qt, whose first picture is at most a thumbnail: its
  // largest preview is the reader's to find.
  if (request.readers && HasRawExtension(platform::decodeName(nativePath)))
    return LoadThroughReader(nativePath, request, keepFull, keepAlive);
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead() || !isPictureFormat(reader.format())) {
    if (request.readers) return LoadThroughReader(nativePath, request, keepFull, keepAlive);
    refuse(nativePath, readers::CauseText(reader::ReadCause::NotAPicture, 0));
  }
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  // A picture turned by a quarter is stored on its side.
  const bool onSide = reader.transformation() & QImageIOHandler::TransformationRotate90;
  const QSize natural = onSide ? stored.transposed() : stored;
  if (stored.isValid() && qint64(stored.width()) * stored.height() > MaxPicturePixels)
    refuse(
        nativePath,
        QStringLiteral("画像が大きすぎます（%1 × %2 ピクセル）").arg(natural.width()).arg(natural.height()));

  // The box's decoding is asked of the decoder, in the picture's stored orientation.
  const bool decodeForBox = !keepFull && stored.isValid();
  if (decodeForBox) reader.setScaledSize(onSide ? request.boxSize.transposed() : request.boxSize);
  QImage image = reader.read();
  if (image.isNull()) refuse(nativePath, readerCause(reader));
  if (decodeForBox) return Picture(natural, std::move(image), QImage());

  QImage shown = request.boxSize.isEmpty() || request.boxSize == image.size()
                     ? image
                     : image.scaled(request.boxSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QSize size = image.size();
  return Picture(size, std::move(shown), keepFull ? std::move(image) : QImage());
}

}  // namespace rb
