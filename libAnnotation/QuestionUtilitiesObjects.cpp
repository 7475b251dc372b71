// Making the objects of a question through the installed maker.
#include "QuestionUtilities.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "IQuestionObjectMaker.h"

namespace {

boost::shared_ptr<IQuestionObjectMaker>& Maker()
{
    static boost::shared_ptr<IQuestionObjectMaker> maker;
    return maker;
}

} // namespace

void CQuestionUtilities::SetObjectMaker(const boost::shared_ptr<IQuestionObjectMaker>& maker)
{
    Maker() = maker;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionAnnotation(const SQuestionObjectSpec& outline,
                                                                       const CFontInfo& font, ITempFileManager* files)
{
    return Maker() ? Maker()->CreateQuestionAnnotation(outline, font, files) : CComPtr<IAnnotation4Base>();
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                             const CAtlString& body,
                                                                             const CAtlStringA& format,
                                                                             const CFontInfo& font,
                                                                             ITempFileManager* files, bool junior)
{
    if (!Maker())
        return CComPtr<IAnnotation4Base>();
    return Maker()->CreateQuestionChoiceAnnotation(number, displayLabel, body, format, font, files, junior);
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionShortQuestionAnnotation(bool numeric)
{
    return Maker() ? Maker()->CreateQuestionShortQuestionAnnotation(numeric) : CComPtr<IAnnotation4Base>();
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& displayLabel,
                                                                                         int number)
{
    if (!Maker())
        return CComPtr<IAnnotation4Base>();
    return Maker()->CreateLeftOrderingQuestionChoiceAnnotation(displayLabel, number);
}
