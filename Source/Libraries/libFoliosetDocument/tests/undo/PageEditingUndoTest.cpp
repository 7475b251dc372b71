// Editing commands on a real document: each change made inside an undo
// command is taken back by undo and made again by redo.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "IDocumentParent.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageObjectProperties.h"
#include "UndoRedoManager.h"

namespace {

class PageEditingUndoTest : public TempRootFixture
{
protected:
    PageEditingUndoTest()
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
        const PAGE_ID first = groups->GetGroup(groups->GetGroupFromIndex(0))->GetIDFromIndex(0);
        controller = boost::dynamic_pointer_cast<CNotePageController>(
            document->GetRawPageListController()->GetPageController(first));
        undo = document->GetUndoRedoManager();
        for (int i = 0; i < 3; ++i) {
            CComPtr<IAnnotation4Base> object(MakeObject(ANNOTATION_SHAPE, RectF(10.0f * i, 0, 10, 10)).p);
            kept.push_back(object);
            ids[i] = controller->AddToMasterList(object, true);
            EXPECT_EQ(controller->AddToForeground(ids[i], CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        }
    }

    // What the page looks like, as far as these commands change it.
    std::string State()
    {
        boost::shared_ptr<CNotePageModel> model = controller->GetModel();
        std::string text;
        CAtlArray<ANNOTATION_ID> order;
        model->GetAnnotationIDArray(order);
        for (size_t i = 0; i < order.GetCount(); ++i)
            text += std::to_string(order[i]) + " ";
        for (ANNOTATION_ID id : ids) {
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
            RectF r;
            object->get_RawPosition(&r);
            CLongProp transparency(PROPID_TRANSPARENCY);
            object->GetProperty(&transparency);
            char buffer[128];
            snprintf(buffer, sizeof buffer, "| %g %g %g %ld ", r.X, r.Y, object->get_Rotation(),
                     long(transparency.m_value));
            text += buffer;
        }
        return text + "| " + QString::fromWCharArray(model->GetPageName().GetString()).toStdString();
    }

    CAgreeingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CNotePageController> controller;
    CUndoRedoManager* undo = nullptr;
    std::vector<CComPtr<IAnnotation4Base>> kept;
    ANNOTATION_ID ids[3];
};

TEST_F(PageEditingUndoTest, EachEditingCommandIsUndoneAndRedone)
{
    const struct {
        const char* name;
        std::function<void(CNotePageController&, ANNOTATION_ID*)> edit;
    } cases[] = {
        {"place", [](CNotePageController& c, ANNOTATION_ID* ids) {
             c.PutPosition(ids[0], RectF(200, 300, 10, 10), POINTER_ID(-1));
         }},
        {"align", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list;
             list.Add(ids[0]);
             list.Add(ids[2]);
             c.DoVerticalAlignRight(list);
         }},
        {"rotate", [](CNotePageController& c, ANNOTATION_ID* ids) { c.PutRotation(ids[1], 45, POINTER_ID(-1), nullptr); }},
        {"property", [](CNotePageController& c, ANNOTATION_ID* ids) {
             c.PutAnnotationProperty(ids[2], CLongProp(PROPID_TRANSPARENCY, 99), nullptr, POINTER_ID(-1));
         }},
        {"order", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list;
             list.Add(ids[0]);
             c.DoMoveToFront(list);
         }},
        {"name", [](CNotePageController& c, ANNOTATION_ID*) { EXPECT_EQ(c.SetPageName(CAtlString(L"Renamed")), S_OK); }},
        {"group", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list, refused;
             list.Add(ids[2]);
             list.Add(ids[1]);
             ANNOTATION_ID group = -1;
             EXPECT_EQ(c.DoGroup(list, refused, POINTER_ID(-1), group), S_OK);
         }},
    };
    for (const auto& c : cases) {
        const std::string before = State();
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
            c.edit(*controller, ids);
        }
        const std::string after = State();
        ASSERT_NE(after, before) << c.name;
        undo->Undo();
        EXPECT_EQ(State(), before) << c.name;
        undo->Redo();
        EXPECT_EQ(State(), after) << c.name;
    }
}

}  // namespace
