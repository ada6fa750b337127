#include "Picture.h"

namespace rb {

struct Picture::Data {
  QSize natural;
  QImage shown;
  QImage full;
};

Picture::Picture(QSize naturalSize, QImage shown, QImage full)
    : d(std::make_shared<const Data>(Data{naturalSize, std::move(shown), std::move(full)})) {}

QSize Picture::Size() const { return d ? d->natural : QSize(); }

const QImage &Picture::Shown() const {
  static const QImage none;
  return d ? d->shown : none;
}

const QImage &Picture::Full() const {
  static const QImage none;
  return d ? d->full : none;
}

qint64 Picture::Bytes() const {
  if (!d) return 0;
  const qint64 shown = d->shown.sizeInBytes();
  // The two are often one image (a small picture shown at its own size).
  return d->full.isNull() || d->full.cacheKey() == d->shown.cacheKey() ? shown
                                                                       : shown + d->full.sizeInBytes();
}

QImage Picture::ScaledTo(QSize target) const {
  if (!d || target.isEmpty()) return QImage();
  const QImage &source = HasFull() ? d->full : d->shown;
  if (source.size() == target) return source;
  return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace rb
