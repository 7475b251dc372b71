// The assessment store as a lesson archive brings it: the bytes are read
// as the document's "assessment.xml" and as its "metadata.rdf" through
// DataController::initialize, and the gradebook they make is queried,
// filtered, copied, renamed, extended with a student and written back the
// way the document and its assessment XML use it. Through the assessment
// manager the same files are read again, and the pages the metadata names
// are read and changed as questions and title pages, its assessment is made
// current and copied, and the gradebook's results are computed. What the
// store writes must read again. No file but those of the scratch folder may
// be opened.
#include "FuzzSupport.h"

#include "AssessmentDataController.h"
#include "AssessmentFactory.h"
#include "AssessmentManagerFactory.h"
#include "AssessmentVocabulary.h"
#include "DataController.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "IQuestion.h"
#include "ITitle.h"
#include "Results.h"
#include "Student.h"
#include "tags.h"
#include "globals.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"

#include <memory>
#include <string>

using namespace Tallix;

namespace {

// Set once in LLVMFuzzerInitialize and never reset by a run, so one Globals object serves all
// inputs of the process.
std::unique_ptr<Globals> runtime;
std::string folder;

StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

// The first value of an attribute in the gradebook, by expression.
StringBuffer First(const XmlDocumentPtr& doc, const char16_t* expression)
{
    // The expression may match nothing, in which case found[0] is null and an empty StringBuffer
    // comes back. Callers pass that on without a test, so a gradebook lacking, say, a question
    // still drives the calls below, only with empty ids.
    const XPathExpression found(doc, U16(expression), XPathVariables::Empty, Namespaces::Defaults);
    xercesc::DOMNode* node = found[0];
    return node ? StringBuffer(AsUnits(node->getNodeValue())) : StringBuffer();
}

// Runs only when the input loaded as assessment XML. It works on the caller's store, so the
// changes made here are part of what the caller later writes out and reads back.
void ExerciseGradebook(const boost::shared_ptr<DataController>& store)
{
    const XmlDocumentPtr multi = store->getMultiAssessmentXmlDocument();
    // This id comes from an assessment directly under the root, while resourceId below takes the
    // first one at any depth. In a nested document the two can therefore belong to different
    // elements.
    const StringBuffer assessmentId = First(multi, u"/tallix:gradebook/tallix:assessment/@xml:id");
    const StringBuffer pageId = First(multi, u"//tallix:question/@tallix:resourceid");
    const StringBuffer questionId = First(multi, u"//tallix:question/@xml:id");
    const StringBuffer resourceId = First(multi, u"//tallix:assessment/@tallix:resourceid");

    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store, assessmentId);
    assessment->getQuestionId(pageId);
    assessment->isQuestionGuidFound(questionId);
    assessment->getSubmissionsNode();
    assessment->getAssessmentTitle(false);
    // The same document object is stripped of unsupported questions here, then kept as a copy and
    // appended twice below, so those later steps get it after the stripping.
    XmlDocumentPtr one = assessment->getAssessmentXml();
    assessment->removeUnsupportedQuestionsFromXml(one);

    const boost::shared_ptr<Student> student =
        assessment->addStudent(Text(u"s1"), Text(u"1"), Text(u"F"), Text(u"G"), false);
    // The answer names the question found in the input, so with a question present the response
    // refers to a real id, and without one to an empty id.
    Student::QResponse response;
    response.computerMarks = Text(u"0.0");
    response.questionId = questionId;
    response.responseText = Text(u"A");
    student->addOldResponseToSubmission(response, false);

    const boost::shared_ptr<AssessmentDataController> gradebook = store->getAssessmentDataController();
    gradebook->getAssessmentRole(pageId);
    gradebook->isEmpty();
    store->keepACopyOfThisAssessment(one);
    // The pairs do not all run the same way: the page and choice pairs put the new id first, the
    // assessment pair puts the id read from the input first.
    gradebook->replaceGuidsInKeepACopyOfThisAssessment({{Text(u"new-page"), pageId}}, {{Text(u"new-choice"), pageId}},
                                                       {{assessmentId, Text(u"new-assessment")}});

    // Appended as a first gradebook, then over itself.
    const boost::shared_ptr<DataController> other(new DataController());
    // One buffer serves both appends, so the second call starts with whatever the first left in
    // it.
    StringBuffer replaced;
    other->getAssessmentDataController()->appendAssessment(one, false, resourceId, replaced);
    other->getAssessmentDataController()->appendAssessment(one, false, resourceId, replaced);
}

