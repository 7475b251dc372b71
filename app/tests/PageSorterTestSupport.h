// Objects put onto pages for the page sorter's tests.
#pragma once

#include <gtest/gtest.h>

#include "AnnotationPen.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "NotePageModel.h"

// A straight ink stroke, not yet on any page.
inline CComPtr<IAnnotation4Base> MakeInkStroke()
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(0, 20));
    points.Add(PointF(100, 20));
    pen->InitializeAnnotationFromVectorList(points);
    return CComPtr<IAnnotation4Base>(pen.p);
}

// The object at 10,10 to 50,50 in the page's foreground.
inline ANNOTATION_ID PlaceOnPage(IFoliosetDocument* document, const PAGE_ID& page, CComPtr<IAnnotation4Base> object)
{
    object->put_RawPosition(RectF(10, 10, 50, 50));
    boost::shared_ptr<INotePageController> controller = document->GetPageListController()->GetPageController(page);
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
    return id;
}
