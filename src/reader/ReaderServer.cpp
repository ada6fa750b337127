#include "ReaderServer.h"

#include "platform/MappedFile.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace rb::reader {

namespace {

// No picture file needs more of its bytes mapped: the rest of a larger one (a video under
// a picture's name, a scan of gigabytes) is left unseen rather than counted in the cap.
constexpr qint64 MaxMappedBytes = qint64(768) << 20;

}  // namespace

ReaderServer::ReaderServer(platform::ReaderEndpoint &endpoint, FileReader &reader)
    : m_endpoint(endpoint), m_reader(reader) {}

template <typename Answer, typename Read>
Answer ReaderServer::Open(const QByteArray &name, Read read) {
  Answer answer;
  if (m_folderError != 0) {
    answer.cause = ReadCause::OpenFailed;
    answer.systemCode = m_folderError;
    return answer;
  }
  platform::MappedFile file;
  if (const platform::FileResult r = m_endpoint.map(name, file, MaxMappedBytes); !r.ok()) {
    answer.cause = ReadCause::OpenFailed;
    answer.systemCode = r.systemCode;
    return answer;
  }
  if (file.size() == 0) {
    answer.cause = ReadCause::NotAPicture;
    return answer;
  }
  return read(file);
}

int ReaderServer::Run() {
  // At its memory cap a reader ends, saying why; the window starts another. (Unwinding
  // an allocation that failed deep in a parser would leave the next file a broken heap.)
  std::set_new_handler([] { std::_Exit(ExitOutOfMemory); });
  if (!m_endpoint.send(EncodeHello()).ok()) return 0;
  QByteArray frame;
  while (m_endpoint.receive(frame)) {
    const std::optional<Request> request = DecodeRequest(frame);
    if (!request) return 2;
    switch (request->kind) {
      case RequestKind::Folder: {
        const platform::FileResult r = m_endpoint.useFolder(request->folderPath);
        m_folderError = r.ok() ? 0 : r.systemCode;
        break;
      }
      case RequestKind::Facts:
        for (size_t i = 0; i < request->names.size(); ++i) {
          const FileFacts facts = Open<FileFacts>(request->names[i], [&](const platform::MappedFile &file) {
            return m_reader.Facts(file.data(), file.size());
          });
          if (!m_endpoint.send(EncodeFactsAnswer(quint32(i), facts)).ok()) return 0;
        }
        break;
      case RequestKind::Picture: {
        std::unique_ptr<platform::SharedBlock> block;
        PictureFacts picture =
            Open<PictureFacts>(request->names.front(), [&](const platform::MappedFile &file) {
              return m_reader.Picture(file.data(), file.size(), request->box, block);
            });
        if (picture.status == ReadStatus::Read && (!block || picture.bytes != quint64(block->size()))) {
          picture = PictureFacts();
          picture.cause = ReadCause::Garbled;
        }
        const bool withBlock = picture.status == ReadStatus::Read;
        if (!m_endpoint.send(EncodePictureAnswer(picture), withBlock ? block.get() : nullptr).ok()) return 0;
        break;
      }
    }
  }
  return 0;
}

}  // namespace rb::reader
