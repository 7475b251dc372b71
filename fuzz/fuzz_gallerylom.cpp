// LOM metadata as a gallery item's metadata.xml or a preference holds it:
// the bytes are parsed as TinyXML and read into a metadata record, which is
// checked, written back as XML and read again. A record that went through
// writing and reading once is written the same from then on (what XML or
// the format cannot hold is dropped by the first round). No file may be
// opened.
#include "FuzzSupport.h"

#include "Gallery.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace {

struct Record {
    Record() { CGalleryMetadata::CreateInstance(&p); }
    ~Record() { CGalleryMetadata::DeleteInstance(&p); }
    CGalleryMetadata* p = nullptr;
};

// The record read from XML text; false when the text does not parse.
bool Read(const std::string& text, CGalleryMetadata* into)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())))
        return false;
    TiXmlElement* root = document->RootElement();
    return root && into->Load(root) == S_OK;
}

std::string Written(const CGalleryMetadata* metadata)
{
    IORVELXMLWriter* writer = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
        return std::string();
    writer->OutputXMLHeader();
    FuzzSupport::Check(metadata->Write(writer, false) == S_OK, "a record is written");
    const std::string text(writer->get_output().GetString());
    writer->Release();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Record first;
    if (!first.p || !Read(text, first.p))
        return 0;
    FuzzSupport::Check(first.p->PerformSanityChecks(true), "a read record passes its checks");
    first.p->GetTitle()->GetString(nullptr);
    first.p->IsVisibleInLanguage(L"fr-CA");
    first.p->MeetsRequirements();

    Record second;
    FuzzSupport::Check(Read(Written(first.p), second.p), "what the writer wrote reads back");
    const std::string twice = Written(second.p);
    Record third;
    FuzzSupport::Check(Read(twice, third.p), "what the writer wrote reads back again");
    FuzzSupport::Check(Written(third.p) == twice, "a record written and read once is written the same again");
    return 0;
}