// The pages and objects the metadata names, as the document side passes them.
std::vector<StringBuffer> NamedResources(const boost::shared_ptr<RDF::Graph>& graph)
{
    std::vector<StringBuffer> ids;
    RDF::Graph::Triples roles;
    // Subject and object value are left open: any triple with the role predicate and a literal
    // object matches.
    graph->FindTriples(roles, nullptr, RDF::Node::Types::Uri, RDF_PREDICATE_ASSESSMENTROLE, nullptr,
                       RDF::Node::Types::Literal);
    // At most eight ids are returned, which bounds the work per input. Triples whose subject is
    // not a URI are skipped without counting: if the first of ten has a blank subject and the rest
    // have URIs, the second to the ninth supply the ids. Duplicates stay, so a subject with two
    // roles is handled twice.
    for (size_t i = 0; i < roles.size() && ids.size() < 8; ++i) {
        if (roles[i]->SubjectNode && roles[i]->SubjectNode->Type == RDF::Node::Types::Uri)
            ids.push_back(roles[i]->SubjectNode->Value);
    }
    return ids;
}

// Runs for every input within the size limit, even when neither file could be read. The
// assessments, questions, titles and results handed out are used without a null test, so the
// manager has to give an object for unknown and empty ids too.
void ExerciseResponseData(const boost::shared_ptr<IAssessmentManager>& manager)
{
    // A fixed id, not one from the input; the loop below works through this one assessment for all
    // the resources.
    const boost::shared_ptr<IAssessment> assessment = manager->getAssessment(Text(u"assessment.1"));
    StringBuffer titlePage;
    for (const StringBuffer& id : NamedResources(manager->GetRdfGraph())) {
        manager->isQuestionPage(id, false);
        // The id is tried whole, then with as many leading characters dropped as FOLIOSET_URN has.
        // The last id that passes wins, and titlePage stays empty when none does.
        if (manager->isTitlePage(id, false) || manager->isTitlePage(id.tempSubString(FOLIOSET_URN.length()), false))
            titlePage = id;
        manager->getAssessmentRole(id);

        // Each id is used as a question and, further down, as a title page whatever its role says.
        // The getters come before the updates, so an id's first pass reads it before its own
        // changes.
        const boost::shared_ptr<IQuestion> question = assessment->getQuestion(id);
        question->getQuestionFormat();
        question->getLabelStyle();
        question->getMathGradingOption();
        question->getKivoConfiguration(false);
        question->getTag();
        question->getNote();
        question->getPoints(StringBuffer());
        question->isOpinionQuestion();
        const StringBuffer answer = question->getAnswerValue(StringBuffer());
        // The conversion gives a bare pointer, so answer is kept as a named local that outlives
        // its use.
        const unsigned short* value = answer;
        manager->fromChoiceValueToAnnotationList(value, false);
        bool notFound = false;
        question->getChoiceValue(id, &notFound, false);
        bool wasEmpty = false;
        question->updateChoiceAnswer(answer, false, wasEmpty);
        question->updateNumericOrFractionAnswer(Text(u"1"), Text(u"2"), wasEmpty);
        question->updatePoints(Text(u"2"));
        question->updateTag(Text(u"b; a"));
        question->updateMathGradingOption(Text(u"exact"));
        question->updateChoiceValue(id, Text(u"B"));

        const boost::shared_ptr<ITitle> title = assessment->getTitle(id);
        title->getAssessmentTitle(StringBuffer(), false);
        title->getAssessmentFeedback(FB_AFTERASSESSMENT, false);
        title->updateAssessmentDisplayCorrectAnswer(DC_SHOW);
        title->updateAssessmentAverageFeedback(CAFB_NEVER);
        title->updateAssessmentFeedback(FB_NEVER);
    }
    // The document's assessment from its title page, and its metadata kept
    // as another lesson file's and brought in again.
    manager->addAssessment(Tallix::NewId(U16(u"assessment.")), titlePage);
    // A separate Graph object is built, so the kept graph and the main graph are not one and the
    // same while replaceAssessment works with both.
    manager->SetKeepACopyRdfGraph(
        boost::shared_ptr<RDF::Graph>(new RDF::Graph(*manager->GetRdfGraph())));
    StringList oldIds, newIds;
    manager->replaceAssessment(oldIds, newIds);

    // Fetched after the assessment was added and replaced, so the ids below are those of the
    // gradebook as it stands now; each is empty if it has no such node.
    const XmlDocumentPtr gradebook = manager->GetMultiAssessmentXmlDocument();
    const StringBuffer assessmentId = First(gradebook, u"/tallix:gradebook/tallix:assessment/@xml:id");
    const StringBuffer pageId = First(gradebook, u"//tallix:question/@tallix:resourceid");
    const StringBuffer choiceId = First(gradebook, u"//tallix:choice/@tallix:resourceid");
    const boost::shared_ptr<IQuestion> question = manager->getAssessment(assessmentId)->getQuestion(pageId);
    question->addAnnotationXml(assessmentId, Text(u"annotation.new"), ByteBuffer());
    question->deleteAnnotationXml(assessmentId, choiceId);

    const boost::shared_ptr<Results> results = manager->getAssessment(assessmentId)->getResults();
    XmlDocumentPtr copy = manager->getAssessment(assessmentId)->getAssessmentXml();
    results->calculateTotalPoints(copy);
    // Submissions are imported before they are saved, added to the XML and averaged, so that the
    // later steps have them to work on.
    results->importSubmissions(manager->getAssessment(assessmentId)->getSubmissionsNode());
    results->saveSubmissionXmlMap();
    results->addSubmissionsToAssessmentXml();
    results->calculateAverageMarks();
    results->getTotalPoints();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    runtime.reset(new Globals);
    folder = FuzzSupport::MakeTempFolder("fuzz-gradebook");
    // What start-up loads once is not the input's doing.
    DataController warm;
    // This happens before any OutsideAccessWatch exists, so files opened by one-time loading are
    // not reported against the first input. The controller itself is dropped on return.
    warm.initializePreviouslyRunAssessmentDataFromString(Text(u"<a/>"));
    warm.setRdfGraph(boost::shared_ptr<RDF::Graph>(new RDF::Graph()));
    warm.serializeGraphToString(false, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly 1 MiB (1048576 bytes) is still accepted; one byte more is skipped.
    if (size > (1u << 20))
        return 0;
    const std::string xmlPath = folder + "/assessment.xml";
    const std::string rdfPath = folder + "/metadata.rdf";
    // Both files get the same bytes, so an input that is good as one is usually refused as the
    // other, and both loads have to cope with that.
    FuzzSupport::Check(FuzzSupport::WriteFile(xmlPath, data, size), "cannot write the gradebook file");
    FuzzSupport::Check(FuzzSupport::WriteFile(rdfPath, data, size), "cannot write the metadata file");
    // The writers read the process's umask from /proc/self.
    FuzzSupport::OutsideAccessWatch watch({folder, "/proc/self"});

    const boost::shared_ptr<DataController> store(new DataController());
    const bool loaded = store->initialize(StringBuffer(xmlPath.c_str()), StringBuffer());
    // The result is ignored on purpose of the check below: a main graph must exist even when the
    // metadata does not parse.
    store->initialize(StringBuffer(), StringBuffer(rdfPath.c_str()));
    FuzzSupport::Check(store->getRdfGraph() != nullptr, "no main graph after loading the metadata");
    if (loaded)
        ExerciseGradebook(store);

    // The manager loads from the files again and is not given the store, so it does not start from
    // the changes ExerciseGradebook made in memory.
    const boost::shared_ptr<IAssessmentManager> manager = AssessmentManagerFactory::createAssessmentManager();
    manager->initialize(StringBuffer(rdfPath.c_str()));
    FuzzSupport::Check(manager->GetRdfGraph() != nullptr, "no main graph in the manager after loading the metadata");
    manager->initializePreviouslyRunAssessmentData(StringBuffer(xmlPath.c_str()));
    ExerciseResponseData(manager);
    const std::string changed = folder + "/changed.rdf";
    if (manager->serializeGraphToFile(StringBuffer(changed.c_str()), false, false))
        FuzzSupport::Check(RDF::Graph::FromFile(StringBuffer(changed.c_str()),
                                                RDF::Graph::SerializationFormats::RdfXml) != nullptr,
                           "the changed metadata does not read again");

    // The file is written first and the root element tested after. A document without a root is
    // not well-formed XML and could not read back, so that case is left out of the check.
    const std::string written = folder + "/written.xml";
    if (store->serializeXmlToFile(StringBuffer(written.c_str())) &&
        XmlSchema::DocumentElement(store->getMultiAssessmentXmlDocument()))
        FuzzSupport::Check(XmlSchema::DocFromFile(StringBuffer(written.c_str())) != nullptr,
                           "the gradebook the store writes does not read again");
    const std::string graph = folder + "/written.rdf";
    if (store->serializeGraphToFile(StringBuffer(graph.c_str()), false, false))
        FuzzSupport::Check(RDF::Graph::FromFile(StringBuffer(graph.c_str()), RDF::Graph::SerializationFormats::RdfXml) !=
                               nullptr,
                           "the metadata the store writes does not read again");
    return 0;
}
