/*
 * Checks which kind of annotation the capture tool's XML reader makes from an element, and what it
 * leaves in the output pointer when it makes none. Many of the tests go through Make, which hands
 * text to the reader and reports the result, the kind and the raw pointer; tests that need one
 * particular node or the new-identity flag parse a TinyXML document themselves. The objects come
 * from kinds registered with CAnnotationFactory, so a test can replace or remove one registration
 * to force a failure or to watch a load. A successful call hands over a reference that has to be
 * released.
 */
#include "CaptureAnnotationDocumentScanner.h"
#include "CaptureAnnotationFlash.h"
#include "CaptureAnnotationKinds.h"
#include "FlashCtrl.h"
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "CaptureXMLAnnotationHelper.h"
#include "XMLHelper.h"
#include "XMLTrustedLoadScope.h"
#include "xmlannotation.h"



namespace {

// A marker that is compared but must not be dereferenced. It lets a test tell an output pointer
// the reader never wrote from one it set to null, and the two mean different failures below.
IAnnotation4Base* const kUntouched = reinterpret_cast<IAnnotation4Base*>(0x1);

// GoogleTest builds a new fixture for every test, so the kinds and the manager are constructed
// before the test body and destroyed after it.
class CaptureXMLReaderTest : public ::testing::Test
{
protected:
    // The result for the XML text; *type is the made object's kind or -1.
    HRESULT Make(const char* xml, int* type, IAnnotation4Base** left = nullptr)
    {
        // Starts from the marker, so that whatever comes back through left shows whether the
        // reader wrote to the pointer at all.
        IAnnotation4Base* object = kUntouched;
        HRESULT hr = capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, &manager, &object);
        *type = -1;
        // Copied before the release below. After a success the caller's copy may point to a
        // destroyed object, so it is fit for comparing only; use it for the failure cases.
        if (left)
            *left = object;
        // The kind has to be read before Release, which may destroy the object. On failure the
        // pointer may be null or the marker, so it is not touched.
        if (SUCCEEDED(hr)) {
            *type = object->GetAnnotationType();
            object->Release();
        }
        return hr;
    }

    CFakeKindRegistration kinds;
    CFakeTempFileManager manager;
};

// Borrows the object: no reference is taken or dropped, so the caller must still hold one. The
// text is returned by value and stays usable after the object is released.
CAtlString GuidOf(IAnnotation4Base* object)
{
    // The property object is both question and answer: its id says what is wanted, and GetProperty
    // fills in the value.
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.GetValue();
}

} // namespace

