// Test doubles for the document library: a page object with scripted hit
// tests and optional movie and thumbnail interfaces, and a document whose
// neighbours (page list, page controller, selection, themes, response
// graph) are recording fakes.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "FoliosetTheme.h"
#include "IDocumentParent.h"
#include "IFlashAnnotation.h"
#include "IFlashPanel.h"
#include "IFoliosetRdf.h"
#include "IFoliosetThemeController.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IThumbnailRedrawAdvisor.h"
#include "NotePageModel.h"
#include "PageRecords.h"

// A document host that answers every question "Yes" and keeps the current
// page; tests override what they watch.
class CAgreeingParent : public IDocumentParent
{
public:
    int MessageBoxAttachmentFailed() override { return 6; }
    int MessageBoxAttachmentNameTooLong() override { return 6; }
    int MessageBoxAttachBadShortcut() override { return 6; }
    int MessageBoxAttachEXE(const CAtlString&) override { return 6; }
    int MessageBoxDuplicateAttachment(const CAtlString&, bool) override { return 6; }
    PAGE_ID GetCurrentPage() override { return current; }
    void SetCurrentPage(PAGE_ID page) override { current = page; }
    void OnPageSizeChanged() override {}
    bool ConvertFile(const COrvelFilePath&, const COrvelFilePath&) override { return false; }
    int MessageBoxLostData() override { return 6; }
    int MessageBoxFileInUse() override { return 6; }
    int MessageBoxPageFull() override
    {
        ++pageFull;
        return 0;
    }
    int MessageBoxPageKeptAsStored(const PAGE_ID& page) override
    {
        keptAsStoredTold.push_back(page);
        return 0;
    }

    PAGE_ID current;
    // The notes of refused page changes.
    int pageFull = 0;
    std::vector<PAGE_ID> keptAsStoredTold;
};

inline void EnsureDocumentTestEnvironment()
{
    static int argc = 1;
    static char name[] = "document_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    RegisterBuiltInAnnotationKinds();
}

// A page object of any kind: its bounds are its hit area, unless a hit
// result is scripted. It can answer the movie interface and the thumbnail
// advisor interface.
class CPageObject : public CAnnotationBase, public IFlashAnnotation, public IThumbnailRedrawAdvisor
{
public:
    explicit CPageObject(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10))
        : CAnnotationBase(nullptr), m_type(type)
    {
        SetBoundingRect(bounds);
    }

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IFlashAnnotation && offersMovie) {
            *ppvObject = static_cast<IFlashAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IThumbnailRedrawAdvisor && offersThumbnailAdvisor) {
            *ppvObject = static_cast<IThumbnailRedrawAdvisor*>(this);
            AddRef();
            return S_OK;
        }
        return CAnnotationBase::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CAnnotationBase::AddRef(); }
    ULONG Release() override { return CAnnotationBase::Release(); }

    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }

    HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString&) override
    {
        ++hitTests;
        if (scriptedHit != 0)
            return HITTEST(scriptedHit);
        const RectF& r = m_boundingRect;
        const bool inside = point.X >= r.X && point.X <= r.X + r.Width && point.Y >= r.Y && point.Y <= r.Y + r.Height;
        return HITTEST(inside ? HITTEST_BODY : HITTEST_NOTHING);
    }

    // IFlashAnnotation
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }
    void UnhookControls() override { ++unhooks; }

    // IThumbnailRedrawAdvisor
    void SetThumbnailRedrawAdvise(IThumbnailRedrawAdvise* advise) override { thumbnailSink = advise; }
    void UnsetThumbnailRedrawAdvise() override { thumbnailSink = nullptr; }

    RectF Bounds() const { return m_boundingRect; }
    void SetRotation(float angle) { m_fRotation = angle; }

    bool offersMovie = false;
    bool offersThumbnailAdvisor = false;
    unsigned long long scriptedHit = 0;
    int hitTests = 0;
    int unhooks = 0;
    IThumbnailRedrawAdvise* thumbnailSink = nullptr;

private:
    ANNOTATION_TYPE m_type;
};

// A new object with one reference held by the returned pointer.
inline CComPtr<CPageObject> MakeObject(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10))
{
    CComPtr<CPageObject> object;
    object.Attach(new CPageObject(type, bounds));
    return object;
}

inline CComPtr<IAnnotation4Base> AsBase(CPageObject* object)
{
    return CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(object));
}

