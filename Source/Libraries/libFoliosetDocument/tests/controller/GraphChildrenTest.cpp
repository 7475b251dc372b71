// The children of a graph follow it into and out of the page: a graph holds
// them as a parent and answers no list interface of a group.
#include <gtest/gtest.h>

#include "../../../../../libAnnotation/tests/GraphTestSupport.h"
#include "DocumentTestSupport.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TextSpansLinux.h"

namespace {

TEST(GraphChildrenTest, AGraphsChildrenAreEnteredPlacedAndTakenOffWithIt)
{
    EnsureDocumentTestEnvironment();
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
    ASSERT_EQ(PageObjects::IdOf(note), -1);

    const ANNOTATION_ID graphId = controller->AddToMasterList(graph, true);
    const ANNOTATION_ID noteId = PageObjects::IdOf(note);
    ASSERT_NE(noteId, -1);
    EXPECT_TRUE(model->FindInMasterList(noteId) == note);

    ASSERT_EQ(controller->AddToForeground(graphId, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    EXPECT_TRUE(model->IsInForegroundList(graphId));
    EXPECT_TRUE(model->IsInForegroundList(noteId));

    // A child replaced inside the graph: the graph holds the replacement.
    CComPtr<IAnnotation4Base> edited = CTextHelper::CreateTextAnnotation(L"peaks", &font, nullptr, 100, 40, true);
    edited->put_RawPosition(100, 100, 150, 120, true);
    const ANNOTATION_ID editedId = controller->AddToMasterList(edited, true);
    EXPECT_EQ(controller->ReplaceAnnotation(noteId, editedId, graphId, false, POINTER_ID(-1)), S_OK);
    ASSERT_EQ(holder->GetCount(), 1u);
    EXPECT_TRUE(holder->GetSubAnnotationByIndex(0) == edited);
    EXPECT_TRUE(model->IsInForegroundList(editedId));
    EXPECT_FALSE(model->IsInForegroundList(noteId));

    controller->RemoveFromForeground(graphId, POINTER_ID(-1));
    EXPECT_FALSE(model->IsInForegroundList(graphId));
    EXPECT_FALSE(model->IsInForegroundList(editedId));
}

} // namespace