// Runs each row through Make. Attributes matter as well as names: a polyline with hilighter "1"
// becomes a highlighter, while "0" or no attribute gives a pen. A plain g without a class is
// refused, yet a g of class "shortanswer" becomes a collection even with no children. The "Group"
// and "group" rows differ in content as well as in case.
TEST_F(CaptureXMLReaderTest, ElementNameAndClassChooseTheKind)
{
    struct Case {
        const char* xml;
        HRESULT result;
        int type;
    } cases[] = {
        {"<path/>", S_OK, ANNOTATION_SHAPE},
        {"<path lineType=\"curve\"/>", S_OK, ANNOTATION_SHAPE},
        {"<polygon/>", S_OK, ANNOTATION_SHAPE},
        {"<rect/>", S_OK, ANNOTATION_SHAPE},
        {"<ellipse/>", S_OK, ANNOTATION_SHAPE},
        {"<arc/>", S_OK, ANNOTATION_SHAPE},
        {"<downloadimage/>", S_OK, ANNOTATION_DOWNLOADIMAGE},
        {"<learningobject/>", S_OK, ANNOTATION_LEARNINGOBJECT},
        {"<documentscanner/>", S_OK, ANNOTATION_DOCUMENTSCANNER},
        {"<line/>", S_OK, ANNOTATION_STRAIGHTLINE},
        {"<polyline/>", S_OK, ANNOTATION_PEN},
        {"<polyline hilighter=\"0\"/>", S_OK, ANNOTATION_PEN},
        {"<polyline hilighter=\"1\"/>", S_OK, ANNOTATION_HILIGHTER},
        {"<polyline class=\"calligraphicink\"/>", S_OK, ANNOTATION_PEN},
        {"<text/>", S_OK, ANNOTATION_TEXT},
        {"<image/>", S_OK, ANNOTATION_RASTERIMAGE},
        {"<flash/>", S_OK, ANNOTATION_FLASH},
        {"<video/>", S_OK, ANNOTATION_VIDEO},
        {"<flashpanel/>", S_OK, ANNOTATION_FLASHPANEL},
        {"<FlashPanel/>", S_OK, ANNOTATION_FLASHPANEL},
        {"<FLASHPANEL/>", S_OK, ANNOTATION_FLASHPANEL},
        // Only the panel's name is read without regard to case.
        {"<Polygon/>", E_INVALIDARG, -1},
        {"<IMAGE/>", E_INVALIDARG, -1},
        {"<Flash/>", E_INVALIDARG, -1},
        // Kinds the main program reads and this reader does not.
        {"<protractor/>", E_INVALIDARG, -1},
        {"<ruler/>", E_INVALIDARG, -1},
        {"<compass/>", E_INVALIDARG, -1},
        {"<geodreieck/>", E_INVALIDARG, -1},
        {"<circle/>", E_INVALIDARG, -1},
        {"<g/>", E_INVALIDARG, -1},
        {"<g class=\"metafile\"/>", S_OK, ANNOTATION_METAFILE},
        {"<g class=\"AnimatedGif\"/>", S_OK, ANNOTATION_RASTERIMAGE},
        {"<g class=\"textshape\"/>", S_OK, ANNOTATION_TEXT},
        {"<g class=\"fancypen\"/>", S_OK, ANNOTATION_FANCYPEN},
        {"<g class=\"questionchoice\"/>", S_OK, ANNOTATION_QUESTIONCHOICE},
        {"<g class=\"QUESTION\"/>", S_OK, ANNOTATION_QUESTION},
        {"<g class=\"table\"/>", S_OK, ANNOTATION_TABLE},
        {"<g class=\"Group\"/>", E_INVALIDARG, -1},
        {"<g class=\"group\"><rect/></g>", S_OK, ANNOTATION_COLLECTION},
        {"<g class=\"shortanswer\"/>", S_OK, ANNOTATION_COLLECTION},
        {"<g class=\"juniorquestionchoice\"/>", S_OK, ANNOTATION_COLLECTION},
        {"<g class=\"url\"/>", S_OK, ANNOTATION_COLLECTION},
        {"<g class=\"\"/>", S_OK, ANNOTATION_COLLECTION},
    };
    // The checks are EXPECTs that print the XML, so one wrong row is named and the remaining rows
    // still run.
    for (const Case& c : cases) {
        int type = -1;
        IAnnotation4Base* left = nullptr;
        EXPECT_EQ(c.result, Make(c.xml, &type, &left)) << c.xml;
        EXPECT_EQ(c.type, type) << c.xml;
        // A refused element must leave the caller's pointer alone. Rows that succeed are not
        // compared, because Make has already released their object.
        if (c.result == E_INVALIDARG) {
            EXPECT_EQ(kUntouched, left) << c.xml;
        }
    }
}

// The element states no size, so the two rows and two columns cannot have come from the XML.
TEST_F(CaptureXMLReaderTest, ATableIsMadeWithTwoRowsAndTwoColumns)
{
    // These are static and keep their values from earlier tests. Zeroing them first means a 2
    // found afterwards was set by this call.
    CFakeKindRegistration::lastRows = 0;
    CFakeKindRegistration::lastColumns = 0;
    int type = -1;
    ASSERT_EQ(S_OK, Make("<g class=\"table\"/>", &type));
    EXPECT_EQ(2u, CFakeKindRegistration::lastRows);
    EXPECT_EQ(2u, CFakeKindRegistration::lastColumns);
}

// Covers both ways in: text whose first element is the definitions, and a defs node handed over
// directly. In the second row the circle is refused, so the search goes on to the text element and
// stops there, before the rect.
TEST_F(CaptureXMLReaderTest, DefinitionsBesideAnObjectGiveThatObject)
{
    struct Case {
        const char* xml;
        HRESULT result;
        int type;
    } cases[] = {
        {"<svg><defs/><path/></svg>", S_OK, -2},
        // The first sibling that yields an object wins; unknown ones are passed.
        {"<svg><defs/><circle/><text/><rect/></svg>", S_OK, -2},
        {"<svg><defs/><circle/></svg>", E_INVALIDARG, -1},
        {"<svg><defs/></svg>", E_INVALIDARG, -1},
    };
    // Text whose first element is the definitions: they stand beside the object.
    int type = -1;
    EXPECT_EQ(S_OK, Make("<defs/><path/>", &type));
    EXPECT_EQ(ANNOTATION_SHAPE, type);

    for (const Case& c : cases) {
        // The document owns its nodes, so it has to stay alive while defs is in use.
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        ASSERT_TRUE(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, c.xml))) << c.xml;
        IAnnotation4Base* object = kUntouched;
        // The reader is given the defs element, not the svg around it, so it can reach the object
        // only by way of the neighbouring nodes.
        TiXmlElement* defs = document->RootElement()->FirstChildElement("defs");
        EXPECT_EQ(c.result, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLNode(defs, &manager, &object, true))
            << c.xml;
        if (SUCCEEDED(c.result)) {
            EXPECT_TRUE(object->GetAnnotationType() == ANNOTATION_SHAPE ||
                        object->GetAnnotationType() == ANNOTATION_TEXT)
                << c.xml;
            object->Release();
        }
    }
}