// A response panel with a type, a state and variables.
class CPanelObject : public CPageObject, public IFlashPanel
{
public:
    CPanelObject() : CPageObject(ANNOTATION_FLASHPANEL) {}

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IFlashPanel) {
            *ppvObject = static_cast<IFlashPanel*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }

    CAtlString GetPanelType() override { return type; }
    CAtlString GetPanelVariable(const CAtlString& name) override
    {
        std::map<std::wstring, CAtlString>::const_iterator found = variables.find(name.GetString());
        return found == variables.end() ? CAtlString() : found->second;
    }
    void SetPanelVariable(const CAtlString& name, const CAtlString& value) override
    {
        variables[name.GetString()] = value;
    }
    CAtlString GetPanelState() override { return state; }

    CAtlString type;
    CAtlString state;
    std::map<std::wstring, CAtlString> variables;
};

class CRecordingSelection : public INotePageSelection
{
public:
    bool IsSelected(ANNOTATION_ID id) override { return selected.count(id) != 0; }
    HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID selection) override
    {
        calls.push_back("remove " + std::to_string(id) + " " + std::to_string(selection));
        if (onRemove)
            onRemove(id);
        selected.erase(id);
        return S_OK;
    }
    HRESULT AddSelection(IAnnotation4Base* object, SELECTION_ID selection) override
    {
        LONG id = -1;
        CLongProp property(PROPID_ANNOTATIONID);
        if (object != nullptr && SUCCEEDED(object->GetProperty(&property)))
            id = property.m_value;
        calls.push_back("add " + std::to_string(id) + " " + std::to_string(selection));
        selected.insert(id);
        added.push_back(object);
        return S_OK;
    }

    std::set<ANNOTATION_ID> selected;
    std::function<void(ANNOTATION_ID)> onRemove;
    std::vector<std::string> calls;
    std::vector<IAnnotation4Base*> added;
};

class CFakePageController : public INotePageController
{
public:
    CFakePageController() : selection(new CRecordingSelection()) {}
    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override { return selection; }
    HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo>) override { return E_NOTIMPL; }
    // Answers from the ids filed under each long property value.
    bool FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids) override
    {
        const CLongProp* wanted = dynamic_cast<const CLongProp*>(&property);
        if (!wanted)
            return false;
        std::map<LONG, std::vector<ANNOTATION_ID>>::const_iterator found = withValue.find(wanted->m_value);
        if (found == withValue.end())
            return false;
        for (ANNOTATION_ID id : found->second)
            ids.Add(id);
        return !found->second.empty();
    }
    HRESULT DoorSubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object) override
    {
        // The object takes the identifier of the one it replaces.
        if (object) {
            CLongProp property(PROPID_ANNOTATIONID, id);
            object->PutProperty(property);
        }
        substituted.push_back(std::make_pair(id, object));
        return S_OK;
    }
    HRESULT RemoveFromForeground(ANNOTATION_ID id, bool) override
    {
        removed.push_back(id);
        return S_OK;
    }

    boost::shared_ptr<CRecordingSelection> selection;
    std::map<LONG, std::vector<ANNOTATION_ID>> withValue;
    std::vector<std::pair<ANNOTATION_ID, CComPtr<IAnnotation4Base>>> substituted;
    std::vector<ANNOTATION_ID> removed;
};

class CFakePageListController : public IPageListController
{
public:
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override
    {
        requested.push_back(page);
        std::map<std::wstring, boost::shared_ptr<INotePageController>>::const_iterator own =
            perPage.find(page.GetString());
        if (own != perPage.end())
            return own->second;
        return controller;
    }
    void DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records) override
    {
        for (size_t i = 0; i < records.GetCount(); ++i)
            deleted.push_back(records[i]);
        if (onDeleteMultiple)
            onDeleteMultiple(records);
    }

    PAGE_ID AddPageWithGroup(tagGROUPID group, unsigned position, bool setCurrent) override
    {
        added.push_back(std::make_tuple(group, position, setCurrent));
        return onAddPage ? onAddPage(group, position) : PAGE_ID();
    }
    void MoveMultiplePages(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) override
    {
        std::vector<MoveMultiplePageRecord> call;
        for (size_t i = 0; i < records.GetCount(); ++i)
            call.push_back(*records[i]);
        moves.push_back(call);
        if (onMove)
            onMove(records);
    }

    std::vector<boost::shared_ptr<PageDeleteRecord>> deleted;
    std::function<void(CAtlArray<boost::shared_ptr<PageDeleteRecord>>&)> onDeleteMultiple;
    std::vector<std::tuple<CAtlString, unsigned, bool>> added;
    std::function<PAGE_ID(const tagGROUPID&, unsigned)> onAddPage;
    std::vector<std::vector<MoveMultiplePageRecord>> moves;
    std::function<void(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&)> onMove;

    boost::shared_ptr<CFakePageController> controller{new CFakePageController()};
    // Controllers of particular pages, before the shared one; a test may
    // list a real page's own controller here.
    std::map<std::wstring, boost::shared_ptr<INotePageController>> perPage;
    std::vector<CAtlString> requested;
};

