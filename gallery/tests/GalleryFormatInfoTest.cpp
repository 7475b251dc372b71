// Gallery items classified from their format strings: category, thumbnail
// frame, link badge and overlays, from a string or from the metadata.xml
// of a packaged item.
#include "GalleryFormatInfo.h"
#include "GalleryTestSupport.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

typedef CGalleryFormatInfo Info;

// Plain aggregate filled by position, so the field order here is the column order of every braced
// list below. For example {1, 0, 2, 2, false, false, false} means kind 1, frame 0, link 2,
// category 2. Reordering the fields would silently change the meaning of the integer columns.
struct Expected {
    int kind;
    int frame;
    int link;
    int category;
    bool flash;
    bool sound;
    bool threeD;
};

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the others. The format is
// streamed into each check because all rows of a table fail on the same source line, and the text
// is what tells them apart.
void ExpectClassified(const Info& info, const Expected& e, const std::wstring& format)
{
    EXPECT_EQ(e.kind, info.GetItemKind()) << format;
    EXPECT_EQ(e.frame, info.GetThumbnailFrame()) << format;
    EXPECT_EQ(e.link, info.GetLinkKind()) << format;
    EXPECT_EQ(e.category, info.GetCategory()) << format;
    EXPECT_EQ(e.flash, info.IsFlash()) << format;
    EXPECT_EQ(e.sound, info.HasSound()) << format;
    EXPECT_EQ(e.threeD, info.Is3D()) << format;
}

TEST(GalleryFormatInfo, FormatStringsClassifyTheItem)
{
    // The type of a packaged item. Rows that add x-original-type to it are classified by that
    // original type; rows without one show what the bare item type gives.
    const std::wstring item = L"application/x-orveltech-galleryitem";
    // Each row pairs a format with the full result, so a rule that touches a field it should leave
    // alone fails as well. Some rows only make sense in pairs: page=theme gives category 8 under
    // the bare item type but 2 under image/xml+svg, and a Flash item moves from category 3 to 5
    // with lessonactivity=yes but not with "no".
    const struct {
        std::wstring format;
        Expected expected;
    } cases[] = {
        // Nothing can be read: nothing is set.
        {L"", {0, 0, 0, 0, false, false, false}},
        {L"image", {0, 0, 0, 0, false, false, false}},
        {item + L";x-original-type=image/png", {1, 0, 0, 2, false, false, false}},
        {L"image/xml+svg;x-orveltech-folioset-page=background", {2, 1, 0, 8, false, false, false}},
        {item + L";x-original-type=image/xml+svg;x-orveltech-folioset-page=template", {4, 2, 0, 4, false, false, false}},
        {item + L";x-orveltech-folioset-page=theme", {1, 0, 0, 8, false, false, false}},
        {L"image/xml+svg;x-orveltech-folioset-page=theme", {1, 0, 0, 2, false, false, false}},
        {L"image/xml+svg;x-orveltech-folioset-page=other", {1, 0, 0, 2, false, false, false}},
        {item + L";x-original-type=audio/mp3;x-orveltech-folioset-sound=yes", {3, 0, 0, 3, false, true, false}},
        {L"audio/wav", {1, 0, 0, 3, false, false, false}},
        {item + L";x-original-type=application/x-shockwave-flash", {1, 0, 0, 3, true, false, false}},
        {item + L";x-orveltech-gallery-lessonactivity=yes;x-original-type=application/x-shockwave-flash",
         {1, 0, 0, 5, true, false, false}},
        {item + L";x-orveltech-gallery-lessonactivity=no;x-original-type=application/x-shockwave-flash",
         {1, 0, 0, 3, true, false, false}},
        {item + L";x-original-type=image/xml+svg;x-orveltech-folioset-link=web", {1, 0, 2, 2, false, false, false}},
        {L"image/png;x-orveltech-folioset-link=page", {1, 0, 1, 2, false, false, false}},
        {L"image/png;x-orveltech-folioset-link=shortcut", {1, 0, 3, 2, false, false, false}},
        {L"image/png;x-orveltech-folioset-link=mail", {1, 0, 0, 2, false, false, false}},
        {item + L";x-original-type=flv-application/octet-stream", {1, 3, 0, 3, false, false, false}},
        {L"video/mp4", {1, 3, 0, 3, false, false, false}},
        {L"application/x-orveltech-folioset", {1, 4, 0, 4, false, false, false}},
        {L"3DObject/dae", {1, 0, 0, 9, false, false, true}},
        // The background, theme and 3D rules overwrite a lesson activity;
        // the others leave it.
        {L"image/xml+svg;x-orveltech-gallery-lessonactivity=yes;x-orveltech-folioset-page=background",
         {2, 1, 0, 8, false, false, false}},
        {L"3DObject/dae;x-orveltech-gallery-lessonactivity=yes", {1, 0, 0, 9, false, false, true}},
        {L"image/xml+svg;x-orveltech-gallery-lessonactivity=yes;x-orveltech-folioset-page=template",
         {4, 2, 0, 5, false, false, false}},
        {L"image/gif;x-orveltech-gallery-lessonactivity=yes;x-orveltech-folioset-animation=yes",
         {1, 3, 0, 5, false, false, false}},
        {L"image/gif;x-orveltech-folioset-animation=yes", {1, 3, 0, 3, false, false, false}},
        {L"image/png;x-orveltech-gallery-website=yes", {1, 0, 0, 6, false, false, false}},
        {L"text/html;x-orveltech-gallery-website=yes", {1, 0, 0, 2, false, false, false}},
        // A blank after ";" makes the key unknown.
        {item + L"; x-original-type=application/x-shockwave-flash", {1, 0, 0, 2, false, false, false}},
        // An original type without "/" replaces only the type.
        {L"application/x-shockwave-flash;x-original-type=audio", {1, 0, 0, 3, false, false, false}},
        {L"video/mp4;x-original-type=application", {1, 0, 0, 2, false, false, false}},
        // Keys and values are compared exactly; parameters without "=" are
        // passed over.
        {L"image/png;X-Orveltech-Folioset-Sound=yes;novalue", {1, 0, 0, 2, false, false, false}},
        {L"Audio/mp3", {1, 0, 0, 2, false, false, false}},
    };
    // A new Info is built for every row, since a second Initialize on the same object would keep
    // fields from the row before.
    for (const auto& c : cases)
        ExpectClassified(Info(c.format.c_str()), c.expected, c.format);

    // A default-constructed object must look the same as one built from a format that could not be
    // read: all zero and false.
    ExpectClassified(Info(), {0, 0, 0, 0, false, false, false}, L"(none)");
    // The cast picks the constructor that takes a string, because Info can be built from a file
    // path too. A null string is accepted and sets nothing.
    ExpectClassified(Info(static_cast<const wchar_t*>(nullptr)), {0, 0, 0, 0, false, false, false}, L"(null)");
}

