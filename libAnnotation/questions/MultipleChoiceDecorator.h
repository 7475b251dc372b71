// CMultipleChoiceDecorator: one answer of a choice question on a page: a
// button (round for single choice, yes/no and true/false, type 21; square
// for multiple selection, type 22), a label (the answer's letter) and the
// answer's body side by side, in either writing direction. Its children are
// [label, body, button]; property 93 swaps the button's selected look in.
#pragma once

#include <vector>

#include "QuestionChoiceDecorator.h"

class CFontInfo;

class CMultipleChoiceDecorator : public CQuestionChoiceDecorator
{
public:
    static const unsigned LABEL_INDEX = 0;
    static const unsigned BODY_INDEX = 1;
    static const unsigned BUTTON_INDEX = 2;
    static const float COMPOUNDANNOTATIONOFFSET;
    static const float SPACEBEFOREANNOTATION;
    static const wchar_t* const XMLDescriptionLabelWidth;
    static const wchar_t* const XMLDescriptionLanguageDirection;

    // Empty, to be loaded; always type 21 until loaded.
    CMultipleChoiceDecorator(ANNOTATION_TYPE type, ITempFileManager* manager);
    // Around an existing object with the button of the format; the child
    // list stays empty.
    CMultipleChoiceDecorator(CComPtr<IAnnotation4Base> choice, const CAtlString& label, const CAtlStringA& format,
                             ITempFileManager* manager);
    ~CMultipleChoiceDecorator() override;

    // Makes choices for type 21 (and so for "g" elements of class
    // "questionchoice").
    static bool RegisterWithFactory();

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    void SwitchQuestionChoiceAnnotationSubPos(bool leftToRight) override;
    // Fills this empty choice around the object, as the five-argument form
    // does with a text of its own.
    CComPtr<IAnnotation4Base> CreateNewChoice(CComPtr<IAnnotation4Base> object) override;
    HRESULT GetProperty(CAnnProp* property) override;
    // E_INVALIDARG with fewer than three children.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    RectF get_RedrawRectF() override;
    using CQuestionChoiceDecorator::get_RedrawRectF;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CQuestionChoiceDecorator::DrawAnnotation;
    using CQuestionChoiceDecorator::DrawAnnotationSelectionStuff;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long step) override;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    using CQuestionChoiceDecorator::PositionHandle;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance) override;
    void get_RawPosition(float* left, float* top, float* right, float* bottom) override;
    void get_RawPosition(RectF* rect) override;
    // The choice keeps a place of its own.
    bool TellsPlaceChanges() const override;
    // Lays button, label and body out in the rectangle.
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    void OffsetBoundingRect(float dx, float dy) override;
    float get_Rotation() override;
    void put_Rotation(float angle, PointF* centre) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    HRESULT GenerateGUID() override;

    unsigned GetCount() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* child) override;
    HRESULT RemoveAnnotation(IAnnotation4Base* child) override;
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    // Replaces the label (0), the body (1) or the button (2).
    HRESULT InsertAnnotation(IAnnotation4Base* child, int index) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    HRESULT InsertAnnotation2(IAnnotation4Base* child, int index) override;
    HRESULT RemoveAll() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    using CQuestionChoiceDecorator::GetSubAnnotationByPoint;
    HRESULT RecalculateBoundingRect(bool follow) override;

    // Fills an empty choice: label and text objects in their fonts (an empty
    // text becomes a blank) and the button of the format.
    virtual HRESULT CreateNewChoice(const CAtlString& label, const CFontInfo* labelFont, const CAtlString& text,
                                    const CFontInfo* textFont, const CAtlStringA& format);

    void SetupInitialPosition();
    // Placement of choices written before the current layout.
    void SetupInitialPosForPreDornaQuestions();
    void createRoundButtons();
    void createSquareButtons();
    void SetAsMultipleChoiceChoice();
    void SetAsMultipleSelectionChoice();
    void SaveButtonLabelPosition(CComPtr<IAnnotation4Base>& button, RectF& buttonRect, RectF& labelRect);
    void RestoreButtonLabelPosition(const CComPtr<IAnnotation4Base>& button, RectF& buttonRect, RectF& labelRect);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // Loads both looks of the format; false for an unknown format.
    bool LoadButtonsForFormat(const CAtlStringA& format);
    HRESULT LayoutPass(float x1, float y1, float x2, float y2, bool flag);
    void SetChild(unsigned index, IAnnotation4Base* child);

    // A choice read from a page makes its two looks of the button when they
    // are first wanted: most never change their look, and making them was a
    // good part of reading a question page. The moves asked of them until
    // then are kept and done, in order, as soon as they are made.
    enum class ButtonShape { None, Round, Square };
    struct ButtonMove {
        bool toRect;
        RectF rect;
        float left;
    };
    void PlanButtons(ButtonShape shape);
    void MakePlannedButtons();
    void DropButtons();
    void PlaceButtons(const RectF& rect);
    void MoveButtonsTo(float left);

    CAtlString m_strChoiceText;
    CAtlStringA m_strExtra;
    CComPtr<IAnnotation4Base> m_button;
    CComPtr<IAnnotation4Base> m_selectedButton;
    CComPtr<IAnnotation4Base> m_normalButton;
    CComPtr<IAnnotation4Base> m_label;
    bool m_bSelected;
    ButtonShape m_plannedShape = ButtonShape::None;
    std::vector<ButtonMove> m_plannedMoves;
    // The fill numbers the looks would have taken when read; they take
    // them when made, so every other object is numbered as before.
    int m_plannedFillIds = 0;
};