class CFakePageListModel : public IPageListModel
{
public:
    boost::shared_ptr<INotePageModel> GetPageModel(PAGE_ID page) override
    {
        std::map<std::wstring, boost::shared_ptr<INotePageModel>>::const_iterator found =
            pages.find(page.GetString());
        return found == pages.end() ? boost::shared_ptr<INotePageModel>() : found->second;
    }
    // The page order is the order list; lookups go by id.
    unsigned GetNumberOfPages() override { return static_cast<unsigned>(order.size()); }
    void GetPageIDs(CAtlArray<PAGE_ID>& ids) override
    {
        for (const std::wstring& page : order)
            ids.Add(CAtlString(page.c_str()));
    }
    bool IsValidPageID(PAGE_ID) override { return false; }
    BOOL VerifyPageIDUniqueness() override { return TRUE; }
    boost::shared_ptr<INotePageModel> GetPageModel(unsigned index) override
    {
        return index < order.size() ? GetPageModel(PAGE_ID(order[index].c_str())) : boost::shared_ptr<INotePageModel>();
    }
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID) override { return {}; }
    unsigned GetPageDisplayIndex(PAGE_ID) override { return 0xFFFFFFFFu; }
    PAGE_ID GetIDFromIndex(unsigned index) override
    {
        return index < order.size() ? PAGE_ID(order[index].c_str()) : PAGE_ID();
    }
    bool IsPageLinkInDocument(PAGE_ID) override { return false; }
    void SetNewPageGuid(const wchar_t*, PAGE_ID) override {}
    bool IsAttachmentLinkInDocument(CAtlArray<CAtlString>&) override { return false; }
    void MakeResultsTable(CAtlArray<PAGE_ID>&, CAtlString, CAtlArray<boost::shared_ptr<tagSTUDENT>>&,
                          CAtlArray<boost::shared_ptr<CQuestionAttributes>>&) override
    {
    }
    PAGE_ID GetCoverPageForQuestion(PAGE_ID) override { return PAGE_ID(); }
    void GetQuestionsForCoverPage(PAGE_ID, CAtlArray<PAGE_ID>&, bool) override {}
    void GetQuestionsWithNoCoverPage(CAtlArray<PAGE_ID>&) override {}
    void FindQuizCoverPages(CAtlArray<PAGE_ID>&) override {}
    void FindQuestions(CAtlArray<CComPtr<IFlashPanel>>&, CAtlArray<PAGE_ID>&) override {}
    boost::shared_ptr<INotePageModel> GetPageFromGuid(const CAtlString&) override { return {}; }
    // Every page of the order asked in turn: what the real list's index answers.
    bool IsObjectOnAnotherPage(const CAtlString& objectGuid, INotePageModel& page) override
    {
        for (const std::wstring& id : order) {
            boost::shared_ptr<INotePageModel> other = GetPageModel(PAGE_ID(id.c_str()));
            if (other && other->getPageGuid().CompareNoCase(page.getPageGuid()) != 0 &&
                other->AnnotationForGUID(objectGuid))
                return true;
        }
        return false;
    }

    std::map<std::wstring, boost::shared_ptr<INotePageModel>> pages;
    std::vector<std::wstring> order;
};

class CRecordingThemeController : public IFoliosetThemeController
{
public:
    HRESULT Update(PAGE_ID page) override
    {
        updated.push_back(page);
        return S_OK;
    }
    boost::shared_ptr<CFoliosetTheme> GetThemeFromThemeID(const CAtlString& themeId) override
    {
        std::map<std::wstring, boost::shared_ptr<CFoliosetTheme>>::const_iterator found =
            themes.find(themeId.GetString());
        return found == themes.end() ? boost::shared_ptr<CFoliosetTheme>() : found->second;
    }

