// The text object (type 1): a rich-text model laid out in an edit box, placed
// on the page with a scale, rotation and flips, optionally inside a background
// shape (text in a shape). Editing happens in the view's in-place editor,
// which reads and puts back the model through the property interface.
#pragma once

#include "AnnotationBase.h"
#include "TextSpans.h"

class ITempFileManager;

namespace orvelText {
struct CharAttr;
}

// The text objects' own interface.
class ITextAnnotation : public IUnknown
{
public:
    ~ITextAnnotation() override {}
    virtual bool IsEmpty() = 0;
};

class CoAnnotationText : public CAnnotationBase, public ITextAnnotation
{
public:
    class ActiveContent;

    explicit CoAnnotationText(ITempFileManager* manager);
    ~CoAnnotationText() override;

    // Makes the object factory build this kind for type code 1.
    static bool RegisterWithFactory();

    using CAnnotationBase::CalculateAppropriateScaledBoundingRect;
    using CAnnotationBase::DrawAnnotation;
    using CAnnotationBase::put_RawPosition;

    // Overrides, in slot order
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetProperty(CAnnProp* property) override;
    CAtlString getPlainText() const override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long linkArgument) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool always,
                           float zoom) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                              float zoom, tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    SizeF GetMinimumSize() const override;
    void put_RawPosition(float left, float top, float right, float bottom, bool anchor) override;
    void put_Rotation(float angle, PointF* centre) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    bool NeedsLegacySave(XSAVE mode) const override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long flags) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    bool HasMoveHandle() override;
    void AdjustBoundingRectHeight(RectF& rect) override;
    // ITextAnnotation: a text object is never empty.
    bool IsEmpty() override;

    // Model units to page units: box width times layout width over edit width.
    float GetScaling() const;
    // Back to scale 1: the box width follows the edit width.
    void ResetScaling();
    void CalculateAppropriateBoundingRect();
    // Lays the model out again in the font, keeping the scale.
    void CalculateAppropriateScaledBoundingRect(const CFontInfo& font);
    // Colour (property 1) and font (property 28) changes; false for others.
    bool ApplyFormatingToTextAnnotation(const CAnnProp& property);
    // Rotation, flips, anti-aliasing, the text origin and the scale; the clip
    // rectangle follows into model units.
    void SetUpGraphics(const SDGraphicsContextPtr& gc, RectF* clip);
    HRESULT OnInternalCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y,
                                      unsigned flags, float zoom, tagRECT* invalid,
                                      bool forwardToShape);
    // The object's XML in the current format.
    CAtlStringA SaveToXMLString();

    // Kept from an older editor binding; they do nothing.
    void FontInfoToCharAttr(const CFontInfo& font, orvelText::CharAttr& attr);
    void CharAttrToFontInfo(const orvelText::CharAttr& attr, CFontInfo& font);
    void GetTextAttribs();
    void SetTextAttribs();
    void putPlainTextProperty(const CAtlString& text);
    void getDefaultCharAttr(orvelText::CharAttr& attr);
    HRESULT setDefaultCharAttr(const orvelText::CharAttr& attr);

    static const wchar_t* const XMLDescriptionClass;
    static const wchar_t* const XMLDescriptionTransform;
    static const wchar_t* const XMLDescriptionLanguageDirection;
    static const wchar_t* const XMLDescriptionLayoutX;
    static const wchar_t* const XMLDescriptionLayoutY;
    static const wchar_t* const XMLDescriptionLayoutWidth;
    static const wchar_t* const XMLDescriptionLayoutHeight;
    static const wchar_t* const XMLDescriptionWidth;
    static const wchar_t* const XMLDescriptionHeight;
    static const wchar_t* const XMLDescriptionThemeInfoType;
    static const wchar_t* const XMLdescriptionEditWidth;

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    void ReplaceModel(CTextProperties* model);
    // The new size from the model: edit size over layout size times s.
    void SizeFromModel(float scale);
    float SelectionMargin();
    PointF TextOrigin() const;
    void WriteTransform(IORVELXMLWriter* writer);

    ActiveContent* m_pActiveContent;
    CTextProperties* m_pTextProperties;
    CComPtr<IAnnotation4Base> m_spShape;
    float m_fLayoutX;
    float m_fLayoutY;
    float m_fLayoutWidth;
    float m_fLayoutHeight;
    bool m_bCreating;
    PointF m_ptfCreateStart;
    PointF m_ptfCreateLast;
    bool m_bLanguageDirection;
};
