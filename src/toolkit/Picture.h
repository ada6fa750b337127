#pragma once

#include <QImage>
#include <QSize>

#include <memory>

namespace rb {

// A loaded picture. Copies share one decoding, so a box handed another box's picture
// shows the same picture without reading the file again.
//
// A photo is large and the boxes are small: a picture keeps the decoding made for the
// box it was loaded for, and the picture at its natural size only when that was asked
// for (a small file the zoom window may open).
class Picture {
 public:
  Picture() = default;
  // naturalSize: the picture's own size, upright. shown: the decoding for the box.
  // full: the natural-size picture, or null when it was not kept.
  Picture(QSize naturalSize, QImage shown, QImage full);

  bool isNull() const { return !d; }
  QSize Size() const;  // natural size in pixels, upright
  const QImage &Shown() const;
  const QImage &Full() const;  // null when not kept
  bool HasFull() const { return !Full().isNull(); }
  qint64 Bytes() const;  // memory held by the decodings

  // The picture scaled into target: the finest decoding there is, averaged down (not
  // merely sampled) when it is larger than the target.
  QImage ScaledTo(QSize target) const;

 private:
  struct Data;
  std::shared_ptr<const Data> d;
};

}  // namespace rb
