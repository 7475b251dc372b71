/*
 * Checks CoAnnotationQuestion, the list-like object that keeps a question's number at index 0 and
 * its text at index 1. Tests either make an empty question, build one through CreateNewChoice, or
 * load one from an XML element, and then look at it from outside through properties, child
 * lookups, edges and saved XML. The question and its children share a direction: setting it on the
 * question moves both texts and passes the flag on to them. Most checks on layout therefore read
 * the children's positions again after a property was put. The raw question pointer is valid only
 * while the holder made with it is alive.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "QuestionAttributes.h"
#include "QuestionTestSupport.h"
#include "QuestionUtilities.h"
#include "TextSpansLinux.h"
#include "annotationquestion.h"
#include "xmlannotation.h"

namespace {

// These ids are plain numbers, so the compiler cannot notice when one stops matching the id the
// question answers to. A mismatch shows up as a failing GetProperty or as a value that was put but
// does not come back.
const PROPERTYID kTransparency = 4;
const PROPERTYID kModel = 25;
const PROPERTYID kHasMetafile = 57;
const PROPERTYID kChildList = 60;
const PROPERTYID kNumberText = 94;
const PROPERTYID kQuestionText = 95;
const PROPERTYID kValue = 106;
const PROPERTYID kLabelWidth = 107;
const PROPERTYID kQuestionFont = 108;
const PROPERTYID kDirection = 122;
const PROPERTYID kSupported = 150;

// Distance from the number's left edge to the text's left edge, and also the value that a saved
// question carries as labelwidth="40".
const int kLabelWidthUnits = 40;
const int kTextWidthUnits = 600;

// The edges start at zero and EdgesOf does not look at the result code, so an object that fills in
// nothing reads as an empty rectangle at the origin.
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
};

Edges EdgesOf(IAnnotation4Base* object)
{
    Edges e;
    object->get_RawPosition(&e.left, &e.top, &e.right, &e.bottom);
    return e;
}

// True means left to right. The value also starts as true, so a read that fails returns true along
// with the recorded test failure.
bool DirectionOf(IAnnotation4Base* object)
{
    CBoolProp direction(kDirection, true);
    EXPECT_EQ(object->GetProperty(&direction), S_OK);
    return direction.m_value;
}

// A failed save is recorded without ending the test, and whatever text was written up to then is
// returned.
std::string Save(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL), S_OK);
    return xml.GetString();
}

// Serves both levels: with id 27 it reads a text child, with ids 94 and 95 it reads the number and
// the text through the question itself.
std::string TextOf(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp text(id);
    EXPECT_EQ(object->GetProperty(&text), S_OK);
    return Utf8(text.m_value);
}

// The content of the "votemetadata" element.
std::string Metadata(const std::string& xml)
{
    // The opening tag is 14 characters long, which is where both 14s below come from. For
    // "<votemetadata>ab</votemetadata>" start is 0 and end is 16, so the result is the 2
    // characters from position 14, "ab".
    const size_t start = xml.find("<votemetadata>");
    const size_t end = xml.find("</votemetadata>");
    if (start == std::string::npos || end == std::string::npos)
        return "<none>";
    return xml.substr(start + 14, end - start - 14);
}

// The helpers return values, so they can use EXPECT but not ASSERT, which needs a void function. A
// test that depends on the children being there has to assert that itself.
class QuestionObjectTest : public QuestionTest
{
protected:
    // A question holder and the question itself.
    CoAnnotationQuestion* NewQuestion(CComPtr<IAnnotation4Base>& holder,
                                      ANNOTATION_TYPE type = ANNOTATION_QUESTION)
    {
        CoAnnotationQuestion* question = new CoAnnotationQuestion(type, nullptr);
        // Attach takes the pointer over without adding a reference, so the holder's release is the
        // one that ends the object. The caller must keep the holder for as long as it uses the raw
        // pointer returned.
        holder.Attach(static_cast<IAnnotation4Base*>(question));
        return question;
    }

    // A question with its number and text built.
    CoAnnotationQuestion* BuiltQuestion(CComPtr<IAnnotation4Base>& holder, const wchar_t* text = L"Which one?")
    {
        // Starts from an empty question and lets CreateNewChoice add both children, in the same
        // header font. No question XML is stored by this, which the test for missing metadata
        // relies on.
        CoAnnotationQuestion* question = NewQuestion(holder);
        EXPECT_EQ(question->CreateNewChoice(L"1", &CQuestionUtilities::fiHeader, kLabelWidthUnits, text,
                                            &CQuestionUtilities::fiHeader, kTextWidthUnits, ""),
                  S_OK);
        return question;
    }

    // The page-file element of one text object.
    static std::string TextElement(const wchar_t* text)
    {
        // The element is made by saving a real text object, so the loading tests feed the loader
        // what the saver writes and not a hand-written imitation.
        CComPtr<IAnnotation4Base> child = CTextHelper::CreateTextAnnotation(text, nullptr, nullptr, 300, 100, true);
        return Save(child);
    }

    // A "g" element with the attributes given and that many text children.
    static std::string QuestionElement(const std::string& attributes, int children)
    {
        std::string xml = "<g " + attributes + "><votemetadata><questiontext format='choice'/></votemetadata>";
        // The first child is the number and the others are texts: 3 children give "1", "Text",
        // "Text". Asking for 1 or 4 gives the counts that loading must refuse.
        for (int i = 0; i < children; ++i)
            xml += TextElement(i == 0 ? L"1" : L"Text");
        return xml + "</g>";
    }

    // Returns the loader's own result, since several callers expect a failure. The root element
    // belongs to the parsed document, so the document has to stay alive until LoadFromXML has
    // returned.
    static HRESULT Load(IAnnotation4Base* object, const std::string& xml)
    {
        boost::shared_ptr<TiXmlDocument> document = ParseXML(xml.c_str());
        return object->LoadFromXML(document->RootElement());
    }
};

} // namespace

TEST_F(QuestionObjectTest, ANewQuestionIsEmptyUngroupableLeftToRightAndSupported)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = NewQuestion(holder, ANNOTATION_QUESTIONCHOICE);
    EXPECT_EQ(question->GetAnnotationType(), ANNOTATION_QUESTIONCHOICE);
    EXPECT_EQ(question->GetCount(), 0u);
    // Each of these two flags starts with the opposite of the expected value, so a GetProperty
    // that answers S_OK without writing anything is noticed.
    CBoolProp groupable(PROPID_GROUPABLE, true);
    EXPECT_EQ(holder->GetProperty(&groupable), S_OK);
    EXPECT_FALSE(groupable.m_value);
    EXPECT_TRUE(DirectionOf(holder));
    CBoolProp supported(kSupported, false);
    EXPECT_EQ(holder->GetProperty(&supported), S_OK);
    EXPECT_TRUE(supported.m_value);
    // A value that was never stored is reported as E_NOTIMPL, not as an empty string with S_OK.
    // Callers can so tell a missing question XML or font from an empty one.
    CStringAProp xml(PROPID_QUESTIONXML);
    EXPECT_EQ(holder->GetProperty(&xml), E_NOTIMPL);
    CFontInfoProp font(kQuestionFont);
    EXPECT_EQ(holder->GetProperty(&font), E_NOTIMPL);
}

TEST_F(QuestionObjectTest, TheFactoryMakesQuestionsAndChoicesByTheirCodes)
{
    for (ANNOTATION_TYPE type : {ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION}) {
        CComPtr<IAnnotation4Base> made = CreateAnnotationObject(type, nullptr);
        ASSERT_TRUE(!!made) << type;
        EXPECT_EQ(made->GetAnnotationType(), type);
        // The type code is only what the object reports, so the cast also checks that the factory
        // made this very class.
        EXPECT_TRUE(!!dynamic_cast<CoAnnotationQuestion*>(made.p));
    }
}

TEST_F(QuestionObjectTest, TheTextStandsTheLabelWidthRightOfTheNumberAndAnEmptyTextIsABlank)
{
    CComPtr<IAnnotation4Base> holder;
    // An empty text still makes a second child. It holds one space, so code that expects the text
    // at index 1 also finds it for a question without words.
    CoAnnotationQuestion* question = BuiltQuestion(holder, L"");
    ASSERT_EQ(question->GetCount(), 2u);
    CComPtr<IAnnotation4Base> number = question->GetSubAnnotationByIndex(0);
    CComPtr<IAnnotation4Base> text = question->GetSubAnnotationByIndex(1);
    EXPECT_EQ(TextOf(number, 27), "1");
    EXPECT_EQ(TextOf(text, 27), " ");
    // The label width is measured from left edge to left edge, not from the number's right edge,
    // so the width of the number's own text does not matter.
    EXPECT_FLOAT_EQ(EdgesOf(text).left, EdgesOf(number).left + kLabelWidthUnits);
    // The question's bounds hold its two texts.
    EXPECT_LE(EdgesOf(holder).left, EdgesOf(number).left);
    EXPECT_GE(EdgesOf(holder).right, EdgesOf(text).right);
}

TEST_F(QuestionObjectTest, LoadingTakesTheTypeFromTheClassAndNeedsTwoOrThreeTexts)
{
    // The question starts as ANNOTATION_QUESTION and left to right, which is what the refused rows
    // still show afterwards. The class is compared without regard to case. Only a direction of '0'
    // turns the question; '1', '7', an empty value and a missing attribute all leave it left to
    // right.
    const struct {
        std::string attributes;
        int children;
        HRESULT result;
        ANNOTATION_TYPE type;
        bool leftToRight;
    } cases[] = {
        {"class='question' language_direction='0'", 2, S_OK, ANNOTATION_QUESTION, false},
        {"class='QUESTION'", 2, S_OK, ANNOTATION_QUESTION, true},
        {"class='questionchoice' language_direction='1'", 3, S_OK, ANNOTATION_QUESTIONCHOICE, true},
        {"class='QuestionChoice' language_direction=''", 2, S_OK, ANNOTATION_QUESTIONCHOICE, true},
        {"class='question' language_direction='7'", 2, S_OK, ANNOTATION_QUESTION, true},
        {"class='group'", 2, E_INVALIDARG, ANNOTATION_QUESTION, true},
        {"labelwidth='3'", 2, E_INVALIDARG, ANNOTATION_QUESTION, true},
        {"class='question'", 1, E_INVALIDARG, ANNOTATION_QUESTION, true},
        {"class='question'", 4, E_INVALIDARG, ANNOTATION_QUESTION, true},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> holder;
        CoAnnotationQuestion* question = NewQuestion(holder);
        const std::string xml = QuestionElement(c.attributes, c.children);
        EXPECT_EQ(Load(holder, xml), c.result) << c.attributes << " with " << c.children;
        EXPECT_EQ(question->GetAnnotationType(), c.type) << c.attributes;
        EXPECT_EQ(DirectionOf(holder), c.leftToRight) << c.attributes;
        // A wrong child count is found once the children were read.
        if (c.attributes == "class='question'") {
            // The exact comparison picks just the rows with 1 and 4 children. Loading fails for
            // them, yet the children read so far stay in the question, so a failed load does not
            // leave it empty.
            EXPECT_EQ(question->GetCount(), unsigned(c.children));
        }
    }
}

TEST_F(QuestionObjectTest, AMissingLabelWidthLeavesTheOneSet)
{
    // A missing attribute and an empty one must act alike. If the empty one were converted to a
    // number, the width put before loading would be replaced.
    for (const char* attribute : {"", "labelwidth=''"}) {
        CComPtr<IAnnotation4Base> holder;
        NewQuestion(holder);
        holder->PutProperty(CLongProp(kLabelWidth, 55));
        ASSERT_EQ(Load(holder, QuestionElement(std::string("class='question' ") + attribute, 2)), S_OK);
        // The width is checked in the saved element, so this also shows that the saver writes the
        // width that survived loading.
        EXPECT_NE(Save(holder).find("labelwidth=\"55\""), std::string::npos) << attribute;
    }
    CComPtr<IAnnotation4Base> holder;
    NewQuestion(holder);
    holder->PutProperty(CLongProp(kLabelWidth, 55));
    // The counterpart: a real value in the element does win over the 55 put before, so the cases
    // above do not pass merely because the attribute is ignored.
    ASSERT_EQ(Load(holder, QuestionElement("class='question' labelwidth='12'", 2)), S_OK);
    EXPECT_NE(Save(holder).find("labelwidth=\"12\""), std::string::npos);
}

TEST_F(QuestionObjectTest, AQuestionSurvivesSavingAndLoadingWithItsQuestionXml)
{
    CComPtr<IAnnotation4Base> holder;
    BuiltQuestion(holder);
    // The ampersand, the apostrophe and the angle brackets all have to be escaped in XML. Reading
    // them back unchanged below shows that each escape on the way out is undone exactly once on
    // the way in.
    const CAtlStringA questionXML = CQuestionUtilities::MakeQuestionXML(
        "choice", "upper-alpha", "1 3", "2", "a&b", "it's <so>", CAtlString(L"exact"));
    ASSERT_EQ(holder->PutProperty(CStringAProp(PROPID_QUESTIONXML, questionXML)), S_OK);
    holder->PutProperty(CBoolProp(kDirection, false));

    const std::string saved = Save(holder);
    // Position 0 means that the saved text begins with this element, so the order of the
    // attributes is checked as well. The 40 comes from the label width handed to CreateNewChoice,
    // the "0" from the direction put just before.
    EXPECT_EQ(saved.find("<g class=\"question\" labelwidth=\"40\" language_direction=\"0\""), 0u) << saved;
    // Written as it is, not escaped once more.
    EXPECT_NE(saved.find(std::string("<votemetadata>") + questionXML.GetString() + "</votemetadata>"),
              std::string::npos);

    CComPtr<IAnnotation4Base> loaded;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(saved.c_str(), nullptr, &loaded, false), S_OK);
    ASSERT_EQ(loaded->GetAnnotationType(), ANNOTATION_QUESTION);
    // Right to left is not the starting direction, so this value can only come from the saved
    // attribute.
    EXPECT_FALSE(DirectionOf(loaded));
    EXPECT_EQ(TextOf(loaded, kNumberText), "1");
    EXPECT_EQ(TextOf(loaded, kQuestionText), "Which one?");
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(loaded, attributes));
    EXPECT_EQ(std::string(attributes->format.GetString()), "choice");
    EXPECT_EQ(Utf8(attributes->correct), "1 3");
    EXPECT_EQ(Utf8(attributes->tags), "a&b");
    EXPECT_EQ(Utf8(attributes->explanation), "it's <so>");
    EXPECT_EQ(Utf8(attributes->mathgradingoption), "exact");
    // The question XML comes back as the same element each further round.
    const std::string again = Save(loaded);
    CComPtr<IAnnotation4Base> reloaded;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(again.c_str(), nullptr, &reloaded, false), S_OK);
    EXPECT_EQ(Metadata(Save(reloaded)), Metadata(again));
    EXPECT_NE(Metadata(again).find("<questiontext "), std::string::npos);
}

TEST_F(QuestionObjectTest, WithoutQuestionXmlNoMetadataIsWritten)
{
    CComPtr<IAnnotation4Base> holder;
    BuiltQuestion(holder);
    // Looks for the bare name, so that an empty element would be caught as well as a filled one.
    EXPECT_EQ(Save(holder).find("votemetadata"), std::string::npos);
    CStringAProp xml(PROPID_QUESTIONXML);
    EXPECT_EQ(holder->GetProperty(&xml), E_NOTIMPL);
}

TEST_F(QuestionObjectTest, TheDirectionPutsNumberAndTextAtOppositeEdges)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = BuiltQuestion(holder);
    CComPtr<IAnnotation4Base> number = question->GetSubAnnotationByIndex(0);
    CComPtr<IAnnotation4Base> text = question->GetSubAnnotationByIndex(1);
    // Taken before the first switch and used as the reference for both directions: each child ends
    // up 4 units inside one of these edges, whichever way it was moved.
    const Edges whole = EdgesOf(holder);

    ASSERT_EQ(holder->PutProperty(CBoolProp(kDirection, false)), S_OK);
    EXPECT_FALSE(DirectionOf(holder));
    EXPECT_FALSE(DirectionOf(number));
    EXPECT_FALSE(DirectionOf(text));
    EXPECT_FLOAT_EQ(EdgesOf(number).right, whole.right - 4);
    EXPECT_FLOAT_EQ(EdgesOf(text).left, whole.left + 4);
    // The two children trade sides without overlapping; the text now ends before the number
    // begins.
    EXPECT_LT(EdgesOf(text).right, EdgesOf(number).left);

    // The same direction again moves nothing.
    const Edges numberBefore = EdgesOf(number);
    // These positions are taken after the first switch. They serve twice: for the repeated
    // direction here, and for the tops at the end, once the question was turned back.
    const Edges textBefore = EdgesOf(text);
    holder->PutProperty(CBoolProp(kDirection, false));
    EXPECT_FLOAT_EQ(EdgesOf(number).left, numberBefore.left);
    EXPECT_FLOAT_EQ(EdgesOf(text).left, textBefore.left);

    holder->PutProperty(CBoolProp(kDirection, true));
    EXPECT_TRUE(DirectionOf(number));
    EXPECT_TRUE(DirectionOf(text));
    EXPECT_FLOAT_EQ(EdgesOf(number).left, whole.left + 4);
    EXPECT_FLOAT_EQ(EdgesOf(text).right, whole.right - 4);
    // Nothing moves up or down.
    EXPECT_FLOAT_EQ(EdgesOf(number).top, numberBefore.top);
    EXPECT_FLOAT_EQ(EdgesOf(text).top, textBefore.top);
}

TEST_F(QuestionObjectTest, OnlyTheNumberAndTheTextCanBeReplacedWhereTheyAre)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = BuiltQuestion(holder);
    holder->PutProperty(CBoolProp(kDirection, false));
    // The edges are given as left, top, right, bottom. They lie away from where the text was made,
    // so the checks below can tell which of them the question keeps and which it changes.
    CComPtr<IAnnotation4Base> replacement = NewBox(500, 300, 700, 400, ANNOTATION_TEXT);
    // Holding the old text keeps it alive after it was replaced, so that it can still be asked for
    // at the end.
    CComPtr<IAnnotation4Base> oldText = question->GetSubAnnotationByIndex(1);

    // Index 2 equals the number of children, so inserting cannot append either: it replaces an
    // existing child or is refused. A refused call must leave the old text in place.
    for (int index : {2, 5, -1})
        EXPECT_EQ(question->InsertAnnotation(replacement, index), E_INVALIDARG) << index;
    EXPECT_EQ(question->InsertAnnotation(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(question->GetCount(), 2u);
    EXPECT_EQ(question->GetSubAnnotationByIndex(1), oldText);

    // Read before the replacement, since the new text's top is set to this value. Left, right and
    // bottom stay as they were, so the height changes: with a number top of 20, a box from 300 to
    // 400 would become 20 to 400.
    const float numberTop = question->GetSubAnnotationByIndex(0)->get_RedrawRectF(true).Y;
    ASSERT_EQ(question->InsertAnnotation2(replacement, 1), S_OK);
    EXPECT_EQ(question->GetCount(), 2u);
    EXPECT_EQ(question->GetSubAnnotationByIndex(1), replacement);
    const Edges placed = EdgesOf(replacement);
    EXPECT_FLOAT_EQ(placed.left, 500);
    EXPECT_FLOAT_EQ(placed.right, 700);
    EXPECT_FLOAT_EQ(placed.bottom, 400);
    EXPECT_FLOAT_EQ(placed.top, numberTop);
    EXPECT_EQ(question->GetIndexForAnnotation(replacement), 1u);
    // An object that is not a child gets index 0, which is also the number's position. The answer
    // alone therefore does not tell whether the object belongs to the question.
    EXPECT_EQ(question->GetIndexForAnnotation(oldText), 0u);
}

TEST_F(QuestionObjectTest, AReplacementChildTakesTheQuestionsDirection)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = BuiltQuestion(holder);
    holder->PutProperty(CBoolProp(kDirection, false));
    CComPtr<IAnnotation4Base> number = CTextHelper::CreateTextAnnotation(L"2", nullptr, nullptr, 40, 100, true);
    // A new text is left to right. Without this check the later one could pass on a text that had
    // been right to left from the start.
    ASSERT_TRUE(DirectionOf(number));
    ASSERT_EQ(question->InsertAnnotation(number, 0), S_OK);
    EXPECT_FALSE(DirectionOf(number));
    // The number property is read from the child now at index 0, not from a copy kept when the
    // question was built.
    EXPECT_EQ(TextOf(holder, kNumberText), "2");
}

TEST_F(QuestionObjectTest, MissingChildrenAnswerAnErrorInsteadOfThrowing)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = NewQuestion(holder);
    CComPtr<IAnnotation4Base> child = NewBox(0, 0, 10, 10, ANNOTATION_TEXT);
    EXPECT_TRUE(!question->GetSubAnnotationByIndex(0));
    // Inserting only replaces, so even index 0 is refused while the question has no children; the
    // first children come from CreateNewChoice or from loading.
    EXPECT_EQ(question->InsertAnnotation(child, 0), E_INVALIDARG);
    EXPECT_EQ(question->SwitchQuestionAnnotationSubPos(false), E_INVALIDARG);
    CTextPropertiesPtr model(kModel, nullptr);
    EXPECT_EQ(holder->GetProperty(&model), E_INVALIDARG);
    for (PROPERTYID id : {kNumberText, kQuestionText}) {
        CStringProp text(id);
        EXPECT_EQ(holder->GetProperty(&text), E_INVALIDARG) << id;
    }
    // The direction is still kept.
    EXPECT_EQ(holder->PutProperty(CBoolProp(kDirection, false)), S_OK);
    // Putting the direction succeeds without children to move, although asking directly for the
    // switch of positions fails. A direction set early is so not lost.
    EXPECT_FALSE(DirectionOf(holder));

    CComPtr<IAnnotation4Base> built;
    CoAnnotationQuestion* full = BuiltQuestion(built);
    EXPECT_TRUE(!full->GetSubAnnotationByIndex(2));
    // The model handed out is that of the text at index 1, not that of the number. It belongs to
    // the caller, which is why it is deleted at the end.
    CTextPropertiesPtr fullModel(kModel, nullptr);
    EXPECT_EQ(built->GetProperty(&fullModel), S_OK);
    ASSERT_NE(fullModel.m_value, nullptr);
    EXPECT_EQ(Utf8(fullModel.m_value->GetPlainText()), "Which one?");
    delete fullModel.m_value;
}

TEST_F(QuestionObjectTest, TheQuestionsOwnProperties)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = BuiltQuestion(holder);

    // Only the result code counts here; the value itself is not looked at.
    CLongProp probe(kHasMetafile);
    EXPECT_EQ(holder->GetProperty(&probe), S_OK);
    CAnnotationArrayPtrProp children(kChildList, nullptr);
    EXPECT_EQ(holder->GetProperty(&children), S_OK);
    ASSERT_NE(children.m_value, nullptr);
    EXPECT_EQ(children.m_value->GetCount(), 2u);

    holder->PutProperty(CStringAProp(kValue, "V1"));
    CStringAProp value(kValue);
    EXPECT_EQ(holder->GetProperty(&value), S_OK);
    EXPECT_EQ(std::string(value.m_value.GetString()), "V1");

    holder->PutProperty(CBoolProp(kSupported, false));
    CBoolProp supported(kSupported, true);
    EXPECT_EQ(holder->GetProperty(&supported), S_OK);
    EXPECT_FALSE(supported.m_value);

    const CFontInfo font(L"Serif", 1, 17.0f, false, true, false, 0x00112233);
    holder->PutProperty(CFontInfoProp(kQuestionFont, font));
    CFontInfoProp read(kQuestionFont);
    EXPECT_EQ(holder->GetProperty(&read), S_OK);
    EXPECT_TRUE(read.m_value == font);

    // Grouping stays forbidden whatever is put.
    holder->PutProperty(CBoolProp(PROPID_GROUPABLE, true));
    // Starts as true, the value that was put, so the check fails if the question either accepts it
    // or leaves the property unwritten.
    CBoolProp groupable(PROPID_GROUPABLE, true);
    holder->GetProperty(&groupable);
    EXPECT_FALSE(groupable.m_value);

    // Even the id of a real child is answered with false, so HasAnnotation cannot be used to look
    // for the number or the text.
    CLongProp id(PROPID_ANNOTATIONID);
    question->GetSubAnnotationByIndex(0)->GetProperty(&id);
    EXPECT_FALSE(question->HasAnnotation(id.m_value));

    CComPtr<IAnnotation4Base> found;
    // The number of children is fixed at two here, so the operations of the list interface that
    // would change it are refused, and the count afterwards shows that nothing was removed or
    // added.
    EXPECT_EQ(question->RemoveAnnotation(question->GetSubAnnotationByIndex(0)), E_NOTIMPL);
    EXPECT_EQ(question->RemoveAll(), E_NOTIMPL);
    EXPECT_EQ(question->InsertAnnotations(question), E_NOTIMPL);
    EXPECT_EQ(question->FindSubAnnWithSnapInfo(found), E_NOTIMPL);
    EXPECT_EQ(question->GetCount(), 2u);

    // Filled with a non-null address first, so that the null check shows that a refused
    // QueryInterface clears the pointer.
    void* out = &out;
    EXPECT_EQ(holder->QueryInterface(UUID_IAnnotation4Table, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(holder->QueryInterface(UUID_IAnnotation4List, &out), S_OK);
    // An object with several interface bases has a different address for each, so the pointer is
    // compared with the list base and not with the question itself.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IAnnotation4List*>(question)));
    // The successful query added a reference that no smart pointer holds, so it has to be given
    // back by hand. The refused one added none.
    static_cast<IUnknown*>(out)->Release();
}

TEST_F(QuestionObjectTest, TransparencyLeavesTheNumberAlone)
{
    CComPtr<IAnnotation4Base> holder;
    CoAnnotationQuestion* question = BuiltQuestion(holder);
    auto alphaOf = [](IAnnotation4Base* object) {
        CLongProp alpha(kTransparency);
        object->GetProperty(&alpha);
        return alpha.m_value;
    };
    const LONG numberAlpha = alphaOf(question->GetSubAnnotationByIndex(0));
    // If the number already had 100, the last check could not tell an untouched number from a
    // changed one.
    ASSERT_NE(numberAlpha, 100);
    ASSERT_EQ(holder->PutProperty(CLongProp(kTransparency, 100)), S_OK);
    EXPECT_EQ(alphaOf(holder), 100);
    EXPECT_EQ(alphaOf(question->GetSubAnnotationByIndex(1)), 100);
    EXPECT_EQ(alphaOf(question->GetSubAnnotationByIndex(0)), numberAlpha);
}
