// The gallery's online inputs: the url-resources file and an RSS feed as
// they come from the network, and the online-resources page built from a
// template and the feed's links. The first byte picks the reader; the rest
// is the document (for the page: the template, then the feed after a NUL).
// Digests come out in lower case, the lifetime stays within one minute and
// one day, and only web links reach the page, each link and title text once
// its references are read.
#include "FuzzSupport.h"

#include "GalleryOnlineResources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const uint32_t length = static_cast<uint32_t>(size - 1);
    switch (data[0] % 3) {
    case 0: {
        GetUrlResourcesXmlHelper parsed;
        ORVELSax::ReadXml(text, length, &parsed);
        for (const CAtlString& digest : parsed.flashDigests) {
            CAtlString lower(digest);
            lower.MakeLower();
            FuzzSupport::Check(lower == digest, "digests are lower case");
        }
        break;
    }
    case 1: {
        GetOnlineResourcesXmlHelper feed;
        ORVELSax::ReadXml(text, length, &feed);
        FuzzSupport::Check(feed.lifetime >= 60 && feed.lifetime <= 86400, "the lifetime is bounded");
        break;
    }
    default: {
        const std::string all(text, length);
        const size_t split = all.find('\0');
        const std::string pageTemplate = all.substr(0, split);
        const std::string xml = split == std::string::npos ? std::string() : all.substr(split + 1);
        GetOnlineResourcesXmlHelper feed;
        ORVELSax::ReadXml(xml.data(), static_cast<uint32_t>(xml.size()), &feed);
        // Any template is built without fault; the links are checked on a
        // template holding only the marker, where every list entry is one the
        // page gained (a fuzzed template can hold or join entries of its own).
        BuildOnlineResourcesPage(CAtlStringA(pageTemplate.c_str()), feed.links);
        const CAtlStringA page = BuildOnlineResourcesPage(CAtlStringA("<!-- INSERT_MYRESOURCES_HERE -->"), feed.links);
        const std::string built(page.GetString(), static_cast<size_t>(page.GetLength()));
        for (size_t at = built.find("<li><a href=\""); at != std::string::npos; at = built.find("<li><a href=\"", at + 1)) {
            // Schemes are read without regard to case, as the program reads them.
            std::string href = built.substr(at + 13, 8);
            std::transform(href.begin(), href.end(), href.begin(), [](unsigned char c) { return std::tolower(c); });
            FuzzSupport::Check(href.compare(0, 7, "http://") == 0 || href.compare(0, 8, "https://") == 0,
                               "only web links are listed");
            // The address and the title, their references read, stay text:
            // no quote ends the address, no tag opens in the title.
            const size_t opened = built.find("\" target=\"_blank\">", at + 13);
            const size_t closed = built.find("</a></li>\r\n", opened);
            FuzzSupport::Check(opened != std::string::npos && closed != std::string::npos, "each entry is whole");
            const std::string address = built.substr(at + 13, opened - at - 13);
            const std::string title = built.substr(opened + 18, closed - opened - 18);
            FuzzSupport::Check(address.find_first_of("\"<>") == std::string::npos, "the address stays quoted");
            FuzzSupport::Check(title.find_first_of("<>") == std::string::npos, "the title stays text");
        }
        break;
    }
    }
    return 0;
}
