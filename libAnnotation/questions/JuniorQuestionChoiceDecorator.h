// CJuniorQuestionChoiceDecorator: one answer of a junior choice question.
// A shape symbol (circle, triangle, square, star or diamond, chosen from the
// answer's label) stands where a choice has its button and letter; the label
// child only keeps its place. Children are [label, body, symbol].
#pragma once

#include "MultipleChoiceDecorator.h"

class CJuniorQuestionChoiceDecorator : public CMultipleChoiceDecorator
{
public:
    CJuniorQuestionChoiceDecorator(ANNOTATION_TYPE type, ITempFileManager* manager);
    // The object, label and format are not used: junior answers are made
    // with the five-argument CreateNewChoice.
    CJuniorQuestionChoiceDecorator(CComPtr<IAnnotation4Base> choice, const CAtlString& label,
                                   const CAtlStringA& format, ITempFileManager* manager);
    ~CJuniorQuestionChoiceDecorator() override;

    // Makes junior answers for type 28 ("juniorquestionchoice" elements).
    static bool RegisterWithFactory();

    // 94 answers the label the symbol was chosen from.
    HRESULT GetProperty(CAnnProp* property) override;
    // E_INVALIDARG unless there are exactly three children.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    // All children, the symbol whatever the device supports; no feedback.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CMultipleChoiceDecorator::DrawAnnotation;
    using CMultipleChoiceDecorator::CreateNewChoice;
    // The format is not used.
    HRESULT CreateNewChoice(const CAtlString& label, const CFontInfo* labelFont, const CAtlString& text,
                            const CFontInfo* textFont, const CAtlStringA& format) override;

protected:
    // 151 (wide string) changes the symbol.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // The symbol picture for the label as an object of the working folder;
    // null when the folder makes none.
    CComPtr<IAnnotation4Base> MakeSymbol(const CAtlString& label);

    CAtlString m_strSymbolLabel;
};
