#include "FileCard.h"

#include "platform/FileTransfer.h"
#include "platform/NativePath.h"
#include "toolkit/Failure.h"
#include "toolkit/LoadPicture.h"
#include "toolkit/PictureExtensions.h"

namespace rb::transfer {

namespace {

constexpr int ThumbnailSide = 96;
constexpr qint64 LargestThumbnailSource = 64 << 20;

}  // namespace

FileCard FileCard::Of(const QByteArray &nativePath, readers::ReaderPool *readers) {
  FileCard card;
  card.name = platform::decodeName(platform::NativePath(nativePath).name());
  platform::FileFacts facts;
  if (!platform::fileFacts(nativePath, facts).ok()) return card;
  card.exists = true;
  card.isFolder = facts.isFolder;
  card.size = facts.size;
  card.modified = facts.modified;
  if (card.isFolder || card.size > LargestThumbnailSource || !HasPictureExtension(card.name)) return card;
  try {
    const Picture picture = LoadPicture(nativePath, {QSize(ThumbnailSide, ThumbnailSide), -1, readers});
    card.thumbnail =
        picture.ScaledTo(picture.Size().scaled(ThumbnailSide, ThumbnailSide, Qt::KeepAspectRatio));
  } catch (const Failure &) {
    // Not a picture after all: the icon stands for it.
  }
  return card;
}

}  // namespace rb::transfer
