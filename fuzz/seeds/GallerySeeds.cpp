// Seeds of the gallery's harnesses: manifests for its SAX reader, and its
// records written into cache images by their own writers.
#include "SeedCorpus.h"

#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GallerySerializationStream.h"
#include "GalleryStringCollection.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <string>

namespace {

using seeds::ReadFile;
using seeds::Write;

// A cache image as fuzz_gallerycache reads it: the record's offset, then
// what the record's writer puts there.
template <class Record>
std::string GalleryImage(const Record* record)
{
    const std::string path = seeds::Root() + "/gallery-image.tmp";
    CGallerySerializationStream* stream = nullptr;
    CGallerySerializationStream::CreateInstance(&stream);
    stream->Open(COrvelFilePath(CAtlString(path.c_str())), true);
    stream->Write(4u);
    record->Serialize(stream);
    CGallerySerializationStream::DeleteInstance(&stream);
    const std::string bytes = ReadFile(path);
    remove(path.c_str());
    return bytes;
}

void WriteGallerySeeds()
{
    const std::string manifest = seeds::Manifest();
    Write("fuzz_gallerysax", "manifest.xml", manifest);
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
    metadata->SetCreationDateTime(1299326400u);
    metadata->GetTitle()->Add(L"en", L"Sun");
    metadata->GetTitle()->Add(L"zh", L"\u592a\u9633");
    metadata->GetKeywords()->Add(L"en", L"star");
    metadata->GetMinimumRequirements()->Add(L"x-orveltech-folioset", L"ms-windows:9.5;unix:10");
    metadata->GetMaximumRequirements()->Add(L"x-orveltech-folioset", L"11.*");
    Write("fuzz_gallerycache", "metadata.image", GalleryImage(metadata));
    Write("fuzz_gallerycache", "titles.image", GalleryImage(metadata->GetTitle()));
    CGalleryMetadata::DeleteInstance(&metadata);

    CGalleryStringCollection* languages = nullptr;
    CGalleryStringCollection::CreateInstance(&languages);
    languages->Add(L"en", false);
    languages->Add(L"", false);
    languages->Add(L"fr-CA", false);
    Write("fuzz_gallerycache", "languages.image", GalleryImage(languages));
    CGalleryStringCollection::DeleteInstance(&languages);
}

const seeds::SeedWriter registration(&WriteGallerySeeds);

} // namespace
