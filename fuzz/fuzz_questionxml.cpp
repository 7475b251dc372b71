// The question utilities as a page file, a paste or an add-on brings question
// XML and as a teacher types answers: the bytes are the question XML of a
// question object, read into question attributes, written again as question
// XML and read back, relabelled as a choice, and shown as a correct answer;
// and they are a typed numeric answer and points, checked with the point and
// with the comma as the devices' separator. What is written must parse and
// read back as what was read.
#include "FuzzSupport.h"

#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "ResourceManagerFactory.h"
#include "XMLHelper.h"
#include "annotationquestion.h"
#include "suitefeatures.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <string>

namespace {

const int kFrench = 1036;
const int kEnglish = 1033;

CComPtr<IAnnotation4Base> QuestionWith(const CAtlStringA& xml)
{
    CComPtr<IAnnotation4Base> question;
    question.Attach(static_cast<IAnnotation4Base*>(new CoAnnotationQuestion(ANNOTATION_QUESTION, nullptr)));
    question->PutProperty(CStringAProp(PROPID_QUESTIONXML, xml));
    return question;
}

bool SameText(const CAtlStringA& a, const CAtlStringA& b)
{
    return a.Compare(b.GetString()) == 0;
}

bool SameText(const CAtlString& a, const CAtlString& b)
{
    return a.Compare(b) == 0;
}

bool IsUtf8(const CAtlStringA& text)
{
    return SameText(MakeUTF8StringFromUnicodeString(MakeWideStringFromUTF8String(text)), text);
}

// Readers fold a carriage return into a line feed, and TinyXML reads bytes
// that are no UTF-8 differently where they stand: such values cannot come
// back byte for byte, whoever writes them.
bool Keepable(const CAtlStringA& xml, const CQuestionAttributes& read)
{
    if (xml.Find('\r') >= 0)
        return false;
    for (const CAtlStringA* raw : {&read.format, &read.labelstyle, &read.points}) {
        if (!IsUtf8(*raw))
            return false;
    }
    return true;
}

void WriteAndReadAgain(const CQuestionAttributes& read)
{
    const CAtlStringA xml = CQuestionUtilities::MakeQuestionXML(
        read.format, read.labelstyle, MakeUTF8StringFromUnicodeString(read.correct), read.points,
        MakeUTF8StringFromUnicodeString(read.tags), MakeUTF8StringFromUnicodeString(read.explanation),
        read.mathgradingoption);
    boost::shared_ptr<CQuestionAttributes> again = boost::make_shared<CQuestionAttributes>();
    FuzzSupport::Check(CQuestionUtilities::GetQuestionAttributes(QuestionWith(xml), again),
                       "question XML written from attributes does not parse");
    if (!Keepable(xml, read))
        return;
    FuzzSupport::Check(SameText(again->format, read.format) && SameText(again->labelstyle, read.labelstyle) &&
                           SameText(again->points, read.points) && SameText(again->correct, read.correct) &&
                           SameText(again->tags, read.tags) && SameText(again->explanation, read.explanation) &&
                           SameText(again->mathgradingoption, read.mathgradingoption),
                       "question XML written from attributes reads back otherwise");
}

// The writer replaces bytes that are no UTF-8, names included, so only XML
// of UTF-8 text must keep its shape.
void Relabel(IAnnotation4Base* choice, const CAtlStringA& xml)
{
    CQuestionUtilities::GetRawChoiceLabel(choice);
    const CAtlStringA relabelled = CQuestionUtilities::MakeRawChoiceLabel(choice, 3, "choice");
    if (IsUtf8(xml))
        FuzzSupport::Check(CQuestionUtilities::GetRawChoiceLabel(QuestionWith(relabelled)) == 3,
                           "a relabelled choice does not carry its new label");
}

void CheckTyped(const CAtlStringA& text)
{
    for (int language : {kEnglish, kFrench}) {
        Tallix::SuiteFeatures::UpdateQTLanguage(language);
        CAtlStringA format;
        if (CQuestionUtilities::IsValidNumericAnswer(text, format))
            FuzzSupport::Check(format == "numeric" || format == "fraction", "a valid answer of no known format");
        CQuestionUtilities::IsValidPoints(text);
        CQuestionUtilities::GetFormattedNumberDisplay(CAtlString(text));
        CQuestionUtilities::NormalizeSelectionAnswer(text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    // The devices that take the decimal comma; the language decides.
    Tallix::SuiteFeatures::SetMode(Tallix::SuiteFeatures::TallixQT);
    CResourceManagerFactory::GetResourceManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CAtlStringA text(bytes.c_str());
    FuzzSupport::OutsideAccessWatch watch;

    CComPtr<IAnnotation4Base> question = QuestionWith(text);
    boost::shared_ptr<CQuestionAttributes> read = boost::make_shared<CQuestionAttributes>();
    if (CQuestionUtilities::GetQuestionAttributes(question, read)) {
        WriteAndReadAgain(*read);
        const CQuestionAttributes& shown = *read;
        shown.MakeDisplayableAnswer();
        read->MakeDisplayableAnswer();
    }
    Relabel(question, text);
    CheckTyped(text);
    return 0;
}