// An element built on its own has no parent and therefore no siblings to search, which must end in
// a refusal.
TEST_F(CaptureXMLReaderTest, DefinitionsWithoutAParentAreRefused)
{
    TiXmlElement lonely("defs");
    IAnnotation4Base* object = kUntouched;
    EXPECT_EQ(E_INVALIDARG, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLNode(&lonely, &manager, &object, false));
}

// Reads the same XML twice. Without the flag the object keeps the stored id; with it the id must
// be non-empty and different.
TEST_F(CaptureXMLReaderTest, NewIdentityReplacesTheGuidReadFromTheXml)
{
    // An id in the form the objects give themselves.
    CFakeAnnotation model(nullptr);
    // Taking the id from a real object avoids a hand-written one; the assertion confirms its form
    // before the comparisons depend on it.
    const CAtlString stored = GuidOf(&model);
    ASSERT_TRUE(CAnnotationBase::IsWellFormedGUID(stored));
    const CAtlStringA xml = "<rect xml:id=\"" + CAtlStringA(stored.GetString()) + "\"/>";
    for (bool newIdentity : {false, true}) {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        ASSERT_TRUE(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString())));
        IAnnotation4Base* object = nullptr;
        // Stops the test on failure, because GuidOf would otherwise be called on a null pointer.
        ASSERT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document->RootElement(), &manager,
                                                                          &object, newIdentity));
        CAtlString guid = GuidOf(object);
        object->Release();
        if (newIdentity) {
            EXPECT_FALSE(guid.IsEmpty());
            EXPECT_TRUE(guid.Compare(stored) != 0);
        } else {
            EXPECT_TRUE(guid.Compare(stored) == 0);
        }
    }
}

// Here the factory does make an object and its LoadFromXML then fails. Unlike a refused element,
// which leaves the pointer untouched, this sets it to null and returns E_FAIL.
TEST_F(CaptureXMLReaderTest, AFailedLoadLeavesNoObject)
{
    // The count is compared with its value at the start, not with zero, so other live fakes do not
    // disturb the check.
    int before = CFakeAnnotation::LiveCount();
    CAnnotationFactory::RegisterKind(ANNOTATION_RASTERIMAGE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        auto* object = new CFakeAnnotation(manager, ANNOTATION_RASTERIMAGE);
        object->failLoad = true;
        return object;
    });
    int type = -1;
    IAnnotation4Base* left = kUntouched;
    EXPECT_EQ(E_FAIL, Make("<image x=\"1\"/>", &type, &left));
    EXPECT_EQ(nullptr, left);
    EXPECT_EQ(before, CFakeAnnotation::LiveCount()) << "the object is released";
}

// The element name is known, but no maker is registered for its kind. That gives E_FAIL and a null
// pointer, not the E_INVALIDARG of an unknown name.
TEST_F(CaptureXMLReaderTest, AKindTheFactoryCannotMakeFails)
{
    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    int type = -1;
    IAnnotation4Base* left = kUntouched;
    EXPECT_EQ(E_FAIL, Make("<polyline/>", &type, &left));
    EXPECT_EQ(nullptr, left);
}

// The exact code for the unfinished element is left to the parser, so any failure will do; null
// text has a fixed answer, E_INVALIDARG.
TEST_F(CaptureXMLReaderTest, TextThatDoesNotParseGivesTheParsersResult)
{
    int type = -1;
    IAnnotation4Base* left = kUntouched;
    EXPECT_TRUE(FAILED(Make("<rect", &type, &left)));
    EXPECT_EQ(kUntouched, left);
    EXPECT_EQ(E_INVALIDARG, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(nullptr, &manager, &left));
}

