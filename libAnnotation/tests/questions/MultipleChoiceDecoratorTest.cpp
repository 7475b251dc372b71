// Choice answers with round and square buttons: making, layout in both
// writing directions, the selected look, and saving and loading.
#include "QuestionTestSupport.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "MultipleChoiceDecorator.h"
#include "QuestionUtilities.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "brushhelper.h"
#include "xmlannotation.h"

#include <tinyxml.h>
#include <boost/make_shared.hpp>

namespace {

// The rectangle is returned by value, so one taken before a change can be compared with one taken
// after it.
RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// Both fonts, for the label "A" and for the body, are the same fiChoice. The caller picks the
// button through format and may leave the body text at "Paris".
CComPtr<CMultipleChoiceDecorator> NewChoice(const char* format, const wchar_t* text = L"Paris")
{
    CComPtr<CMultipleChoiceDecorator> choice;
    choice.Attach(new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, nullptr));
    // EXPECT_ is used here because the ASSERT_ macros leave with a plain return, which a function
    // with a return value does not allow. A failed creation is therefore recorded and the choice
    // is still handed back.
    EXPECT_EQ(S_OK, choice->CreateNewChoice(L"A", &CQuestionUtilities::fiChoice, text, &CQuestionUtilities::fiChoice,
                                           format));
    return choice;
}

std::string Saved(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL));
    return xml.GetString();
}

// Gives back two kinds of failure: E_FAIL when the text does not parse, and otherwise whatever
// LoadFromXML answers. The test of refused elements expects E_INVALIDARG, so it cannot pass on
// text that was merely malformed.
HRESULT Load(const std::string& xml, CComPtr<IAnnotation4Base>& loaded)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_MULTIPLECHOICE, nullptr);
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.c_str())))
        return E_FAIL;
    // Handed out before the element is read, so a caller has an object to work with even when
    // LoadFromXML refuses it. After a parse failure loaded keeps its earlier value.
    loaded = object;
    return object->LoadFromXML(document->FirstChildElement());
}

class MultipleChoiceDecoratorTest : public QuestionTest
{
};

} // namespace

TEST_F(MultipleChoiceDecoratorTest, FormatsChooseTheButtonWithoutRegardToCase)
{
    // Three spellings lead to the multiple choice type and "Selection" alone to ANNOTATION_CHOICE.
    // Apart from "choice", the names are written with capitals in different places to show that
    // case does not matter.
    struct Case {
        const char* format;
        ANNOTATION_TYPE type;
    } cases[] = {{"choice", ANNOTATION_MULTIPLECHOICE},
                 {"YESORNO", ANNOTATION_MULTIPLECHOICE},
                 {"TrueOrFalse", ANNOTATION_MULTIPLECHOICE},
                 {"Selection", ANNOTATION_CHOICE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CComPtr<CMultipleChoiceDecorator> choice = NewChoice(c.format);
        EXPECT_EQ(c.type, choice->GetAnnotationType());
        // This has to stop the test on failure, since the lines below call methods on children 0
        // and 1. The order is fixed throughout: 0 is the label, 1 the body, 2 the button.
        ASSERT_EQ(3u, choice->GetCount());
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_TRUE(choice->GetSubAnnotationByIndex(i)) << i;
        EXPECT_EQ(ANNOTATION_TEXT, choice->GetSubAnnotationByIndex(0)->GetAnnotationType());
        EXPECT_EQ(ANNOTATION_TEXT, choice->GetSubAnnotationByIndex(1)->GetAnnotationType());
        CBoolProp groupable(PROPID_GROUPABLE);
        ASSERT_EQ(S_OK, choice->GetProperty(&groupable));
        EXPECT_FALSE(groupable.m_value);
        IAnnotationQuestionChoice* marker = nullptr;
        // The interface is asked for just to see that it is answered. QueryInterface hands back a
        // counted reference, so it must be released or the choice would outlive the loop.
        ASSERT_EQ(S_OK, choice->QueryInterface(UUID_IAnnotationQuestionChoice, reinterpret_cast<void**>(&marker)));
        marker->Release();
    }
}

TEST_F(MultipleChoiceDecoratorTest, LaysButtonLabelAndBodyOutInBothDirections)
{
    CComPtr<CMultipleChoiceDecorator> choice = NewChoice("choice");
    // Taken before the direction changes, because the mirrored layout is measured further down
    // against these original edges and not against the choice's new ones.
    const RectF own = Raw(choice);
    const RectF label = Raw(choice->GetSubAnnotationByIndex(0));
    const RectF body = Raw(choice->GetSubAnnotationByIndex(1));
    const RectF button = Raw(choice->GetSubAnnotationByIndex(2));
    // Left to right: button 4 inside, label 5 after it, body after the label.
    EXPECT_NEAR(own.X + 4, button.X, 0.6);
    EXPECT_NEAR(button.X + button.Width + 5, label.X, 0.6);
    EXPECT_NEAR(label.X + label.Width, body.X, 0.6);
    // The face and its shadow, offset 2.52, with their strokes.
    EXPECT_NEAR(22, button.Width, 1.0);

    // Right to left: mirrored, the button at the right edge.
    ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(122, false)));
    const RectF mirrored = Raw(choice);
    const RectF rLabel = Raw(choice->GetSubAnnotationByIndex(0));
    const RectF rBody = Raw(choice->GetSubAnnotationByIndex(1));
    const RectF rButton = Raw(choice->GetSubAnnotationByIndex(2));
    // The button ends flush with the old right edge, without the inset of 4 it has on the left.
    // With own.X 0, own.Width 200, a button 22 wide and a label 20 wide, the button starts at 178
    // and the label at 178 - 5 - 20 = 153, while the body starts at 0.
    EXPECT_NEAR(own.X + own.Width, rButton.X + rButton.Width, 0.6);
    EXPECT_NEAR(rButton.X - 5 - rLabel.Width, rLabel.X, 0.6);
    EXPECT_NEAR(own.X, rBody.X, 0.6);
    EXPECT_NEAR(own.Width, mirrored.Width, 1.0);
}

