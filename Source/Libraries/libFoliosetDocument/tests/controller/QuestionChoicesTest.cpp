// The answer side of a page's question: matching piece heights, text edited
// inside groups, adding choices, numbering them, re-entering objects as
// choices and pairing matching pieces and ordering items.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "NotePageSelection.h"

#include "AutoUndoCommand.h"
#include "ITallixFSManager.h"
#include "MatchingDecorator.h"
#include "OrderingDecorator.h"
#include "QuestionAttributes.h"
#include "QuestionPartTestObjects.h"
#include "QuestionUtilities.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "suitefeatures.h"

namespace {

// A response manager whose answers are nearly all zero, false or empty. What counts in these tests
// is that the document has one at all, because renumbering checks and changes nothing while none
// is set.
class CSilentResponseManager : public ITallixFSManager
{
public:
    boost::shared_ptr<IFoliosetDocument> GetDocument() override { return {}; }
    int StartVoting(const unsigned short*, const unsigned short*, int) override { return 0; }
    int StopVoting(int, int) override { return 0; }
    int ClearResults(const CAtlString&, int) override { return 0; }
    void SetCurrentVote(const CAtlStringA*) override {}
    int NotifyMetadataChanged() override { return 0; }
    int GetVotingState(int) override { return 0; }
    bool IsPageInVote(const PAGE_ID&, const CAtlStringA&) override { return false; }
    int InvokeClearResultsDialog(bool, bool) override { return 0; }
    int ClearPageResults(const PAGE_ID&) override { return 0; }
    // The one positive answer in the class: the response system reports itself as installed.
    bool IsResponseInstalled() override { return true; }
};

// Counts the page's metadata being dropped and recorded again.
class CCountingRdf : public CFakeRdf
{
public:
    // Overrides of the fake that just count. A test can check that one operation drops and records
    // the metadata exactly once, and must zero the counters itself if it runs several rounds.
    int addPageRdf(const boost::shared_ptr<INotePageModel>&, boost::shared_ptr<INotePageController>, bool,
                   bool) override
    {
        ++added;
        return 1;
    }
    void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>&, const boost::shared_ptr<INotePageModel>&) override
    {
        ++deleted;
    }
    void updateQuestionFromMasterGraph(const boost::shared_ptr<INotePageModel>&) override { ++updated; }
    int added = 0, deleted = 0, updated = 0;
};

// Asks the object itself for its rectangle, without going through the page or an id, so it also
// serves objects held by the maker or by a smart pointer in the test.
RectF RawOf(IAnnotation4Base* object)
{
    RectF r;
    object->get_RawPosition(&r);
    return r;
}

// The value the next draws return. It is a global because the random source is handed over as a
// plain function, which can carry no state of its own. The fixture does not reset it, so a test
// sets it before the draw it cares about.
int g_fixedDraw = 0;
int FixedDraw()
{
    return g_fixedDraw;
}

// Fixture with an editable page, a maker that records the choices it is asked for, and counted
// metadata. Tests place a question first, then its choices, and read the outcome back from the
// question and choice objects instead of from the controller.
class QuestionChoicesTest : public PageEditingTest
{
protected:
    QuestionChoicesTest()
    {
        // The maker is registered statically, not per document, so the destructor has to take it
        // out again or later tests would still reach this fixture's maker.
        CQuestionUtilities::SetObjectMaker(maker);
        document.rdf = rdf;
        // Set anew for each test, so the limits on the number of choices do not depend on which
        // test ran before.
        Tallix::SuiteFeatures::SetMode(Tallix::SuiteFeatures::ClickerHardware);
        // Writes one log line per announced change, such as "question 7 short-answer>choice". The
        // line holds the formats alone, so a change of another attribute shows the same format on
        // both sides.
        document.GetNotifier()->ResponseQuestionPropertyChanged.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, const boost::shared_ptr<const CQuestionAttributes>& before,
                   const boost::shared_ptr<const CQuestionAttributes>& after) {
                Log("question " + std::to_string(id) + " " + before->format.GetString() + ">" +
                    after->format.GetString());
            },
            ListenerPriority::Normal);
    }
    ~QuestionChoicesTest() override
    {
        // Clears what was set outside the fixture's own lifetime: the static maker and the random
        // source, which some tests replace. Clearing the source here means a test that stops early
        // at a failed assertion still leaves none behind.
        CQuestionUtilities::SetObjectMaker({});
        CNotePageController::SetRandomSource(nullptr);
        // The manager is a member of this class and is destroyed before the base class's parts, so
        // the document must let go of the pointer first.
        document.SetFSTallixManager(nullptr);
    }

    // A question object of the description, on the page.
    ANNOTATION_ID PlaceQuestion(const char* description)
    {
        // The member is overwritten, so Attributes() and Correct() speak of the question placed
        // last. The rectangle ends at y = 90, which matters to the positions expected of choices
        // made below it.
        question = new CMadePart(ANNOTATION_TYPE(14), RectF(30, 30, 740, 60), true);
        question->PutProperty(CStringAProp(76, description));
        return PlaceObject(question);
    }
    // The number goes into the label attribute of the choice's description and is what Numbers()
    // reads back. It is not checked, so a test can place gaps and duplicates on purpose.
    // Successive choices in these tests stand 42 apart, 40 of height and a gap of 2.
    ANNOTATION_ID PlaceChoice(int number, RectF bounds = RectF(56, 110, 200, 40))
    {
        CComPtr<CMadePart> choice(new CMadePart(ANNOTATION_TYPE(21), bounds, true));
        CAtlStringA description;
        description.Format("<choicetext label='%i'/>", number);
        choice->PutProperty(CStringAProp(76, description));
        choices.push_back(choice);
        return PlaceObject(choice);
    }
    // Fills a fresh attributes object from the question at every call, so an expectation sees the
    // present state of the object and not one kept from before the edit.
    boost::shared_ptr<CQuestionAttributes> Attributes()
    {
        boost::shared_ptr<CQuestionAttributes> a(new CQuestionAttributes());
        CQuestionUtilities::GetQuestionAttributes(question, a);
        return a;
    }
    // The labels in the order in which the test placed the choices. Choices that the controller
    // adds through the maker are not in this list.
    std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (const auto& choice : choices)
            numbers.push_back(CQuestionUtilities::GetRawChoiceLabel(choice));
        return numbers;
    }
    std::string Correct() { return Text(Attributes()->correct); }

    boost::shared_ptr<CFakeQuestionMaker> maker{new CFakeQuestionMaker()};
    boost::shared_ptr<CCountingRdf> rdf{new CCountingRdf()};
    CSilentResponseManager manager;
    CComPtr<CMadePart> question;
    std::vector<CComPtr<CMadePart>> choices;
};