// Only the capture's own image element may name a local file for the
// picture to copy in; every other road reads untrusted, even when it is
// entered from inside a trusted load.
TEST_F(CaptureXMLReaderTest, OnlyTheCapturedImageElementIsReadTrusted)
{
    // Static because the member function of the local struct below cannot use an automatic
    // variable of this function. It therefore outlives the test body and is cleared before use.
    static std::vector<bool> seen;
    seen.clear();
    // Both kinds get a recorder, so loading a group would be noticed as well as loading a lone
    // image.
    for (ANNOTATION_TYPE type : {ANNOTATION_RASTERIMAGE, ANNOTATION_COLLECTION}) {
        CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* manager) -> IAnnotation4Base* {
            struct CTrustRecorder : CFakeAnnotation {
                using CFakeAnnotation::CFakeAnnotation;
                HRESULT LoadFromXML(TiXmlElement* element) override
                {
                    // Has to be sampled during the load, since the trust lasts no longer than the
                    // call and is gone when the result is checked.
                    seen.push_back(::CXMLAnnotationHelper::IsTrustedLoad());
                    return CFakeAnnotation::LoadFromXML(element);
                }
            };
            return new CTrustRecorder(manager, type);
        });
    }
    const char* image = "<image x=\"0\" y=\"0\" width=\"4\" height=\"4\" cachedfile=\"/tmp/capture.png\"/>";
    enum Road { Captured, Plain, PlainInsideTrusted };
    struct Case {
        Road road;
        const char* xml;
        HRESULT result;
        // One entry for each load, holding the trust seen at that moment. An empty list means the
        // element was refused before any object was loaded.
        std::vector<bool> loads;
    } cases[] = {
        {Captured, image, S_OK, {true}},
        {Plain, image, S_OK, {false}},
        {PlainInsideTrusted, image, S_OK, {false}},
        {Captured, "<g class=\"group\"><image/></g>", E_INVALIDARG, {}},
        {Captured, "<defs/><image/>", E_INVALIDARG, {}},
        {Captured, "<IMAGE/>", E_INVALIDARG, {}},
        {Captured, "<rect/>", E_INVALIDARG, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        IAnnotation4Base* object = kUntouched;
        HRESULT hr = E_UNEXPECTED;
        if (c.road == Captured) {
            hr = capture::CXMLAnnotationHelper::CreateCapturedImageFromXMLText(c.xml, &manager, &object);
        } else {
            // With true, trust is already on when the ordinary reader is entered; the expected
            // false shows that the reader switches it off for its own load. The scope closes with
            // this block, before the final check that no trust remains.
            CXMLTrustedLoadScope outer(c.road == PlainInsideTrusted);
            hr = capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(c.xml, &manager, &object);
        }
        EXPECT_EQ(c.result, hr) << c.road << " " << c.xml;
        EXPECT_EQ(c.loads, seen) << c.road << " " << c.xml;
        if (SUCCEEDED(hr)) {
            object->Release();
        } else {
            EXPECT_EQ(kUntouched, object) << c.xml;
        }
        EXPECT_FALSE(::CXMLAnnotationHelper::IsTrustedLoad()) << "the trust ends with the call";
    }
}

TEST_F(CaptureXMLReaderTest, FlashAndDocumentCameraElementsBecomeTheCapturesOwnKinds)
{
    // Must come before the reads below, which expect the capture tool's own classes to be made
    // instead of the fakes.
    ASSERT_TRUE(capture::RegisterCaptureAnnotationKinds());
    IAnnotation4Base* made = nullptr;
    ASSERT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<documentscanner x=\"1\" y=\"2\" width=\"300\" height=\"200\"/>", &manager, &made));
    CComPtr<IAnnotation4Base> camera;
    // Attach takes over the reference the reader returned without adding another, so the smart
    // pointer releases it even if a later assertion ends the test.
    camera.Attach(made);
    EXPECT_NE(dynamic_cast<capture::CAnnotationDocumentScanner*>(made), nullptr);
    for (ANNOTATION_TYPE type : {ANNOTATION_FLASH, ANNOTATION_VIDEO}) {
        CComPtr<IAnnotation4Base> object;
        // Asks the factory directly, without XML, to show that the flash and video kinds share one
        // class.
        object.Attach(CAnnotationFactory::Make(type, &manager));
        auto* flash = dynamic_cast<capture::CoAnnotationFlash*>(object.p);
        ASSERT_NE(flash, nullptr) << type;
        // No player here: the placeholder, which never claims one.
        EXPECT_EQ(flash->CreateFlashPlugin(), E_FAIL);
        EXPECT_NE(dynamic_cast<CFakeFlashContainer*>(flash->GetContainer()), nullptr) << type;
    }
}
