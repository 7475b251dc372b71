/*
 * Replays classroom response actions: starting or finishing a vote, clearing an assessment's
 * results, and changing a question's attributes. The two vote bits drive the manager in opposite
 * directions, so undoing a finish restarts the vote much as redoing a start does. Clearing results
 * works on two stores that must agree, the gradebook XML and the submissions map keyed by the
 * element's xml:id. The results and attribute bits then tell the document's notifier, so that
 * listeners learn of the change.
 */
#include "UndoStartVote.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "ITallixFSManager.h"
#include "namespaces.h"
#include "stringbuffer.h"
#include "utf8utils.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

const tagUNDOREDOTYPE kEditAnswer = tagUNDOREDOTYPE(75);
const tagUNDOREDOTYPE kClearResults = tagUNDOREDOTYPE(79);

// Brings the vote's page into view, when the manager's document has a view.
void ShowPage(ITallixFSManager* manager, const CAtlString& page)
{
    // The manager must not be null; the callers test it first.
    boost::shared_ptr<IFoliosetDocument> document = manager->GetDocument();
    boost::shared_ptr<IDocumentUIState> view = document ? document->GetDocUIState() : nullptr;
    if (view)
        view->SetCurrentPage(page, true, false);
}

int StartVoting(ITallixFSManager* manager)
{
    // The callers read 0 as a vote that did not start. The vote itself is not an argument, so it
    // has to be made current beforehand.
    return manager->StartVoting(Tallix::U16(u""), Tallix::U16(u""), 0);
}

} // namespace

// The manager is held as a plain pointer, so it must outlive the bit; the vote and page
// identifiers are the bit's own copies.
CUndoStartVote::CUndoStartVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page)
    : CUndoBit(manager, page), m_pManager(manager), m_Vote(vote), m_Page(page)
{
}

bool CUndoStartVote::Undo()
{
    if (!m_pManager)
        return false;
    // Voting is stopped before the results are cleared, and the current vote is dropped last.
    m_pManager->StopVoting(0, 1);
    m_pManager->ClearResults(MakeWideStringFromUTF8String(m_Vote), 0);
    ShowPage(m_pManager, m_Page);
    m_pManager->SetCurrentVote(nullptr);
    return true;
}

bool CUndoStartVote::Redo()
{
    if (!m_pManager)
        return false;
    ShowPage(m_pManager, m_Page);
    // Must come before StartVoting, which does not name the vote. The address is that of the bit's
    // own member and is valid as long as the bit lives.
    m_pManager->SetCurrentVote(&m_Vote);
    // False means the start failed, yet the page shown and the current vote have already been
    // changed.
    return StartVoting(m_pManager) != 0;
}

CUndoFinishVote::CUndoFinishVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page)
    : m_pManager(manager), m_Vote(vote), m_Page(page)
{
}

bool CUndoFinishVote::Undo()
{
    if (!m_pManager)
        return false;
    // The vote is reopened with its results cleared; the bit keeps no copy of them to put back.
    m_pManager->ClearResults(MakeWideStringFromUTF8String(m_Vote), 0);
    ShowPage(m_pManager, m_Page);
    m_pManager->SetCurrentVote(&m_Vote);
    return StartVoting(m_pManager) != 0;
}

bool CUndoFinishVote::Redo()
{
    if (!m_pManager)
        return false;
    // Unlike the undo of a start, this leaves the results in place, since the vote counts as
    // finished.
    m_pManager->StopVoting(0, 1);
    ShowPage(m_pManager, m_Page);
    m_pManager->SetCurrentVote(nullptr);
    return true;
}

namespace {

// The gradebook's element of the assessment; null when there is none.
xercesc::DOMElement* FindAssessment(const boost::shared_ptr<Tallix::XmlDocument>& gradebook,
                                    const CAtlString& assessment)
{
    if (!gradebook)
        return nullptr;
    const Tallix::StringBuffer id(assessment);
    // The id is bound as a variable instead of being pasted into the expression, so quotes in it
    // cannot alter the query.
    const Tallix::XPathVariables variables(Tallix::U16(u"assessment"), id);
    const Tallix::XPathExpression found(gradebook, Tallix::U16(u"/tallix:gradebook/tallix:assessment[@xml:id = $assessment]"),
                                        variables, Tallix::Namespaces::Defaults);
    // The element belongs to the gradebook document, so the pointer stays good after the local
    // expression is gone.
    return found;
}

CAtlString XmlIdOf(xercesc::DOMElement* element)
{
    const unsigned short* id =
        Tallix::XmlSchema::GetAttribute(element, Tallix::U16(u"xml:id"), Tallix::Namespaces::Uri::Xml, nullptr);
    return id ? Tallix::StringBuffer(id).CreateCAtlString() : CAtlString();
}

} // namespace