TEST_F(MultipleChoiceDecoratorTest, NarrowRequestsMoveNothingAndSelectionSwapsTheLookInPlace)
{
    CComPtr<CMultipleChoiceDecorator> choice = NewChoice("choice");
    const RectF body = Raw(choice->GetSubAnnotationByIndex(1));
    // The four numbers are edges, not a size: left 10, top 10, right 20, bottom 40. That is a
    // width of 10, less than the button of about 22 takes by itself, so the body has to stay where
    // it was.
    choice->put_RawPosition(10, 10, 20, 40, true);
    EXPECT_NEAR(body.X, Raw(choice->GetSubAnnotationByIndex(1)).X, 0.01);

    // Holding the normal look here keeps it alive while it is not child 2. The pointer comparisons
    // below would mean little if the object could be freed and its address used again.
    CComPtr<IAnnotation4Base> normal = choice->GetSubAnnotationByIndex(2);
    const RectF normalRect = Raw(normal);
    // Property 93 is the selected state. Putting it to true exchanges child 2 for another object,
    // which must stand at the same place with the same width so that nothing jumps on the page.
    ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(93, true)));
    CComPtr<IAnnotation4Base> selected = choice->GetSubAnnotationByIndex(2);
    EXPECT_NE(normal.p, selected.p);
    const RectF selectedRect = Raw(selected);
    EXPECT_NEAR(normalRect.X, selectedRect.X, 0.01);
    EXPECT_NEAR(normalRect.Y, selectedRect.Y, 0.01);
    EXPECT_NEAR(normalRect.Width, selectedRect.Width, 0.01);
    CBoolProp flag(93);
    ASSERT_EQ(S_OK, choice->GetProperty(&flag));
    EXPECT_TRUE(flag.m_value);
    ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(93, false)));
    // Unselecting brings back the very object that was there before, not a new one that looks like
    // it.
    EXPECT_EQ(normal.p, choice->GetSubAnnotationByIndex(2).p);

    // The two kinds have a property each, 119 for ANNOTATION_CHOICE and 120 for
    // ANNOTATION_MULTIPLECHOICE. Both are put to true; going back is done with the other property
    // and not by putting 119 to false.
    ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(119, true)));
    EXPECT_EQ(ANNOTATION_CHOICE, choice->GetAnnotationType());
    ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(120, true)));
    EXPECT_EQ(ANNOTATION_MULTIPLECHOICE, choice->GetAnnotationType());
}

