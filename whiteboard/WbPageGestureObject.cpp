#include "WbPageGestureObject.h"

#include "IGesturePageHost.h"
#include "INotePageModel.h"

#include <cstring>

void CWbPageGestureObject::OnGestureRecognizerEvent(const IGestureOutputStream&)
{
}

void* CWbPageGestureObject::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGestureObject") == 0)
        return static_cast<IGestureObject*>(this);
    if (std::strcmp(name, "IWhiteboardGestureObject") == 0)
        return static_cast<IWhiteboardGestureObject*>(this);
    return nullptr;
}

void CWbPageGestureObject::OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre)
{
    if (!m_pageUtilities)
        return;
    boost::shared_ptr<INotePageModel> model = m_pageUtilities->GetNotePageModel();
    const float height = model ? static_cast<float>(model->GetPageHeight()) : 0.0f;
    topLeft.x = 0.0f;
    topLeft.y = 0.0f;
    bottomRight.x = kPageWidth;
    bottomRight.y = height;
    centre.x = kPageWidth * 0.5f;
    centre.y = height * 0.5f;
}

void CWbPageGestureObject::OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out)
{
    out = in;
}

bool CWbPageGestureObject::OnGestureHitTestObjectBounds(const GSPoint2&)
{
    return m_pageUtilities != nullptr;
}

bool CWbPageGestureObject::OnGestureHitTestObjectContent(const GSPoint2&)
{
    return true;
}

void CWbPageGestureObject::SetWhiteboardPageUtilities(IGesturePageHost* page)
{
    m_pageUtilities = page;
}