TEST_F(QuestionChoicesTest, PuzzleHeightChangesAreUndoableMoves)
{
    CComPtr<CPuzzlePiece> piece(new CPuzzlePiece(RectF(0, 0, 50, 40)));
    const ANNOTATION_ID id = PlaceObject(piece);
    Reset();
    // The new rectangle moves the top edge to -10 as well as changing the height. Restoring
    // afterwards gives back the height of 40 but leaves the top at -10, so the two calls together
    // do not return the piece to (0,0,50,40).
    controller->SetPuzzleHeight(id, RectF(0, -10, 50, 60));
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_EQ(Text(Raw(id)), "(0,-10,50,60)");
    controller->RestorePuzzleHeight(id);
    EXPECT_EQ(Text(Raw(id)), "(0,-10,50,40)");
    // Each call reports one move with the rectangle before and after it, and the second starts
    // where the first ended.
    EXPECT_EQ(Events("moved"), (std::vector<std::string>{
                                   "moved " + std::to_string(id) + " (0,0,50,40)>(0,-10,50,60) by -1",
                                   "moved " + std::to_string(id) + " (0,-10,50,60)>(0,-10,50,40) by -1"}));
    // Objects that are no matching piece, and unknown ids, change nothing
    // but the dirty flag.
    const ANNOTATION_ID shape = Place();
    // Empties the log, so the moves of the matching piece above cannot be mistaken for moves
    // caused by the two calls below.
    Reset();
    controller->SetPuzzleHeight(shape, RectF(0, 0, 1, 1));
    controller->RestorePuzzleHeight(9999);
    EXPECT_TRUE(Events("moved").empty());
    EXPECT_EQ(Text(Raw(shape)), "(0,0,10,10)");
    EXPECT_TRUE(controller->IsDirty());
}

CComPtr<IAnnotation4Base> MakeText(const wchar_t* text)
{
    return CTextHelper::CreateTextAnnotation(text, nullptr, nullptr, 800, 600, true);
}

// Builds a group with its members in the given order, since index -1 appends. The check is an
// EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function that
// returns one.
CComPtr<IAnnotation4List> MakeGroup(std::initializer_list<IAnnotation4Base*> members)
{
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    for (IAnnotation4Base* member : members)
        EXPECT_EQ(group->InsertAnnotation(member, -1), S_OK);
    return group;
}

// Placing an object and nesting it in a group both take the base interface, while a new group is
// held by its list interface; this asks the same object for the other one.
CComPtr<IAnnotation4Base> BaseOf(IAnnotation4List* list)
{
    return PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
}

// The text model of a new text, as the editor hands it over.
std::unique_ptr<CTextProperties> ModelOf(const wchar_t* text)
{
    // Reading the property leaves a model in m_value that the caller then owns, hence the
    // unique_ptr. Tests wrap it again under the same property number 25 for the controller and
    // keep the unique_ptr alive across the call.
    CComPtr<IAnnotation4Base> source = MakeText(text);
    CTextPropertiesPtr model(25, nullptr);
    source->GetProperty(&model);
    return std::unique_ptr<CTextProperties>(model.m_value);
}

