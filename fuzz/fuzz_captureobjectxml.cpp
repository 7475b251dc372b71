// The capture tool's reader of object XML, as object XML reaches its object
// library from outside: the bytes are read as one object with and without a
// fresh identity, with every object kind the library builds registered.
// This road never trusts local paths, so nothing outside the temporary
// folder may be opened; an object read must write itself again.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "AnnotationKinds.h"
#include "CaptureAnnotationKinds.h"
#include "CaptureXMLAnnotationHelper.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "XMLHelper.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-captureobjectxml");
    // The kinds as the capture program registers them.
    capture::RegisterCaptureAnnotationKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Texts are laid out in the system's fonts.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    {
        CComPtr<IAnnotation4Base> object;
        if (SUCCEEDED(capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), nullptr, &object)) &&
            object) {
            CAtlStringA written;
            if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, written, XSAVE_NORMAL))) {
                boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
                FuzzSupport::Check(
                    SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, written.GetString())),
                    "an object read from XML writes XML that does not parse");
            }
        }
    }
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())) || !document->RootElement())
        return 0;
    IAnnotation4Base* fresh = nullptr;
    if (SUCCEEDED(capture::CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document->RootElement(), nullptr, &fresh,
                                                                              true)) &&
        fresh)
        fresh->Release();
    return 0;
}
