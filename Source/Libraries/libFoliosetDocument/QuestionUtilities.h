// What the page model needs of question objects: their parsed description,
// choice labels, validity, and their question and choice text drawn to a
// width.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "AnnotationTypes.h"
#include "SDTypes.h"

class CFontInfo;
class CQuestionAttributes;
class IAnnotation4Base;
class IQuestionObjectMaker;
class ITempFileManager;
struct SQuestionObjectSpec;
class SDGraphicsContext;

class CQuestionUtilities
{
public:
    static const int LEFT_MARGIN = 30;

    // Reads "format", "labelstyle", "correct", "points", "tags",
    // "explanation" and "mathgradingoption" of the object's description;
    // fields stay as they were when missing. False when there is nothing
    // to read.
    static bool GetQuestionAttributes(IAnnotation4Base* object, const boost::shared_ptr<CQuestionAttributes>& out);
    // The integer "label" attribute of a choice's description; 0 when none.
    static int GetRawChoiceLabel(IAnnotation4Base* choice);
    // The choice value (property 106, UTF-8) of the choice or selection
    // object carrying the label among the objects; the last such object
    // wins; empty when none does.
    static CAtlString GetChoiceValueFromRawLabel(CAnnotationArray& objects, int label);
    // Whether the number occurs in the space-separated list.
    static bool IsChoiceCorrect(int number, const CAtlStringA& list);
    // False without a question; numeric and fraction questions take at most
    // 10 choices, the others 2 to 10.
    static bool IsValidQuestion(IAnnotation4Base* question, const CAnnotationArray& choices);
    // A numeric answer as shown: the response devices use the point.
    static CAtlString GetFormattedNumberDisplay(const CAtlString& text);
    // The plain text of the compound object's child at index; empty when
    // there is none.
    static CAtlString GetChildText(IAnnotation4Base* object, unsigned index);
    // The rectangle of a choice's label (child 0), relative to the choice.
    static RectF GetLabelRect(IAnnotation4Base* choice);
    // Draws the object's label and text at the origin wrapped to the width;
    // the height used. A null context only measures.
    static float DrawToNewWidth(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* object,
                                float width);
    // --- Making question objects (QuestionUtilitiesObjects.cpp) ------------
    // Layout of a question on its page, in page units.
    static const float TOP_MARGIN;
    static const float CHOICE_INDENT;
    static const float QUESTION_TO_CHOICE_SPACING;
    static const float CHOICE_TO_CHOICE_SPACING;
    static const float QUESTION_WIDTH;
    static const float CHOICE_WIDTH;
    // The maker of question objects; none by default, so nothing is made.
    static void SetObjectMaker(const boost::shared_ptr<IQuestionObjectMaker>& maker);
    static CComPtr<IAnnotation4Base> CreateQuestionAnnotation(const SQuestionObjectSpec& outline, const CFontInfo& font,
                                                              ITempFileManager* files);
    static CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                    const CAtlString& body, const CAtlStringA& format,
                                                                    const CFontInfo& font, ITempFileManager* files,
                                                                    bool junior);
    static CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(bool numeric);
    // "A" to "J" for 1 to 10 ("<invalid>" else); true/false and yes/no
    // styles give their words for 1 and for any other number.
    static CAtlString MapLabelToDisplay(int number, const CAtlStringA& labelstyle);
    // Moves the object so that its right edge is margin short of width.
    static void AlignRight(IAnnotation4Base* object, float margin, float width);

    // --- Choices, pairs and numbering --------------------------------------
    // How far a paired right ordering item stands right of its left item.
    static const float DistanceBetweenLeftAndRight;
    static CComPtr<IAnnotation4Base> CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& displayLabel,
                                                                                int number);
    // Left edge at margin, or right edge at width - margin.
    static void AlignWholeQuestionAnnotation(IAnnotation4Base* object, bool toLeft, float margin, float width);
    // Bool property 122; true (left to right) when the object lacks it.
    static bool GetQuestionAnnotationLanguageDirection(IAnnotation4Base* object);
    // 30 for questions and answer boxes, 56 for choices.
    static float GetQuestionAnnotationMargin(ANNOTATION_TYPE type);
    // A choice's description for the number.
    static CAtlStringA MakeRawChoiceLabel(IAnnotation4Base* choice, int number, const CAtlStringA& format);
    // The choice text as shown: unchanged.
    static CAtlString MapBodyToDisplay(int number, const CAtlStringA& format, const CAtlString& text);
};