TEST_F(QuestionChoicesTest, TextInNestedGroupsIsReplacedByNewGroupsInPlace)
{
    CComPtr<IAnnotation4Base> edited = MakeText(L"old"), beside = MakeText(L"beside"), other = MakeText(L"other");
    // The page gets before, outer, after, with outer holding {other, inner} and inner holding
    // {edited, beside}. The edited text thus lies two levels down, and both groups on the way to
    // it have to be rebuilt.
    CComPtr<IAnnotation4List> inner = MakeGroup({edited, beside});
    CComPtr<IAnnotation4List> outer = MakeGroup({other, BaseOf(inner)});
    const ANNOTATION_ID before = Place();
    const ANNOTATION_ID outerId = PlaceObject(BaseOf(outer));
    const ANNOTATION_ID after = Place();
    const ANNOTATION_ID editedId = PageObjects::IdOf(edited);
    // The search goes down into nested groups. An object that is on the page but outside the group
    // is not found, and an unknown group id gives false instead of failing.
    EXPECT_TRUE(controller->CollectionHasNeededText(outerId, editedId));
    EXPECT_TRUE(controller->CollectionHasNeededText(outerId, PageObjects::IdOf(other)));
    EXPECT_FALSE(controller->CollectionHasNeededText(outerId, after));
    EXPECT_FALSE(controller->CollectionHasNeededText(9999, editedId));

    std::unique_ptr<CTextProperties> edit = ModelOf(L"new");
    ANNOTATION_ID newOuter = 0, newText = 0;
    ASSERT_EQ(controller->ReplaceTextAnnotationInsideGroup(outerId, editedId, CTextPropertiesPtr(25, edit.get()),
                                                           &newOuter, &newText),
              S_OK);
    EXPECT_NE(newOuter, outerId);
    // The new outer group stands exactly where the old one stood, between the two neighbours.
    // Appending it on top would give before, after, newOuter.
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{before, newOuter, after}));
    CComPtr<IAnnotation4List> made = PageObjects::ListOf(model->FindInMasterList(newOuter));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetCount(), 2u);
    // Untouched members move over as they are; the inner group is new too.
    EXPECT_EQ(made->GetSubAnnotationByIndex(0).p, other.p);
    CComPtr<IAnnotation4List> madeInner = PageObjects::ListOf(made->GetSubAnnotationByIndex(1));
    ASSERT_NE(madeInner, nullptr);
    EXPECT_NE(madeInner.p, inner.p);
    ASSERT_EQ(madeInner->GetCount(), 2u);
    CComPtr<IAnnotation4Base> copy = madeInner->GetSubAnnotationByIndex(0);
    // The edit is made on a copy. The old text still reads "old" afterwards, so the old group
    // stays intact as it was before the edit.
    EXPECT_NE(copy.p, edited.p);
    EXPECT_EQ(PageObjects::IdOf(copy), newText);
    // Position 0 means that the text begins with "new"; anything the text model may add after it
    // is tolerated.
    EXPECT_EQ(Text(copy->getPlainText()).find("new"), 0u);
    EXPECT_EQ(Text(edited->getPlainText()).find("old"), 0u);
    EXPECT_EQ(madeInner->GetSubAnnotationByIndex(1).p, beside.p);
}

// The new group takes the old one's side of a ruler above them: the next
// object put at the tool boundary lands between the group and the ruler.
TEST_F(QuestionChoicesTest, TextInAGroupUnderARulerIsReplacedUnderIt)
{
    CComPtr<IAnnotation4Base> edited = MakeText(L"old");
    const ANNOTATION_ID before = Place();
    const ANNOTATION_ID groupId = PlaceObject(BaseOf(MakeGroup({edited, MakeText(L"beside")})));
    // The ruler goes in by two explicit steps so that it can be asked for at kOnTop, above the
    // boundary where Place() puts ordinary objects.
    const ANNOTATION_ID ruler = controller->AddToMasterList(Make(ANNOTATION_RULER), true);
    ASSERT_EQ(controller->AddToForeground(ruler, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    std::unique_ptr<CTextProperties> edit = ModelOf(L"new");
    ANNOTATION_ID made = 0, newText = 0;
    ASSERT_EQ(controller->ReplaceTextAnnotationInsideGroup(groupId, PageObjects::IdOf(edited),
                                                           CTextPropertiesPtr(25, edit.get()), &made, &newText),
              S_OK);
    // This placement is the actual probe. Had the replacement ended up on the ruler's side of the
    // boundary, the next object would not come out directly between the group and the ruler.
    const ANNOTATION_ID next = Place();
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{before, made, next, ruler}));
}

TEST_F(QuestionChoicesTest, TextReplacementRefusesWhatItCannotEdit)
{
    std::unique_ptr<CTextProperties> edit = ModelOf(L"new");
    const CTextPropertiesPtr properties(25, edit.get());
    ANNOTATION_ID newContainer = 0, newText = 0;
    // An unknown container is refused, and the output id is set to -1, so a caller never mistakes
    // its own starting value for a new group.
    EXPECT_EQ(controller->ReplaceTextAnnotationInsideGroup(9999, 1, properties, &newContainer, &newText),
              E_UNEXPECTED);
    EXPECT_EQ(newContainer, -1);
    // A plain object is known to the page but is no group, so it is refused like an unknown id.
    EXPECT_EQ(controller->ReplaceTextAnnotationInsideGroup(Place(), 1, properties, &newContainer, &newText),
              E_UNEXPECTED);
    // Students fill answer boxes themselves.
    EXPECT_EQ(controller->ReplaceTextAnnotationInsideGroup(Place(RectF(0, 0, 10, 10), ANNOTATION_TYPE(27)), 1,
                                                           properties, &newContainer, &newText),
              S_OK);
    // A text that refuses the properties leaves the page as it was.
    CComPtr<IAnnotation4Base> text = MakeText(L"old");
    CComPtr<IAnnotation4List> group = MakeGroup({text});
    const ANNOTATION_ID groupId = PlaceObject(BaseOf(group));
    const std::vector<ANNOTATION_ID> stack = ::Ids(Foreground());
    // The group and the text are valid here; the properties come under number 999 instead of 25,
    // so the failure arises only when they are applied. The stack must then still hold the old
    // group in its old place.
    EXPECT_TRUE(FAILED(controller->ReplaceTextAnnotationInsideGroup(groupId, PageObjects::IdOf(text),
                                                                    CTextPropertiesPtr(999, edit.get()),
                                                                    &newContainer, &newText)));
    EXPECT_EQ(::Ids(Foreground()), stack);
}

