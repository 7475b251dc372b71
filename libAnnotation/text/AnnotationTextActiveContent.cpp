#include "AnnotationTextActiveContent.h"

CoAnnotationText::ActiveContent::ActiveContent(CoAnnotationText* owner)
    : m_pOwner(owner), m_pRedrawAdvise(nullptr), m_bFreezeUndo(false)
{
}

CoAnnotationText::ActiveContent::~ActiveContent()
{
    m_pRedrawAdvise = nullptr;
}

HRESULT CoAnnotationText::ActiveContent::QueryInterface(const _GUID& riid, void** ppvObject)
{
    return m_pOwner->QueryInterface(riid, ppvObject);
}

ULONG CoAnnotationText::ActiveContent::AddRef()
{
    return m_pOwner->AddRef();
}

ULONG CoAnnotationText::ActiveContent::Release()
{
    return m_pOwner->Release();
}

HRESULT CoAnnotationText::ActiveContent::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_pRedrawAdvise = advise;
    return S_OK;
}

bool CoAnnotationText::ActiveContent::CanInteractiveEdit() const
{
    return false;
}

bool CoAnnotationText::ActiveContent::OnKeyDown(unsigned, unsigned, unsigned, unsigned)
{
    return false;
}

bool CoAnnotationText::ActiveContent::OnChar(tagPOINT, unsigned)
{
    return false;
}

bool CoAnnotationText::ActiveContent::OnKeyUp(unsigned, unsigned)
{
    return false;
}

bool CoAnnotationText::ActiveContent::SetCursor(tagPOINT, float)
{
    return true;
}

HRESULT CoAnnotationText::ActiveContent::OnLButtonDown(unsigned, PointF, float)
{
    return S_OK;
}

HRESULT CoAnnotationText::ActiveContent::OnMouseMove(unsigned, PointF, float)
{
    return S_OK;
}

HRESULT CoAnnotationText::ActiveContent::OnLButtonUp(unsigned, PointF, float)
{
    return S_OK;
}

void CoAnnotationText::ActiveContent::PerformUndo(boost::any) {}

void CoAnnotationText::ActiveContent::PerformRedo(boost::any) {}

void CoAnnotationText::ActiveContent::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

HRESULT CoAnnotationText::ActiveContent::BeginInteractiveEditing()
{
    return S_OK;
}

void CoAnnotationText::ActiveContent::EndInteractiveEditing() {}

bool CoAnnotationText::ActiveContent::IsInteractiveEditing()
{
    return false;
}

HRESULT CoAnnotationText::ActiveContent::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&,
                                                       PointF point, unsigned flags, float zoom,
                                                       CURSORACTION&, tagINTERACTION_TYPE&,
                                                       boost::any state)
{
    return OnLButtonDown(flags, point, zoom, boost::any(state));
}

HRESULT CoAnnotationText::ActiveContent::OnLButtonDown(unsigned, PointF, float, boost::any)
{
    return S_FALSE;
}

HRESULT CoAnnotationText::ActiveContent::OnLButtonUp(unsigned, PointF, float, boost::any)
{
    return S_FALSE;
}

HRESULT CoAnnotationText::ActiveContent::OnMouseMove(unsigned, PointF, float, boost::any)
{
    return S_FALSE;
}

void CoAnnotationText::ActiveContent::FreezeUndoAdditions(bool freeze)
{
    m_bFreezeUndo = freeze;
}
