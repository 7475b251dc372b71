// Junior choice answers: the symbol picture from the platform resources
// taken into the working folder, saving and loading, refused child counts.
#include "AnnotationTestSupport.h"
#include "JuniorTestSupport.h"
#include "QuestionTestSupport.h"

#include <string>

#include <QImage>
#include <QPixmap>

#include "AnnProp.h"
#include "JuniorQuestionChoiceDecorator.h"
#include "QuestionUtilities.h"
#include "SDBitmap.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "xmlannotation.h"

#include <tinyxml.h>
#include <boost/make_shared.hpp>

namespace {

// The code under test reaches the resource through a global pointer, so it is set before a choice
// is created. The fixture shares the same object, which lets a test switch it to empty pictures or
// read what was asked of it.
struct JuniorFixture : QuestionTest {
    JuniorFixture() : resource(new CSymbolResource()) { pAnnotationResource_G = resource; }
    ~JuniorFixture() override { pAnnotationResource_G.reset(); }

    // The object is returned even when CreateNewChoice fails, so a test checks made before it uses
    // the result. Attach takes over the reference that comes with new; a plain assignment would
    // add one more and leak the object.
    CComPtr<CJuniorQuestionChoiceDecorator> NewJunior(const wchar_t* label, const wchar_t* text)
    {
        CComPtr<CJuniorQuestionChoiceDecorator> junior;
        junior.Attach(new CJuniorQuestionChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, &folder));
        made = junior->CreateNewChoice(label, &CQuestionUtilities::fiChoice, text, &CQuestionUtilities::fiChoice,
                                       "unused");
        return junior;
    }

    boost::shared_ptr<CSymbolResource> resource;
    CSymbolFolder folder;
    HRESULT made = E_FAIL;
};

// The property carries a pointer to the decorator's own array, so the reference outlives the local
// list but not the junior object. Tests fetch it again after each change.
CAnnotationArray& Children(CJuniorQuestionChoiceDecorator* junior)
{
    CAnnotationArrayPtrProp list(60, nullptr);
    EXPECT_EQ(S_OK, junior->GetProperty(&list));
    return *list.m_value;
}

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

CAtlString TextOf(IAnnotation4Base* object)
{
    CStringProp text(27);
    object->GetProperty(&text);
    return text.m_value;
}

// A failed save is recorded as a test failure, and the text so far is still returned.
std::string Saved(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL));
    return xml.GetString();
}

} // namespace

TEST_F(JuniorFixture, ANewAnswerShowsTheSymbolOfItsLabelBeforeTheText)
{
    CComPtr<CJuniorQuestionChoiceDecorator> junior = NewJunior(L"A", L"");
    ASSERT_EQ(S_OK, made);
    EXPECT_EQ(ANNOTATION_JUNIORQUESTIONCHOICE, junior->GetAnnotationType());
    EXPECT_EQ(std::vector<std::string>{"circle"}, resource->asked);
    ASSERT_EQ(1u, folder.colours.size());
    // Setting the alpha bits leaves only the colour to compare, since qRgb gives opaque values.
    EXPECT_EQ(qRgb(255, 0, 0), folder.colours[0] | 0xFF000000u);
    // Only the copy in the working folder stays.
    EXPECT_FALSE(QFileInfo::exists(folder.lastSource));
    EXPECT_EQ(std::vector<std::string>{"A"}, folder.hints);

    // The order is fixed: label text, answer text, symbol. The label text stays empty because the
    // picture stands for it, and an empty answer becomes a single space.
    ASSERT_EQ(3u, Children(junior).GetCount());
    EXPECT_TRUE(TextOf(Children(junior)[0]).IsEmpty());
    EXPECT_EQ(CAtlString(L" "), TextOf(Children(junior)[1]));
    const float symbolWidth = Children(junior)[2]->get_RedrawRectF(true).Width;
    // A free text of the same content shows where text starts without a symbol; the answer's text
    // has to begin one symbol width further right.
    CComPtr<IAnnotation4Base> plain = CTextHelper::CreateTextAnnotation(L" ", &CQuestionUtilities::fiChoice, nullptr,
                                                                       800, 1000, true);
    EXPECT_NEAR(Raw(plain).X + symbolWidth, Raw(Children(junior)[1]).X, 0.01f);
    CLongProp width(107);
    ASSERT_EQ(S_OK, junior->GetProperty(&width));
    // The label width is rounded up to a whole number: a symbol 48.25 wide would give 49.
    EXPECT_EQ(long(std::ceil(symbolWidth)), width.m_value);
    CStringProp label(94);
    ASSERT_EQ(S_OK, junior->GetProperty(&label));
    EXPECT_EQ(CAtlString(L"A"), label.m_value);
}