TEST_F(QuestionChoicesTest, ShortAnswerTurnsIntoTwoChoices)
{
    // With no question on the page there is nothing to add a choice to, and the result is -1.
    EXPECT_EQ(controller->AddQuestionChoice(nullptr, L"x", false), -1);
    // The correct answer '42' is what the conversion has to carry over: it becomes the body of the
    // first choice, and the text passed in becomes the second.
    const ANNOTATION_ID q =
        PlaceQuestion("<questiontext format='short-answer' labelstyle='' correct='42' tags='t'/>");
    const ANNOTATION_ID box = Place(RectF(30, 90, 300, 37), ANNOTATION_TYPE(27));
    Reset();
    // One call makes two choices and takes the answer box off the page. The id returned is that of
    // the second choice, the one the caller asked for.
    const ANNOTATION_ID added = controller->AddQuestionChoice(nullptr, L"given", false);
    ASSERT_NE(added, -1);
    EXPECT_FALSE(model->IsInForegroundList(box));
    ASSERT_EQ(maker->made.size(), 2u);
    EXPECT_EQ(Text(maker->bodies[0]) + "|" + Text(maker->bodies[1]), "42|given");
    EXPECT_EQ(Text(maker->labels[0]) + Text(maker->labels[1]), "AB");
    EXPECT_EQ(PageObjects::IdOf(maker->made[1]), added);
    const boost::shared_ptr<CQuestionAttributes> a = Attributes();
    // The empty label style becomes upper-alpha and the tags are emptied along with the change of
    // format.
    EXPECT_EQ(std::string(a->format.GetString()) + "/" + a->labelstyle.GetString() + "/" + Text(a->tags),
              "choice/upper-alpha/");
    // First below the question, the second under the first.
    EXPECT_EQ(Text(RawOf(maker->made[0])), "(64,114,200,40)");
    EXPECT_EQ(Text(RawOf(maker->made[1])), "(64,156,200,40)");
    const std::vector<std::string> redraws = Events("redraw");
    // Other redraws may be logged as well, so the wide one is searched for instead of comparing
    // the whole list.
    EXPECT_NE(std::find(redraws.begin(), redraws.end(), "redraw [0,0,800,6000]"), redraws.end());
    EXPECT_EQ(Events("question"), std::vector<std::string>{"question " + std::to_string(q) + " short-answer>choice"});
    EXPECT_EQ(rdf->updated, 1);
}

TEST_F(QuestionChoicesTest, AFormatChangedByANewChoiceIsUndoneAndRedone)
{
    // The undo history reaches this page through the document's lists.
    document.pageModels->pages[L"page0.svg"] = model;
    // Both lists must know the page under the same name; undo works from the document and finds
    // the model in one and the controller in the other.
    document.pageList->perPage[L"page0.svg"] = controller;
    std::vector<tagUNDOREDOTYPE> announced;
    document.GetNotifier()->ResponseDataUndoRedo += [&announced](tagUNDOREDOTYPE type) { announced.push_back(type); };
    PlaceQuestion("<questiontext format='short-answer' labelstyle='' correct='42'/>");
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    {
        // The inner block ends the command before the undo count is read. Everything the call did,
        // two choices and a changed format, then counts as a single step.
        CAutoUndoCommand command(&document, tagUNDOREDOTYPE(75), 0);
        ASSERT_NE(controller->AddQuestionChoice(nullptr, L"given", false), -1);
    }
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    ASSERT_EQ(std::string(Attributes()->format.GetString()), "choice");
    undo.Undo();
    EXPECT_EQ(std::string(Attributes()->format.GetString()), "short-answer");
    // Undo announces the type the command was opened with, and redo announces the same type again,
    // which makes two entries at the end.
    EXPECT_EQ(announced, std::vector<tagUNDOREDOTYPE>{tagUNDOREDOTYPE(75)});
    undo.Redo();
    EXPECT_EQ(std::string(Attributes()->format.GetString()), "choice");
    EXPECT_EQ(announced, std::vector<tagUNDOREDOTYPE>(2, tagUNDOREDOTYPE(75)));
}

TEST_F(QuestionChoicesTest, WordLabelsGiveWayToLettersAtTheThirdChoice)
{
    // Two choices fit the pair of words true and false, but a third has no word left. The whole
    // question therefore changes to letters and to the format 'choice', and the new choice gets
    // "C".
    PlaceQuestion("<questiontext format='trueorfalse' labelstyle='true/false' correct='1'/>");
    PlaceChoice(1);
    PlaceChoice(2, RectF(56, 152, 200, 40));
    const CFontInfo font(L"Arial", 1, 20, false, false, false, 0);
    ASSERT_NE(controller->AddQuestionChoice(&font, L"third", false), -1);
    // The two choices already on the page are adjusted too, not just the new one: both must report
    // 40 for property 107.
    for (int i = 0; i < 2; ++i) {
        CLongProp width(107);
        ASSERT_EQ(choices[i]->GetProperty(&width), S_OK);
        EXPECT_EQ(width.GetValue(), 40);
    }
    ASSERT_EQ(maker->labels.size(), 1u);
    EXPECT_EQ(Text(maker->labels[0]), "C");
    EXPECT_EQ(Text(maker->bodies[0]), "third");
    // Placed under the lowest choice and in line with it: x stays 56, and y is 152 + 40 + 2 = 194.
    EXPECT_EQ(Text(RawOf(maker->made[0])), "(56,194,200,40)");
    EXPECT_EQ(std::string(Attributes()->labelstyle.GetString()), "upper-alpha");
    EXPECT_EQ(std::string(Attributes()->format.GetString()), "choice");
}

