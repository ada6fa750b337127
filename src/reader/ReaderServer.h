#pragma once

#include "FileReader.h"
#include "platform/ReaderEndpoint.h"

namespace rb::reader {

// The loop of a reader process: it says hello, then answers each request, file by file,
// until the window closes its side.
class ReaderServer {
 public:
  ReaderServer(platform::ReaderEndpoint &endpoint, FileReader &reader);

  // The process's exit status: 0 at the window's end, 2 for a request that is not one.
  int Run();

 private:
  template <typename Answer, typename Read>
  Answer Open(const QByteArray &name, Read read);

  platform::ReaderEndpoint &m_endpoint;
  FileReader &m_reader;
  int m_folderError = EBADF;  // until a folder is given, no name opens
};

}  // namespace rb::reader
