// Results tables of an assessment built from the gradebook and the response
// graph, the "results.xml" export of all assessments, and the page helpers
// that name pages by question number and save their thumbnails.
#include "TallixUtils.h"

#include <set>
#include <string>
#include <vector>

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "StudentRecord.h"
#include "TallixUtilsText.h"
#include "createorvelxmlwriter.h"
#include "namespaces.h"
#include "orvelfileutils.h"
#include "xmlhelpers.h"
#include "xmllists.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::U16;
using TallixText::Attribute;
using TallixText::Utf8;

namespace {

typedef Tallix::XmlNodeHelpers Xml;
typedef CAtlArray<boost::shared_ptr<tagSTUDENT>> StudentList;
typedef CAtlArray<boost::shared_ptr<CQuestionAttributes>> QuestionList;

xercesc::DOMElement* Child(xercesc::DOMElement* parent, const char16_t* name)
{
    if (!parent)
        return nullptr;
    const Tallix::XPathExpression found(parent, U16(name), Tallix::XPathVariables(), Tallix::Namespaces::Defaults);
    return found;
}

std::vector<xercesc::DOMElement*> Children(xercesc::DOMElement* parent)
{
    std::vector<xercesc::DOMElement*> children;
    for (xercesc::DOMElement* child = parent ? Xml::FirstChildElement(parent) : nullptr; child;
         child = Xml::NextElement(child))
        children.push_back(child);
    return children;
}

xercesc::DOMElement* SubmissionOf(xercesc::DOMElement* submissions, const CAtlString& student)
{
    if (!submissions)
        return nullptr;
    const Tallix::XPathVariables variables(U16(u"ID"), StringBuffer(student));
    const Tallix::XPathExpression found(submissions, U16(u"./tallix:submission[@tallix:studentid = $ID]"), variables,
                                        Tallix::Namespaces::Defaults);
    return found;
}

void AddRows(xercesc::DOMElement* submissions, const CAtlString& student, StudentList& students)
{
    if (student.IsEmpty())
        CTallixUtils::RetrieveStudentsInfo(submissions, students);
    else
        CTallixUtils::RetrieveStudentInfo(SubmissionOf(submissions, student), students);
}

// Each student answers each question once: a second submission under the
// same id would give its row more answers than the table has questions.
void AddAnswers(const std::vector<xercesc::DOMElement*>& submissions, const CQuestionAttributes& attributes,
                xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                StudentList& students)
{
    std::set<std::u16string> answered;
    for (xercesc::DOMElement* submission : submissions) {
        const StringBuffer id = Attribute(submission, u"tallix:studentid");
        const std::u16string key(reinterpret_cast<const char16_t*>(id.getBuffer()), static_cast<size_t>(id.length()));
        boost::shared_ptr<tagSTUDENT> row;
        if (!FindStudent(students, id, row) || !answered.insert(key).second)
            continue;
        GetStudentsResponses(submission, attributes, question, graph, students, id);
    }
}

bool IsNumberFormat(const CAtlStringA& format)
{
    return format == "numeric" || format == "fraction" || format == "decimal" || format == "fractional";
}

CAtlStringA Shown(const CAtlString& value, bool formatted)
{
    return Utf8(formatted ? CQuestionUtilities::GetFormattedNumberDisplay(value) : value);
}

CAtlString At(const CAtlArray<CAtlString>& list, size_t i)
{
    return i < list.GetCount() ? list[i] : CAtlString();
}

// A section cannot hold its own end: "]]>" is split across two sections.
void WriteContent(IORVELXMLWriter* writer, const CAtlString& content)
{
    const CAtlStringA text = Utf8(content);
    if (text.Find('\r') >= 0) {
        // Readers would turn a carriage return inside a section into a line feed.
        writer->WriteCDATAElement(text);
        return;
    }
    std::string body(text.GetString());
    for (size_t at = body.find("]]>"); at != std::string::npos; at = body.find("]]>", at + 15))
        body.replace(at, 3, "]]]]><![CDATA[>");
    writer->WriteElementContents("<![CDATA[");
    writer->WriteElementContents(body.c_str());
    writer->WriteElementContents("]]>");
}

CAtlString TitleOf(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    StringBuffer title;
    const StringBuffer resource = Attribute(assessment, u"tallix:resourceid");
    if (DataControllerHelper::findFirstObjectText(graph, DataControllerHelper::makeNode(resource, Tallix::RDF::Node::Types::Uri),
                                                  RDF_PREDICATE_ASSESSMENTTITLE, title))
        return title.CreateCAtlString();
    return L"Instant Question";
}

} // namespace