TEST_F(QuestionChoicesTest, FirstYesNoChoiceIsMadeWithoutText)
{
    PlaceQuestion("<questiontext format='yesorno' labelstyle='yes/no'/>");
    // The text passed in is dropped for the first choice of a yes/no question; the label "Yes" is
    // all it shows.
    ASSERT_NE(controller->AddQuestionChoice(nullptr, L"ignored", false), -1);
    EXPECT_EQ(Text(maker->labels[0]), "Yes");
    EXPECT_EQ(Text(maker->bodies[0]), "");
}

// Labels become 1, 2, 3 without gaps, and the correct answer is translated by the same mapping.
// With labels 1, 3, 4 and the answer "3 4", 3 becomes 2 and 4 becomes 3, giving "2 3". An answer
// of "5" names no choice and is emptied, though no label changes. Two choices both labelled 1
// become 1 and 2, and the answer "1" stays.
TEST_F(QuestionChoicesTest, RenumberingClosesGapsAndFollowsTheCorrectAnswer)
{
    int most = 0, fewest = 0;
    Tallix::SuiteFeatures::SupportQuestionChoiceNumbers(most, fewest);
    // The cases use two and three choices, so both counts must lie inside the limits, or the call
    // would report the count instead of renumbering.
    ASSERT_GE(most, 3);
    ASSERT_LE(fewest, 2);
    const struct {
        std::vector<int> numbers;
        const char* correct;
        std::vector<int> renumbered;
        const char* rewritten;
        bool relabelled;
    } cases[] = {
        {{1, 3, 4}, "3 4", {1, 2, 3}, "2 3", true},
        {{1, 2}, "5", {1, 2}, "", false},
        {{1, 1}, "1", {1, 2}, "1", true},
    };
    // Without a manager the call returns true and leaves labels and answer alone, so the cases
    // below would test nothing.
    document.SetFSTallixManager(&manager);
    for (const auto& c : cases) {
        // The ids are collected before the loop starts, so removing objects does not disturb the
        // walk. The page must be empty because the rounds share one page and each places its own
        // question.
        for (ANNOTATION_ID id : ::Ids(Foreground()))
            controller->RemoveFromForeground(id, POINTER_ID(-1));
        choices.clear();
        const std::string description =
            std::string("<questiontext format='choice' labelstyle='upper-alpha' correct='") + c.correct + "'/>";
        PlaceQuestion(description.c_str());
        for (size_t i = 0; i < c.numbers.size(); ++i)
            PlaceChoice(c.numbers[i], RectF(56, 110 + 42 * float(i), 200, 40));
        // The counter object is shared by all rounds, so it starts from zero in each.
        rdf->added = rdf->deleted = 0;
        // Starts as the opposite of the expected value, so the check below fails if the call
        // leaves the output untouched.
        bool relabelled = !c.relabelled, tooMany = true;
        EXPECT_TRUE(controller->RenumberQuestionLabels(relabelled, tooMany)) << c.correct;
        EXPECT_EQ(relabelled, c.relabelled) << c.correct;
        EXPECT_EQ(Numbers(), c.renumbered) << c.correct;
        EXPECT_EQ(Correct(), c.rewritten) << c.correct;
        // The answer was rewritten between dropping and recording the metadata.
        EXPECT_EQ(rdf->deleted, 1) << c.correct;
        // This holds for all three cases, including the one where no label changes and only the
        // answer is rewritten.
        EXPECT_EQ(rdf->added, 1) << c.correct;
    }
}

TEST_F(QuestionChoicesTest, RenumberingReportsCountsOutsideTheDevicesLimits)
{
    PlaceQuestion("<questiontext format='choice' labelstyle='upper-alpha' correct='1'/>");
    int most = 0, fewest = 0;
    Tallix::SuiteFeatures::SupportQuestionChoiceNumbers(most, fewest);
    // The labels run from 1 without gaps, so the count, one above the maximum, is the only thing
    // there is to report.
    for (int i = 1; i <= most + 1; ++i)
        PlaceChoice(i);
    bool relabelled = false, tooMany = false;
    // Without a response-system manager nothing is checked or changed.
    EXPECT_TRUE(controller->RenumberQuestionLabels(relabelled, tooMany));
    EXPECT_FALSE(tooMany);
    document.SetFSTallixManager(&manager);
    EXPECT_FALSE(controller->RenumberQuestionLabels(relabelled, tooMany));
    EXPECT_TRUE(tooMany);
    // The correct answer is still the one placed above after the call has failed.
    EXPECT_EQ(Correct(), "1");
}

