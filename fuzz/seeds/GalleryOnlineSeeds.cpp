// Seeds of the gallery's online harness: a url-resources file, an RSS feed
// with items and a lifetime, and a page template with its feed.
#include "SeedCorpus.h"

#include <string>

namespace {

// Writes inputs for fuzz_galleryonline whose first byte, 0, 1 or 2, goes with a url-resources
// file, a feed, or a page template followed by a feed. In the last form a zero byte stands between
// template and feed.
void WriteGalleryOnlineSeeds()
{
    // The explicit length keeps the zero byte, which would otherwise end the string and leave it
    // empty.
    seeds::Write("fuzz_galleryonline", "urlresources",
                 std::string("\x00", 1) +
                     "<urlresources version=\"0.1\"><teamextensions><corporate>https://c/</corporate>"
                     "<education-title>E</education-title></teamextensions><onlinemarketplace>https://s/"
                     "</onlinemarketplace><dravosearch>https://q/?q=%SEARCH%</dravosearch>"
                     "<flashnumerichandwriting><checksum>ABC</checksum></flashnumerichandwriting>"
                     "<fsodravo><lup method=\"GET\">l</lup><timeouts><reqnettimeout>9</reqnettimeout></timeouts>"
                     "</fsodravo></urlresources>");
    // The second item puts its link before its title and uses the javascript scheme.
    seeds::Write("fuzz_galleryonline", "feed",
                 "\x01<rss version=\"2.0\"><channel><ttl>30</ttl><item><title>A &amp; B</title>"
                 "<link>https://a/?x=1&amp;y=2</link></item><item><link>javascript:x</link><title>J</title></item>"
                 "</channel></rss>");
    // The quotes in the title and the "> in the link would end an attribute if copied into the
    // page unescaped.
    seeds::Write("fuzz_galleryonline", "page",
                 std::string("\x02<h1><!-- INSERT_SUBTITLE_HERE 3 --></h1><!-- MYRESOURCES_START -->"
                             "<!-- INSERT_MYRESOURCES_HERE --><!-- MYRESOURCES_END -->") +
                     std::string("\x00", 1) +
                     "<rss version=\"2.0\"><channel><item><title>\"t\"</title><link>http://x/\"></link></item>"
                     "</channel></rss>");
    // D800 is a surrogate and 1114112 is one past the last Unicode code point, so neither names a
    // character. &#65 lacks its semicolon, and &amp;#38; becomes &#38; after one decoding but &
    // after a second.
    seeds::Write("fuzz_galleryonline", "references",
                 std::string("\x02<!-- INSERT_MYRESOURCES_HERE -->") + std::string("\x00", 1) +
                     "<rss version=\"2.0\"><channel><item><title>It&#8217;s &#x3C;b&#62; &#xD800; &#1114112; "
                     "&#65 &amp;#38;</title><link>&#104;ttps://r/?a=&#x22;</link></item></channel></rss>");
}

const seeds::SeedWriter registration(&WriteGalleryOnlineSeeds);

} // namespace
