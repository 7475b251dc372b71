/*
 * Turns object XML into a loaded annotation object. The text readers parse a document and pass on
 * its first element; CreateObject then maps the element's name to a type, has the factory make the
 * object and lets it load itself. The public readers differ in the trust scope they hold open
 * around that work. Fill definitions take a side path, which loads them and sends their sibling
 * elements back through the untrusted reader.
 */
#include "CaptureXMLAnnotationHelper.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AtlString.h"
#include "IAnnotation4Base.h"
#include "XMLHelper.h"
#include "XMLTrustedLoadScope.h"
#include "brushhelper.h"
#include "xmlgetfromnode.h"

namespace capture {

namespace {

bool Is(const CAtlStringA& text, const char* other)
{
    return text.Compare(other) == 0;
}

bool IsNoCase(const CAtlStringA& text, const char* other)
{
    return text.CompareNoCase(other) == 0;
}

// The kind of a g element by its class; unknown classes are groups.
HRESULT TypeForGroupElement(TiXmlElement* element, ANNOTATION_TYPE& type)
{
    CAtlStringA value;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, "class", value);
    if (FAILED(hr))
        return hr;
    // Matched without regard to case, so "Table" and "table" give the same type. A class found
    // here is accepted without a look at the element's children.
    static const struct {
        const char* cls;
        ANNOTATION_TYPE type;
    } kClasses[] = {{"metafile", ANNOTATION_METAFILE},       {"animatedgif", ANNOTATION_RASTERIMAGE},
                    {"textshape", ANNOTATION_TEXT},          {"fancypen", ANNOTATION_FANCYPEN},
                    {"questionchoice", ANNOTATION_QUESTIONCHOICE}, {"question", ANNOTATION_QUESTION},
                    {"table", ANNOTATION_TABLE}};
    for (const auto& entry : kClasses) {
        if (IsNoCase(value, entry.cls)) {
            type = entry.type;
            return S_OK;
        }
    }
    // An empty group would be an object with nothing in it.
    if (IsNoCase(value, "group") && element->FirstChildElement() == nullptr)
        return E_INVALIDARG;
    // Only the class "group" is checked for child elements: a class such as "diagram" ends up here
    // as a collection even when it has none.
    type = ANNOTATION_COLLECTION;
    return S_OK;
}

// The kind of the element; ANNOTATION_NONE for fill definitions.
HRESULT TypeForElement(TiXmlElement* element, const CAtlStringA& name, ANNOTATION_TYPE& type)
{
    if (Is(name, "path") || Is(name, "polygon") || Is(name, "rect") || Is(name, "ellipse") || Is(name, "arc")) {
        type = ANNOTATION_SHAPE;
        return S_OK;
    }
    if (Is(name, "polyline")) {
        // Starts at 0, so a polyline whose attribute cannot be read counts as a pen; hilighter="1"
        // makes it a highlighter, and "0" a pen again.
        LONG hilighter = 0;
        bool isHilighter = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "hilighter", &hilighter)) &&
                           hilighter != 0;
        type = isHilighter ? ANNOTATION_HILIGHTER : ANNOTATION_PEN;
        return S_OK;
    }
    if (Is(name, "g"))
        return TypeForGroupElement(element, type);
    // ANNOTATION_NONE with S_OK is a signal to CreateObject, not a failure: it branches to
    // CreateFromDefinitions instead of asking the factory for an object.
    if (Is(name, "defs")) {
        type = ANNOTATION_NONE;
        return S_OK;
    }
    // Only this name has always been written in more than one case.
    if (IsNoCase(name, "flashpanel")) {
        type = ANNOTATION_FLASHPANEL;
        return S_OK;
    }
    // Exact, case-sensitive names. Some types can be reached in two ways: "text" here and a g
    // element of class "textshape" both give ANNOTATION_TEXT.
    static const struct {
        const char* name;
        ANNOTATION_TYPE type;
    } kElements[] = {{"downloadimage", ANNOTATION_DOWNLOADIMAGE},
                     {"learningobject", ANNOTATION_LEARNINGOBJECT},
                     {"documentscanner", ANNOTATION_DOCUMENTSCANNER},
                     {"line", ANNOTATION_STRAIGHTLINE},
                     {"text", ANNOTATION_TEXT},
                     {"image", ANNOTATION_RASTERIMAGE},
                     {"flash", ANNOTATION_FLASH},
                     {"video", ANNOTATION_VIDEO}};
    for (const auto& entry : kElements) {
        if (Is(name, entry.name)) {
            type = entry.type;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// Fills a document the caller made and keeps. Null text is refused here, before the parser is
// called.
HRESULT ParseText(const char* text, const boost::shared_ptr<TiXmlDocument>& document)
{
    if (text == nullptr)
        return E_INVALIDARG;
    return TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
}

} // namespace

HRESULT CXMLAnnotationHelper::CreateAnnotationFromXMLText(const char* text, ITempFileManager* manager,
                                                          IAnnotation4Base** out)
{
    // The document owns its elements, so it has to outlive the whole load; the object must have
    // read what it needs by the time this function returns.
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    HRESULT hr = ParseText(text, document);
    if (FAILED(hr))
        return hr;
    return CreateAnnotationFromXMLNode(document->FirstChildElement(), manager, out, false);
}

HRESULT CXMLAnnotationHelper::CreateAnnotationFromXMLNode(TiXmlElement* element, ITempFileManager* manager,
                                                          IAnnotation4Base** out, bool newIdentity)
{
    // Even when called from inside a trusted load, this XML is not ours.
    CXMLTrustedLoadScope untrusted(false);
    // The scope is a named local so that it lasts until CreateObject has returned; an unnamed
    // temporary would be gone before the load began.
    return CreateObject(element, manager, out, newIdentity);
}

HRESULT CXMLAnnotationHelper::CreateCapturedImageFromXMLText(const char* text, ITempFileManager* manager,
                                                             IAnnotation4Base** out)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    HRESULT hr = ParseText(text, document);
    if (FAILED(hr))
        return hr;
    TiXmlElement* element = document->FirstChildElement();
    CAtlStringA name;
    // Checked before the trusted scope opens. Since "image" maps straight to
    // ANNOTATION_RASTERIMAGE, CreateObject cannot turn off into the fill definitions and their
    // siblings while that scope is open.
    if (FAILED(CXMLElementReader::GetNodeName(element, name)) || !Is(name, "image"))
        return E_INVALIDARG;
    CXMLTrustedLoadScope trusted(true);
    return CreateObject(element, manager, out, false);
}

