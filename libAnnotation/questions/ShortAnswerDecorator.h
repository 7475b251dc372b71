// CShortAnswerDecorator: the answer box of a short-answer question, in which
// a numeric (type 26) or a text (type 27) answer is typed. It wraps a text
// object showing a dashed box with placeholder text; children are
// [box icon, box]. Its look on a page depends on the response device.
#pragma once

#include "IAnnotation4ActiveContent.h"
#include "QuestionChoiceDecorator.h"

enum SHORTANSWERCREATESTYLE : int32_t {
    SHORTANSWERCREATESTYLE_AS_IS = 0,     // the given object is the box
    SHORTANSWERCREATESTYLE_EXTRACT = 1,   // the box is taken out of a short-answer object
    SHORTANSWERCREATESTYLE_NEW = 2        // a new box from the default look
};

class CShortAnswerDecorator : public CQuestionChoiceDecorator, public virtual IAnnotation4ActiveContent
{
public:
    // An empty numeric decorator without children.
    explicit CShortAnswerDecorator(ITempFileManager* manager = nullptr);
    CShortAnswerDecorator(CComPtr<IAnnotation4Base> object, bool numeric, SHORTANSWERCREATESTYLE style,
                          ITempFileManager* manager = nullptr);
    ~CShortAnswerDecorator() override;

    // Makes new boxes for types 26 and 27.
    static bool RegisterWithFactory();

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    void SwitchQuestionChoiceAnnotationSubPos(bool leftToRight) override;
    CComPtr<IAnnotation4Base> CreateNewChoice(CComPtr<IAnnotation4Base> object) override;
    HRESULT GetProperty(CAnnProp* property) override;
    // Replaces the box (child 1) by the element's text object; never fails.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    // Shown only where the device takes answers on the page.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CQuestionChoiceDecorator::DrawAnnotation;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    using CQuestionChoiceDecorator::DrawAnnotationSelectionStuff;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    // The feedback sits left of the box, its top on the box's middle.
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* child) override;
    // Only position 1 (the box) can be replaced.
    HRESULT InsertAnnotation(IAnnotation4Base* child, int index) override;
    bool HasAnnotation(ANNOTATION_ID id) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;

    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;

    // The box of a short-answer object's XML; the object itself otherwise.
    CComPtr<IAnnotation4Base> extractShortAnswerAnnotation(CComPtr<IAnnotation4Base> object);
    void NotifyRedrawNeeded();

protected:
    // 5 locks the box too; 101 numeric flag; 106 answer text; 121 kept here.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    bool m_bNumeric;
    IRedrawAdvise* m_redrawAdvise;
    CAtlString m_strProperty121;
    CComPtr<IAnnotation4Base> m_boxIcon;
    CAtlString m_strAnswerText;
};
