// Seeds of the gallery's harnesses: manifests for its SAX reader, its
// records and trees written into cache images by their own writers, LOM
// metadata as its writer makes it, item format strings, and a package's
// description and cache file as the manifest writes them.
#include "SeedCorpus.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"
#include "GalleryStringCollection.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <string>

namespace {

using seeds::ReadFile;
using seeds::Write;

// A cache image as fuzz_gallerycache reads it: the record's offset, then
// what the record's writer puts there.
template <class Write>
std::string ImageWrittenBy(Write write)
{
    // Each image goes through this one path, so two calls must not overlap. The file is read and
    // removed before the function returns.
    const std::string path = seeds::Root() + "/gallery-image.tmp";
    CGallerySerializationStream* stream = nullptr;
    CGallerySerializationStream::CreateInstance(&stream);
    stream->Open(COrvelFilePath(CAtlString(path.c_str())), true);
    // The offset is itself a four-byte number, so 4 points to the byte right after it, where the
    // record starts.
    stream->Write(4u);
    // This is the caller's function. The template parameter Write hides seeds::Write inside this
    // template.
    write(stream);
    // The stream is deleted before the file is read, since bytes it had not yet written out would
    // be missing from the seed.
    CGallerySerializationStream::DeleteInstance(&stream);
    const std::string bytes = ReadFile(path);
    remove(path.c_str());
    return bytes;
}

// Serves records whose Serialize takes nothing but the stream. Collections that need more
// arguments call ImageWrittenBy with a lambda of their own.
template <class Record>
std::string GalleryImage(const Record* record)
{
    return ImageWrittenBy([record](CGallerySerializationStream* stream) { return record->Serialize(stream); });
}

// Writes the XML header and then the metadata into a string writer, and copies the text out before
// Release, after which the writer's own buffer must not be used.
std::string LomXml(const CGalleryMetadata* metadata)
{
    IORVELXMLWriter* writer = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->OutputXMLHeader();
    metadata->Write(writer, false);
    const std::string text(writer->get_output().GetString());
    writer->Release();
    return text;
}

// Declared ahead because WriteTreeSeeds calls it before its definition.
void WriteManifestSeeds(CGalleryManifest* manifest);

// A manifest's organizations: one with a folder holding a folder and files,
// one read-only and empty.
void WriteTreeSeeds()
{
    CGalleryManifest* manifest = nullptr;
    CGalleryManifest::CreateInstance(&manifest);
    manifest->SetXmlPath(L"/x/Science/imsmanifest.xml");
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    // The link up to the manifest is set here, apart from the Add below that puts the organization
    // in the manifest's list.
    organization->SetManifest(manifest);
    organization->GetLanguages()->Add(L"en", false);
    organization->GetMetadata()->GetTitle()->Add(L"en", L"Science");
    manifest->GetOrganizations()->Add(organization);
    CGalleryActivity* plants = nullptr;
    CGalleryActivity::CreateInstance(&plants);
    plants->SetOrganization(organization);
    plants->GetMetadata()->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=folder&id=1");
    organization->GetActivities()->Add(plants);
    CGalleryActivity* trees = nullptr;
    CGalleryActivity::CreateInstance(&trees);
    trees->SetOrganization(organization);
    // The tree is linked both ways: SetParent points trees up to plants, and the Add below lists
    // it under plants. A new folder needs both calls.
    trees->SetParent(plants);
    plants->GetActivities()->Add(trees);
    // Both files go into plants, so trees stays an empty folder. Each href serves as the file's
    // English title as well.
    for (const wchar_t* href : {L"plants/rose.galleryitem", L"plants/tulip.galleryitem"}) {
        CGalleryFile* file = nullptr;
        CGalleryFile::CreateInstance(&file);
        file->SetParent(plants);
        file->SetHref(href);
        file->GetMetadata()->GetTitle()->Add(L"en", href);
        plants->GetFiles()->Add(file);
    }
    // This organization gets no title, language or folder, so the image holds a bare record beside
    // a filled one.
    CGalleryOrganization* locked = nullptr;
    CGalleryOrganization::CreateInstance(&locked);
    locked->SetReadOnly(true);
    locked->SetManifest(manifest);
    manifest->GetOrganizations()->Add(locked);
    // The lambda captures by reference, which holds because ImageWrittenBy runs it before
    // returning.
    Write("fuzz_gallerycache", "organizations.image", ImageWrittenBy([&](CGallerySerializationStream* stream) {
              return manifest->GetOrganizations()->Serialize(stream, 68);
          }));
    // Only the folders of the first organization go into this image, without the organization
    // around them.
    Write("fuzz_gallerycache", "folders.image", ImageWrittenBy([&](CGallerySerializationStream* stream) {
              return organization->GetActivities()->Serialize(stream, 0, 68);
          }));
    // This call adds identifiers and a string version to the same manifest, so it comes after the
    // two images, which are written without them. The manifest must still be alive here, hence the
    // disposal below.
    WriteManifestSeeds(manifest);
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
}

// A package's description and its cache file, as the manifest writes them.
void WriteManifestSeeds(CGalleryManifest* manifest)
{
    manifest->GetMetadata()->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=manifest&id=1");
    manifest->GetStringVersions()->Add(L"en", L"1.0");
    // An identifier that is already set is kept. Each empty one gets the same value, so two
    // organizations without one end up sharing it.
    for (uint32_t i = 0; i < manifest->GetOrganizations()->GetCount(); ++i) {
        CGalleryMetadata* metadata = manifest->GetOrganizations()->GetAt(i)->GetMetadata();
        if (CGallery::IsEmptyString(metadata->GetIdentifier()))
            metadata->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=organization&id=1");
    }
    const std::string description = seeds::Root() + "/gallery-manifest.xml";
    const std::string cache = seeds::Root() + "/gallery-manifest.cache";
    CGalleryManifest::PatchBinaryCacheHeader();
    // The two calls differ only in the path, so the endings .xml and .cache of the temporary names
    // must stay as they are.
    manifest->SaveAs(COrvelFilePath(CAtlString(description.c_str())).GetFilePathString(), false);
    manifest->SaveAs(COrvelFilePath(CAtlString(cache.c_str())).GetFilePathString(), false);
    // Both files are read back before they are removed below.
    Write("fuzz_gallerymanifest", "manifest.xml", ReadFile(description));
    Write("fuzz_gallerymanifest", "manifest.cache", ReadFile(cache));
    remove(description.c_str());
    remove(cache.c_str());
    // Item f names resource r, which is declared only after the organizations, so the reference
    // can be resolved only later in the reading. The lom, gallery and orvelgallery prefixes are
    // used without declarations, and the string version has blanks around its 2 and no language.
    Write("fuzz_gallerymanifest", "dialect.xml",
          "<?xml version=\"1.0\"?><manifest><orvelgallery:stringversions><lom:string> 2 </lom:string>"
          "</orvelgallery:stringversions><organizations><organization identifier=\"o\" "
          "orvelgallery:readonly=\"true\"><title>T</title><item identifier=\"a\"><title>A</title>"
          "<item identifier=\"f\" identifierref=\"r\"><title>F</title><metadata><lom:lom><lom:general>"
          "<lom:identifier><lom:entry>e</lom:entry></lom:identifier><gallery:sortkey><lom:string>1</lom:string>"
          "</gallery:sortkey></lom:general><lom:technical><lom:format>image/png</lom:format><lom:requirement>"
          "<lom:orComposite><lom:type><lom:value>browser</lom:value></lom:type><lom:name><lom:value>b</lom:value>"
          "</lom:name><lom:minimumVersion>1</lom:minimumVersion></lom:orComposite></lom:requirement>"
          "</lom:technical><lom:lifeCycle><gallery:creationdate>2011-03-05</gallery:creationdate></lom:lifeCycle>"
          "</lom:lom></metadata></item><metadata/></item><metadata/></organization></organizations><resources>"
          "<resource identifier=\"r\" href=\"x.galleryitem\"/></resources></manifest>");
}

void WriteFormatSeeds()
{
    // The fourth entry is a single string made of two literals, and its parentheses show that no
    // comma is missing between them. The last entry has a type and no parameters.
    const char* formats[] = {
        "application/x-orveltech-galleryitem;x-original-type=image/png",
        "application/x-orveltech-galleryitem;x-original-type=image/xml+svg;x-orveltech-folioset-page=template",
        "application/x-orveltech-galleryitem;x-original-type=audio/mp3;x-orveltech-folioset-sound=yes",
        ("application/x-orveltech-galleryitem;x-orveltech-gallery-lessonactivity=yes;"
         "x-original-type=application/x-shockwave-flash;x-orveltech-folioset-link=web"),
        "image/gif;x-orveltech-folioset-animation=yes;x-orveltech-gallery-website=yes",
        "3DObject/dae",
    };
    int n = 0;
    for (const char* format : formats) {
        // The number goes up only in the second Write, so both seeds of one format share it:
        // format0.txt goes with metadata0.xml.
        Write("fuzz_galleryformat", "format" + std::to_string(n) + ".txt", format);
        // The format is put into the XML unescaped, so a new entry in the list must not contain <
        // or &.
        Write("fuzz_galleryformat", "metadata" + std::to_string(n++) + ".xml",
              std::string("<?xml version=\"1.0\"?><lom:lom><lom:technical><lom:format>") + format +
                  "</lom:format></lom:technical></lom:lom>");
    }
}

void WriteGallerySeeds()
{
    const std::string manifest = seeds::Manifest();
    Write("fuzz_gallerysax", "manifest.xml", manifest);
    // Mixes forms a strict XML parser rejects with ones it accepts. The unquoted default=o and the
    // valueless readonly and isvisible are not well formed, while the byte order mark, the DOCTYPE
    // with its entity, the CDATA with a bare & and the numeric references are.
    Write("fuzz_gallerysax", "gallery.xml",
          "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE manifest [ <!ENTITY e \"x\"> ]>\n"
          "<manifest identifier=\"m\"><!-- organizations -->\n"
          "<organizations default=o ><organization identifier='o' readonly>\n"
          "<title>Sun &amp; Moon &#xE9; &#65;</title>\n"
          "<lom:string language=\"en\"><![CDATA[a <b> & c]]></lom:string>\n"
          "<item identifier=\"i\" isvisible/></organization></organizations>\n"
          "<?pi x?></manifest>\n");

    CGalleryMetadata* metadata = nullptr;
    CGalleryMetadata::CreateInstance(&metadata);
    metadata->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=file&id=1");
    metadata->SetVersion(L"2011-03-05T12:00:00");
    metadata->SetFormat(L"image/png");
    metadata->SetShowInLanguages(L"en;fr-CA");
    // Seconds since 1970 for the same moment, taken as UTC, that the version string names.
    metadata->SetCreationDateTime(1299326400u);
    metadata->GetTitle()->Add(L"en", L"Sun");
    // A title outside the Latin alphabet, so the image and the LOM text carry characters that need
    // several bytes in UTF-8.
    metadata->GetTitle()->Add(L"zh", L"\u592a\u9633");
    metadata->GetKeywords()->Add(L"en", L"star");
    // The minimum gives a version for each of two platforms, while the maximum is a single pattern
    // with a star and no platform.
    metadata->GetMinimumRequirements()->Add(L"x-orveltech-folioset", L"ms-windows:9.5;unix:10");
    metadata->GetMaximumRequirements()->Add(L"x-orveltech-folioset", L"11.*");
    Write("fuzz_gallerycache", "metadata.image", GalleryImage(metadata));
    // The same title collection again, this time as a record of its own rather than as part of the
    // metadata.
    Write("fuzz_gallerycache", "titles.image", GalleryImage(metadata->GetTitle()));
    // The values set from here on reach only the LOM seed, since both images have already been
    // written.
    metadata->SetSortOverride(L"0001");
    metadata->SetOriginalId(L"http://gallery.folioset.invalid/uniqueid?type=file&id=0");
    metadata->SetHideInLanguages(L"de");
    metadata->GetKeywords()->Add(L"zh", L"\u661f");
    Write("fuzz_gallerylom", "metadata.xml", LomXml(metadata));
    CGalleryMetadata::DeleteInstance(&metadata);

    CGalleryStringCollection* languages = nullptr;
    CGalleryStringCollection::CreateInstance(&languages);
    languages->Add(L"en", false);
    // An empty string between two languages tries the collection and its writer with an entry of
    // no length.
    languages->Add(L"", false);
    languages->Add(L"fr-CA", false);
    Write("fuzz_gallerycache", "languages.image", GalleryImage(languages));
    CGalleryStringCollection::DeleteInstance(&languages);

    // Nothing is set on this metadata, so the seed shows what the LOM writer puts out when it has
    // no values.
    CGalleryMetadata* empty = nullptr;
    CGalleryMetadata::CreateInstance(&empty);
    Write("fuzz_gallerylom", "empty.xml", LomXml(empty));
    CGalleryMetadata::DeleteInstance(&empty);

    WriteTreeSeeds();
    WriteFormatSeeds();
}

const seeds::SeedWriter registration(&WriteGallerySeeds);

} // namespace
