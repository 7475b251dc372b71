// The results of a question page: whether its quiz has submissions, the
// results table of its assessment, and the result drawings built on it.
#include "NotePageModel.h"

#include <QString>

#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "QuestionAttributes.h"
#include "StudentRecord.h"
#include "namespaces.h"
#include "stringbuffer.h"
#include "tags.h"
#include "xmlhelpers.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

typedef Tallix::XmlNodeHelpers Xml;

const Tallix::XPathVariables& Prefixes()
{
    return Tallix::Namespaces::Defaults;
}

// A null element, a missing attribute and an empty value all come back as an empty string. Callers
// can therefore pass in the result of ChildNamed without testing it first, and test just the
// length.
Tallix::StringBuffer AttributeOf(xercesc::DOMElement* element, const char16_t* name)
{
    if (element == nullptr)
        return Tallix::StringBuffer();
    const unsigned short* value = Xml::GetAttribute(element, Tallix::U16(name), Prefixes(), nullptr);
    return value != nullptr ? Tallix::StringBuffer(value) : Tallix::StringBuffer();
}

// Matches on the local name, so the prefix used in the document does not matter. It looks at
// direct children, not deeper descendants, and returns the first match, or null when there is
// none.
xercesc::DOMElement* ChildNamed(xercesc::DOMElement* element, const char16_t* localName)
{
    const Tallix::StringBuffer wanted(Tallix::U16(localName));
    for (xercesc::DOMElement* child = Xml::FirstChildElement(element); child; child = Xml::NextElement(child)) {
        const Tallix::StringBuffer name(Tallix::AsUnits(child->getLocalName()));
        if (name == wanted)
            return child;
    }
    return nullptr;
}

} // namespace

// Works through a chain of lookups: this page to its cover page, the cover's guid to an
// assessment, and the assessment to its submissions document. A break at any link means no
// results.
bool CNotePageModel::HasResults()
{
    if (m_pDoc == nullptr)
        return false;
    boost::shared_ptr<IPageListModel> pages = m_pDoc->GetPageListModel();
    PAGE_ID cover = pages ? pages->GetCoverPageForQuestion(m_PageId) : PAGE_ID();
    // A question without a cover page stands for itself. This also covers a document without a
    // page list, so the branch below that dereferences pages is reached only with a cover that
    // pages supplied.
    if (cover.IsEmpty())
        cover = m_PageId;
    CAtlString guid;
    if (cover == m_PageId) {
        guid = getPageGuid();
    } else {
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(cover);
        if (!model)
            return false;
        guid = model->getPageGuid();
    }
    const AssessmentToPageMap map = m_pDoc->GetAssessmentToPageMap();
    const AssessmentToPageMap::const_iterator found = map.find(Tallix::StringBuffer(guid));
    const CAtlString assessment = found != map.end() ? found->second.CreateCAtlString() : CAtlString();
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDoc->GetXml();
    if (!xml)
        return false;
    const SubmissionsMap* submissions = xml->GetSubmissionsMap();
    if (!submissions)
        return false;
    // The map is keyed by prefix plus assessment: an assessment "a1" is looked up as
    // "submissions.a1". A page that belongs to no assessment looks up the bare prefix.
    const CAtlString key = CAtlString(L"submissions.") + assessment;
    const auto entry = submissions->find(key);
    if (entry == submissions->end() || !entry->second)
        return false;
    // The entry alone is not enough. A submissions document whose root has no child element still
    // counts as having no results.
    return Xml::FirstChildElement(Tallix::XmlSchema::DocumentElement(entry->second)) != nullptr;
}

