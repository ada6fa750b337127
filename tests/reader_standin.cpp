// A stand-in for the program's reader, for the tests of the reader pool: the real loop and
// channel (ReaderServer), with a "parser" that does what each file's first word tells it,
// as a hostile file makes a real parser do:
//   date YYYY:MM:DD HH:MM:SS   answers that date
//   crash | abort | exit       dies of SIGSEGV, aborts, ends with status 3
//   hang                       loops for ever
//   hog                        allocates and touches memory without end (past 1 GiB it
//                              stops and loops, so a layer without a cap meets its deadline
//                              before the machine's memory runs out)
//   garble                     answers something that is not an answer
//   pixels W H                 a picture of W × H pixels, pixel (x, y) = (x, y, 7, 255)
// and anything else: a file without metadata.
#include "platform/ReaderEndpoint.h"
#include "reader/ExifDateText.h"
#include "reader/FileReader.h"
#include "reader/ReaderServer.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace rb::reader;

[[noreturn]] void Spin() {
  std::atomic<unsigned long> turns{0};
  for (;;) turns.fetch_add(1, std::memory_order_relaxed);
}

class StandInReader : public FileReader {
 public:
  FileFacts Facts(const uchar *data, qint64 size) override {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(qMin<qint64>(size, 200)));
    const QByteArray word = text.split(' ').value(0).trimmed();
    if (word == "crash") std::raise(SIGSEGV);
    if (word == "abort") std::abort();
    if (word == "exit") std::_Exit(3);
    if (word == "hang") Spin();
    if (word == "hog") Hog();
    FileFacts f;
    f.status = ReadStatus::NoMetadata;
    if (word == "garble") {
      f.status = ReadStatus::Read;  // a date with no tag it came from: not an answer
      return f;
    }
    if (word == "date") {
      if (const auto at = FromExifText(text.mid(5, 19).toStdString(), std::string())) {
        f.status = ReadStatus::Read;
        f.takenNs = *at;
        f.tag = DateTag::Original;
      }
    }
    return f;
  }

  PictureFacts Picture(const uchar *data, qint64 size, QSize,
                       std::unique_ptr<rb::platform::SharedBlock> &block) override {
    const QList<QByteArray> words =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(qMin<qint64>(size, 200))).split(' ');
    PictureFacts p;
    p.cause = ReadCause::NotAPicture;
    if (words.value(0) == "hang") Spin();
    if (words.value(0) == "crash") std::raise(SIGSEGV);
    if (words.value(0) != "pixels") return p;
    const int w = words.value(1).toInt(), h = words.value(2).trimmed().toInt();
    rb::platform::FileResult made;
    block = rb::platform::SharedBlock::create(qint64(w) * 4 * h, made);
    if (!block) return p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uchar *px = block->writable() + (qint64(y) * w + x) * 4;
        px[0] = uchar(x);
        px[1] = uchar(y);
        px[2] = 7;
        px[3] = 255;
      }
    block->seal();
    p.status = ReadStatus::Read;
    p.cause = ReadCause::None;
    p.layout = PixelLayout::Rgba8888;
    p.width = p.naturalWidth = w;
    p.height = p.naturalHeight = h;
    p.stride = w * 4;
    p.bytes = quint64(block->size());
    return p;
  }

 private:
  [[noreturn]] static void Hog() {
    std::vector<char *> held;
    constexpr size_t Chunk = 16 << 20;
    for (size_t total = 0; total < (size_t(1) << 30); total += Chunk) {
      held.push_back(new char[Chunk]);
      memset(held.back(), 1, Chunk);
    }
    Spin();
  }
};

}  // namespace

int main() {
  rb::platform::ReaderEndpoint endpoint;
  if (!endpoint.open().ok()) return 2;
  StandInReader reader;
  return ReaderServer(endpoint, reader).Run();
}
