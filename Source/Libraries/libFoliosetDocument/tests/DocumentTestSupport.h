// Test doubles for the document library: a page object with scripted hit
// tests and optional movie and thumbnail interfaces, and a document whose
// neighbours (page list, page controller, selection, themes, response
// graph) are recording fakes.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "FoliosetTheme.h"
#include "IFlashAnnotation.h"
#include "IFlashPanel.h"
#include "IFoliosetRdf.h"
#include "IFoliosetThemeController.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IThumbnailRedrawAdvisor.h"
#include "NotePageModel.h"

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
        m_boundingRect = bounds;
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

    boost::shared_ptr<CRecordingSelection> selection;
};

class CFakePageListController : public IPageListController
{
public:
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override
    {
        requested.push_back(page);
        return controller;
    }

    boost::shared_ptr<CFakePageController> controller{new CFakePageController()};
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

    std::map<std::wstring, boost::shared_ptr<INotePageModel>> pages;
};

class CRecordingThemeController : public IFoliosetThemeController
{
public:
    HRESULT Update(PAGE_ID page) override
    {
        updated.push_back(page);
        return S_OK;
    }

    std::vector<CAtlString> updated;
};

class CFakeRdf : public IFoliosetRdf
{
public:
    bool isTitlePage(const CAtlString& pageGuid, bool) override
    {
        asked.push_back(pageGuid);
        return titlePages.count(pageGuid.GetString()) != 0;
    }

    std::set<std::wstring> titlePages;
    std::vector<CAtlString> asked;
};

// A real document (notifier, counter, state) whose neighbours are fakes.
class CTestDocument : public CFoliosetDocument
{
public:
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
