// The object XML helpers as a page, a paste or a drag brings object XML: the
// bytes are read as one object (CreateAnnotationFromXMLText) and as a page
// whose root's children are objects (LoadSubAnnotationsFromNode), with every
// object kind this library builds registered. An object read is written
// again, and what it writes must be well-formed XML that reads as an object.
// Nothing may be opened outside the temporary folder.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "XMLHelper.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string temporary;

void WriteAndReadAgain(IAnnotation4Base* object)
{
    CAtlStringA written;
    if (FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, written, XSAVE_NORMAL)))
        return;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    const bool wellFormed = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, written.GetString()));
    if (!wellFormed)
        fprintf(stderr, "written:\n%s\n", written.GetString());
    FuzzSupport::Check(wellFormed, "an object read from XML writes XML that does not parse");
    CComPtr<IAnnotation4Base> again;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(written.GetString(), nullptr, &again, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-objectxml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Texts are laid out in the system's fonts.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    {
        CComPtr<IAnnotation4Base> object;
        if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), nullptr, &object, false)) &&
            object)
            WriteAndReadAgain(object);
    }
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())) || !document->RootElement())
        return 0;
    CAnnotationArray objects;
    CXMLAnnotationHelper::LoadSubAnnotationsFromNode(objects, document->RootElement(), nullptr);
    for (size_t i = 0; i < objects.GetCount() && i < 8; ++i)
        WriteAndReadAgain(objects[i]);
    return 0;
}
