// Seeds of the assessment store's harness: a gradebook as the store builds
// it, and a metadata graph.
#include "SeedCorpus.h"

#include "AssessmentFactory.h"
#include "DataController.h"
#include "IAssessment.h"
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
    const boost::shared_ptr<DataController> store(new DataController());
    const boost::shared_ptr<IAssessment> assessment =
        AssessmentFactory::createAssessment(store, StringBuffer(U16(u"assessment.1")));
    XmlDocumentPtr doc = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    StringBuffer submissionsId;
    assessment->createXmlDocStructure(doc, StringBuffer(U16(u"title1.svg")), StringBuffer(U16(u"acc.1")),
                                      StringBuffer(U16(u"lesson.folioset")), false, false, submissionsId);
    StringList inputs;
    StringList choices;
    StringList texts;
    choices.Add(U16(u"annotation.1"));
    choices.Add(U16(u"annotation.2"));
    texts.Add(U16(u"One half"));
    texts.Add(U16(u"A quarter"));
    assessment->addPageXml(StringBuffer(U16(u"page2.svg")), StringBuffer(U16(u"1")), StringBuffer(U16(u"1")),
                           StringBuffer(U16(u"true")), StringBuffer(U16(u"What is 2/4?")), inputs, choices, choices,
                           texts);
    inputs.Add(U16(u"annotation.3"));
    assessment->addPageXml(StringBuffer(U16(u"page3.svg")), StringBuffer(U16(u"2")), StringBuffer(U16(u"2")),
                           StringBuffer(U16(u"false")), StringBuffer(U16(u"Draw it")), inputs, StringList(), inputs,
                           StringList());
    StringBuffer replaced;
    assessment->appendAssessment(doc, false, StringBuffer(U16(u"title1.svg")), replaced);
    Student::QResponse response;
    response.computerMarks = StringBuffer(U16(u"1"));
    response.questionId = StringBuffer(U16(u"question.1"));
    response.responseText = StringBuffer(U16(u"A"));
    assessment->addStudent(StringBuffer(U16(u"student.1")), StringBuffer(U16(u"1")), StringBuffer(U16(u"Doe")),
                           StringBuffer(U16(u"Jo")), false)
        ->addOldResponseToSubmission(response, false);
    return Bytes(XmlSchema::PrintDocUTF8(store->getMultiAssessmentXmlDocument(), true));
}

void WriteAssessmentSeeds()
{
    Write("fuzz_gradebook", "assessment.xml", Gradebook());
    Write("fuzz_gradebook", "metadata.rdf", seeds::Metadata(RDF::Graph::SerializationFormats::RdfXml));
}

const seeds::SeedWriter registration(&WriteAssessmentSeeds);

} // namespace
