// Seeds of the question harness: question XML of each format and a choice's
// question XML as the question utilities write them, and typed answers; and
// for the object harness, a question header saved as a page holds it.
#include "SeedCorpus.h"

#include "AnnProp.h"
#include "ComPtr.h"
#include "QuestionUtilities.h"
#include "annotationquestion.h"
#include "xmlannotation.h"

#include <string>

namespace {

using seeds::Write;

void WriteQuestionSeeds()
{
    const struct {
        const char* format;
        const char* labelStyle;
        const char* correct;
    } questions[] = {
        {"choice", "upper-alpha", "2"},
        {"selection", "upper-alpha", "1 3"},
        {"trueorfalse", "true/false", "1"},
        {"yesorno", "yes-no", "2"},
        {"numeric", "", "1.5"},
        {"fraction", "", "1 1/2"},
        {"short-answer", "", "Paris\nparis"},
        {"math", "", "x^2 < 4 & x > 0"},
    };
    int n = 0;
    for (const auto& q : questions) {
        const CAtlStringA xml = CQuestionUtilities::MakeQuestionXML(q.format, q.labelStyle, q.correct, "2",
                                                                    "fractions; it's", "See <b>", CAtlString(L"exact"));
        Write("fuzz_questionxml", "question" + std::to_string(n++) + ".xml", xml.GetString());
    }
    Write("fuzz_questionxml", "choice.xml", "<choicetext label='1981'/>");
    for (const char* typed : {"-1/-2", "12,5", "3 3/4", "Students type their answers here"})
        Write("fuzz_questionxml", "typed" + std::to_string(n++) + ".txt", typed);

    CoAnnotationQuestion* question = new CoAnnotationQuestion(ANNOTATION_QUESTION, nullptr);
    CComPtr<IAnnotation4Base> held;
    held.Attach(static_cast<IAnnotation4Base*>(question));
    question->CreateNewChoice(L"1", &CQuestionUtilities::fiHeader, 40, L"What is half of 3?",
                              &CQuestionUtilities::fiHeader, 600, "");
    held->PutProperty(CStringAProp(PROPID_QUESTIONXML, CQuestionUtilities::MakeQuestionXML(
                                                           "numeric", "", "1.5", "1", "", "", CAtlString())));
    held->PutProperty(CBoolProp(122, false));
    CAtlStringA saved;
    if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(held, saved, XSAVE_NORMAL)))
        Write("fuzz_objectxml", "question.xml", saved.GetString());
}

const seeds::SeedWriter registration(&WriteQuestionSeeds);

} // namespace