CUndoTFSClearResults::CUndoTFSClearResults(CFoliosetDocument* document, const CAtlString& assessment,
                                           const CAtlString& submissions)
    : m_Assessment(assessment), m_Submissions(submissions), m_pDocument(document)
{
}

bool CUndoTFSClearResults::Undo()
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDocument ? m_pDocument->GetXml() : nullptr;
    if (xml) {
        xercesc::DOMElement* assessment = FindAssessment(xml->getMultiAssessmentXmlDoc(), m_Assessment);
        // Parsed afresh from the stored text on each undo, so later edits to the map's document do
        // not reach the bit's copy.
        boost::shared_ptr<Tallix::XmlDocument> kept = Tallix::XmlSchema::NewDoc(Tallix::StringBuffer(m_Submissions));
        xercesc::DOMElement* root = kept ? Tallix::XmlSchema::DocumentElement(kept) : nullptr;
        const CAtlString id = XmlIdOf(root);
        if (SubmissionsMap* map = xml->GetSubmissionsMap())
            (*map)[id] = kept;
        // Results gathered since the clearing give the assessment a
        // submissions element again: the kept one takes its place, so there
        // is never a second.
        xercesc::DOMElement* present =
            assessment ? Tallix::XmlSchema::FindElement(assessment, Tallix::U16(u"tallix:submissions"),
                                                        Tallix::Namespaces::Uri::Tallix)
                       : nullptr;
        // The present element is removed only when the kept text gave a root to replace it;
        // otherwise the newer results stay.
        if (present && root) {
            const CAtlString presentId = XmlIdOf(present);
            if (SubmissionsMap* map = xml->GetSubmissionsMap()) {
                // With equal ids the map entry is already the kept document stored above, and
                // erasing it would lose it. If the kept id is s1 and the present one s2, only s2
                // is erased.
                if (presentId != id)
                    map->erase(presentId);
            }
            Tallix::XmlSchema::RemoveChild(present);
        }
        if (assessment && root) {
            // The root belongs to another document, so it has to be imported into the gradebook,
            // not simply moved.
            Tallix::XmlSchema::Import(assessment, root);
        }
    }
    if (m_pDocument)
        m_pDocument->GetNotifier()->ResponseDataUndoRedo(kClearResults);
    // Answers true even when there was no XML to restore.
    return true;
}

bool CUndoTFSClearResults::Redo()
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDocument ? m_pDocument->GetXml() : nullptr;
    if (xml) {
        xercesc::DOMElement* assessment = FindAssessment(xml->getMultiAssessmentXmlDoc(), m_Assessment);
        xercesc::DOMElement* submissions =
            assessment ? Tallix::XmlSchema::FindElement(assessment, Tallix::U16(u"tallix:submissions"),
                                                        Tallix::Namespaces::Uri::Tallix)
                       : nullptr;
        // The id is read before the element is removed, as it is the key of the map entry to
        // erase. Results removed here are not saved: a later undo brings back the text given to
        // the constructor.
        const CAtlString id = XmlIdOf(submissions);
        if (SubmissionsMap* map = xml->GetSubmissionsMap())
            map->erase(id);
        if (submissions)
            Tallix::XmlSchema::RemoveChild(submissions);
    }
    if (m_pDocument)
        m_pDocument->GetNotifier()->ResponseDataUndoRedo(kClearResults);
    return true;
}

CResponseQuestionPropertyChanged::CResponseQuestionPropertyChanged(
    CFoliosetDocument* document, PAGE_ID page, ANNOTATION_ID object, boost::shared_ptr<const CQuestionAttributes> before,
    boost::shared_ptr<const CQuestionAttributes> after)
    : CUndoBit(document, page, object), m_Page(page), m_Object(object), m_pBefore(before), m_pAfter(after),
      m_pDocument(document)
{
}

// Undo and Redo differ only in the snapshot they pass, and each sets a whole attribute object, not
// a difference. Without a document, controller or page nothing is changed, nobody is notified and
// the answer is false.
bool CResponseQuestionPropertyChanged::Put(const boost::shared_ptr<const CQuestionAttributes>& attributes)
{
    boost::shared_ptr<IPageListController> pages = m_pDocument ? m_pDocument->GetPageListController() : nullptr;
    boost::shared_ptr<INotePageController> page = pages ? pages->GetPageController(m_Page) : nullptr;
    if (!page)
        return false;
    page->SetQuestionAttributes(m_Object, attributes);
    // The document needs no test here, because a page can only have been found through it.
    m_pDocument->GetNotifier()->ResponseDataUndoRedo(kEditAnswer);
    return true;
}

bool CResponseQuestionPropertyChanged::Undo()
{
    return Put(m_pBefore);
}

bool CResponseQuestionPropertyChanged::Redo()
{
    return Put(m_pAfter);
}