TEST_F(MultipleChoiceDecoratorTest, AnEmptyTextBecomesABlankAndTheObjectFormTakesTheGivenObject)
{
    CComPtr<CMultipleChoiceDecorator> choice = NewChoice("choice", L"");
    // Property 27 carries the text of a text object. It is read from child 1, the body, because
    // the blank is put there and not in the label.
    CStringProp text(27);
    ASSERT_EQ(S_OK, choice->GetSubAnnotationByIndex(1)->GetProperty(&text));
    EXPECT_EQ(CAtlString(L" "), text.m_value);

    // Around an existing object: no "bla", no empty button.
    CComPtr<IAnnotation4Base> body = CTextHelper::CreateTextAnnotation(L"Rome", &CQuestionUtilities::fiChoice,
                                                                      nullptr, 800, 1000, true);
    CComPtr<CMultipleChoiceDecorator> wrapped;
    wrapped.Attach(new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, nullptr));
    ASSERT_TRUE(wrapped->CreateNewChoice(body));
    ASSERT_EQ(3u, wrapped->GetCount());
    // The pointers are compared, not the texts: the body is held as it was given, so a change made
    // through the caller's pointer is a change to the choice's child.
    EXPECT_EQ(body.p, wrapped->GetSubAnnotationByIndex(1).p);
    EXPECT_TRUE(wrapped->GetSubAnnotationByIndex(2));
    CStringProp label(27);
    ASSERT_EQ(S_OK, wrapped->GetSubAnnotationByIndex(0)->GetProperty(&label));
    EXPECT_EQ(std::string::npos, Utf8(label.m_value).find("bla"));
    EXPECT_NE(std::string::npos, Saved(wrapped).find("questionchoice"));
}

TEST_F(MultipleChoiceDecoratorTest, SavedChoicesLoadBackWithTheirLooks)
{
    for (const char* format : {"choice", "selection"}) {
        SCOPED_TRACE(format);
        CComPtr<CMultipleChoiceDecorator> choice = NewChoice(format);
        choice->PutProperty(CStringAProp(PROPID_QUESTIONXML, "<choicetext label=\"1\" format=\"choice\"/>"));
        // Right to left is chosen because a new answer starts left to right. Reading false back
        // after loading then shows that the direction came from the saved text and not from the
        // starting value.
        choice->PutProperty(CBoolProp(122, false));
        const std::string xml = Saved(choice);
        EXPECT_NE(std::string::npos, xml.find("class=\"questionchoice\"")) << xml;
        // The question XML is written as real elements inside the vote metadata, not as escaped
        // text, so it must be well formed for the saved choice to load again.
        EXPECT_NE(std::string::npos, xml.find("<votemetadata><choicetext")) << xml;

        CComPtr<IAnnotation4Base> loaded;
        ASSERT_EQ(S_OK, Load(xml, loaded)) << xml;
        EXPECT_EQ(choice->GetAnnotationType(), loaded->GetAnnotationType());
        CBoolProp direction(122);
        ASSERT_EQ(S_OK, loaded->GetProperty(&direction));
        EXPECT_FALSE(direction.m_value);
        CStringAProp question(PROPID_QUESTIONXML);
        ASSERT_EQ(S_OK, loaded->GetProperty(&question));
        EXPECT_NE(-1, question.m_value.Find("choicetext"));
        const RectF before = Raw(choice), after = Raw(loaded);
        EXPECT_NEAR(before.X, after.X, 1.0);
        EXPECT_NEAR(before.Width, after.Width, 1.0);
        // The selected look is there after loading too.
        ASSERT_EQ(S_OK, loaded->PutProperty(CBoolProp(93, true)));
        // Saved has finished its string before Load replaces loaded, so the same variable can be
        // both source and target. The save is made while the choice is selected, which shows that
        // this state can be read back as well.
        EXPECT_EQ(S_OK, Load(Saved(loaded), loaded));
    }
}