// Picks one assessment holding this page's question, then fills the arrays from it and reports
// where the question stands. An empty studentId asks for all students; otherwise at most one is
// added. Without a gradebook the arrays stay as the caller passed them, so callers must check the
// counts and the index before using either.
void CNotePageModel::AddPageToResultsTable(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                           CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                                           int& questionIndex)
{
    // Set before the first return, so that -1 reliably means "not found" on every path.
    questionIndex = -1;
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDoc != nullptr ? m_pDoc->GetXml()
                                                                       : boost::shared_ptr<IFoliosetAssessmentXml>();
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc()
                                                           : boost::shared_ptr<Tallix::XmlDocument>();
    if (!gradebook)
        return;
    const Tallix::StringBuffer urn(GetPageUrn());
    // The page URN is bound as the variable $ID and not pasted into the expression, so its
    // characters need no quoting.
    const Tallix::XPathExpression found(
        gradebook,
        Tallix::U16(u"/tallix:gradebook/tallix:assessment[tallix:questions/tallix:question[@tallix:resourceid = $ID]]"),
        Tallix::XPathVariables(Tallix::U16(u"ID"), static_cast<const unsigned short*>(urn)), Prefixes());
    // The assessment started latest wins; among equal start texts the later.
    xercesc::DOMElement* chosen = nullptr;
    Tallix::StringBuffer chosenStart;
    // Walks from the last match to the first and replaces the choice on a strictly greater start
    // text, which keeps the later of two equal ones. With starts "2011-03", "2011-05", "2011-05"
    // the third is taken first and neither of the others displaces it. An empty start never
    // displaces a choice, so if none has started the last match stands. The comparison is one of
    // text, not of parsed times.
    for (int i = found.Count - 1; i >= 0; --i) {
        xercesc::DOMElement* assessment = Xml::NodeAsElement(found[i]);
        if (assessment == nullptr)
            continue;
        const Tallix::StringBuffer start = AttributeOf(ChildNamed(assessment, u"submissions"), u"tallix:started");
        if (chosen == nullptr || (start.length() > 0 && (chosenStart.length() == 0 || chosenStart < start))) {
            chosen = assessment;
            chosenStart = start;
        }
    }
    // With no matching assessment the id is empty, and the results call below is still made with
    // it.
    const CAtlString id = chosen != nullptr ? AttributeOf(chosen, u"xml:id").CreateCAtlString() : CAtlString();
    if (studentId.IsEmpty()) {
        m_pDoc->GetPrepopulatedResults(id, students, questions);
    } else {
        // The results come for everyone, so they go into a local array and the one wanted student
        // is copied out. An unknown id adds nothing to students, while questions is still filled.
        CAtlArray<boost::shared_ptr<tagSTUDENT>> everyone;
        m_pDoc->GetPrepopulatedResults(id, everyone, questions);
        for (size_t i = 0; i < everyone.GetCount(); ++i) {
            if (everyone[i] && everyone[i]->id == studentId) {
                students.Add(everyone[i]);
                break;
            }
        }
    }
    // The index is the position among the child elements of the questions list, counted from 0: a
    // match on the third child gives 2. Callers use it to index both questions and a student's
    // answers, so this order must agree with the order GetPrepopulatedResults uses.
    xercesc::DOMElement* list = chosen != nullptr ? ChildNamed(chosen, u"questions") : nullptr;
    int position = 0;
    for (xercesc::DOMElement* q = Xml::FirstChildElement(list); q; q = Xml::NextElement(q), ++position) {
        if (AttributeOf(q, u"tallix:resourceid") == urn) {
            questionIndex = position;
            return;
        }
    }
}

// Finds this page's question in the gradebook and appends one id for each child element that
// carries a usable resource id. The array is not cleared first.
void CNotePageModel::GetQuestionAnnotaionGUIDs(CAtlArray<CAtlString>& ids)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDoc != nullptr ? m_pDoc->GetXml()
                                                                       : boost::shared_ptr<IFoliosetAssessmentXml>();
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc()
                                                           : boost::shared_ptr<Tallix::XmlDocument>();
    if (!gradebook)
        return;
    const Tallix::StringBuffer urn(GetPageUrn());
    const Tallix::XPathExpression found(
        gradebook,
        Tallix::U16(u"/tallix:gradebook/tallix:assessment/tallix:questions/tallix:question[@tallix:resourceid = "
                    u"$resourceid]"),
        Tallix::XPathVariables(Tallix::U16(u"resourceid"), static_cast<const unsigned short*>(urn)), Prefixes());
    xercesc::DOMElement* question = found;
    for (xercesc::DOMElement* child = Xml::FirstChildElement(question); child; child = Xml::NextElement(child)) {
        const Tallix::StringBuffer resource = AttributeOf(child, u"tallix:resourceid");
        Tallix::StringBuffer middle, rest;
        // Just the last part of the split URN is kept. Children with no resource id, or with one
        // that does not split, are passed over.
        if (resource.length() > 0 && Tallix::SplitUrn(resource, middle, rest))
            ids.Add(rest.CreateCAtlString());
    }
}

