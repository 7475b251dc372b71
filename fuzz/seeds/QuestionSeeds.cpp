// Seeds of the question harness: question XML of each format and a choice's
// question XML as the question utilities write them, and typed answers; and
// for the object harness, a question header and its answers (choices with
// round and square buttons, a symbol choice, numeric and text answer boxes)
// saved as a page holds them.
#include "SeedCorpus.h"

#include "AnnProp.h"
#include "ComPtr.h"
#include "MultipleChoiceDecorator.h"
#include "QuestionUtilities.h"
#include "ShortAnswerDecorator.h"
#include "annotationquestion.h"
#include "xmlannotation.h"

#include <string>

namespace {

using seeds::Write;

// Turns question data into seeds for two harnesses: fuzz_questionxml gets bare question XML and
// typed answers, fuzz_objectxml gets whole objects. The bare XML comes from the question utilities
// or is typed in, while most objects are built in memory, given their properties and then printed
// by the XML annotation helper. Properties must be put before the save, since a seed shows the
// object as it was at that moment. Questions and answers have a writer each, and both are
// registered at the end.
void WriteQuestionSeeds()
{
    // The correct answers differ in shape as well as in format: one number, a list split by a
    // space, a decimal, a mixed number, two lines, and a formula whose < and & cannot stand bare
    // in XML text.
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
    // One counter names both groups of seeds, so the eight questions become question0.xml to
    // question7.xml and the four typed answers go on from typed8.txt to typed11.txt.
    int n = 0;
    for (const auto& q : questions) {
        const CAtlStringA xml = CQuestionUtilities::MakeQuestionXML(q.format, q.labelStyle, q.correct, "2",
                                                                    "fractions; it's", "See <b>", CAtlString(L"exact"));
        Write("fuzz_questionxml", "question" + std::to_string(n++) + ".xml", xml.GetString());
    }
    Write("fuzz_questionxml", "choice.xml", "<choicetext label='1981'/>");
    // A name that is "label" only once repaired must not take the new label's place.
    Write("fuzz_questionxml", "choice-repaired-name.xml", "<choicetext points='1' \x7f\x7flabel\x7f='exact'/>");
    for (const char* typed : {"-1/-2", "12,5", "3 3/4", "Students type their answers here"})
        Write("fuzz_questionxml", "typed" + std::to_string(n++) + ".txt", typed);

    CoAnnotationQuestion* question = new CoAnnotationQuestion(ANNOTATION_QUESTION, nullptr);
    CComPtr<IAnnotation4Base> held;
    // Attach takes over the reference the new object starts with and adds none, so the object is
    // released when held leaves scope. The raw question pointer must not be deleted or used after
    // that.
    held.Attach(static_cast<IAnnotation4Base*>(question));
    question->CreateNewChoice(L"1", &CQuestionUtilities::fiHeader, 40, L"What is half of 3?",
                              &CQuestionUtilities::fiHeader, 600, "");
    held->PutProperty(CStringAProp(PROPID_QUESTIONXML, CQuestionUtilities::MakeQuestionXML(
                                                           "numeric", "", "1.5", "1", "", "", CAtlString())));
    held->PutProperty(CBoolProp(122, false));
    CAtlStringA saved;
    // The seed is written only if the save succeeds; a failed save leaves it out and the run goes
    // on.
    if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(held, saved, XSAVE_NORMAL)))
        Write("fuzz_objectxml", "question.xml", saved.GetString());
}

// Saves one object in the normal mode under the given name. The caller keeps its reference, and an
// object that cannot be saved is skipped without ending the run.
void WriteSaved(IAnnotation4Base* object, const std::string& name)
{
    CAtlStringA saved;
    if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, saved, XSAVE_NORMAL)))
        Write("fuzz_objectxml", name, saved.GetString());
}

void WriteAnswerSeeds()
{
    int n = 0;
    for (const char* format : {"choice", "selection", "yesorno"}) {
        CMultipleChoiceDecorator* choice = new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, nullptr);
        CComPtr<IAnnotation4Base> held;
        // The cast goes by way of CAnnotationBase to fix which base the interface pointer is taken
        // from. Attach then makes held the owner, so each round of the loop frees its own choice.
        held.Attach(static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(choice)));
        choice->CreateNewChoice(L"B", &CQuestionUtilities::fiChoice, L"Paris", &CQuestionUtilities::fiChoice,
                                format);
        held->PutProperty(CStringAProp(PROPID_QUESTIONXML, "<choicetext label='B'/>"));
        // True only for the second format, so questionchoice1.xml, the selection, is the one saved
        // with this property off.
        if (n == 1)
            held->PutProperty(CBoolProp(122, false));
        WriteSaved(held, "questionchoice" + std::to_string(n++) + ".xml");
    }

    // A symbol choice as a page holds it: empty label, body, symbol picture.
    Write("fuzz_objectxml", "juniorquestionchoice.xml",
          "<g class=\"juniorquestionchoice\" labelwidth=\"48\" language_direction=\"1\">"
          "<votemetadata><choicetext label='A'/></votemetadata>"
          "<g class=\"textshape\"><text transform=\"translate(0,0)\"><tspan><tspan> </tspan></tspan></text></g>"
          "<g class=\"textshape\"><text transform=\"translate(60,0)\"><tspan><tspan font-family=\"Arial\" "
          "font-size=\"24\">Circle</tspan></tspan></text></g>"
          "<image x=\"0\" y=\"0\" width=\"48\" height=\"48\" xlink:href=\"symbol.png\"/></g>");

    // The first round makes the numeric box and the second the text box. The numeric answer is
    // typed with a decimal comma, not a point.
    for (bool numeric : {true, false}) {
        CComPtr<IAnnotation4Base> box;
        box.Attach(static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(
            new CShortAnswerDecorator(CComPtr<IAnnotation4Base>(), numeric, SHORTANSWERCREATESTYLE_NEW, nullptr))));
        box->PutProperty(CStringProp(106, numeric ? L"12,5" : L"Paris"));
        WriteSaved(box, numeric ? "shortanswernumeric.xml" : "shortanswer.xml");
    }
}

// Objects of one file are initialised from top to bottom, so the question writer is registered
// before the answer writer.
const seeds::SeedWriter registration(&WriteQuestionSeeds);
const seeds::SeedWriter answers(&WriteAnswerSeeds);

} // namespace
