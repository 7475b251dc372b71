// A content store's download link as it is dropped on a lesson or reached
// from the gallery's web page: the bytes, read as UTF-8, are parsed into a
// store download's parts, checked as a link a document may download from,
// and decoded as one link value. Sizes stay finite, a decoded value holds
// only printable characters, a taken link names only the store's host, and
// no file is opened.
#include "FuzzSupport.h"

#include "DocumentGalleryDownload.h"

#include <QString>
#include <QUrl>

#include <cmath>
#include <cstdint>

namespace {

bool Printable(const CAtlString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < 0x20 || text[i] == 0x7F)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const CAtlString link(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    const MarketplaceDownloadSpecifier specifier = CGalleryDownload::ParseMarketplaceUrl(link);
    FuzzSupport::Check(std::isfinite(specifier.width) && std::isfinite(specifier.height), "sizes are finite");
    if (link.Find(L'?') < 0)
        FuzzSupport::Check(specifier.content.IsEmpty() && specifier.name.IsEmpty(), "no query, no parts");
    const CAtlString decoded = CGalleryDownload::Decode(link);
    if (link.GetLength() % 4 != 0)
        FuzzSupport::Check(decoded.IsEmpty(), "only whole groups decode");
    FuzzSupport::Check(Printable(decoded), "a decoded value is printable");
    CGalleryDownload::IsDownloadRequired(link);
    // A page's navigation inserts content only from the store's own address.
    if (CDocumentGalleryDownloads::IsStoreAddress(link, CAtlString(L"https://store.example"))) {
        const QUrl url{QString(link)};
        FuzzSupport::Check(url.scheme() == QLatin1String("https") &&
                               url.host() == QLatin1String("store.example") && url.port(443) == 443,
                           "a taken address is the store's");
    }
    // A link a document takes downloads from the store only.
    if (CDocumentGalleryDownloads::IsStoreSpecifier(specifier, CAtlString(L"https://store.example")))
        for (const CAtlString* address : {&specifier.preview, &specifier.metadata, &specifier.content,
                                          &specifier.report})
            FuzzSupport::Check(address->IsEmpty() || QUrl(QString(*address)).host() == QLatin1String("store.example"),
                               "a taken link reaches only the store");
    return 0;
}