// Judges the first student in the table, so an empty studentId tests whoever comes first in the
// class. A question with no correct answer on record, or a table with no student, yields false.
bool CNotePageModel::IsWrongAnswer(const CAtlString& studentId)
{
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    int index = -1;
    AddPageToResultsTable(studentId, students, questions, index);
    if (questions.GetCount() == 0)
        return true;
    // A question the assessment does not hold has no wrong answer.
    if (index < 0 || static_cast<size_t>(index) >= questions.GetCount() || !questions[static_cast<size_t>(index)])
        return false;
    const CQuestionAttributes& question = *questions[static_cast<size_t>(index)];
    if (question.correct.IsEmpty() || students.GetCount() == 0 || !students[0])
        return false;
    const CAtlArray<CAtlString>& raw = students[0]->rawAnswers;
    // The answer list may be shorter than the question list. A missing entry becomes an empty
    // answer, which differs from the non-empty correct one and so counts as wrong.
    const CAtlString answer = static_cast<size_t>(index) < raw.GetCount() ? raw[static_cast<size_t>(index)]
                                                                          : CAtlString();
    return answer != question.correct;
}

float CNotePageModel::DrawQuestionMetadata(const CAtlString& studentId,
                                           const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                           float width, float size, bool classView)
{
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    int index = -1;
    AddPageToResultsTable(studentId, students, questions, index);
    // Without submissions nothing is drawn and 0 is returned, even if the table could be filled.
    if (!HasResults())
        return 0;
    return DrawQuestionResults(context, x, y, width, size, classView, students, questions, index);
}

// Draws the question text with the correct answer and, for a single student, that student's own
// answer. Every fallback still draws the text, with both answers empty; only a page with a
// question cover page returns 0 and draws nothing.
float CNotePageModel::DrawPageAsStudyGuideText(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                               float width, float size, const CAtlString& studentId)
{
    if (HasQuestionCoverPage())
        return 0;
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    int index = -1;
    AddPageToResultsTable(studentId, students, questions, index);
    if (index < 0 || static_cast<size_t>(index) >= questions.GetCount() || !questions[static_cast<size_t>(index)])
        return DrawQuestionTextInternal(context, x, y, width, size, CAtlStringA(), CAtlStringA());
    CAtlStringA marked;
    // An answer is marked only when the table holds exactly one student. For a whole class the
    // mark stays empty, though a class of one passes this test as well.
    if (students.GetCount() == 1 && students[0]) {
        const CAtlArray<CAtlString>& full = students[0]->fullAnswers;
        // A student with no entry for this question gets neither list, so the correct answer is
        // left out too.
        if (static_cast<size_t>(index) >= full.GetCount())
            return DrawQuestionTextInternal(context, x, y, width, size, CAtlStringA(), CAtlStringA());
        // Goes through QString to get UTF-8 bytes. Constructing the narrow string straight from
        // the wide one would convert to the ANSI code page and could lose characters.
        marked = CAtlStringA(QString::fromWCharArray(full[static_cast<size_t>(index)].GetString()).toUtf8().constData());
    }
    const CAtlString& correct = questions[static_cast<size_t>(index)]->correct;
    const CAtlStringA correctList(QString::fromWCharArray(correct.GetString()).toUtf8().constData());
    return DrawQuestionTextInternal(context, x, y, width, size, correctList, marked);
}
