// Add-ons describe new objects as JSON: the bytes are read as a creation
// description and made into an object as the add routes do (XML loaded
// untrusted), which is then described again. Every value that goes into an
// attribute must come back out of it unchanged, and nothing may be opened
// outside the temporary folder.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "AnnotationKinds.h"
#include "AnnotationRoutes.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "XMLHelper.h"
#include "json.h"
#include "orvelfileutils.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;

// Printable ASCII reads back from an attribute exactly as it went in.
bool Printable(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

void CheckAttribute(const std::string& value)
{
    if (!Printable(value))
        return;
    const std::string element = "<e " + v1_0_0::Annotation::createXmlAttribute("a", value) + "/>";
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    const bool parsed = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, element.c_str()));
    FuzzSupport::Check(parsed && document->RootElement(), "an attribute value broke its element");
    const char* back = document->RootElement()->Attribute("a");
    const TiXmlAttribute* first = document->RootElement()->FirstAttribute();
    FuzzSupport::Check(back && value == back, "an attribute value did not read back unchanged");
    FuzzSupport::Check(first && !first->Next(), "an attribute value added another attribute");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-objectjson");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Texts are laid out in the system's fonts.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    const json::jobject description = json::parse(text.substr(0, text.find('\0')));
    for (const char* key : {"cx", "points", "path", "shapeName", "text"})
        if (description.hasProperty(key))
            CheckAttribute(description.item(key).stringValue());
    CComPtr<IAnnotation4Base> object = v1_0_0::Annotation::createAnnotation(description);
    if (object) {
        const json::jobject again = v1_0_0::Annotation::GetJSONForAnnotation(object);
        FuzzSupport::Check(again.isObject(), "a new object has no description");
    }
    v1_0_0::Annotation::HexStringToColorRef(description.item("color").stringValue());
    return 0;
}
