// The interaction part of a text object. Text is edited by the view's in-place
// editor, so this part takes no input itself: it keeps the redraw sink and
// answers "not handled".
#pragma once

#include "AnnotationText.h"
#include "IAnnotation4ActiveContent.h"

class CoAnnotationText::ActiveContent : public IAnnotation4ActiveContent
{
public:
    explicit ActiveContent(CoAnnotationText* owner);
    ~ActiveContent() override;

    // Identity and counting are the text object's.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;
    bool CanInteractiveEdit() const override;
    bool OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override;
    bool OnChar(tagPOINT point, unsigned character) override;
    bool OnKeyUp(unsigned key, unsigned flags) override;
    bool SetCursor(tagPOINT point, float zoom) override;
    using IAnnotation4ActiveContent::OnLButtonDown;
    using IAnnotation4ActiveContent::OnLButtonUp;
    using IAnnotation4ActiveContent::OnMouseMove;
    HRESULT OnLButtonDown(unsigned flags, PointF point, float zoom) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    void PerformUndo(boost::any state) override;
    void PerformRedo(boost::any state) override;

    virtual void GoingOutOfScope();
    virtual HRESULT BeginInteractiveEditing();
    virtual void EndInteractiveEditing();
    virtual bool IsInteractiveEditing();
    virtual HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point,
                                  unsigned flags, float zoom, CURSORACTION& action,
                                  tagINTERACTION_TYPE& interaction, boost::any state);
    virtual HRESULT OnLButtonDown(unsigned flags, PointF point, float zoom, boost::any state);
    virtual HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom, boost::any state);
    virtual HRESULT OnMouseMove(unsigned flags, PointF point, float zoom, boost::any state);
    virtual void FreezeUndoAdditions(bool freeze);

    IRedrawAdvise* GetRedrawAdvise() const { return m_pRedrawAdvise; }
    bool IsUndoFrozen() const { return m_bFreezeUndo; }

private:
    CoAnnotationText* m_pOwner;
    // Not counted: the page that registered itself takes it away again.
    IRedrawAdvise* m_pRedrawAdvise;
    bool m_bFreezeUndo;
};
