// CExternalDataConverter: what a set-up converter holds goes into the open
// document, as objects on a page, as pages in the page list or a page
// group, or as the background of an existing page.
#include "ExternalDataConverter.h"

#include "FoliosetNotifier.h"
#include "FoliosetRdf.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "PageListController.h"
#include "PageObjectProperties.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"
#include "tags.h"
#include "utf8utils.h"

namespace {

const float kPageWidth = 800;
const ANNOTATION_TYPE kQuestionType = ANNOTATION_TYPE(14);
const HRESULT kQuestionRefused = static_cast<HRESULT>(0x80070006L);

// An undo command of the document's undo manager for the guard's
// lifetime; commands nest.
class CUndoCommand
{
public:
    CUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, const POINTER_ID& pointer)
        : m_manager(document ? document->GetUndoRedoManager() : nullptr), m_pointer(pointer)
    {
        if (m_manager)
            m_number = m_manager->StartCommand(type, pointer, 0, CAtlString());
    }
    ~CUndoCommand()
    {
        if (m_manager)
            m_manager->FinishCommand(m_number, m_pointer);
    }
    CUndoCommand(const CUndoCommand&) = delete;
    CUndoCommand& operator=(const CUndoCommand&) = delete;

private:
    CUndoRedoManager* m_manager;
    POINTER_ID m_pointer;
    int m_number = 0;
};

CFoliosetRdf* FullRdf(IFoliosetDocument* document)
{
    boost::shared_ptr<IFoliosetRdf> rdf = document ? document->GetRdf() : nullptr;
    return dynamic_cast<CFoliosetRdf*>(rdf.get());
}

void ResetTempGraph(IFoliosetDocument* document)
{
    if (boost::shared_ptr<IFoliosetRdf> rdf = document->GetRdf())
        rdf->resetTempGraph();
}

// The pasted response data takes the document's assessment ids, and the
// assessment XML is told (with skip set it appends nothing).
void TakeOverAssessments(IFoliosetDocument* document, bool keepIdentifiers, bool skip)
{
    if (CFoliosetRdf* rdf = FullRdf(document))
        rdf->replaceAssessmentIdInTempGraph(keepIdentifiers);
    if (boost::shared_ptr<IFoliosetAssessmentXml> xml = document->GetXml())
        xml->appendAssessment(document, boost::shared_ptr<Tallix::XmlDocument>(), true, skip);
}

CAtlStringA ResponseIdOf(IAnnotation4Base* object)
{
    CStringAProp id(PageObjects::PROPID_RESPONSEID);
    object->GetProperty(&id);
    return id.m_value;
}

// New GUIDs when asked, and a response id when the object has none.
void TakeIdentity(IAnnotation4Base* object, bool newGuids)
{
    if (newGuids)
        CAnnotationManipulator::GenerateGUIDs(object);
    if (ResponseIdOf(object).IsEmpty())
        object->PutProperty(
            CStringAProp(PageObjects::PROPID_RESPONSEID,
                         MakeUTF8StringFromUnicodeString(Tallix::NewId(Tallix::U16(u"")).CreateCAtlString())));
}

// Onto the page's foreground at the end; an object the page refuses is
// neither reported nor announced.
void AddToPage(IFoliosetDocument* document, const boost::shared_ptr<INotePageController>& controller,
               const PAGE_ID& page, IAnnotation4Base* object, const POINTER_ID& pointer,
               CAtlArray<ANNOTATION_ID>& addedIds)
{
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    if (SUCCEEDED(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, pointer))) {
        addedIds.Add(id);
        document->GetNotifier()->UserAnnotationCreated(page, id);
    }
}

