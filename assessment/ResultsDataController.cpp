/*
 * Totals the points and marks that the gradebook keeps as attributes, and moves imported
 * submissions into it. The steps build on one another through stored state: importSubmissions
 * fills a map held by the XML holder, saveSubmissionXmlMap puts its documents into the gradebook,
 * addSubmissionsToAssessmentXml writes each submission's marks, and calculateAverageMarks reads
 * those marks back. The averages also need the points that calculateTotalPoints wrote earlier. No
 * sums are kept between calls, so running a step out of order works on older attributes.
 */
#include "ResultsDataController.h"

#include "GradebookXml.h"
#include "format.h"
#include "namespaces.h"
#include "xmlschema.h"

using GradebookXml::GetAttribute;
using GradebookXml::SetAttribute;
using Tallix::StringBuffer;
using Tallix::U16;
using Tallix::XmlSchema;
using xercesc::DOMElement;

namespace {

double Number(DOMElement* element, const char16_t* attribute)
{
    return Tallix::ParseDouble(GetAttribute(element, attribute));
}

// Import and save must build the same key, or a stored document is never found again: the id "a1"
// gives "submissions.a1".
CAtlString SubmissionsKey(const StringBuffer& assessmentId)
{
    return (StringBuffer(U16(u"submissions.")) + assessmentId).CreateCAtlString();
}

// Searches at every depth below the element, unlike GetAllChildElements, which the marks loops use
// for direct children.
Tallix::XmlElementList Descendants(DOMElement* element, const char16_t* name)
{
    return XmlSchema::GetElementsByTagName(element, U16(name), Tallix::Namespaces::Defaults);
}

} // namespace

ResultsDataController::ResultsDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                             const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

bool ResultsDataController::calculateTotalPoints(XmlDocumentPtr& document)
{
    const Tallix::XmlElementList assessments = Descendants(XmlSchema::DocumentElement(document), u"tallix:assessment");
    for (int i = 0; i < assessments.Count; ++i) {
        DOMElement* questions = XmlSchema::FindElement(static_cast<xercesc::DOMNode*>(assessments[i]),
                                                       U16(u"tallix:questions"), Tallix::Namespaces::Defaults);
        double total = 0.0;
        const Tallix::XmlElementList list = Descendants(questions, u"tallix:question");
        for (int j = 0; j < list.Count; ++j) {
            // Only the exact text "false" leaves a question out. Points of 2 and 3 plus an
            // unsupported 5 give a total of 5.
            if (GetAttribute(list[j], u"tallix:supported") != StringBuffer(U16(u"false")))
                total += Number(list[j], u"tallix:points");
        }
        SetAttribute(assessments[i], u"tallix:points", Tallix::FormatDouble(total));
    }
    return true;
}

// A second import for the same id replaces the first. The gradebook itself stays as it was until
// saveSubmissionXmlMap runs.
void ResultsDataController::importSubmissions(const XmlDocumentPtr& document, const unsigned short* assessmentId)
{
    (*xml_->GetSubmissionsMap())[SubmissionsKey(StringBuffer(assessmentId))] = document;
    xml_->noteAnswersTaken();
}

void ResultsDataController::saveSubmissionXmlMap()
{
    const XmlDocumentPtr gradebook = xml_->getMultiAssessmentXmlDocument();
    // A reference to the holder's own map. Entries are not erased after use, so a later save puts
    // the same documents in again.
    SubmissionsMap& imported = *xml_->GetSubmissionsMap();
    if (!gradebook || imported.empty())
        return;
    const Tallix::XmlElementList assessments = XmlSchema::GetAllChildElements(XmlSchema::DocumentElement(gradebook));
    for (int i = 0; i < assessments.Count; ++i) {
        DOMElement* assessment = assessments[i];
        const StringBuffer id = GetAttribute(assessment, u"xml:id");
        if (id.length() == 0)
            continue;
        const auto entry = imported.find(SubmissionsKey(id));
        if (entry == imported.end())
            continue;
        // An entry without a document has nothing to put in the place of
        // the submissions already there.
        const DOMElement* submissions = XmlSchema::DocumentElement(entry->second);
        if (!submissions)
            continue;
        // The old submissions go before the new ones come in. If they stayed, submissionsOf, which
        // takes the first match, could go on returning them.
        const Tallix::XmlElementList old = Descendants(assessment, u"tallix:submissions");
        for (int j = 0; j < old.Count; ++j)
            XmlSchema::RemoveChild(old[j]);
        XmlSchema::Import(static_cast<xercesc::DOMNode*>(assessment), submissions);
        xml_->noteAnswersTaken();
    }
}

