// The shared operations on response questions: the question XML of question
// and choice objects and its parsed attributes, choice labels in every label
// style, validation of typed answers and points, the choices of a question
// page and the layout of question objects. A class without instances; the
// page controller, the page model, the document services and the answer
// objects call it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "TextSpans.h"

class CQuestionAttributes;
class CFontInfo;
class IAnnotation4Base;
class IQuestionObjectMaker;
class ITempFileManager;
struct SQuestionObjectSpec;
enum SHORTANSWERCREATESTYLE : int32_t;
class SDGraphicsContext;

// The look of a new answer box.
struct CShortAnswerAttributes {
    CAtlStringA placeholderText;
    unsigned long colour = 0;
    CAtlStringA fontFace;
    int fontSize = 0;
};

// What a page shows where response content could not be downloaded.
enum DownloadingPlaceHolderType : int32_t {
    DOWNLOADING_PLACEHOLDER_DOWNLOADING = 0,
    DOWNLOADING_PLACEHOLDER_UNABLE_TO_CONNECT = 1,
    DOWNLOADING_PLACEHOLDER_PARTLY_DOWNLOADED = 2
};

struct DownloadingPlaceHolderAttributes {
    CAtlString text;
    CAtlString identifier;
    int value = 0;
    CAtlString fontFace;
    int fontSize = 0;
};

// The words shown for true/false and yes/no labels; English until
// CQuestionUtilities__SetTranslations replaces them.
extern CAtlString g_csTrueString;
extern CAtlString g_csFalseString;
extern CAtlString g_csYesString;
extern CAtlString g_csNoString;

void CQuestionUtilities__SetTranslations(const CAtlString& trueWord, const CAtlString& falseWord,
                                         const CAtlString& yesWord, const CAtlString& noWord);

class CQuestionUtilities
{
public:
    // --- Question XML and attributes (QuestionUtilities.cpp) ---------------
    // Fonts of objects made without one: choices, the left-hand boxes of
    // ordering questions, and question headers.
    static const CFontInfo fiChoice;
    static const CFontInfo fiOrderingLeft;
    static const CFontInfo fiHeader;

    // Description arguments of the attribute readers.
    static const wchar_t* const XMLDescriptionFormat;
    static const wchar_t* const XMLDescriptionLabelStyle;
    static const wchar_t* const XMLDescriptionCorrect;
    static const wchar_t* const XMLDescriptionPoints;
    static const wchar_t* const XMLDescriptionTags;
    static const wchar_t* const XMLDescriptionExplanation;
    static const wchar_t* const XMLDescriptionMathGradingOption;
    static const wchar_t* const XMLDescriptionLabel;

    // A tick (correct), a cross (wrong) or an arrow; null for other kinds.
    static CComPtr<IAnnotation4Base> CreateCorrectnessAnnotation(E_CORRECTNESS kind);
    // Reads "format", "labelstyle", "correct", "points", "tags",
    // "explanation" and "mathgradingoption" of the object's question XML;
    // fields stay as they were when missing. False, nothing changed, when
    // there is no XML or it does not parse.
    static bool GetQuestionAttributes(IAnnotation4Base* object, const boost::shared_ptr<CQuestionAttributes>& out);
    // The "questiontext" element of a question object. Every value is
    // escaped, so that no value can break the element.
    static CAtlStringA MakeQuestionXML(const CAtlStringA& format, const CAtlStringA& labelStyle,
                                       const CAtlStringA& correct, const CAtlStringA& points,
                                       const CAtlStringA& tags, const CAtlStringA& explanation,
                                       const CAtlString& mathGradingOption);
    // The choice's question XML with "label" and "format" set (a new
    // "choicetext" element when it has none); the choice is not changed.
    static CAtlStringA MakeRawChoiceLabel(IAnnotation4Base* choice, int label, const CAtlStringA& format);
    // The "label" attribute of a choice's question XML; 0 when there is none.
    static int GetRawChoiceLabel(IAnnotation4Base* choice);
    static CShortAnswerAttributes GetDefaultShortAnswerAttribute();
    // Kinds other than the three known ones give an empty text.
    static DownloadingPlaceHolderAttributes GetDefaultDownloadingPlaceHolderAttributes(DownloadingPlaceHolderType kind);

