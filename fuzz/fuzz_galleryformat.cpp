// Gallery item format strings, as the metadata.xml of a downloaded item
// gives them: the bytes are scanned for the first "lom:format" with the
// gallery's SAX reader, and both that text and the bytes taken as a format
// string are classified. A format that can be read decides an item kind and
// a category; one that cannot sets nothing. No file may be opened.
#include "FuzzSupport.h"

#include "Gallery.h"
#include "GalleryFormatInfo.h"

#include <cstdint>
#include <string>

namespace {

void Classify(const CAtlString& format)
{
    const CGalleryFormatInfo info(static_cast<const wchar_t*>(format));
    const int category = info.GetCategory();
    FuzzSupport::Check(category >= 0 && category <= 9 && category != 7, "a known category");
    FuzzSupport::Check((info.GetItemKind() == 0) == (category == 0), "kind and category are decided together");
    if (info.GetItemKind() == 0)
        FuzzSupport::Check(info.GetThumbnailFrame() == 0 && info.GetLinkKind() == 0 && !info.IsFlash() &&
                               !info.HasSound() && !info.Is3D(),
                           "an unreadable format sets nothing");
    FuzzSupport::Check(info.GetItemKind() <= 4 && info.GetThumbnailFrame() <= 4 && info.GetLinkKind() <= 3,
                       "known kinds, frames and links");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    Classify(CGalleryFormatInfo::FormatFromMetadataXml(reinterpret_cast<const char*>(data),
                                                       static_cast<uint32_t>(size)));
    const std::string text(reinterpret_cast<const char*>(data), size);
    Classify(CGallery::ConvertUTF8(text.c_str()));
    return 0;
}