TEST_F(JuniorFixture, ALabelWithAPathIsNamedByItsBareFileName)
{
    NewJunior(L"../../x/D", L"Star");
    ASSERT_EQ(S_OK, made);
    EXPECT_EQ(std::vector<std::string>{"D"}, folder.hints);
}

TEST_F(JuniorFixture, AnEmptyPictureOrNoFolderMakesNoAnswer)
{
    resource->empty = true;
    NewJunior(L"A", L"Red");
    EXPECT_EQ(E_FAIL, made);
    // Pictures work again from here, so the next failure can only come from the missing folder.
    resource->empty = false;
    CComPtr<CJuniorQuestionChoiceDecorator> junior;
    junior.Attach(new CJuniorQuestionChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, nullptr));
    EXPECT_EQ(E_FAIL, junior->CreateNewChoice(L"A", &CQuestionUtilities::fiChoice, L"Red",
                                              &CQuestionUtilities::fiChoice, ""));
}

TEST_F(JuniorFixture, ANewLabelReplacesTheSymbolInPlaceAndTheSameLabelDoesNothing)
{
    CComPtr<CJuniorQuestionChoiceDecorator> junior = NewJunior(L"A", L"Red");
    ASSERT_EQ(S_OK, made);
    junior->OffsetBoundingRect(50, 30);
    IAnnotation4Base* first = Children(junior)[2];
    // The position is copied now, because the first symbol may be gone after the replacement; from
    // then on its pointer is only compared, not followed.
    const RectF where = Raw(first);

    // Property 151 sets the label. Writing the same one keeps the object and stores no second
    // picture.
    EXPECT_EQ(S_OK, junior->PutProperty(CStringProp(151, L"A")));
    EXPECT_EQ(first, Children(junior)[2].p);
    EXPECT_EQ(1u, folder.colours.size());

    // "Yes" gives the same circle, but as another label it is a new picture.
    EXPECT_EQ(S_OK, junior->PutProperty(CStringProp(151, L"Yes")));
    EXPECT_NE(first, Children(junior)[2].p);
    EXPECT_EQ(2u, folder.colours.size());
    // Only X has to match exactly, since the new layout may move the symbol up or down.
    EXPECT_EQ(where.X, Raw(Children(junior)[2]).X);
    // The answer is laid out again around the new symbol.
    const RectF box = Raw(static_cast<CAnnotationBase*>(junior.p));
    EXPECT_GE(Raw(Children(junior)[2]).Y, box.Y);
    // The symbol's top and the 20 units below it must lie in the box, with half a unit of slack
    // for rounding.
    EXPECT_LE(Raw(Children(junior)[2]).Y + 20, box.Y + box.Height + 0.5f);
    EXPECT_EQ((std::vector<std::string>{"circle", "circle"}), resource->asked);
}

TEST_F(JuniorFixture, SavingWritesItsClassAndLoadingNeedsExactlyThreeChildren)
{
    CComPtr<CJuniorQuestionChoiceDecorator> junior = NewJunior(L"B", L"Blue");
    ASSERT_EQ(S_OK, made);
    const std::string xml = Saved(static_cast<CAnnotationBase*>(junior.p));
    EXPECT_NE(std::string::npos, xml.find("class=\"juniorquestionchoice\""));
    EXPECT_NE(std::string::npos, xml.find("labelwidth="));

    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(L"Blue", &CQuestionUtilities::fiChoice,
                                                                      nullptr, 800, 1000, true);
    // One saved text serves for all children. Three copies load, so the loader checks the number
    // of children and not that the last one is a picture.
    const std::string child = Saved(text);
    for (int children : {0, 2, 3, 4}) {
        std::string element = "<g class=\"juniorquestionchoice\" labelwidth=\"20\">";
        for (int i = 0; i < children; ++i)
            element += child;
        element += "</g>";
        // No folder is given: loading does not need one, unlike creating a choice.
        CComPtr<IAnnotation4Base> loaded = CreateAnnotationObject(ANNOTATION_JUNIORQUESTIONCHOICE, nullptr);
        ASSERT_TRUE(loaded);
        boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
        ASSERT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, element.c_str()));
        const HRESULT hr = loaded->LoadFromXML(document->FirstChildElement());
        EXPECT_EQ(children == 3 ? S_OK : E_INVALIDARG, hr) << children;
        EXPECT_EQ(ANNOTATION_JUNIORQUESTIONCHOICE, loaded->GetAnnotationType());
        CStringProp label(94);
        // The object has to stay usable after a refused load too: it answers an empty label, and
        // Saved expects S_OK for it. A good load does not bring a label back either.
        EXPECT_EQ(S_OK, loaded->GetProperty(&label));
        EXPECT_TRUE(label.m_value.IsEmpty());
        Saved(loaded);
    }
}
