// Makes the objects of a response question (question, choices, answer
// boxes) for the question utilities, which hand the document whatever the
// maker installed with them makes.
#pragma once

#include "AtlString.h"
#include "ComPtr.h"

class CFontInfo;
class IAnnotation4Base;
class ITempFileManager;

// The texts and widths a question object is made from.
struct SQuestionObjectSpec {
    CAtlString label;
    int labelWidth = 0;
    int bodyWidth = 0;
    CAtlString text;
    CAtlStringA format;
    CAtlStringA labelstyle;
    CAtlString correct;
    CAtlStringA points;
    CAtlString tags;
    CAtlString explanation;
    CAtlString mathgradingoption;
};

class IQuestionObjectMaker
{
public:
    virtual ~IQuestionObjectMaker() {}

    // A question object (type 14): part 0 the label, part 1 the body text.
    virtual CComPtr<IAnnotation4Base> CreateQuestionAnnotation(const SQuestionObjectSpec& outline, const CFontInfo& font,
                                                               ITempFileManager* files) = 0;
    // A choice (type 21, or 28 when junior) carrying its number.
    virtual CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                     const CAtlString& body,
                                                                     const CAtlStringA& format,
                                                                     const CFontInfo& font, ITempFileManager* files,
                                                                     bool junior) = 0;
    // An answer box: numeric (type 26) or text (type 27).
    virtual CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(bool numeric) = 0;
    // A left-column ordering item (type 25, position property 99 = 1).
    virtual CComPtr<IAnnotation4Base> CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& /*displayLabel*/,
                                                                                 int /*number*/)
    {
        return CComPtr<IAnnotation4Base>();
    }
};
