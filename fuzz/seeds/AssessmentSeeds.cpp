// Seeds of the assessment store's harness: a gradebook as the store builds
// it, a metadata graph, and the response metadata of a title page and a
// question of each format as the store writes them.
#include "SeedCorpus.h"

#include "AssessmentFactory.h"
#include "AssessmentManagerFactory.h"
#include "AssessmentVocabulary.h"
#include "DataController.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "IQuestion.h"
#include "Student.h"
#include "UTFUtils.h"
#include "rdfgraph.h"
#include "xmlschema.h"

using namespace Tallix;

namespace {

using seeds::Bytes;
using seeds::Write;

// An assessment with two pages (one unsupported) and a student who answered,
// as the assessment store builds and appends it.
std::string Gradebook()
{
    // Everything below builds on this one store: the assessment is created on it, and the text
    // returned at the end is printed from it.
    const boost::shared_ptr<DataController> store(new DataController());
    const boost::shared_ptr<IAssessment> assessment =
        AssessmentFactory::createAssessment(store, StringBuffer(U16(u"assessment.1")));
    // The cast selects the NewDoc overload that takes UTF-16 text; a bare nullptr would not say
    // which pointer is meant.
    XmlDocumentPtr doc = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    StringBuffer submissionsId;
    assessment->createXmlDocStructure(doc, StringBuffer(U16(u"title1.svg")), StringBuffer(U16(u"acc.1")),
                                      StringBuffer(U16(u"lesson.folioset")), false, false, submissionsId);
    // These lists serve both pages. The first page is added while inputs is still empty and passes
    // two choices with two matching texts; annotation.3 joins inputs only afterwards, for the
    // second page. Filling it earlier would change the first page.
    StringList inputs;
    StringList choices;
    StringList texts;
    choices.Add(U16(u"annotation.1"));
    choices.Add(U16(u"annotation.2"));
    texts.Add(U16(u"One half"));
    texts.Add(U16(u"A quarter"));
    // The list of choices is passed twice, in neighbouring parameters, and texts runs parallel to
    // it: annotation.1 goes with "One half", annotation.2 with "A quarter".
    assessment->addPageXml(StringBuffer(U16(u"page2.svg")), StringBuffer(U16(u"1")), StringBuffer(U16(u"1")),
                           StringBuffer(U16(u"true")), StringBuffer(U16(u"What is 2/4?")), inputs, choices, choices,
                           texts);
    inputs.Add(U16(u"annotation.3"));
    // The page without choices passes empty lists where the first passed choices and texts, and
    // gives inputs in two places.
    assessment->addPageXml(StringBuffer(U16(u"page3.svg")), StringBuffer(U16(u"2")), StringBuffer(U16(u"2")),
                           StringBuffer(U16(u"false")), StringBuffer(U16(u"Draw it")), inputs, StringList(), inputs,
                           StringList());
    StringBuffer replaced;
    // The local document is handed to the store's side here; replaced receives an output that this
    // seed does not use.
    assessment->appendAssessment(doc, false, StringBuffer(U16(u"title1.svg")), replaced);
    Student::QResponse response;
    response.computerMarks = StringBuffer(U16(u"1"));
    response.questionId = StringBuffer(U16(u"question.1"));
    response.responseText = StringBuffer(U16(u"A"));
    assessment->addStudent(StringBuffer(U16(u"student.1")), StringBuffer(U16(u"1")), StringBuffer(U16(u"Doe")),
                           StringBuffer(U16(u"Jo")), false)
        ->addOldResponseToSubmission(response, false);
    // The store's combined document is printed rather than the local doc, so the seed shows what
    // the append and the student's response left in the store.
    return Bytes(XmlSchema::PrintDocUTF8(store->getMultiAssessmentXmlDocument(), true));
}

// Shortens the calls below, which pass many char16_t literals where a StringBuffer is wanted.
StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

std::string Questions()
{
    const boost::shared_ptr<IAssessmentManager> manager = AssessmentManagerFactory::createAssessmentManager();
    // The main and the temporary graph are two separate new objects, both set before the manager
    // is asked for an assessment.
    manager->SetRdfGraph(boost::shared_ptr<RDF::Graph>(new RDF::Graph()));
    manager->SetTempRdfGraph(boost::shared_ptr<RDF::Graph>(new RDF::Graph()));
    const boost::shared_ptr<IAssessment> assessment = manager->getAssessment(Text(u"assessment.1"));
    assessment->addTitlePage(Text(u"title1.svg"), Text(u"Fractions"), Text(u"Maths"), Text(u"Halves"), Text(u"Quiz"),
                             FB_NEVER, DC_SHOW, CAFB_NEVER, Text(u"true"), false, false, false);
    const char16_t* kinds[] = {u"choice", u"selection", u"numeric", u"fraction", u"short-answer", u"math"};
    // Numbering starts at 2 because title1.svg is the title page. The six kinds therefore become
    // page2.svg for choice up to page7.svg for math.
    int page = 2;
    for (const char16_t* kind : kinds) {
        const StringBuffer id = StringBuffer(("page" + std::to_string(page++) + ".svg").c_str());
        assessment->addQuestion(id, Text(u"2"), Text(u"a; b"), Text(u"note"), Text(kind), Text(u"exact"),
                                Text(u"upper-alpha"), false, false);
        const boost::shared_ptr<IQuestion> question = assessment->getQuestion(id);
        // Each question is offered all four sorts of answer whatever its kind: the numeric one,
        // for example, also gets the choice answer "B A", the text "half" and the expression
        // "x/2". No branch on the kind is needed, and the calls also meet questions whose kind
        // does not fit the answer.
        question->addChoiceAnswer(Text(u"B A"), false, false);
        question->addNumericOrFractionAnswer(Text(u"1"), Text(u"2"), false, false);
        question->addTextAnswer(Text(u"half"), false, false);
        question->addMathAnswer(Text(u"x/2"), false, false);
        question->writeKivoConfiguration(true, StringBuffer(), false, false);
    }
    // page2.svg is the choice question, as "choice" comes first in kinds. Reordering that array
    // would attach these values to another kind. They tie two annotations to A and B, the letters
    // used in the answer "B A" above.
    const boost::shared_ptr<IQuestion> question = assessment->getQuestion(Text(u"page2.svg"));
    question->addChoiceValue(Text(u"annotation.1"), Text(u"#choice"), Text(u"A"), false, false);
    question->addChoiceValue(Text(u"annotation.2"), Text(u"#choice"), Text(u"B"), false, false);
    manager->addAssessment(Text(u"assessment.1"), Text(u"title1.svg"));
    // The manager serialises to UTF-16, while a seed is a string of bytes, hence the conversion to
    // UTF-8.
    return Bytes(UTF16to8(manager->serializeGraphToString(false, false)));
}

void WriteAssessmentSeeds()
{
    Write("fuzz_gradebook", "assessment.xml", Gradebook());
    // This graph comes from the shared seed helper, whereas the other two seeds are built by the
    // functions above; all three go to the same harness.
    Write("fuzz_gradebook", "metadata.rdf", seeds::Metadata(RDF::Graph::SerializationFormats::RdfXml));
    Write("fuzz_gradebook", "questions.rdf", Questions());
}

const seeds::SeedWriter registration(&WriteAssessmentSeeds);

} // namespace
