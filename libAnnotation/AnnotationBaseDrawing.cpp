// Decoration drawing of CAnnotationBase.
#include "AnnotationBase.h"

// Draws nothing and reports success. The parameters are unnamed and never touched, so a null
// context is accepted here, and S_OK does not tell a caller that something was painted.
HRESULT CAnnotationBase::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long,
                                                      bool)
{
    return S_OK;
}

// Differs from the overload above only by the trailing colour, which is ignored too.
HRESULT CAnnotationBase::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long,
                                                      bool, Color)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationRegionStuff(const SDGraphicsContextPtr&, float, unsigned long long, bool,
                                                   bool)
{
    return S_OK;
}

// The last parameter is unsigned long here, not unsigned long long as in the selection functions;
// a derived signature has to match that exactly to override.
HRESULT CAnnotationBase::DrawAnnotationLinkAnimation(const SDGraphicsContextPtr&, float, unsigned long)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr&, float,
                                                                       unsigned long)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationHighlight(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawLink(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawSound(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawDisguiseIcon(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawObjectTag(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

// Leaves the context's transform and state as they were, so callers need not restore anything
// after it.
HRESULT CAnnotationBase::DrawDecorators(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawInformation(const SDGraphicsContextPtr&, float)
{
    return S_OK;
}