CAtlString GuidText(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

// A page form's look and objects on an existing page, which keeps its own
// name, identity and response attributes.
void DressPage(IFoliosetDocument* document, const PAGE_ID& page,
               const boost::shared_ptr<INotePageController>& controller, CTemplateInfo& form,
               const POINTER_ID& pointer)
{
    // A page that refuses its new look (told) takes none of the form.
    if (FAILED(controller->SetBackgroundBrush(form.m_BackgroundBrush)))
        return;
    if (form.m_pProtectedRepeatingPattern &&
        FAILED(controller->SetProtectedRepeatingPattern(form.m_pProtectedRepeatingPattern)))
        return;
    if (form.m_pProtectedNonRepeatingPattern &&
        FAILED(controller->SetProtectedNonRepeatingPattern(form.m_pProtectedNonRepeatingPattern)))
        return;
    CAtlArray<ANNOTATION_ID> added;
    for (size_t i = 0; i < form.m_Annotations.GetCount(); ++i) {
        IAnnotation4Base* object = form.m_Annotations[i];
        TakeIdentity(object, true);
        if (!object->HasAnnotationParent())
            AddToPage(document, controller, page, object, pointer, added);
    }
    CAnnotationManipulator::RegenerateDataConnections(form.m_Annotations);
}

// The page at the index of the group with its model and controller.
bool TargetPage(IFoliosetDocument* document, const tagGROUPID& group, int index, PAGE_ID& page,
                boost::shared_ptr<INotePageModel>& model, boost::shared_ptr<INotePageController>& controller)
{
    page = CGroupHelper::GetIDFromIndex(document, group, static_cast<unsigned>(index));
    boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
    boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    model = list && !page.IsEmpty() ? list->GetPageModel(page) : nullptr;
    controller = model && pages ? pages->GetPageController(page) : nullptr;
    return model && controller;
}

// The part of the document shown, as X, Y, width and height.
RectF VisibleBounds(const boost::shared_ptr<IDocumentUIState>& state)
{
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    return RectF(static_cast<float>(visible.left), static_cast<float>(visible.top),
                 static_cast<float>(visible.Width()), static_cast<float>(visible.Height()));
}

PAGE_ID CurrentPage(IFoliosetDocument* document)
{
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    return state ? state->GetCurrentPage() : PAGE_ID();
}

void MakeCurrent(IFoliosetDocument* document, const PAGE_ID& page)
{
    if (boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState())
        state->SetCurrentPage(page, true, false);
}

CPageListController* PageList(IFoliosetDocument* document)
{
    return dynamic_cast<CPageListController*>(document->GetPageListController().get());
}

// A lesson document's groups follow the document's own groups, each with
// its pages; a new document's one empty page and its group make way.
void loadPagesAndGroupsFromFoliosetDocument(IFoliosetDocument* document, CTemplateInfoArray& pages,
                                            CAtlArray<CAtlString>& titles, CAtlArray<CAtlArray<CAtlString>>& pageIds,
                                            bool withAssessments)
{
    boost::shared_ptr<IGroupListController> groupList = document->GetGroupListController();
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    CPageListController* list = PageList(document);
    if (titles.IsEmpty() || !groupList || !groups || !list)
        return;
    size_t next = 0;
    PAGE_ID remembered;
    for (size_t i = 0; i < titles.GetCount() && i < pageIds.GetCount() && next < pages.GetCount(); ++i) {
        tagGROUPID added;
        CAtlArray<tagGROUPID> all;
        groups->GetGroupIDs(all);
        const tagGROUPID only = all.GetCount() == 1 ? all[0] : tagGROUPID();
        boost::shared_ptr<IGroupModel> onlyModel = only.IsEmpty() ? nullptr : groups->GetGroup(only);
        boost::shared_ptr<INotePageModel> onlyPage =
            onlyModel && onlyModel->GetNumberOfPages() == 1
                ? document->GetPageListModel()->GetPageModel(onlyModel->GetIDFromIndex(0))
                : nullptr;
        if (i == 0 && onlyPage && onlyPage->IsEmpty(true, true, true)) {
            added = groupList->AddGroup(titles[i], 0xFFFFFFFFu);
            list->AddPageWithGroup(added, 0, true);
            groupList->DeleteGroup(only);
        } else {
            added = groupList->AddGroup(titles[i], 0xFFFFFFFFu);
        }
        for (size_t k = 0; k < pageIds[i].GetCount() && next < pages.GetCount(); ++k) {
            list->AddPageFromTemplateInfo(added, static_cast<unsigned>(k), pages[next++], true, withAssessments,
                                          false);
            if (i == 0)
                remembered = CurrentPage(document);
        }
    }
    if (!remembered.IsEmpty())
        MakeCurrent(document, remembered);
}

// Pages of a document without groups, one after the other from the index.
void loadPagesFromOldFoliosetDocument(IFoliosetDocument* document, CTemplateInfoArray& pages, int index,
                                      const tagGROUPID& group, bool withAssessments, bool newAssessmentIds)
{
    CPageListController* list = PageList(document);
    if (!list)
        return;
    int position = index;
    PAGE_ID remembered;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const bool first = i == 0 && group.IsEmpty();
        list->AddPageFromTemplateInfo(group, static_cast<unsigned>(position), pages[i], first, withAssessments,
                                      newAssessmentIds);
        if (i == 0)
            remembered = CurrentPage(document);
        if (position != -1)
            ++position;
    }
    if (!remembered.IsEmpty())
        MakeCurrent(document, remembered);
}

