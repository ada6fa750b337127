#pragma once

// exiv2 0.27 as the reader includes it: it hands its images out in std::auto_ptr, which
// is all that is deprecated of it here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
// The video and sound containers' types, which the reader refuses without parsing
// (asfvideo.hpp does not build on its own: its type is named in PictureKind.cpp).
#include <exiv2/matroskavideo.hpp>
#include <exiv2/quicktimevideo.hpp>
#include <exiv2/riffvideo.hpp>
#pragma GCC diagnostic pop
