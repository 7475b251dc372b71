// The response system's texts and a document's gradebook: the bytes are
// read as a vote's results, whose answers become the bins of each kind of
// response histogram and the lists of missing and waiting students; and as
// a gradebook whose first assessment, with the submissions the document
// holds inside it, becomes a results table written as an export block.
// Every text made must parse again, every row must hold one answer per
// question, and no file may be opened.
#include "FuzzSupport.h"

#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "StudentRecord.h"
#include "TallixUtils.h"
#include "createorvelxmlwriter.h"
#include "namespaces.h"
#include "rdfgraph.h"
#include "tags.h"
#include "xmlhelpers.h"
#include "xmlschema.h"
#include "xpath.h"

#include <tinyxml.h>

#include <QString>

#include <string>

namespace {

bool Parses(const std::string& text)
{
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !xml.Error();
}

std::string Narrow(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdString();
}

void ReadVote(const std::string& text, bool anonymous)
{
    CAtlArray<RESPONSE> responses;
    CAtlArray<CStudentInfo> students;
    CAtlStringA state;
    CTallixUtils::ParseVoteResults(anonymous, CAtlStringA(text.c_str()), responses, students, !anonymous, state);
    const PAGE_ID page = responses.GetCount() > 0 ? responses[0].question : PAGE_ID(L"page1.svg");
    for (const char* format : {"choice", "selection", "numeric", "short-answer"}) {
        CQuestionAttributes question;
        question.format = format;
        question.labelstyle = "upper-alpha";
        question.correct = responses.GetCount() > 1 ? responses[1].value : CAtlString();
        const CAtlString bins = CTallixUtils::MakeResponseHistogram(page, 5, question, responses);
        FuzzSupport::Check(Parses("<xml>" + Narrow(bins) + "</xml>"), "the bins of a histogram do not parse");
    }
    CAtlArray<CStudentInfo> missing;
    FuzzSupport::Check(Parses(Narrow(CTallixUtils::MakeMissingList(page, responses, students, false, missing))),
                       "the missing list does not parse");
    FuzzSupport::Check(Parses(Narrow(CTallixUtils::MakeWaitingOnList(page, missing, students))),
                       "the waiting list does not parse");
}

void ReadGradebook(const std::string& text)
{
    const Tallix::XmlDocumentPtr doc = Tallix::XmlSchema::NewDoc(Tallix::StringBuffer(text.c_str()));
    xercesc::DOMElement* root = doc ? Tallix::XmlSchema::DocumentElement(doc) : nullptr;
    if (!root)
        return;
    const Tallix::XPathExpression assessment(root, Tallix::U16(u"//tallix:assessment"), Tallix::XPathVariables(),
                                             Tallix::Namespaces::Defaults);
    const Tallix::XPathExpression submissions(root, Tallix::U16(u"//tallix:submissions"), Tallix::XPathVariables(),
                                              Tallix::Namespaces::Defaults);
    boost::shared_ptr<Tallix::RDF::Graph> graph(new Tallix::RDF::Graph());
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    CAtlArray<CAtlString> numbers;
    CTallixUtils::MakeResultsTable(assessment, graph, submissions, students, questions, numbers, CAtlString());
    for (size_t i = 0; i < students.GetCount(); ++i)
        FuzzSupport::Check(students[i]->fullAnswers.GetCount() <= questions.GetCount(),
                           "a row holds more answers than the table has questions");
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->startElement("resultsblock");
    WriteStudentReponses(writer, students, numbers, questions, true);
    WriteAnswerKey(writer, questions, numbers, true);
    writer->endElement("resultsblock");
    FuzzSupport::Check(Parses(std::string(writer->get_output().GetString())), "an export block does not parse");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    // The device features and the label words are read from the settings
    // once, before any input: that reading is not the input's doing.
    CQuestionUtilities::GetFormattedNumberDisplay(L"1.5");
    CQuestionUtilities::MapLabelToDisplay(1, "true-false");
    CQuestionUtilities::MapLabelToDisplay(1, "yes-no");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        ReadVote(text, false);
        break;
    case 1:
        ReadVote(text, true);
        break;
    default:
        ReadGradebook(text);
        break;
    }
    return 0;
}