// With group titles and page ids a lesson document's groups, else its pages.
void LoadForms(IFoliosetDocument* document, CTemplateInfoArray& pages, CAtlArray<CAtlString>& titles,
               CAtlArray<CAtlArray<CAtlString>>& pageIds, int index, const tagGROUPID& group, bool withAssessments,
               bool newAssessmentIds)
{
    if (!titles.IsEmpty() && !pageIds.IsEmpty())
        loadPagesAndGroupsFromFoliosetDocument(document, pages, titles, pageIds, withAssessments);
    else
        loadPagesFromOldFoliosetDocument(document, pages, index, group, withAssessments, newAssessmentIds);
}

// Pages with their response data: the pasted graph is started afresh and
// taken over after the pages are in.
void AddFormsWithAssessments(CExternalDataConverter& converter, const boost::shared_ptr<IFoliosetDocument>& doc,
                             const tagGROUPID& group, int index, CTemplateInfoArray& forms, bool withAssessments,
                             bool newAssessmentIds, bool skip)
{
    if (withAssessments)
        ResetTempGraph(doc.get());
    converter.AddPagesAndGroupsToDocument(doc, group, index, forms, withAssessments, newAssessmentIds, true);
    if (withAssessments)
        TakeOverAssessments(doc.get(), newAssessmentIds, skip);
}

} // namespace

HRESULT CExternalDataConverter::AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& doc,
                                                      int pageIndex, bool centre, bool keepInView,
                                                      CAtlArray<ANNOTATION_ID>& addedIds, CAtlString groupId,
                                                      bool withAssessments, bool, bool newGuids, bool followZoom)
{
    if (!doc)
        return E_INVALIDARG;
    AddGalleryFilesToGallery();
    const tagGROUPID group(groupId);
    PAGE_ID page;
    boost::shared_ptr<INotePageModel> model;
    boost::shared_ptr<INotePageController> controller;
    if (!TargetPage(doc.get(), group, pageIndex, page, model, controller))
        return E_INVALIDARG;
    boost::shared_ptr<IDocumentUIState> state = doc->GetDocUIState();
    RectF bounds = VisibleBounds(state);
    const float scale = followZoom && state ? static_cast<float>(state->GetGlobalZoomRatio()) / 100.0f : 1.0f;
    CAnnotationArray objects;
    if (GetAnnotations(point, centre, keepInView ? &bounds : nullptr, objects, scale) != S_OK)
        return E_FAIL;
    HandleDownloadAnnotationInsertion(objects, doc);

    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    const bool questionPage = attributes && attributes->m_nKind == CTallixPageAttr::QuestionPage;
    bool refused = false;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (questionPage && object->GetAnnotationType() == kQuestionType) {
            refused = true;
            continue;
        }
        TakeIdentity(object, newGuids);
        if (!object->HasAnnotationParent())
            AddToPage(doc.get(), controller, page, object, m_pointer, addedIds);
    }
    CAnnotationManipulator::RegenerateDataConnections(objects);

    if (AddPages(doc, pageIndex, groupId, withAssessments, true))
        addedIds.RemoveAll();
    return refused ? kQuestionRefused : S_OK;
}