HRESULT CXMLAnnotationHelper::CreateObject(TiXmlElement* element, ITempFileManager* manager, IAnnotation4Base** out,
                                           bool newIdentity)
{
    // Checked first because the failure paths below write through out. Errors from here up to the
    // factory call leave *out as it was; a failure to make or load the object sets it to null.
    if (out == nullptr)
        return E_POINTER;
    CAtlStringA name;
    HRESULT hr = CXMLElementReader::GetNodeName(element, name);
    if (FAILED(hr))
        return hr;
    ANNOTATION_TYPE type = ANNOTATION_NONE;
    hr = TypeForElement(element, name, type);
    if (FAILED(hr))
        return hr;
    if (type == ANNOTATION_NONE)
        return CreateFromDefinitions(element, manager, out);

    // The smart pointer holds the reference while the object loads, so a failed load releases it
    // on return. Detach later gives that same reference to the caller without another count.
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(type, manager);
    if (!made) {
        *out = nullptr;
        return E_FAIL;
    }
    // Set before LoadFromXML, so the object already knows about it while it reads its attributes.
    if (newIdentity)
        made->setNewGuidNeeded(true);
    // The object's own error code is dropped; callers see E_FAIL for whatever went wrong in the
    // load.
    if (FAILED(made->LoadFromXML(element))) {
        *out = nullptr;
        return E_FAIL;
    }
    *out = made.Detach();
    return S_OK;
}

// Fill definitions stand beside the object they serve: load them and make
// the first sibling that yields an object.
HRESULT CXMLAnnotationHelper::CreateFromDefinitions(TiXmlElement* element, ITempFileManager* manager,
                                                    IAnnotation4Base** out)
{
    // The brush helper gets the file manager before the loop below has it load any definitions.
    SDBrushHelper::AttachTempFileManager(manager);
    TiXmlNode* parent = element->Parent();
    if (parent == nullptr)
        return E_INVALIDARG;
    TiXmlElement* child = parent->FirstChildElement();
    if (child == nullptr)
        return E_INVALIDARG;
    // Starts at the parent's first child, not at the element passed in. With the children defs,
    // foo, rect, the definitions are loaded, foo is refused as unknown, rect is made and the
    // search ends; anything after rect is not read.
    for (; child != nullptr; child = child->NextSiblingElement()) {
        CAtlStringA name;
        HRESULT hr = CXMLElementReader::GetNodeName(child, name);
        if (FAILED(hr))
            return hr;
        // Definitions must not reach the call below: it would come back to this function for the
        // same parent and never end.
        if (Is(name, "defs")) {
            SDBrushHelper::LoadFromXML(child);
            continue;
        }
        // A sibling that fails is passed over, and may leave *out null until a later one succeeds.
        // An unreadable name, by contrast, ends the search above.
        if (SUCCEEDED(CreateAnnotationFromXMLNode(child, manager, out, false)))
            return S_OK;
    }
    return E_INVALIDARG;
}

} // namespace capture
