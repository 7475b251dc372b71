// A view over a one-page document for the in-place text editing tests: the
// page is the recording fake, the objects are real text objects placed on
// the page's model.
#pragma once

#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"
#include "WhiteBoardViewTestSupport.h"

#include "AnnotationKinds.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "RectTracker.h"
#include "RichEditWrapper.h"
#include "TextSpansLinux.h"
#include "TextToolWidget.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTextEdit>

#include <memory>

class TextEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        services = std::make_shared<CFakeViewServices>();
        view.reset(new CWhiteBoardView(nullptr, services));
        view->resize(1000, 800);
        document = NewDocument(1);
        ASSERT_TRUE(document);
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        controller = boost::dynamic_pointer_cast<CNotePageController>(view->currentContext()->m_pPageController);
        ASSERT_TRUE(controller);
        services->log.clear();
    }
    void TearDown() override
    {
        editing.Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // A text object laid out in its own width, its corner at (x, y) in page
    // units, on the page when asked.
    CComPtr<IAnnotation4Base> text(const wchar_t* words, float x, float y, float points = 12.0f, bool onPage = false)
    {
        const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, points, false, false, false, 0);
        CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotation(
            CAtlString(words), &font, document->GetTempFileManager(), 800, 400, true);
        EXPECT_TRUE(object);
        if (!object)
            return object;
        RectF own;
        object->get_RawPosition(&own);
        object->put_RawPosition(RectF(x, y, own.Width, own.Height));
        if (onPage) {
            const ANNOTATION_ID id = controller->AddToMasterList(object, true);
            EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        }
        return object;
    }
    // Opens the editor over the object, the test holding the service's
    // reference as the text editing layer would.
    CRichEditWrapper* edit(CComPtr<IAnnotation4Base> object)
    {
        editing = view->StartEditingText(object);
        return view->GetTextEditWrapper();
    }
    QTextEdit* editor() const { return view->frameTracker() ? view->frameTracker()->getEditCtrl() : nullptr; }
    // The frame rectangle of the editor in page units, as the device
    // conversion of the view gives it.
    QRect deviceRect(RectF page)
    {
        const CPoint corner = view->ConvertFromDocumentToDeviceCoordinates(
            CPoint(static_cast<int>(page.X), static_cast<int>(page.Y)));
        return QRect(corner.x, corner.y, static_cast<int>(page.Width), static_cast<int>(page.Height));
    }

    std::shared_ptr<CFakeViewServices> services;
    std::unique_ptr<CWhiteBoardView> view;
    IFoliosetDocumentPtr document;
    boost::shared_ptr<CNotePageController> controller;
    CComPtr<IRichEditWrapper> editing;
};