HRESULT CExternalDataConverter::AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& doc,
                                                      int pageIndex, bool centre, bool keepInView,
                                                      CAtlArray<ANNOTATION_ID>& addedIds,
                                                      CAnnotationArray& addedObjects, bool withAssessments, bool,
                                                      bool newGuids, bool followZoom)
{
    if (!doc)
        return E_INVALIDARG;
    AddGalleryFilesToGallery();
    PAGE_ID page;
    boost::shared_ptr<INotePageModel> model;
    boost::shared_ptr<INotePageController> controller;
    if (!TargetPage(doc.get(), tagGROUPID(), pageIndex, page, model, controller))
        return E_INVALIDARG;
    boost::shared_ptr<IDocumentUIState> state = doc->GetDocUIState();
    RectF bounds = VisibleBounds(state);
    float scale = 1.0f;
    if (followZoom && state) {
        const int ratio = state->GetGlobalZoomRatio();
        if (ratio == -1 || ratio == -2) {
            boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
            scale = selection ? selection->GetCurrentZoom() : 1.0f;
        } else {
            scale = static_cast<float>(ratio) / 100.0f;
        }
    }
    CAnnotationArray objects;
    GetAnnotations(point, centre, keepInView ? &bounds : nullptr, objects, scale);
    HandleDownloadAnnotationInsertion(objects, doc);

    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    const bool questionPage = attributes && attributes->m_nKind == CTallixPageAttr::QuestionPage;
    m_idsBeforeConversion.RemoveAll();
    m_idsAfterConversion.RemoveAll();
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object->HasAnnotationParent())
            continue;
        const CAtlString before = GuidText(object);
        if (!before.IsEmpty())
            m_idsBeforeConversion.Add(before);
        if (questionPage && object->GetAnnotationType() == kQuestionType)
            continue;
        TakeIdentity(object, newGuids);
        addedObjects.Add(objects[i]);
        m_idsAfterConversion.Add(GuidText(object));
        AddToPage(doc.get(), controller, page, object, m_pointer, addedIds);
    }
    CAnnotationManipulator::RegenerateDataConnections(objects);

    if (withAssessments)
        ResetTempGraph(doc.get());
    AddPages(doc, pageIndex, CAtlString(), withAssessments, newGuids);
    if (withAssessments)
        TakeOverAssessments(doc.get(), true, true);
    return S_OK;
}

HRESULT CExternalDataConverter::AddExternalDataToGroupView(tagUNDOREDOTYPE type,
                                                           const boost::shared_ptr<IFoliosetDocument>& doc,
                                                           tagGROUPID group, int index, bool withAssessments,
                                                           bool newAssessmentIds)
{
    if (!doc)
        return E_INVALIDARG;
    CUndoCommand command(doc.get(), type, m_pointer);
    CTemplateInfoArray none;
    AddFormsWithAssessments(*this, doc, group, index, none, withAssessments, newAssessmentIds, true);
    return S_OK;
}

HRESULT CExternalDataConverter::AddExternalDataToSidePageSorter(tagUNDOREDOTYPE type, PointF point,
                                                                const boost::shared_ptr<IFoliosetDocument>& doc,
                                                                tagGROUPID group, int index, bool withAssessments,
                                                                bool newAssessmentIds)
{
    if (!doc)
        return E_INVALIDARG;
    CUndoCommand command(doc.get(), type, m_pointer);
    CAtlArray<ANNOTATION_ID> scratch;
    if (m_ownData) {
        const PAGE_ID page = CGroupHelper::GetIDFromIndex(doc.get(), group, static_cast<unsigned>(index));
        const unsigned position = CGroupHelper::GetPageDisplayIndex(doc.get(), tagGROUPID(), page);
        CUndoCommand nested(doc.get(), type, m_pointer);
        return AddExternalDataToPage(point, doc, static_cast<int>(position), false, false, scratch, CAtlString(),
                                     withAssessments, newAssessmentIds, true, false);
    }
    AddGalleryFilesToGallery();
    CAnnotationArray objects;
    GetAnnotations(objects);
    if (objects.GetCount() == 1 && m_files.IsEmpty() && m_pendingPages.IsEmpty()) {
        CUndoCommand nested(doc.get(), type, m_pointer);
        return AddExternalDataToPage(point, doc, index, false, false, scratch, CAtlString(), withAssessments,
                                     newAssessmentIds, true, false);
    }
    ITempFileManager* files = doc->GetTempFileManager();
    CTemplateInfoArray forms;
    ConvertAnnotationsToTemplates(boost::shared_ptr<ITempFileManager>(files, [](ITempFileManager*) {}), objects,
                                  forms);
    // The new-ids flag is also the skip flag: kept ids bring their assessment.
    AddFormsWithAssessments(*this, doc, group, index, forms, withAssessments, newAssessmentIds, newAssessmentIds);
    return S_OK;
}

bool CExternalDataConverter::AddPages(const boost::shared_ptr<IFoliosetDocument>& doc, int index, CAtlString groupId,
                                      bool withAssessments, bool newAssessmentIds)
{
    CTemplateInfoArray none;
    return AddPagesAndGroupsToDocument(doc, tagGROUPID(groupId), index, none, withAssessments, newAssessmentIds, true);
}

