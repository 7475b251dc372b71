/*
 * Shows a Flash movie or a video as a page object and owns the player container behind it.
 * LoadFromXML creates the container, HookUpControls binds it to a window, and UnhookControls takes
 * it off again, as the destructor also does before deleting it. Calls that use the container test
 * m_pFlash first, so an object without one still loads and answers its properties. Hook-up resumes
 * playback only while a redraw advisor is registered, so RegisterAppRequest has to come before
 * HookUpControls.
 */
#include "annotationflash.h"

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "IAnnotationResource.h"
#include "IFlashInterface.h"
#include "ITempFileManager.h"
#include "NSPluginContainer.h"
#include "PointFilter.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPropInteractive = 15;
const PROPERTYID kPropFileToken = 37;
const PROPERTYID kPropFilePath = 39;
const PROPERTYID kPropIgnoredWrite = 40;
const PROPERTYID kPropAboutPath = 41;
const PROPERTYID kPropHelpPath = 42;
const PROPERTYID kPropPlaying = 43;
const PROPERTYID kPropLooping = 44;
const PROPERTYID kPropDirty = 47;

const wchar_t kStagingFolderName[] = L"FlashTemp";
const wchar_t kResourceFolderName[] = L"resources";
const int kDefaultStageSide = 64;
const float kTitleBarOffset = 5.0f;

// Ids are never reused within a process and never stored.
int g_nextEnhancedFlashId = 0;

} // namespace

// Shared by all objects of the class, so the player message is offered once per process and not
// once per movie.
bool CoAnnotationFlash::m_bShowFlashUpgradeMsg = true;

CoAnnotationFlash::CoAnnotationFlash(ITempFileManager* manager, ANNOTATION_TYPE type)
    : CAnnotationBase(manager),
      m_pWindowInfo(nullptr),
      m_pFlash(nullptr),
      m_fDrawingScale(1.0f),
      m_pendingRepaint(0, 0, 0, 0),
      m_type(type),
      m_fBarOffset(kTitleBarOffset),
      m_pRedrawAdvise(nullptr),
      m_resourceFolderName(kResourceFolderName),
      m_movieSize(kDefaultStageSide, kDefaultStageSide),
      m_bEventConsumed(false),
      m_bDirty(false),
      m_bPersistenceEnabled(true),
      m_bTransparent(false),
      m_bClickThrough(true),
      m_bShowBorder(true),
      m_bSmoothInk(false),
      m_bShowTitleBar(true),
      m_bPenInput(false),
      m_bSelectionAnnounced(false),
      m_bHookedUp(false),
      m_enhancedFlashId(g_nextEnhancedFlashId++),
      m_fBarHeight(0.0f),
      m_bDropSubscribed(false),
      m_bFilesWaiting(false),
      m_bDropTypeKnown(false),
      m_bFirstThumbnail(true)
{
    m_listeners.fill(-1);

    // Each object stages dropped files in a folder of its own inside this
    // process's temporary folder, so one movie's drop never empties
    // another's. Nothing is created until a drop arrives.
    m_stagingFolder = COrvelDirectoryPath::GetTempFileDirectoryPath();
    m_stagingFolder.AddDirectoryToPath(kStagingFolderName);
    // The id becomes the last folder name: the object with id 3 stages its files under FlashTemp,
    // in a folder named 3.
    CAtlString own;
    own.Format(L"%d", m_enhancedFlashId);
    m_stagingFolder.AddDirectoryToPath(own);

    m_pointFilters.reset(new CPointFilterChain());
    m_pointFilters->AppendFilter(boost::shared_ptr<IPointFilter>(new CMovingExpAverageFilter()));
    m_pointFilters->AppendFilter(boost::shared_ptr<IPointFilter>(new CCollinearFilter()));
}

CoAnnotationFlash::~CoAnnotationFlash()
{
    // The order matters: the container is paused and unhooked while it still exists, then told
    // that its parent is going, and only then deleted. It was created with a pointer to this
    // object, which must not be used from here on.
    UnhookControls();
    if (m_pFlash != nullptr) {
        m_pFlash->SetParentInvalid();
        delete m_pFlash;
        m_pFlash = nullptr;
    }
    m_pRedrawAdvise = nullptr;
    m_bDropSubscribed = false;
}

bool CoAnnotationFlash::RegisterWithFactory()
{
    // Both registrations run before the results are combined. Joining the calls directly with &&
    // would skip the video kind whenever the movie kind failed.
    const bool movies = CAnnotationFactory::RegisterKind(
        ANNOTATION_FLASH,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationFlash(manager, ANNOTATION_FLASH); });
    const bool videos = CAnnotationFactory::RegisterKind(
        ANNOTATION_VIDEO,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationFlash(manager, ANNOTATION_VIDEO); });
    return movies && videos;
}

ANNOTATION_TYPE CoAnnotationFlash::GetAnnotationType()
{
    return m_type;
}

