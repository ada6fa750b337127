// renbanker-reader: the process in which Renbanker reads what its pictures say of
// themselves (dates taken, the camera) and decodes the pictures Qt cannot, so that a
// file that crashes or hangs a parser costs that file alone, never the window. The
// window starts it (see ReaderChannel); it is not meant to be run by hand.
#include "ExivFileReader.h"
#include "ReaderServer.h"
#include "platform/ReaderEndpoint.h"

#include <cstdio>

int main() {
  rb::platform::ReaderEndpoint endpoint;
  if (!endpoint.open().ok()) {
    std::fputs(
        "renbanker-reader は Renbanker が画像を読むために起動するプログラムです。"
        "直接には起動できません。\n",
        stderr);
    return 2;
  }
  rb::reader::ExivFileReader reader;
  return rb::reader::ReaderServer(endpoint, reader).Run();
}
