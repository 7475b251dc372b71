// CoAnnotationQuestion: the header of a response question on a page (type
// 14, a "g" element of class "question"), or the same two-text layout used as
// a plain answer choice (type 13, class "questionchoice"). Its two children
// are text objects side by side: the number (child 0) and the question text
// (child 1), laid out for the writing direction. It carries the question XML
// (property 76) that describes the question's format, answer and points.
#pragma once

#include "IAnnotation4List.h"
#include "TextSpans.h"
#include "compoundannotationbase.h"

class CoAnnotationQuestion : public CCompoundAnnotation, public virtual IAnnotation4List
{
public:
    CoAnnotationQuestion(ANNOTATION_TYPE type, ITempFileManager* manager);
    ~CoAnnotationQuestion() override;

    // Makes questions for types 13 and 14 (and so for "g" elements of class
    // "question").
    static bool RegisterWithFactory();

    // Description arguments of the attribute readers.
    static const wchar_t* const XMLDescriptionClass;
    static const wchar_t* const XMLDescriptionLabelWidth;
    static const wchar_t* const XMLDescriptionLanguageDirection;

    // IUnknown
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base slots the question changes, in slot order
    // Properties 25, 94 and 95 are the children's; E_INVALIDARG while the
    // child is missing.
    HRESULT GetProperty(CAnnProp* property) override;
    void SetCalculateStraightLineEndPropertyNeeded(bool needed) override;
    // E_INVALIDARG for an unknown class or a child count other than 2 or 3.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4List
    unsigned GetCount() override;
    // Null for an index not below the count.
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    // Replaces child 0 or 1 (a new question text keeps its left, right and
    // bottom and starts at the top of the number); E_INVALIDARG for a null
    // object or an index that holds no child, nothing changed.
    HRESULT InsertAnnotation(IAnnotation4Base* child, int index) override;
    HRESULT InsertAnnotation2(IAnnotation4Base* child, int index) override;
    // 0 also for an object that is not a child.
    unsigned GetIndexForAnnotation(IAnnotation4Base* child) override;
    HRESULT RemoveAnnotation(IAnnotation4Base* child) override;
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    HRESULT RemoveAll() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    using CCompoundAnnotation::GetSubAnnotationByPoint;
    HRESULT RecalculateBoundingRect(bool follow) override;
    bool HasAnnotation(ANNOTATION_ID id) override;

    // Fills an empty object with its number and question text; the text
    // stands labelWidth right of the number. An empty text becomes a blank.
    HRESULT CreateNewChoice(const CAtlString& numberText, const CFontInfo* numberFont, int labelWidth,
                            const CAtlString& text, const CFontInfo* textFont, int textWidth,
                            const CAtlStringA& extra);
    // Number 4 units inside the left edge and text flush 4 units inside the
    // right edge (right-to-left: the other way round), and the direction
    // handed to both; E_INVALIDARG, nothing moved, with fewer than two
    // children.
    HRESULT SwitchQuestionAnnotationSubPos(bool leftToRight);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    CAtlStringA m_strQuestionXML;
    CAtlStringA m_strValue;
    // The working-folder manager is the object base's.
    ANNOTATION_TYPE m_type;
    bool m_bSupported;
    bool m_bLanguageDirection;
    long m_labelWidth;
    CFontInfo m_questionFont;
    bool m_bHasQuestionFont;
};