    // --- Labels, answers and validation (QuestionUtilitiesLabels.cpp) ------
    // "A" to "J" for 1 to 10, or the true/false and yes/no words for the
    // word styles (the first word for 1, the second for 2 to 10);
    // "<invalid>" outside 1 to 10. The type is not used.
    static CAtlString MapLabelToDisplay(int number, const CAtlStringA& labelStyle,
                                        ANNOTATION_TYPE type = ANNOTATION_NONE);
    // The choice text as shown: unchanged.
    static CAtlString MapBodyToDisplay(int number, const CAtlStringA& labelStyle, const CAtlString& text);
    // "circle", "triangle", "square", "star" or "diamond".
    static CAtlString GetJrSymbolFromLabel(const CAtlString& label);
    // Whether the number is one of the blank-separated numbers of the list.
    static bool IsChoiceCorrect(int number, const CAtlStringA& list);
    // The numbers 1 to 10 of the list, ascending, once each.
    static CAtlStringA NormalizeSelectionAnswer(const CAtlStringA& correct);
    // Numbers are stored with '.' and shown with ',' where the response
    // devices use the decimal comma.
    static CAtlString GetFormattedNumberStorage(CAtlString number);
    static CAtlString GetFormattedNumberDisplay(CAtlString number);
    // An integer, decimal, fraction or mixed number that the response
    // devices can take; format receives "numeric" or "fraction".
    static bool IsValidNumericAnswer(const CAtlStringA& answer, CAtlStringA& format);
    // Digits with at most one decimal separator, not zero.
    static bool IsValidPoints(const CAtlStringA& points);
    // False without a question; numeric and fraction questions take at most
    // 10 answer objects, the others 2 to 10.
    static bool IsValidQuestion(IAnnotation4Base* question, const CAnnotationArray& answerObjects);
    // Whether the object's responses text holds a response.
    static bool HasResponses(IAnnotation4Base* object);

    // --- Choice lists and question layout (QuestionUtilitiesLayout.cpp) ----
    // Layout of a question on its page, in page units.
    static const float TOP_MARGIN;
    static const float LEFT_MARGIN;
    static const float CHOICE_INDENT;
    static const float QUESTION_TO_CHOICE_SPACING;
    static const float CHOICE_TO_CHOICE_SPACING;
    static const float QUESTION_WIDTH;
    static const float CHOICE_WIDTH;
    // How far a paired right ordering item stands right of its left item.
    static float DistanceBetweenLeftAndRight;