TEST_F(QuestionChoicesTest, ObjectReenteredAsChoiceKeepsItsPlace)
{
    const ANNOTATION_ID object = Place();
    // Without a question on the page the conversion is refused with -1, even though the object
    // itself exists.
    EXPECT_EQ(controller->DoConvertToQuestionChoice(object), -1);
    PlaceQuestion("<questiontext format='choice' labelstyle='upper-alpha'/>");
    const ANNOTATION_ID top = Place();
    Reset();
    // The object was placed first and so lies at the bottom, under the question and the top
    // object. The choice enters under a new id but must take that same lowest place.
    const ANNOTATION_ID id = controller->DoConvertToQuestionChoice(object);
    ASSERT_NE(id, -1);
    EXPECT_NE(id, object);
    EXPECT_EQ(::Ids(Foreground())[0], id);
    EXPECT_EQ(::Ids(Foreground()).back(), top);
    // Leaving and re-entering is reported as one shuffle that names the old id as the object given
    // up, not as separate events.
    ASSERT_EQ(Events("shuffled").size(), 1u);
    EXPECT_NE(Events("shuffled")[0].find("given {" + std::to_string(object) + "}"), std::string::npos);
}

// The selection's command converts its first object only, and the choice,
// under its new id, is what it then holds.
TEST_F(QuestionChoicesTest, TheSelectionConvertsItsFirstObjectAndHoldsTheChoice)
{
    PlaceQuestion("<questiontext format='choice' labelstyle='upper-alpha'/>");
    const ANNOTATION_ID first = Place(), second = Place();
    CAtlArray<ANNOTATION_ID> both;
    both.Add(first);
    both.Add(second);
    controller->AddSelection(both, POINTER_ID(0), -1, false);
    const boost::shared_ptr<CNotePageSelection> selection =
        boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(POINTER_ID(0)));
    ASSERT_TRUE(selection);
    Reset();

    EXPECT_EQ(selection->DoConvertToQuestionChoice(), S_OK);

    ASSERT_EQ(Events("shuffled").size(), 1u) << "only the first object is converted";
    EXPECT_NE(Events("shuffled")[0].find("given {" + std::to_string(first) + "}"), std::string::npos);
    CAtlArray<ANNOTATION_ID> held;
    // The selection is fetched from the controller again, so the check concerns what the page now
    // holds and not the pointer taken before the conversion.
    const boost::shared_ptr<INotePageSelection> now = controller->GetPageSelection(POINTER_ID(0));
    ASSERT_TRUE(now);
    now->GetSelection(held);
    ASSERT_EQ(held.GetCount(), 1u);
    EXPECT_NE(held[0], first);
    EXPECT_TRUE(model->IsInForegroundList(held[0]));
    // The second object drops out of the selection but stays on the page unconverted.
    EXPECT_TRUE(model->IsInForegroundList(second));
}

TEST_F(QuestionChoicesTest, SavedObjectBecomesAChoiceQuietly)
{
    PlaceQuestion("<questiontext format='choice' labelstyle='upper-alpha'/>");
    CComPtr<CMadePart> saved(new CMadePart(ANNOTATION_TYPE(21), RectF(56, 110, 200, 40), true));
    // Property 71 carries the name by which the conversion finds the object on the page: "g1"
    // matches, while "none" matches nothing and gives -1.
    saved->PutProperty(CStringProp(71, L"g1"));
    const ANNOTATION_ID old = PlaceObject(saved);
    EXPECT_EQ(controller->DoConvertSavedAnnotationToQuestionChoice(L"none", {}, false, CORRECTNESS_INVALID, L"", 0),
              -1);
    Reset();
    const ANNOTATION_ID id =
        controller->DoConvertSavedAnnotationToQuestionChoice(L"g1", {}, true, E_CORRECTNESS(1), L"right", 2);
    ASSERT_NE(id, -1);
    EXPECT_NE(id, old);
    EXPECT_TRUE(model->IsInForegroundList(id));
    EXPECT_FALSE(model->IsInForegroundList(old));
    CCorrectnessProp mark;
    // The correctness and the number 2 passed in are written onto the saved object itself, which
    // re-enters the page under a new id.
    ASSERT_EQ(saved->GetProperty(&mark), S_OK);
    EXPECT_EQ(mark.m_correctness, E_CORRECTNESS(1));
    EXPECT_EQ(mark.m_number, 2);
    // Quiet means that the log stays completely empty, whereas converting an object by its id
    // reports a shuffle.
    EXPECT_TRUE(events.empty());
}

TEST_F(QuestionChoicesTest, OrderingChoiceGetsALeftItemBesideIt)
{
    PlaceQuestion("<questiontext format='Ordering' labelstyle='upper-alpha'/>");
    CComPtr<COrderingItem> right(new COrderingItem(RectF(300, 200, 100, 50), false));
    const ANNOTATION_ID rightId = PlaceObject(right);
    // For an ordering question, converting the right item also has the maker produce a left one,
    // which is entered in the model's ordering list and paired with it.
    ASSERT_NE(controller->DoConvertToQuestionChoice(rightId), -1);
    ASSERT_EQ(maker->leftItems.size(), 1u);
    COrderingItem* left = maker->leftItems[0];
    CAtlArray<ANNOTATION_ID> ordering;
    model->GetOrderingNumberArray(ordering);
    ASSERT_EQ(ordering.GetCount(), 1u);
    EXPECT_EQ(ordering[0], PageObjects::IdOf(left));
    // Made beside the right item, which then moves right of it.
    EXPECT_EQ(Text(RawOf(left)), "(280,210,100,30)");
    // The right item goes 20 beyond the left one's right edge, 280 + 100 + 20 = 400. Its height of
    // 50 is centred on the left item's middle, 210 + 15 = 225, which gives a top of 200.
    EXPECT_EQ(Text(RawOf(right)), "(400,200,100,50)");
    EXPECT_EQ(left->Match(), static_cast<IAnnotationOrdering*>(right.p));
    EXPECT_EQ(right->Match(), static_cast<IAnnotationOrdering*>(left));
}

