// What the page model needs of question objects: their parsed description,
// choice labels, validity, and their question and choice text drawn to a
// width.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"

class CQuestionAttributes;
class IAnnotation4Base;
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
};