    // Keeps the answer boxes (types 26 and 27), in their order.
    static void FilterAnnotationArrayToNumericOrShortAnswerTextBox(CAnnotationArray& objects);
    // Keeps the choices (types 13, 21, 22 and 28), ascending by label.
    static void FilterAnnotationArrayToSortedChoices(CAnnotationArray& objects);
    // The value string of the (last) choice with the label; empty when none.
    static CAtlString GetChoiceValueFromRawLabel(const CAnnotationArray& objects, int label);
    // Appends each choice's text (its child 1); E_INVALIDARG when a choice
    // has no text child, which adds nothing for it.
    static HRESULT GetTextFromChoices(const CAnnotationArray& choices, CAtlArray<CAtlString>& texts);
    // Makes the choices single-answer or multiple-selection ones as the
    // question's format ("choice" or "selection") asks.
    static void ChangeQuestionChoicesToMatchFormat(const CAnnotationArray& objects);
    // Left edge at margin, or right edge at width - margin; E_INVALIDARG for
    // a null object.
    static HRESULT AlignWholeQuestionAnnotation(IAnnotation4Base* object, bool leftToRight, float margin, float width);
    // AlignWholeQuestionAnnotation to the right.
    static void AlignRight(IAnnotation4Base* object, float margin, float width);
    // Whether the object is more than half a unit away from its aligned place.
    static bool IfQuestionAnnotationPositionChanged(IAnnotation4Base* object, float margin, float width);
    // 30 for questions and answer boxes, 56 for everything else.
    static float GetQuestionAnnotationMargin(ANNOTATION_TYPE type);
    // Bool property 122; true (left to right) when the object lacks it.
    static bool GetQuestionAnnotationLanguageDirection(IAnnotation4Base* object);
    // Child 0's raw rectangle; empty without one.
    static RectF GetLabelRect(IAnnotation4Base* object);
    // The record filled by child 0 (label) or child 1 (text); E_INVALIDARG
    // when the object has no such child.
    static HRESULT GetFormattedLabel(IAnnotation4Base* object, CTextPropertiesPtr* props);
    static HRESULT GetFormattedText(IAnnotation4Base* object, CTextPropertiesPtr* props);
    // Draws the label and the text laid out for the width; the height of the
    // text. A null context only measures; 0 for an object without both
    // children.
    static float DrawToNewWidth(const boost::shared_ptr<SDGraphicsContext>& gc, IAnnotation4Base* object,
                                float width);
    // The plain text of the compound object's child at index; empty when
    // there is none.
    static CAtlString GetChildText(IAnnotation4Base* object, unsigned index);

    // --- Making question objects (QuestionUtilitiesObjects.cpp) ------------
    // A question header (type 14): number and text in the font (in fiHeader
    // without one) and the question XML of the values; null when the texts
    // cannot be made. The manager is not used.
    static CComPtr<IAnnotation4Base> CreateQuestionAnnotation(
        const CAtlString& numberText, int labelWidth, const CAtlString& text, int textWidth,
        const CAtlStringA& format, const CAtlStringA& labelStyle, const CAtlStringA& correct,
        const CAtlStringA& points, const CAtlStringA& tags, const CAtlStringA& explanation,
        const CAtlString& mathGradingOption, const CFontInfo* font, ITempFileManager* manager);
    // A new choice (type 21, or a symbol choice, type 28, when junior) with
    // its label number and a new value string; null when it cannot be made.
    static CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int label, const CAtlString& labelText,
                                                                    const CAtlString& choiceText,
                                                                    const CAtlStringA& format, const CFontInfo* font,
                                                                    ITempFileManager* manager, bool junior);
    // The answer of the format around an existing object (label 1981 in its
    // question XML); null for a format without one. Font and flag are not
    // used.
    static CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(CComPtr<IAnnotation4Base> object,
                                                                    const CAtlString& text,
                                                                    const CAtlStringA& format, const CFontInfo* font,
                                                                    bool flag);
    // A position label of an ordering question: the text centred on a white
    // box with a grey shadow.
    static CComPtr<IAnnotation4Base> CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& text, int label);
    // An answer box (type 26 when numeric, else 27).
    static CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(CComPtr<IAnnotation4Base> object,
                                                                           bool numeric,
                                                                           SHORTANSWERCREATESTYLE style);

    // The forms the page controller calls. A maker set here makes the
    // objects instead (the page tests give parts of fixed sizes); none is
    // set by default.
    static void SetObjectMaker(const boost::shared_ptr<IQuestionObjectMaker>& maker);
    static CComPtr<IAnnotation4Base> CreateQuestionAnnotation(const SQuestionObjectSpec& outline, const CFontInfo& font,
                                                              ITempFileManager* files);
    static CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                    const CAtlString& body, const CAtlStringA& format,
                                                                    const CFontInfo& font, ITempFileManager* files,
                                                                    bool junior);
    // A new, empty answer box.
    static CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(bool numeric);
};
