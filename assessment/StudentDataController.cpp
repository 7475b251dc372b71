/*
 * Builds a student's elements in the gradebook: first a submission under the assessment found by
 * its xml:id, then responses under the submission that was returned. Both steps edit the
 * gradebook's DOM in place and finish by calling noteAnswersTaken on the AssessmentXml. When the
 * parent element is missing, neither step changes anything.
 */
#include "StudentDataController.h"

#include "GradebookXml.h"
#include "format.h"
#include "namespaces.h"

#include <cmath>

using GradebookXml::AppendElement;
using GradebookXml::SetAttribute;
using Tallix::StringBuffer;
using Tallix::U16;
using Tallix::XmlSchema;
using xercesc::DOMElement;

namespace {

StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

void SetInNamespace(DOMElement* element, const char16_t* name, const unsigned short* namespaceUri,
                    const StringBuffer& value)
{
    XmlSchema::SetAttribute(element, U16(name), namespaceUri, value);
}

// Marks are a number of points: "0", "00", "0.0" and " 0" all mean none,
// and so does an empty text. Any other text, number or not, counts as marks.
bool IsZeroMarks(const StringBuffer& marks)
{
    // The text is trimmed in a copy, because the caller still stores the marks as they were given.
    StringBuffer trimmed(marks);
    trimmed.trim();
    // Text that reads as NaN compares unequal to 0.0, so it is not taken for zero marks.
    return Tallix::ParseDouble(trimmed) == 0.0;
}

// Skipping is tested first, so a skipped response with the marks "2" is still "skipped". Otherwise
// " 0" gives "incorrect" and "1.5" gives "correct".
const char16_t* Grade(const StringBuffer& computerMarks, bool skipped)
{
    if (skipped)
        return u"skipped";
    return IsZeroMarks(computerMarks) ? u"incorrect" : u"correct";
}

} // namespace

StudentDataController::StudentDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                             const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

DOMElement* StudentDataController::addStudentSubmission(const StringBuffer& assessmentXmlId,
                                                        const StringBuffer& studentId, const StringBuffer& number,
                                                        const StringBuffer& familyName,
                                                        const StringBuffer& givenName, const bool& absent)
{
    // The id is bound as an XPath variable, so a quote inside it cannot break the expression.
    const Tallix::XPathVariables variables(U16(u"xmlid"), assessmentXmlId);
    DOMElement* submissions =
        GradebookXml::FirstMatch(xml_->getMultiAssessmentXmlDocument(),
                                 u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:submissions", variables);
    if (!submissions)
        return nullptr;
    const unsigned short* tallix = Tallix::Namespaces::Uri::Tallix;
    DOMElement* submission = AppendElement(submissions, u"tallix:submission");
    SetAttribute(submission, u"tallix:studentid", studentId);
    SetInNamespace(submission, u"number", tallix, number);
    // Both a plain and a qualified "marked": readers of either find it.
    SetAttribute(submission, u"marked", StringBuffer());
    SetInNamespace(submission, u"submitted", tallix, StringBuffer());
    SetInNamespace(submission, u"started", tallix, StringBuffer());
    SetInNamespace(submission, u"marked", tallix, StringBuffer());
    SetInNamespace(submission, u"bonusmarks", tallix, Text(u"0"));
    SetInNamespace(submission, u"absent", tallix, Text(absent ? u"true" : u"false"));
    SetInNamespace(submission, u"Family", Tallix::Namespaces::Uri::vCard, familyName);
    SetInNamespace(submission, u"Given", Tallix::Namespaces::Uri::vCard, givenName);
    xml_->noteAnswersTaken();
    // The gradebook document owns the element. The caller must not release it, and must keep the
    // document alive for as long as it uses the pointer.
    return submission;
}

void StudentDataController::addOldResponseToSubmission(DOMElement* const& submission, const StringBuffer& questionId,
                                                       const StringBuffer& computerMarks,
                                                       const StringBuffer& responseText, const bool& skipped)
{
    if (!submission)
        return;
    const unsigned short* tallix = Tallix::Namespaces::Uri::Tallix;
    DOMElement* response = XmlSchema::CreateElement(submission, U16(u"response"), tallix, true);
    SetInNamespace(response, u"questionid", tallix, questionId);
    SetInNamespace(response, u"submitted", tallix, StringBuffer());
    SetInNamespace(response, u"computermarks", tallix, computerMarks);
    SetInNamespace(response, u"teachermarks", tallix, Text(u"+0"));
    // The grade is worked out once, from the same text as the computermarks above; changing that
    // attribute later does not change the grade.
    SetInNamespace(response, u"correct", tallix, Text(Grade(computerMarks, skipped)));
    SetInNamespace(response, u"duration", tallix, StringBuffer());
    XmlSchema::SetTextContent(response, responseText);
    xml_->noteAnswersTaken();
}