bool CExternalDataConverter::AddPagesAndGroupsToDocument(const boost::shared_ptr<IFoliosetDocument>& doc,
                                                         const tagGROUPID& group, int index, CTemplateInfoArray& pages,
                                                         bool withAssessments, bool newAssessmentIds, bool)
{
    if (!doc)
        return false;
    if (index >= 0 && static_cast<unsigned>(index) == CGroupHelper::GetNumberOfPages(doc.get(), group))
        return AddPagesAtTheGroupEnd(doc, group, index, pages, withAssessments, newAssessmentIds);
    const PAGE_ID target = CGroupHelper::GetIDFromIndex(doc.get(), group, static_cast<unsigned>(index));
    boost::shared_ptr<INotePageModel> model = target.IsEmpty() ? nullptr : doc->GetPageListModel()->GetPageModel(target);
    boost::shared_ptr<INotePageController> controller =
        model ? doc->GetPageListController()->GetPageController(target) : nullptr;
    if (!model || !controller)
        return false;

    CAtlArray<CAtlString> titles;
    CAtlArray<CAtlArray<CAtlString>> pageIds;
    GetPages(pages, titles, pageIds, withAssessments);
    if (pages.GetCount() == 1 && pages[0]->m_bBackgroundItem) {
        // A page that refuses the background (told) keeps its own: the
        // repeating layer goes back when the other is refused, which the page
        // has room for, as it held it.
        CComPtr<IAnnotation4Base> before = model->GetProtectedRepeatingPattern();
        if (SUCCEEDED(controller->SetProtectedRepeatingPattern(pages[0]->m_pProtectedRepeatingPattern)) &&
            FAILED(controller->SetProtectedNonRepeatingPattern(pages[0]->m_pProtectedNonRepeatingPattern)))
            static_cast<void>(controller->SetProtectedRepeatingPattern(before));
        return true;
    }
    if (pages.IsEmpty())
        return false;
    if (m_formOntoTarget && pages.GetCount() == 1) {
        DressPage(doc.get(), target, controller, *pages[0], m_pointer);
        return true;
    }
    if (model->IsThemeDesignPage()) {
        if (pages.GetCount() != 1)
            return false;
        if (FAILED(model->ReadPageFromTemplateInfo(pages[0])))
            return false;
        tagRECT whole = {0, 0, 800, CTemplateInfo::kMaxPageHeight};
        doc->GetNotifier()->RefreshScreen(target, whole);
        return true;
    }
    LoadForms(doc.get(), pages, titles, pageIds, index, group, withAssessments, newAssessmentIds);
    return true;
}

bool CExternalDataConverter::AddPagesAtTheGroupEnd(const boost::shared_ptr<IFoliosetDocument>& doc,
                                                   const tagGROUPID& group, int index, CTemplateInfoArray& pages,
                                                   bool withAssessments, bool newAssessmentIds)
{
    CAtlArray<CAtlString> titles;
    CAtlArray<CAtlArray<CAtlString>> pageIds;
    GetPages(pages, titles, pageIds, withAssessments);
    // A lone background has no page to go on here.
    if (pages.IsEmpty() || (pages.GetCount() == 1 && pages[0]->m_bBackgroundItem))
        return false;
    LoadForms(doc.get(), pages, titles, pageIds, index, group, withAssessments, newAssessmentIds);
    return true;
}

HRESULT CExternalDataConverter::GetPages(CTemplateInfoArray& pages, CAtlArray<CAtlString>& titles,
                                         CAtlArray<CAtlArray<CAtlString>>& pageIds, bool withAssessments)
{
    if (m_manager && !m_files.IsEmpty())
        m_manager->CreatePagesOnFilesInStagingArea(m_files, pages, titles, pageIds, withAssessments);
    for (size_t i = 0; i < m_pendingPages.GetCount(); ++i)
        pages.Add(m_pendingPages[i]);
    return S_OK;
}

bool ConvertAnnotationsToTemplates(const boost::shared_ptr<ITempFileManager>& manager, const CAnnotationArray& objects,
                                   CTemplateInfoArray& pages)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(manager.get()));
        RectF r;
        object->get_RawPosition(&r);
        if (r.Width > kPageWidth) {
            const float height = r.Height * kPageWidth / r.Width;
            object->put_RawPosition(0, 0, kPageWidth, height, true);
            object->get_RawPosition(&r);
        }
        CStringProp name(PROPID_COMMENT);
        object->GetProperty(&name);
        form->m_strTitle = name.m_value.IsEmpty() ? CAtlString(L"Untitled") : name.m_value;
        form->m_nPageHeight = static_cast<int>(r.Y + r.Height);
        form->m_Annotations.Add(object);
        pages.Add(form);
    }
    return true;
}
