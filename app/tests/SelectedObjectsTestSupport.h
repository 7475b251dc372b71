// A one-page document whose page controller the test fills with objects and
// selects them, with the global tool manager swapped for the test's own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "IAnnotation4Base.h"
#include "NotePageController.h"
#include "NullToolManager.h"
#include "WhiteBoardViewDocument.h"

template <typename Tools>
class SelectedObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterBuiltInAnnotationKinds();
        saved = pGlobalToolManager;
        pGlobalToolManager = tools;
        document = NewDocument(1);
        ASSERT_TRUE(document);
        controller = boost::dynamic_pointer_cast<CNotePageController>(
            document->GetPageListController()->GetPageController(document->GetDocUIState()->GetCurrentPage()));
        ASSERT_TRUE(controller);
    }
    void TearDown() override { pGlobalToolManager = saved; }

    CComPtr<IAnnotation4Base> make(ANNOTATION_TYPE type)
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(CAnnotationFactory::Make(type, document->GetTempFileManager()));
        object->put_RawPosition(RectF(10, 10, 80, 40));
        return object;
    }
    CComPtr<IAnnotation4Base> place(CComPtr<IAnnotation4Base> object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return object;
    }
    CComPtr<IAnnotation4Base> place(ANNOTATION_TYPE type) { return place(make(type)); }
    void select(const std::vector<CComPtr<IAnnotation4Base>>& objects)
    {
        for (const CComPtr<IAnnotation4Base>& object : objects)
            controller->GetAllUsersPageSelection()->AddSelection(object.p, SELECTION_ID(-1));
    }

    boost::shared_ptr<Tools> tools = boost::shared_ptr<Tools>(new Tools());
    boost::shared_ptr<IToolManager> saved;
    IFoliosetDocumentPtr document;
    boost::shared_ptr<CNotePageController> controller;
};