// Passing the id as an XPath variable keeps quotes in it from breaking the expression. The result
// points into the gradebook, so callers change it in place; fetch it anew after a save, which may
// have removed it.
DOMElement* ResultsDataController::submissionsOf(const StringBuffer& assessmentId) const
{
    const Tallix::XPathVariables variables(U16(u"xmlid"), assessmentId);
    return GradebookXml::FirstMatch(xml_->getMultiAssessmentXmlDocument(),
                                    u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:submissions",
                                    variables);
}

void ResultsDataController::addSubmissionsToAssessmentXml(const StringBuffer& assessmentId)
{
    DOMElement* submissions = submissionsOf(assessmentId);
    if (!submissions)
        return;
    SetAttribute(submissions, u"tallix:started", StringBuffer());
    SetAttribute(submissions, u"tallix:stopped", StringBuffer());
    const Tallix::XmlElementList students = XmlSchema::GetAllChildElements(submissions);
    for (int i = 0; i < students.Count; ++i) {
        // Starts from zero for each submission and overwrites the stored marks, so a repeated run
        // does not add up twice. Computer marks of 2 and 1.5 give 3.5.
        double marks = 0.0;
        const Tallix::XmlElementList responses = XmlSchema::GetAllChildElements(students[i]);
        for (int j = 0; j < responses.Count; ++j)
            marks += Number(responses[j], u"tallix:computermarks");
        SetAttribute(students[i], u"tallix:marks", Tallix::FormatDouble(marks));
    }
    SetAttribute(submissions, u"tallix:importedresults", StringBuffer(U16(u"true")));
    xml_->noteAnswersTaken();
}

void ResultsDataController::calculateAverageMarks(const StringBuffer& assessmentId)
{
    DOMElement* submissions = submissionsOf(assessmentId);
    if (!submissions)
        return;
    const Tallix::XmlElementList students = XmlSchema::GetAllChildElements(submissions);
    double sum = 0.0;
    for (int i = 0; i < students.Count; ++i) {
        // Unmarked submissions count, but add nothing.
        const StringBuffer marks = GetAttribute(students[i], u"tallix:marks");
        // Marks of 4, none and 8 sum to 12 and are averaged over three submissions, giving 4.
        if (marks.length() > 0)
            sum += Tallix::ParseDouble(marks);
    }
    // No submissions: 0/0, which the gradebook keeps as "NaN".
    SetAttribute(submissions, u"tallix:averagemarks", Tallix::FormatDouble(sum / students.Count));
    // Read from the stored attribute, not summed again, so the questions' points must have been
    // totalled into this gradebook beforehand.
    const double total = getTotalPoints(assessmentId);
    SetAttribute(submissions, u"tallix:score",
                 total != 0.0 ? Tallix::FormatDouble(sum / total) : StringBuffer(U16(u"0")));
    xml_->noteAnswersTaken();
}

double ResultsDataController::getTotalPoints(const StringBuffer& assessmentId)
{
    const Tallix::XPathVariables variables(U16(u"xmlid"), assessmentId);
    DOMElement* assessment = GradebookXml::FirstMatch(xml_->getMultiAssessmentXmlDocument(),
                                                      u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]",
                                                      variables);
    // An unknown assessment gives the same zero as one worth no points; calculateAverageMarks
    // tests for it before dividing.
    return assessment ? Number(assessment, u"tallix:points") : 0.0;
}
