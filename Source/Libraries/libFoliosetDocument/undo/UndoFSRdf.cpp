/*
 * Keeps a page's metadata statements in step with the undo history, in two ways. One bit writes a
 * question's list of values, looking the page and its question up again at each run. The other
 * captures a page's kind, statements and GUID when it is constructed; PutBack adds them to the
 * graph and TakeOut removes them. The delete and add bits share that capture and run the same two
 * operations in opposite directions.
 */
#include "UndoFSRdf.h"

#include "FoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITallixFSManager.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TallixPageAttr.h"
#include "bytebuffer.h"
#include "rdfgraph.h"

namespace {

const int kAnswerChoices = 1;

void NotifyManager(CFoliosetDocument* document)
{
    if (ITallixFSManager* manager = document->GetFSTallixManager())
        manager->NotifyMetadataChanged();
}

} // namespace

CUndoFSRdf::CUndoFSRdf(int kind, CFoliosetDocument* document, const unsigned short* const& pageGuid,
                       const Tallix::StringList& before, const Tallix::StringList& after)
    : CUndoBitOnOnePage(document, pageGuid, after), m_nKind(kind), m_pDocument(document), m_PageGuid(pageGuid),
      m_Before(before), m_After(after)
{
}

bool CUndoFSRdf::Write(const Tallix::StringList& values, bool undo)
{
    // Other kinds report success, so they do not make the step count as failed.
    if (m_nKind != kAnswerChoices)
        return true;
    // The page is resolved by GUID at each run and no model is held. If the list has no such page
    // at that moment, undo and redo both fail.
    const CAtlString guid = m_PageGuid.CreateCAtlString();
    boost::shared_ptr<IPageListModel> pages = m_pDocument ? m_pDocument->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageFromGuid(guid) : nullptr;
    if (!model)
        return false;
    boost::shared_ptr<IPageListController> controllers = m_pDocument->GetPageListController();
    boost::shared_ptr<INotePageController> controller =
        controllers ? controllers->GetPageController(m_pDocument->getPageID(m_PageGuid)) : nullptr;
    boost::shared_ptr<CNotePageModel> notePage = boost::dynamic_pointer_cast<CNotePageModel>(model);
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray parts;
    if (notePage)
        notePage->GetQuestionParts(question, parts);
    // Without a question there is nothing to write: Undo reports failure, while Redo reports
    // success. A model that is not a CNotePageModel ends here too, because the cast leaves
    // question null.
    if (!question)
        return !undo;
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    // The question's attributes come from the question utilities, which
    // this library does not hold: the metadata reads them itself.
    if (rdf)
        rdf->updateAnswerChoiceValue(m_PageGuid, model, controller, boost::shared_ptr<CQuestionAttributes>(),
                                     PageObjects::IdOf(question), values, false);
    return true;
}

bool CUndoFSRdf::Undo()
{
    return Write(m_Before, true);
}

bool CUndoFSRdf::Redo()
{
    return Write(m_After, false);
}

CUndoPageRdf::CUndoPageRdf(CFoliosetDocument* document, const PAGE_ID& page)
    : CUndoBitOnOnePage(document, page), m_pDocument(document), m_nKind(CTallixPageAttr::OrdinaryPage)
{
    // With a null document m_pModel stays null, and that is what lets PutBack and TakeOut use
    // m_pDocument without checking it.
    if (!m_pDocument)
        return;
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    m_pModel = pages ? pages->GetPageModel(page) : nullptr;
    boost::shared_ptr<IPageListController> controllers = m_pDocument->GetPageListController();
    m_pController = controllers ? controllers->GetPageController(page) : nullptr;
    // Without a page there is nothing to capture; the bit then changes nothing.
    if (!m_pModel)
        return;
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    if (rdf)
        m_Statements = rdf->serializePageRdfToString(m_pModel, m_pController);
    if (CTallixPageAttr* attributes = m_pModel->GetTallixPageAttr())
        m_nKind = attributes->m_nKind;
    m_CapturedGuid = Tallix::StringBuffer(m_pModel->GetXmlId());
}

void CUndoPageRdf::PutBack()
{
    if (!m_pModel)
        return;
    if (CTallixPageAttr* attributes = m_pModel->GetTallixPageAttr())
        attributes->m_nKind = m_nKind;
    // A page whose GUID changed since the capture gets its statements under
    // the new GUID; the rewritten text is kept for later runs.
    const Tallix::StringBuffer guid(m_pModel->GetXmlId());
    // Example: text captured under GUID A while the page now has GUID B. B is not found, so each A
    // becomes B and B is remembered; the next run finds B and leaves the text alone.
    if (!m_CapturedGuid.isEmpty() && m_Statements.indexOf(guid) < 0) {
        m_Statements.findAndReplace(m_CapturedGuid, guid);
        m_CapturedGuid = guid;
    }
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    boost::shared_ptr<Tallix::RDF::Graph> graph = rdf ? rdf->GetRdfGraph() : nullptr;
    if (graph)
        graph->Add(Tallix::UTF16to8(m_Statements));
    // The test uses the captured kind, which the page's attributes have just been given back.
    if (rdf && m_nKind == CTallixPageAttr::QuizCoverPage)
        rdf->setFrontMatterUrn(m_pModel->GetPageUrn());
    NotifyManager(m_pDocument);
}

// Leaves m_nKind and m_Statements untouched, so PutBack can restore the page after any number of
// runs.
void CUndoPageRdf::TakeOut()
{
    if (!m_pModel)
        return;
    if (CTallixPageAttr* attributes = m_pModel->GetTallixPageAttr())
        attributes->m_nKind = CTallixPageAttr::OrdinaryPage;
    m_pDocument->DeletePageRdf(m_pModel);
    NotifyManager(m_pDocument);
}

// Reports success even when no page was captured, since PutBack then simply returns.
bool CUndoDeleteRdf::Undo()
{
    PutBack();
    return true;
}

bool CUndoDeleteRdf::Redo()
{
    TakeOut();
    return true;
}

// The mirror of the delete bit: undoing an addition takes the statements out, and redoing it puts
// the captured text back.
bool CUndoAddRdf::Undo()
{
    TakeOut();
    return true;
}

bool CUndoAddRdf::Redo()
{
    PutBack();
    return true;
}