void CTallixUtils::MakeResultsTable(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                    xercesc::DOMElement* submissions, StudentList& students, QuestionList& questions,
                                    CAtlArray<CAtlString>& numbers, const CAtlString& student)
{
    xercesc::DOMElement* presentations = Child(assessment, u"./tallix:presentations");
    const std::vector<xercesc::DOMElement*> listed = Children(submissions);
    AddRows(submissions, student, students);
    if (!assessment)
        return;
    const Tallix::XPathVariables variables(U16(u"supported"), StringBuffer());
    const Tallix::XPathExpression selected(assessment, U16(u"./tallix:questions/tallix:question[@tallix:supported = $supported]"),
                                           variables, Tallix::Namespaces::Defaults);
    for (int i = 0; i < selected.Count; ++i) {
        xercesc::DOMElement* question = Xml::NodeAsElement(selected[i]);
        boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
        GetQuestionAttribute(question, presentations, graph, *attributes);
        questions.Add(attributes);
        CAtlString number;
        number.Format(L"%d", i + 1);
        numbers.Add(number);
        AddAnswers(listed, *attributes, question, graph, students);
    }
}

void CTallixUtils::MakeResultsTable(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                    xercesc::DOMElement* submissions, StudentList& students, QuestionList& questions)
{
    CAtlArray<CAtlString> numbers;
    MakeResultsTable(assessment, graph, submissions, students, questions, numbers, CAtlString());
}

void CTallixUtils::MakeSingleStudentResultsTable(xercesc::DOMElement* assessment,
                                                 const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                 xercesc::DOMElement* submissions, StudentList& students,
                                                 QuestionList& questions, const CAtlString& questionId,
                                                 const CAtlString& student)
{
    xercesc::DOMElement* question = nullptr;
    if (xercesc::DOMElement* list = Child(assessment, u"./tallix:questions")) {
        const Tallix::XPathVariables variables(U16(u"ID"), StringBuffer(questionId));
        const Tallix::XPathExpression found(list, U16(u"./tallix:question[@tallix:resourceid = $ID]"), variables,
                                            Tallix::Namespaces::Defaults);
        question = found;
    }
    AddRows(submissions, student, students);
    // A question that is not there has no resource to look up: the graph
    // would take the empty id for any subject.
    if (!question)
        return;
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    GetQuestionAttribute(question, Child(assessment, u"./tallix:presentations"), graph, *attributes);
    questions.Add(attributes);
    if (student.IsEmpty()) {
        AddAnswers(Children(submissions), *attributes, question, graph, students);
        return;
    }
    xercesc::DOMElement* submission = SubmissionOf(submissions, student);
    boost::shared_ptr<tagSTUDENT> row;
    if (submission && FindStudent(students, StringBuffer(student), row))
        AddAnswers(std::vector<xercesc::DOMElement*>(1, submission), *attributes, question, graph, students);
}

void WriteStudentReponses(IORVELXMLWriter* writer, const StudentList& students, const CAtlArray<CAtlString>& numbers,
                          const QuestionList& questions, bool formatNumbers)
{
    for (size_t s = 0; s < students.GetCount(); ++s) {
        const tagSTUDENT& row = *students[s];
        writer->startElement("student");
        writer->WriteTextAttribute("id", Utf8(row.id));
        writer->WriteTextAttribute("name", Utf8(row.name));
        writer->WriteTextAttribute("number", Utf8(row.number));
        writer->WriteTextAttribute("assessmentflags", row.flag ? "1" : "0");
        // One answer per question: a row never reads past the table.
        const size_t answers = std::min(row.fullAnswers.GetCount(), questions.GetCount());
        for (size_t i = 0; i < answers; ++i) {
            const bool formatted = formatNumbers && questions[i] && IsNumberFormat(questions[i]->format);
            writer->startElement("response");
            writer->WriteTextAttribute("number", Utf8(At(numbers, i)));
            writer->WriteTextAttribute("answer", Shown(At(row.fullAnswers, i), formatted));
            writer->WriteTextAttribute("rawanswer", Shown(At(row.rawAnswers, i), formatted));
            writer->WriteTextAttribute("correct", Shown(At(row.furtherTexts, i), formatted));
            writer->endElement("response");
        }
        writer->endElement("student");
    }
}