    void UseThemeOnNewGroup(const tagGROUPID& group) override { newGroups.push_back(group); }
    HRESULT SaveThemes(const COrvelDirectoryPath&) override { return S_OK; }
    HRESULT KeepThemesInUseIn(const COrvelDirectoryPath&) override { return S_OK; }
    HRESULT UseThemeFromGalleryFile(const COrvelFilePath&, eThemeScope) override { return S_OK; }
    HRESULT UndoTheme(CUndoRedoThemeInfo* info) override { return Heard("UndoTheme", info); }
    HRESULT UndoDeletedTheme(CUndoRedoThemeInfo* info) override { return Heard("UndoDeletedTheme", info); }
    HRESULT RedoTheme(CUndoRedoThemeInfo* info) override { return Heard("RedoTheme", info); }
    HRESULT RedoDeletedTheme(CUndoRedoThemeInfo* info) override { return Heard("RedoDeletedTheme", info); }
    HRESULT LoadThemeOnFileOpen(const COrvelDirectoryPath&, CAtlMap<CAtlString, CAtlString>&,
                                CAtlMap<CAtlString, CAtlString>&) override
    {
        return S_OK;
    }
    HRESULT UseThemeOnNewPage(PAGE_ID, const tagGROUPID&) override { return S_OK; }
    void GetThemeSaveInfoToWriteInManifest(CAtlMap<CAtlString, CAtlString>&,
                                           CAtlMap<CAtlString, CAtlString>&) override
    {
    }
    HRESULT RemoveTheme(PAGE_ID, bool) override { return S_OK; }

    // The undo operations called, with the information each was given.
    std::vector<std::pair<std::string, CUndoRedoThemeInfo*>> undoCalls;

    std::map<std::wstring, boost::shared_ptr<CFoliosetTheme>> themes;
    std::vector<CAtlString> newGroups;

    std::vector<CAtlString> updated;

private:
    HRESULT Heard(const char* call, CUndoRedoThemeInfo* info)
    {
        undoCalls.push_back(std::make_pair(std::string(call), info));
        return S_OK;
    }
};

class CFakeRdf : public IFoliosetRdf
{
public:
    bool isTitlePage(const CAtlString& pageGuid, bool) override
    {
        asked.push_back(pageGuid);
        return titlePages.count(pageGuid.GetString()) != 0;
    }
    void fillMapWithPageResourceId(const CAtlString& resourceId, const CAtlString& guid) override
    {
        pageResources[guid.GetString()] = resourceId.GetString();
    }
    void fillMapWithAnnotationResourceId(const CAtlString& resourceId, const CAtlString& guid) override
    {
        objectResources[guid.GetString()] = resourceId.GetString();
    }

    std::map<std::wstring, std::wstring> pageResources;
    std::map<std::wstring, std::wstring> objectResources;

    std::set<std::wstring> titlePages;
    std::vector<CAtlString> asked;
};

// A real document (notifier, counter, state) whose neighbours are fakes.
class CTestDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    boost::shared_ptr<IPageListController> GetPageListController() override { return pageList; }
    boost::shared_ptr<IPageListModel> GetPageListModel() override { return pageModels; }
    boost::shared_ptr<IFoliosetThemeController> GetThemeController() override { return themes; }
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return rdf; }

    boost::shared_ptr<CFakePageListController> pageList{new CFakePageListController()};
    boost::shared_ptr<CFakePageListModel> pageModels{new CFakePageListModel()};
    boost::shared_ptr<CRecordingThemeController> themes{new CRecordingThemeController()};
    boost::shared_ptr<CFakeRdf> rdf{new CFakeRdf()};

    CRecordingSelection& Selection() { return *pageList->controller->selection; }
};

// Property shortcuts for tests.
inline LONG IdOf(IAnnotation4Base* object)
{
    CLongProp property(PROPID_ANNOTATIONID);
    object->GetProperty(&property);
    return property.m_value;
}

inline CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp property(PROPID_GUID);
    object->GetProperty(&property);
    return property.m_value;
}

inline std::vector<ANNOTATION_ID> Ids(const CAtlArray<ANNOTATION_ID>& ids)
{
    return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
}

inline std::vector<ANNOTATION_ID> StackOf(CNotePageModel& page)
{
    CAtlArray<ANNOTATION_ID> ids;
    page.GetAnnotationIDArray(ids);
    return Ids(ids);
}

inline std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}