// ---------------------------------------------------------------------------
// IUnknown

HRESULT CoAnnotationFlash::QueryInterface(const _GUID& riid, void** ppvObject)
{
    // The output is cleared before any match, so a caller that gets E_NOINTERFACE also gets a null
    // pointer.
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // IUnknown is answered through the same base as IAnnotation4Base, because COM identity needs
    // one fixed IUnknown pointer per object. The casts are needed since each interface base may
    // sit at a different address inside the object.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else if (riid == UUID_IFileBasedAnnotation)
        *ppvObject = static_cast<IFileBasedAnnotation*>(this);
    else if (riid == UUID_IFlashAnnotation)
        *ppvObject = static_cast<IFlashAnnotation*>(this);
    else if (riid == UUID_IDropTargetAnnotation)
        *ppvObject = static_cast<IDropTargetAnnotation*>(this);
    else
        return E_NOINTERFACE;
    // The pointer handed out carries its own reference, which the caller has to release.
    AddRef();
    return S_OK;
}

ULONG CoAnnotationFlash::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationFlash::Release()
{
    return CAnnotationBase::Release();
}

// ---------------------------------------------------------------------------
// Properties

CAtlString CoAnnotationFlash::ReferencePath(const CAtlStringA& reference) const
{
    // A reference is resolved against the folder that holds the movie, so without a movie path
    // there is nothing to resolve it against and the result is empty.
    if (reference.IsEmpty() || m_moviePath.IsEmptyPath())
        return CAtlString();
    const COrvelDirectoryPath folder = m_moviePath.GetDirectoryPath();
    return folder.CreateFilePath(MakeWideStringFromUTF8String(reference)).GetFilePathString();
}