void WriteAnswerKey(IORVELXMLWriter* writer, const QuestionList& questions, const CAtlArray<CAtlString>& numbers,
                    bool formatNumbers)
{
    writer->startElement("answerkey");
    for (size_t i = 0; i < questions.GetCount(); ++i) {
        CQuestionAttributes& question = *questions[i];
        writer->startElement("answer");
        writer->WriteTextAttribute("number", Utf8(At(numbers, i)));
        writer->WriteTextAttribute("format", question.format);
        writer->WriteTextAttribute("rawanswer", Utf8(question.correct));
        writer->WriteTextAttribute("answer", Utf8(question.MakeDisplayableAnswer()));
        writer->WriteTextAttribute("points", Shown(TallixText::Wide(question.points), formatNumbers));
        WriteContent(writer, question.content);
        writer->endElement("answer");
    }
    writer->endElement("answerkey");
}

void CTallixUtils::MakeResultsForExport(const COrvelDirectoryPath& folder,
                                        const boost::shared_ptr<IFoliosetDocument>& document, int /*unused*/,
                                        bool formatNumbers)
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&writer, folder.CreateFilePath(L"results.xml"))) || !writer)
        return;
    boost::shared_ptr<IFoliosetAssessmentXml> xml = document ? document->GetXml() : nullptr;
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc() : nullptr;
    SubmissionsMap* submissions = xml ? xml->GetSubmissionsMap() : nullptr;
    boost::shared_ptr<IFoliosetRdf> rdf = document ? document->GetRdf() : nullptr;
    const boost::shared_ptr<Tallix::RDF::Graph> graph = rdf ? rdf->GetRdfGraph() : nullptr;
    xercesc::DOMElement* root = gradebook ? Tallix::XmlSchema::DocumentElement(gradebook) : nullptr;

    writer->startElement("tallixexport");
    const Tallix::XmlElementList assessments =
        root ? Xml::GetElementsByTagName(root, U16(u"tallix:assessment"), Tallix::Namespaces::Defaults)
             : Tallix::XmlElementList();
    for (int a = 0; a < assessments.Count && submissions; ++a) {
        xercesc::DOMElement* assessment = assessments[a];
        const SubmissionsMap::const_iterator found =
            submissions->find(CAtlString(L"submissions.") + Attribute(assessment, u"xml:id").CreateCAtlString());
        xercesc::DOMElement* submissionsRoot = found != submissions->end() && found->second
                                                   ? Tallix::XmlSchema::DocumentElement(found->second)
                                                   : nullptr;
        if (!submissionsRoot || !Xml::FirstChildElement(submissionsRoot))
            continue;
        writer->startElement("resultsblock");
        writer->WriteTextAttribute("name", Utf8(TitleOf(assessment, graph)));
        StudentList students;
        QuestionList questions;
        CAtlArray<CAtlString> numbers;
        MakeResultsTable(assessment, graph, submissionsRoot, students, questions, numbers, CAtlString());
        WriteStudentReponses(writer, students, numbers, questions, formatNumbers);
        WriteAnswerKey(writer, questions, numbers, formatNumbers);
        writer->endElement("resultsblock");
    }
    writer->endElement("tallixexport");
    writer->Close();
}

void GetQuestionNumbers(const boost::shared_ptr<IPageListModel>& pages, const CAtlArray<PAGE_ID>& ids,
                        CAtlArray<CAtlString>& numbers)
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(pages ? pages->GetPageModel(ids[i]) : nullptr);
        numbers.Add(model ? model->GetQuestionDisplayName() : CAtlString());
    }
}

void CreateThumbnails(const COrvelDirectoryPath& folder, const boost::shared_ptr<IPageListModel>& pages,
                      const CAtlArray<PAGE_ID>& ids, const CAtlArray<CAtlString>& numbers, int width)
{
    const int height = width * 3 / 4;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(ids[i]) : nullptr;
        if (!model)
            continue;
        CAtlString name;
        name.Format(L"thumbnail%s.png", At(numbers, i).GetString());
        model->SaveToImage(folder.CreateFilePath(name), width, height, true);
    }
}