// Adds three finished pairs to the page. Left item i stands at (0, 100 * i), and its right item
// starts at x = 500 and is drawn beside it by the pairing.
class OrderingPairTest : public QuestionChoicesTest
{
protected:
    OrderingPairTest()
    {
        for (int i = 0; i < 3; ++i) {
            lefts.push_back(new COrderingItem(RectF(0, 100 * float(i), 100, 40), true));
            rights.push_back(new COrderingItem(RectF(500, 100 * float(i), 100, 40), false));
            leftIds.push_back(PlaceObject(lefts.back()));
            rightIds.push_back(PlaceObject(rights.back()));
            // The left items enter the ordering from top to bottom, so index, height on the page
            // and place in the ordering agree in all tests of this fixture.
            model->AddToLeftOrdering(leftIds.back(), unsigned(-1));
            // Pairs the two items directly by their pointers, whereas SetOrderingPair, which the
            // tests exercise, takes ids.
            controller->MoveAndSetOrderingPair(lefts.back().p, rights.back().p);
        }
    }
    // For each left item, the index of its right item (-1 for none).
    std::vector<int> Pairs()
    {
        std::vector<int> pairs;
        for (const auto& left : lefts) {
            int found = -1;
            for (size_t r = 0; r < rights.size(); ++r)
                if (left->Match() == static_cast<IAnnotationOrdering*>(rights[r].p) &&
                    rights[r]->Match() == static_cast<IAnnotationOrdering*>(left.p))
                    found = int(r);
            pairs.push_back(found);
        }
        return pairs;
    }
    std::vector<CComPtr<COrderingItem>> lefts, rights;
    std::vector<ANNOTATION_ID> leftIds, rightIds;
};

TEST_F(OrderingPairTest, DraggedItemShiftsThoseBetween)
{
    EXPECT_EQ(Pairs(), (std::vector<int>{0, 1, 2}));
    // A paired right item stands 20 right of its left item, centred on it.
    EXPECT_EQ(Text(RawOf(rights[1])), "(120,100,100,40)");
    // Right item 0 goes from the first left item to the last. Items 1 and 2 each move up one place
    // to fill the gap, which turns {0, 1, 2} into {1, 2, 0}; a plain swap would give {2, 1, 0}.
    controller->SetOrderingPair(leftIds[2], rightIds[0]);
    EXPECT_EQ(Pairs(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Text(RawOf(rights[1])), "(120,0,100,40)");
    EXPECT_EQ(Text(RawOf(rights[0])), "(120,200,100,40)");
    // And back the other way.
    controller->SetOrderingPair(leftIds[0], rightIds[0]);
    EXPECT_EQ(Pairs(), (std::vector<int>{0, 1, 2}));
    // Already paired: nothing moves.
    controller->SetOrderingPair(leftIds[1], rightIds[1]);
    EXPECT_EQ(Pairs(), (std::vector<int>{0, 1, 2}));
}

TEST_F(OrderingPairTest, ItemWithoutAPartnerIsSimplyPaired)
{
    CComPtr<COrderingItem> loose(new COrderingItem(RectF(600, 600, 100, 40), false));
    const ANNOTATION_ID looseId = PlaceObject(loose);
    // The loose item comes from no left item, so there is no gap towards which the others could
    // shift. Right item 1 just loses its partner, and the other two pairs stay as they are.
    controller->SetOrderingPair(leftIds[1], looseId);
    EXPECT_EQ(loose->Match(), static_cast<IAnnotationOrdering*>(lefts[1].p));
    EXPECT_EQ(Pairs(), (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(Text(RawOf(loose)), "(120,100,100,40)");
    // Objects that are no ordering items are left alone.
    controller->SetOrderingPair(leftIds[0], Place());
    EXPECT_EQ(Pairs(), (std::vector<int>{0, -1, 2}));
}

TEST_F(QuestionChoicesTest, RealOrderingAnswersArePairedAsThePageObjectsTheyAre)
{
    // Real answers hand their object interface on to their text; the page
    // still moves the answer itself.
    auto answer = [](RectF text, E_POSITION side) {
        CComPtr<IAnnotation4Base> made;
        // Attach takes the pointer without adding a reference. The cast goes through
        // CAnnotationBase, so that what is placed on the page is the decorator itself and not the
        // text inside it.
        made.Attach(static_cast<CAnnotationBase*>(new COrderingDecorator(
            CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_TEXT, text).p), side)));
        return made;
    };
    CComPtr<IAnnotation4Base> label = answer(RectF(0, 100, 100, 40), E_POSITION_LEFT);
    CComPtr<IAnnotation4Base> item = answer(RectF(500, 300, 100, 40), E_POSITION_RIGHT);
    const ANNOTATION_ID labelId = PlaceObject(label), itemId = PlaceObject(item);
    model->AddToLeftOrdering(labelId, unsigned(-1));
    // The item comes from (500,300). The label ends at x = 100, so the item's card starts at 120
    // and its text at 130; both texts are 40 high, so the top becomes the label's 100.
    controller->SetOrderingPair(labelId, itemId);
    CComPtr<IAnnotationOrdering> left = PageObjects::Query<IAnnotationOrdering>(label, UUID_IAnnotationOrdering);
    CComPtr<IAnnotationOrdering> right = PageObjects::Query<IAnnotationOrdering>(item, UUID_IAnnotationOrdering);
    // Both sides are compared through the ordering interface, since a match is stored as that
    // interface and not as the page object.
    EXPECT_EQ(left->GetMatch().p, right.p);
    EXPECT_EQ(right->GetMatch().p, left.p);
    // The item's text stands 20 right of the label (and 10 inside its card).
    EXPECT_EQ(Text(RawOf(item)), "(130,100,100,40)");
    // Paired already: nothing moves.
    controller->SetOrderingPair(labelId, itemId);
    EXPECT_EQ(Text(RawOf(item)), "(130,100,100,40)");
}

TEST_F(QuestionChoicesTest, RealMatchingItemsArePairedAndAFormerPartnerIsPutAside)
{
    // The counter belongs to the class and not to an object, so it is reset before the pieces are
    // made and again at the end to leave nothing for later tests.
    CMatchingDecorator::ResetSideCounter();
    auto item = [](RectF text) {
        CComPtr<IAnnotation4Base> made;
        made.Attach(static_cast<CAnnotationBase*>(
            new CMatchingDecorator(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_TEXT, text).p), E_POSITION_LEFT)));
        return made;
    };
    CComPtr<IAnnotation4Base> left = item(RectF(100, 100, 100, 60));
    CComPtr<IAnnotation4Base> right = item(RectF(400, 100, 100, 20));
    CComPtr<IAnnotation4Base> other = item(RectF(100, 400, 100, 20));
    const ANNOTATION_ID leftId = PlaceObject(left), rightId = PlaceObject(right), otherId = PlaceObject(other);
    // The texts are 60 and 20 high, so the right piece is the one that has to grow. Sizes are
    // compared between the pieces because the decorator, not the test, determines the final
    // height.
    controller->SetMatchingPair(leftId, rightId);
    CComPtr<IAnnotationMatching> l = PageObjects::Query<IAnnotationMatching>(left, UUID_IAnnotationMatching);
    CComPtr<IAnnotationMatching> r = PageObjects::Query<IAnnotationMatching>(right, UUID_IAnnotationMatching);
    EXPECT_EQ(l->GetMatch().p, r.p);
    EXPECT_EQ(r->GetMatch().p, l.p);
    // The lower piece takes the taller one's height.
    EXPECT_NEAR(RawOf(right).Height, RawOf(left).Height, 0.01);

    // A new partner for the right item: the left one is moved aside and
    // unpaired.
    CNotePageController::SetRandomSource(FixedDraw);
    g_fixedDraw = 0;
    // Taken after the first pairing, so the distance measured below comes from the second call
    // alone.
    const RectF before = RawOf(left);
    // The right piece already has a partner. That partner is released and moved off by 150 for a
    // draw of 0, so it no longer looks joined to the piece it lost.
    controller->SetMatchingPair(otherId, rightId);
    EXPECT_EQ(l->GetMatch().p, nullptr);
    EXPECT_NEAR(RawOf(left).X, before.X + 150, 0.01);
    CMatchingDecorator::ResetSideCounter();
}