HRESULT CoAnnotationFlash::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    CStringProp* asString = PropAs<CStringProp>(property);
    CBoolProp* asBool = PropAs<CBoolProp>(property);
    // The casts above give null when the record has another value type. Each case tests the one it
    // needs and answers E_INVALIDARG instead of writing through null.
    switch (property->m_propertyID) {
    case kPropInteractive:
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = true;
        return S_OK;
    case kPropFileToken:
        // A missing token is an error here, while a missing movie path in the next case is
        // returned as it stands with S_OK.
        if (m_movieToken.IsEmpty() || asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_movieToken;
        return S_OK;
    case kPropFilePath:
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_moviePath.GetFilePathString();
        return S_OK;
    case kPropAboutPath:
    case kPropHelpPath: {
        if (asString == nullptr)
            return E_INVALIDARG;
        const CAtlString path =
            ReferencePath(property->m_propertyID == kPropAboutPath ? m_aboutReference : m_helpReference);
        // Without a resolved path the record keeps the value the caller put in and the result is
        // still S_OK, so the return code does not tell whether a path was found.
        if (!path.IsEmpty())
            asString->m_value = path;
        return S_OK;
    }
    case kPropPlaying:
    case kPropLooping:
        if (asBool == nullptr)
            return E_INVALIDARG;
        // With no container the movie counts as neither playing nor looping, and the query still
        // succeeds.
        if (m_pFlash != nullptr)
            asBool->m_value = property->m_propertyID == kPropPlaying ? m_pFlash->IsPlaying() : m_pFlash->IsLooping();
        else
            asBool->m_value = false;
        return S_OK;
    case kPropDirty:
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = m_bDirty;
        return S_OK;
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CoAnnotationFlash::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    // These writes are accepted and dropped. Reading kPropInteractive gives true whatever was
    // written.
    case kPropInteractive:
    case kPropIgnoredWrite:
        return S_OK;
    case kPropDirty: {
        const CBoolProp* asBool = PropAs<CBoolProp>(property);
        // With persistence off, or with a record that is not a bool, the flag keeps its value and
        // the caller still gets S_OK.
        if (asBool != nullptr && m_bPersistenceEnabled)
            m_bDirty = asBool->m_value;
        return S_OK;
    }
    default:
        return CAnnotationBase::PutProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Loading and saving

HRESULT CoAnnotationFlash::LoadFromXML(TiXmlElement* element)
{
    // The object loads and shows the placeholder when no player runs.
    CreateFlashPlugin();
    return CAnnotationBase::LoadFromXML(element);
}

HRESULT CoAnnotationFlash::SaveToXML(XSAVE, IORVELXMLWriter*, long)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// The container

HRESULT CoAnnotationFlash::CreateFlashPlugin()
{
    // Starts as true, so creation counts as successful only when CreateFlashCtrl clears it.
    bool fallback = true;
    m_pFlash = CreateFlashCtrl(static_cast<IFlashAnnotation*>(this), fallback);
    if (!fallback)
        return S_OK;
    // A null container is treated like version 0, no player. Version 7 asks for the upgrade dialog
    // with 9, version 0 asks for it with 0, and version 10 shows nothing; all three return E_FAIL.
    // The container, if there is one, stays in m_pFlash.
    const int version = m_pFlash != nullptr ? m_pFlash->InstalledFlashVersion() : 0;
    if (version >= 1 && version <= 8)
        DisplayUpgradeFlashMsg(9);
    else if (version == 0)
        DisplayUpgradeFlashMsg(0);
    return E_FAIL;
}

void CoAnnotationFlash::DisplayUpgradeFlashMsg(int version)
{
    if (pAnnotationResource_G && m_bShowFlashUpgradeMsg)
        pAnnotationResource_G->DrawFlashInstallationDialog(version);
    // Cleared whether or not the dialog was drawn, so a second failed creation in this process
    // stays silent.
    m_bShowFlashUpgradeMsg = false;
}

BOOL CoAnnotationFlash::HookUpControlsResult(IAppWindowInformation* window)
{
    // Binding happens once. m_bHookedUp is set only after the container has accepted the window,
    // so a failed attempt is tried again on the next call. A call on a hooked object skips the
    // binding, ignores its window argument and goes on to the resume below.
    if (!m_bHookedUp) {
        m_pWindowInfo = window;
        if (m_pFlash == nullptr)
            return FALSE;
        CSize stage;
        const BOOL bound = m_pFlash->HookupFlashControl(m_moviePath, stage, window, m_boundingRect);
        if (!bound)
            return bound;
        m_bHookedUp = true;
        addAnnotationFlashListeners();
    }
    // After GoingOutOfScope the advisor is null, so a later hook-up binds the control but does not
    // resume it.
    if (m_pRedrawAdvise != nullptr && m_pFlash != nullptr)
        m_pFlash->ResumeFlashControl();
    return TRUE;
}

void CoAnnotationFlash::HookUpControls(IAppWindowInformation* window)
{
    HookUpControlsResult(window);
}

void CoAnnotationFlash::UnhookControls()
{
    // Clearing the flag lets the next HookUpControls bind again, possibly to another window. The
    // method does not ask whether a hook-up took place; the destructor calls it in either case.
    m_bHookedUp = false;
    if (m_pFlash != nullptr) {
        m_pFlash->PauseFlashControl();
        m_pFlash->UnhookFlashControl();
    }
    removeAnnotationFlashListeners();
}

void CoAnnotationFlash::PauseFlashControls()
{
    if (m_pFlash != nullptr)
        m_pFlash->PauseFlashControl();
}

void CoAnnotationFlash::UpdateFlashBitmap()
{
    if (m_pFlash == nullptr)
        return;
    // The refresh is a pause followed by a resume, so the container ends up resumed even if it was
    // paused before the call.
    m_pFlash->PauseFlashControl();
    m_pFlash->ResumeFlashControl();
}

void CoAnnotationFlash::OnVisibleDocumentChanged(CRect visible)
{
    if (m_pFlash != nullptr)
        m_pFlash->OnVisibleDocumentChanged(visible);
}

void CoAnnotationFlash::addAnnotationFlashListeners() {}

void CoAnnotationFlash::removeAnnotationFlashListeners() {}

// ---------------------------------------------------------------------------
// Small operations

HRESULT CoAnnotationFlash::RegisterAppRequest(IRedrawAdvise* advisor)
{
    m_pRedrawAdvise = advisor;
    return S_OK;
}

void CoAnnotationFlash::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

HRESULT CoAnnotationFlash::CreateCopyOfTempFile(COrvelFilePath*)
{
    return E_NOTIMPL;
}

COrvelFilePath CoAnnotationFlash::GetTempFilePath()
{
    if (m_pTempFileManager == nullptr)
        return COrvelFilePath();
    return m_pTempFileManager->GetPathNameForToken(m_movieToken);
}

HRESULT CoAnnotationFlash::DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc)
{
    return gc ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT CoAnnotationFlash::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool, float zoom)
{
    // A null context returns before the scale is stored, so m_fDrawingScale keeps the zoom of the
    // last call that had a context.
    if (!gc)
        return E_INVALIDARG;
    m_fDrawingScale = zoom;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Drops

HRESULT CoAnnotationFlash::OnDragEnter(FSK_DRAG_TYPE, tagPOINT const&, float)
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationFlash::OnDragOver(tagPOINT const&, float)
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationFlash::OnDragLeave()
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationFlash::OnDragDrop(FSK_DRAG_TYPE, COrvelFilePathArray const&, tagPOINT const&, float)
{
    return E_NOTIMPL;
}

bool CoAnnotationFlash::SupportsDnDType(FSK_DRAG_TYPE)
{
    return false;
}

bool CoAnnotationFlash::IsDragAndDropAware()
{
    return m_bDropSubscribed;
}

void CoAnnotationFlash::getTempDir(COrvelDirectoryPath* folder)
{
    // Without a movie path the caller's folder is left untouched, so it should hold a sensible
    // value before the call.
    if (folder != nullptr && !m_moviePath.IsEmptyPath())
        *folder = m_moviePath.GetDirectoryPath();
}
