// The children of a graph follow it into and out of the page: a graph holds
// them as a parent and answers no list interface of a group.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../../../../libAnnotation/tests/GraphTestSupport.h"
#include "DocumentTestSupport.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TextSpansLinux.h"

namespace {

// Follows one note through a graph's life on the page. It goes into the graph before either has an
// id, gets its id when the graph is registered and stands on the page when the graph is placed. A
// second note then takes its place and must leave with the graph.
TEST(GraphChildrenTest, AGraphsChildrenAreEnteredPlacedAndTakenOffWithIt)
{
    EnsureDocumentTestEnvironment();
    // Declared before the document and the graph, so it is destroyed after both of them.
    graphfakes::GraphEngineScope engine;
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
    boost::shared_ptr<CNotePageController> controller(new CNotePageController(&document, model));

    CComPtr<IAnnotation4Base> graph = CoAnnotation2DGraph::Create(nullptr);
    ASSERT_TRUE(graph != nullptr);
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> note = CTextHelper::CreateTextAnnotation(L"peak", &font, nullptr, 100, 40, true);
    ASSERT_TRUE(note != nullptr);
    note->put_RawPosition(100, 100, 140, 120, true);
    CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(graph, UUID_IAnnotation4Parent);
    ASSERT_EQ(holder->InsertAnnotation(note, -1), S_OK);
    // The note has no id yet, so the one read below can only come from registering the graph.
    ASSERT_EQ(PageObjects::IdOf(note), -1);

    // Only the graph is handed over; registering it must register the note inside it too.
    const ANNOTATION_ID graphId = controller->AddToMasterList(graph, true);
    const ANNOTATION_ID noteId = PageObjects::IdOf(note);
    ASSERT_NE(noteId, -1);
    EXPECT_TRUE(model->FindInMasterList(noteId) == note);

    // Again only the graph's id is passed, yet both objects must be listed in the foreground.
    ASSERT_EQ(controller->AddToForeground(graphId, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    EXPECT_TRUE(model->IsInForegroundList(graphId));
    EXPECT_TRUE(model->IsInForegroundList(noteId));

    // A child replaced inside the graph: the graph holds the replacement.
    CComPtr<IAnnotation4Base> edited = CTextHelper::CreateTextAnnotation(L"peaks", &font, nullptr, 100, 40, true);
    edited->put_RawPosition(100, 100, 150, 120, true);
    // The replacement is registered on its own and needs an id before the exchange, but it is not
    // placed: the exchange must do that.
    const ANNOTATION_ID editedId = controller->AddToMasterList(edited, true);
    // The third argument names the graph as the holder of the replaced object; the exchanges of
    // whole page objects further down pass -1 there.
    EXPECT_EQ(controller->ReplaceAnnotation(noteId, editedId, graphId, false, POINTER_ID(-1)), S_OK);
    // A count of one shows that the new note took the old one's slot and was not added beside it.
    ASSERT_EQ(holder->GetCount(), 1u);
    EXPECT_TRUE(holder->GetSubAnnotationByIndex(0) == edited);
    EXPECT_TRUE(model->IsInForegroundList(editedId));
    EXPECT_FALSE(model->IsInForegroundList(noteId));

    // The edited note was not in the graph when the graph was placed, so this passes only if the
    // children are looked up at removal.
    controller->RemoveFromForeground(graphId, POINTER_ID(-1));
    EXPECT_FALSE(model->IsInForegroundList(graphId));
    EXPECT_FALSE(model->IsInForegroundList(editedId));
}


// A graph holding notes as its children.
CComPtr<IAnnotation4Base> GraphOfNotes(std::initializer_list<const wchar_t*> notes)
{
    // The checks in this helper are EXPECT, since a fatal ASSERT needs a function that returns
    // void.
    CComPtr<IAnnotation4Base> graph = CoAnnotation2DGraph::Create(nullptr);
    EXPECT_TRUE(graph != nullptr);
    CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(graph, UUID_IAnnotation4Parent);
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    // Each note is 20 high and the next starts 30 lower, so they never overlap: 100 to 120, 130 to
    // 150, 160 to 180.
    float y = 100;
    for (const wchar_t* text : notes) {
        CComPtr<IAnnotation4Base> note = CTextHelper::CreateTextAnnotation(text, &font, nullptr, 100, 40, true);
        note->put_RawPosition(100, y, 140, y + 20, true);
        y += 30;
        EXPECT_EQ(holder->InsertAnnotation(note, -1), S_OK);
    }
    return graph;
}

// A graph replaced, or put in another object's place, takes every child of
// its own off the page with it, the first as well as the rest: none stays
// behind on the page or in its count.
TEST(GraphChildrenTest, AGraphThatLeavesInAnExchangeTakesEveryChildWithIt)
{
    EnsureDocumentTestEnvironment();
    graphfakes::GraphEngineScope engine;
    const struct {
        const char* route;
        // What takes the graph's place; how many objects it puts on the page.
        std::function<CComPtr<IAnnotation4Base>()> make;
        // Counts the object itself and its children: a graph with three notes makes 4, a single
        // text makes 1.
        unsigned standing;
        std::function<HRESULT(CNotePageController&, ANNOTATION_ID old, ANNOTATION_ID made)> exchange;
    } cases[] = {
        {"replaced by another graph", [] { return GraphOfNotes({L"low", L"high", L"mean"}); }, 4,
         [](CNotePageController& c, ANNOTATION_ID old, ANNOTATION_ID made) {
             // The graph stands directly on the page, so no parent is named.
             return c.ReplaceAnnotation(old, made, -1, false, POINTER_ID(-1));
         }},
        {"put in another's place",
         [] {
             const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
             return CTextHelper::CreateTextAnnotation(L"table", &font, nullptr, 100, 40, true);
         },
         1,
         [](CNotePageController& c, ANNOTATION_ID old, ANNOTATION_ID made) {
             // This route takes a list of leaving objects; only the graph is named, not its notes.
             CAtlArray<ANNOTATION_ID> leaving;
             leaving.Add(old);
             return c.AddToForegroundInPlaceOf(leaving, made, CNotePageModel::kAtToolBoundary, POINTER_ID(-1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // Each case gets a fresh document and page, so the foreground counts below start from
        // zero.
        CTestDocument document;
        boost::shared_ptr<CNotePageModel> model(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
        boost::shared_ptr<CNotePageController> controller(new CNotePageController(&document, model));
        CComPtr<IAnnotation4Base> graph = GraphOfNotes({L"peak", L"trough"});
        const ANNOTATION_ID graphId = controller->AddToMasterList(graph, true);
        ASSERT_EQ(controller->AddToForeground(graphId, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        CComPtr<IAnnotation4Parent> children = PageObjects::Query<IAnnotation4Parent>(graph, UUID_IAnnotation4Parent);
        ASSERT_EQ(children->GetCount(), 2u);
        // The ids are read before the exchange, so the later checks don't depend on what the old
        // graph still holds.
        const ANNOTATION_ID first = PageObjects::IdOf(children->GetSubAnnotationByIndex(0));
        const ANNOTATION_ID second = PageObjects::IdOf(children->GetSubAnnotationByIndex(1));
        ASSERT_TRUE(model->IsInForegroundList(first));
        // The graph and its two notes.
        ASSERT_EQ(model->GetForegroundAnnotationCount(), 3u);

        const ANNOTATION_ID made = controller->AddToMasterList(c.make(), true);
        ASSERT_EQ(c.exchange(*controller, graphId, made), S_OK);
        EXPECT_FALSE(model->IsInForegroundList(graphId));
        EXPECT_FALSE(model->IsInForegroundList(first)) << "the old graph's first child stays on the page";
        EXPECT_FALSE(model->IsInForegroundList(second));
        EXPECT_TRUE(model->IsInForegroundList(made));
        // A child left behind would show here as well: the first route would count 5 instead of 4,
        // the second 2 instead of 1.
        EXPECT_EQ(model->GetForegroundAnnotationCount(), c.standing);
    }
}

} // namespace