TEST(GalleryFormatInfo, InitializeOnlyEverSetsFields)
{
    // Starting state: kind 1, link 2, category 2. The later calls are judged by which of these
    // values survive.
    Info info(L"image/png;x-orveltech-folioset-link=web");
    info.Initialize(L"");
    ExpectClassified(info, {1, 0, 2, 2, false, false, false}, L"unreadable second format");
    // Category goes from 2 to 3 and the sound flag is set, while link stays 2 because the second
    // format has no link parameter. Kind stays 1, although a packaged audio/mp3 item with
    // sound=yes gets kind 3 when it is classified from scratch.
    info.Initialize(L"audio/mp3;x-orveltech-folioset-sound=yes");
    // The item kind was decided already: the type rows do not run again.
    ExpectClassified(info, {1, 0, 2, 3, false, true, false}, L"second format");
    // A copy must carry the accumulated state, which neither of the two formats would give alone.
    Info copy = info;
    ExpectClassified(copy, {1, 0, 2, 3, false, true, false}, L"copy");
}

class GalleryItemFormat : public ::testing::Test
{
protected:
    // Packs the XML as the metadata of an item file inside the temporary folder. The null passed
    // further down stands for an item that has no metadata.xml at all.
    COrvelFilePath Item(const char* metadataXml) { return MakeItemFile(place, metadataXml); }
    static void Put(const QString& path, const char* bytes) { PutFile(path, bytes); }

    // Googletest builds a new fixture for each test, and QTemporaryDir deletes its folder when
    // destroyed, so no item file carries over from one test to the next.
    QTemporaryDir place;
};

TEST_F(GalleryItemFormat, APackagedItemIsClassifiedByTheFormatOfItsMetadata)
{
    // The second format element, image/png, would give kind 1, category 2 and no sound. This
    // result can therefore only come from the first element.
    const Expected sound = {3, 0, 0, 3, false, true, false};
    ExpectClassified(Info(Item("<?xml version=\"1.0\"?><lom:lom><lom:general/><lom:technical>"
                               "<lom:format>application/x-orveltech-galleryitem;x-original-type=audio/mp3;"
                               "x-orveltech-folioset-sound=yes</lom:format>"
                               "<lom:format>image/png</lom:format></lom:technical></lom:lom>")),
                     sound, L"first format element");
    // The reference &#x61; is the letter "a", so the value must be decoded to "page" before it is
    // compared and gives link 1. Left undecoded it would be an unknown value, and those give link
    // 0, as the "mail" row above shows.
    ExpectClassified(Info(Item("<lom:lom><lom:technical><lom:format>image/png;x-orveltech-folioset-link=p&#x61;ge"
                               "</lom:format></lom:technical></lom:lom>")),
                     {1, 0, 1, 2, false, false, false}, L"a character reference");
}

TEST_F(GalleryItemFormat, WithoutAReadableFormatAnItemCountsAsOctetStream)
{
    // Unlike an empty format string, which leaves everything at zero, an item file without a
    // usable format falls back to a default type and so gets kind 1 and category 2. The cases
    // below reach that fallback at different depths: no format in the XML, no XML in the item, no
    // zip, no file.
    const Expected octetStream = {1, 0, 0, 2, false, false, false};
    ExpectClassified(Info(Item(nullptr)), octetStream, L"no metadata.xml");
    ExpectClassified(Info(Item("<lom:lom><lom:technical/></lom:lom>")), octetStream, L"no format element");
    ExpectClassified(Info(Item("<lom:lom><lom:technical")), octetStream, L"cut off before a format");
    ExpectClassified(Info(PathOf(place.path() + QStringLiteral("/missing.galleryitem"))), octetStream, L"no file");
    Put(place.path() + "/plain.galleryitem", "not a zip");
    ExpectClassified(Info(PathOf(place.path() + QStringLiteral("/plain.galleryitem"))), octetStream, L"no zip");
    EXPECT_EQ(std::wstring(L"application/octet-stream"), WideOf(Info::DefaultFormat));
    // The size is the length without the terminating null: 12 for the opening tag, 9 for image/png
    // and 13 for the closing tag make 34. The element is found without its usual lom:lom and
    // lom:technical parents.
    EXPECT_EQ(std::wstring(L"image/png"), std::wstring(Info::FormatFromMetadataXml("<lom:format>image/png</lom:format>", 34)
                                                           .GetString()));
}

} // namespace