TEST_F(MultipleChoiceDecoratorTest, ElementsWithoutAllThreePartsAreRefusedAndOldOnesGetAButton)
{
    // There are three entries, since the second one is two literals joined by the compiler. They
    // hold a group alone, a group with one rectangle, and nothing at all, so each has fewer than
    // the three parts a choice needs.
    const char* refused[] = {
        "<g class=\"questionchoice\"><g class=\"group\"><ellipse cx=\"5\" cy=\"5\" rx=\"4\" ry=\"4\"/></g></g>",
        "<g class=\"questionchoice\"><g class=\"group\"><ellipse cx=\"5\" cy=\"5\" rx=\"4\" ry=\"4\"/></g>"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></g>",
        "<g class=\"questionchoice\"></g>",
    };
    for (const char* xml : refused) {
        SCOPED_TRACE(xml);
        CComPtr<IAnnotation4Base> loaded;
        EXPECT_EQ(E_INVALIDARG, Load(xml, loaded));
        // Refused, but still safe to use.
        RectF rect;
        loaded->get_RawPosition(&rect);
        Saved(loaded);
    }

    // An old document: label and body only, no button group.
    CComPtr<CMultipleChoiceDecorator> model = NewChoice("choice");
    std::string xml = Saved(model);
    const std::string label = Saved(model->GetSubAnnotationByIndex(0));
    const std::string body = Saved(model->GetSubAnnotationByIndex(1));
    // Put together from the saved label and body, in the order in which they are read as children
    // 0 and 1. The button that is then expected at index 2 can come from the loading alone.
    const std::string old = "<g class=\"questionchoice\" labelwidth=\"20\">" + label + body + "</g>";
    CComPtr<IAnnotation4Base> loaded;
    ASSERT_EQ(S_OK, Load(old, loaded)) << old;
    CComPtr<IAnnotation4List> list;
    loaded->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ(ANNOTATION_COLLECTION, list->GetSubAnnotationByIndex(2)->GetAnnotationType());
    EXPECT_EQ(ANNOTATION_MULTIPLECHOICE, loaded->GetAnnotationType());
    const RectF button = Raw(list->GetSubAnnotationByIndex(2));
    const RectF bodyRect = Raw(list->GetSubAnnotationByIndex(1));
    EXPECT_LT(button.X + button.Width, bodyRect.X + 0.6);
}

TEST_F(MultipleChoiceDecoratorTest, TheFactoryMakesChoicesAndTheListRefusesStrangeIndexes)
{
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_MULTIPLECHOICE, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(ANNOTATION_MULTIPLECHOICE, made->GetAnnotationType());

    CComPtr<CMultipleChoiceDecorator> choice = NewChoice("choice");
    CComPtr<IAnnotation4Base> other = NewBox(0, 0, 10, 10);
    // The places are 0 to 2, so 3 is one past the end. Both strange indexes are refused before the
    // object is taken in.
    EXPECT_EQ(E_INVALIDARG, choice->InsertAnnotation(other, 3));
    EXPECT_EQ(E_INVALIDARG, choice->InsertAnnotation(other, -1));
    EXPECT_EQ(E_NOTIMPL, choice->RemoveAll());
    EXPECT_EQ(E_NOTIMPL, choice->RemoveAnnotation(other));
    EXPECT_EQ(S_OK, choice->InsertAnnotation(other, 0));
    EXPECT_EQ(other.p, choice->GetSubAnnotationByIndex(0).p);
    EXPECT_EQ(0u, choice->GetIndexForAnnotation(other));
    // Still nothing at index 3 after the insertion at 0: the new object took the label's place and
    // did not push the others along.
    EXPECT_TRUE(!choice->GetSubAnnotationByIndex(3));
}

namespace {

// A saved object's text without its identifiers, which are new every run.
std::string WithoutIds(const std::string& xml)
{
    std::string out;
    const std::string key = "xml:id=\"";
    size_t from = 0;
    // Copies the text up to each identifier, writes a dash in its place and goes on behind the
    // closing quote. An attribute xml:id="a1" followed by x="2" becomes xml:id="-" followed by the
    // same x="2".
    for (size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, from)) {
        const size_t end = xml.find('"', at + key.size());
        out.append(xml, from, at - from);
        out += "xml:id=\"-\"";
        // Without a closing quote the rest of the text is dropped. Setting from to the size ends
        // the loop, and the append below accepts a start equal to the size and adds nothing.
        from = end == std::string::npos ? xml.size() : end + 1;
    }
    out.append(xml, from, std::string::npos);
    return out;
}