TEST_F(QuestionChoicesTest, MatchingPairTakesTheTallerHeightAndSendsTheLeftPieceBack)
{
    CComPtr<CPuzzlePiece> first(new CPuzzlePiece(RectF(100, 100, 80, 40)));
    CComPtr<CPuzzlePiece> second(new CPuzzlePiece(RectF(300, 90, 80, 60)));
    const ANNOTATION_ID top = Place();
    const ANNOTATION_ID firstId = PlaceObject(first), secondId = PlaceObject(second);
    // The first piece grows from 40 to the second's 60 and its top rises from 100 to 90, so its
    // middle stays at y = 120, level with the second piece.
    controller->SetMatchingPair(firstId, secondId);
    EXPECT_EQ(first->GetMatch().p, static_cast<IAnnotationMatching*>(second.p));
    EXPECT_EQ(second->GetMatch().p, static_cast<IAnnotationMatching*>(first.p));
    EXPECT_EQ(Text(RawOf(first)), "(100,90,80,60)");
    // The top object was placed before both pieces and was the lowest until now; the left piece of
    // the pair is sent below it.
    EXPECT_EQ(::Ids(Foreground()).front(), firstId);
    (void)top;

    // A new partner for the second piece: its former partner is put aside.
    CNotePageController::SetRandomSource(FixedDraw);
    g_fixedDraw = 1234;
    CComPtr<CPuzzlePiece> third(new CPuzzlePiece(RectF(100, 300, 80, 60)));
    const ANNOTATION_ID thirdId = PlaceObject(third);
    // The third piece takes over the second one, and the first, its former partner, has to give
    // way.
    controller->SetMatchingPair(thirdId, secondId);
    // From (100,90) the piece moves by 184 and 34. A draw of 0 gives 150 sideways in the test
    // above, so the draw of 1234 adds 34 in both directions. The height stays at the 60 taken on
    // in the first pairing.
    EXPECT_EQ(Text(RawOf(first)), "(284,124,80,60)");
    EXPECT_EQ(first->GetMatch().p, nullptr);
    EXPECT_EQ(third->GetMatch().p, static_cast<IAnnotationMatching*>(second.p));
}

} // namespace