std::map<std::string, std::string> ExpectedLooks()
{
    std::map<std::string, std::string> lines;
    std::ifstream file(std::string(FOLIOSET_TESTDATA_DIR) + "/choices/looks-after-reading.txt");
    std::string line;
    while (std::getline(file, line)) {
        // The first tab parts the name from the saved form, and later tabs stay in the form. Lines
        // without a tab are skipped, and of two lines with one name the later wins. A file that
        // cannot be opened gives an empty map.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

} // namespace

// A choice read from a page that then shows its other look, or is turned
// round, saves what it saved when both its looks were made as it was read
// (the lines of the file were saved so), and the fill numbers of the
// objects read after it are the same.
TEST_F(MultipleChoiceDecoratorTest, AChoiceReadFromAPageChangesItsLookAsItDidWhenItsLooksWereMadeOnReading)
{
    enum Step { Select, Unselect, TurnRound };
    struct Case {
        const char* name;
        const char* format;
        bool leftToRight;
        std::vector<Step> steps;
    } cases[] = {
        {"round", "choice", true, {}},
        {"round-selected", "choice", true, {Select}},
        {"round-selected-and-back", "choice", true, {Select, Unselect}},
        {"round-right-to-left-selected", "choice", false, {Select}},
        {"round-turned-selected", "choice", false, {TurnRound, Select}},
        {"square-selected", "selection", true, {Select}},
        {"square-right-to-left-selected-and-back", "selection", false, {Select, Unselect}},
        {"square-turned-selected", "selection", false, {TurnRound, Select, Unselect, Select}},
    };
    const std::map<std::string, std::string> expected = ExpectedLooks();
    // Catches a file that was not found, which would give 0 entries, and lines whose case no
    // longer exists. The lookup in the loop would notice the first but not the second.
    EXPECT_EQ(std::size(cases), expected.size());
    const char* later = "<ellipse cx=\"5\" cy=\"5\" rx=\"4\" ry=\"4\" fill=\"#ff0000\" stroke=\"#000000\" "
                        "stroke-width=\"1\"/>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the case makes, saves and reads its choice, so all of that and the ellipse
        // read afterwards belong to one document.
        SDBrushHelper::BeginDocument();
        CComPtr<CMultipleChoiceDecorator> made = NewChoice(c.format);
        made->PutProperty(CBoolProp(122, c.leftToRight));
        CComPtr<IAnnotation4Base> read;
        ASSERT_EQ(S_OK, Load(Saved(made), read));
        // The steps need a method that the base interface does not offer. The cast is unchecked
        // and relies on the factory making a CMultipleChoiceDecorator for the type that Load asks
        // for.
        CComPtr<CMultipleChoiceDecorator> choice(static_cast<CMultipleChoiceDecorator*>(read.p));
        for (Step step : c.steps) {
            // The cases that turn round are right to left already. Putting property 122 to the
            // value it has is no change and lays nothing out, so the layout is called directly.
            if (step == TurnRound)
                choice->SwitchQuestionChoiceAnnotationSubPos(false);
            else
                ASSERT_EQ(S_OK, choice->PutProperty(CBoolProp(93, step == Select)));
        }
        IAnnotation4Base* next = nullptr;
        // Read after the steps on purpose: if changing the look used up a different amount of fill
        // numbers, this ellipse would be saved with another number and the line would differ.
        ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(later, nullptr, &next, false));
        CComPtr<IAnnotation4Base> held;
        held.Attach(next);
        const std::string saved = WithoutIds(Saved(choice)) + " | " + WithoutIds(Saved(held));
        // The map is const, so it is searched with find. A name that is not there is reported as a
        // failure and the remaining cases still run.
        const auto line = expected.find(c.name);
        if (line == expected.end())
            ADD_FAILURE() << "no saved form of " << c.name;
        else
            EXPECT_EQ(line->second, saved);
    }
}
