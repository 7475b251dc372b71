// The picture object: identity, interfaces, properties, its file and the
// frame timer of animated GIFs.
#include "AnnotationRasterImage.h"

#include <cstring>

#include "AnnotationFactory.h"
#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "MediaObjectHelper.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"

namespace {

const PROPERTYID kPropAnimated = 36;
const PROPERTYID kPropFileToken = 37;
const PROPERTYID kPropFilePath = 38;
const PROPERTYID kPropImageKind = 59;
const PROPERTYID kPropPixelWidth = 79;
const PROPERTYID kPropPixelHeight = 80;
const ULONG kGrey = 0x7F7F7F;

// The names carry their leading dot, so the extension must be passed with its dot too.
bool ExtensionIs(const CAtlString& extension, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names) {
        if (extension.CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

} // namespace

// The timer starts out as paused, so OnTimer does nothing until ResumeAnimatedGIFTimer has run. A
// timer id of 0 stands for no running timer throughout the class.
CoAnnotationRasterImage::CoAnnotationRasterImage(ITempFileManager* manager)
    : CAnnotationBase(manager),
      m_pRedrawAdvise(nullptr),
      m_timerId(0),
      m_imageKind(IMAGE_UNKNOWN),
      m_currentFrame(0),
      m_bTimerPaused(true)
{
    std::memset(&m_frameDimension, 0, sizeof m_frameDimension);
    m_lineColor = kGrey;
}

CoAnnotationRasterImage::~CoAnnotationRasterImage()
{
    // The order matters: the timer stops first so that no tick meets a half-destroyed object, and
    // the own image is released before its file is deleted, in case it still has the file open.
    CancelAnimatedGIFTimer();
    m_spOwnImage.reset();
    m_cacheBitmaps.clear();
    CMediaObjectHelper::DeleteOwnCopy(m_ownTempFile);
    m_pTimer.reset();
}

void CoAnnotationRasterImage::TimerDeleter::operator()(AnnotationTimer<CoAnnotationRasterImage>* timer) const
{
    // Through the event loop: the last reference may go while the timer is
    // still delivering its event.
    timer->deleteLater();
}

bool CoAnnotationRasterImage::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_RASTERIMAGE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationRasterImage(manager);
    });
}

ANNOTATION_TYPE CoAnnotationRasterImage::GetAnnotationType()
{
    return ANNOTATION_RASTERIMAGE;
}

// ---------------------------------------------------------------------------
// Interfaces

HRESULT CoAnnotationRasterImage::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // IUnknown is answered with the same pointer as IAnnotation4Base, since COM tells objects
    // apart by comparing their IUnknown pointers. The casts are needed because each interface may
    // lie at a different address within the object.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else if (riid == UUID_IFileBasedAnnotation)
        *ppvObject = static_cast<IFileBasedAnnotation*>(this);
    else
        return E_NOINTERFACE;
    // The caller gets a reference of its own and must release it; the failing path above returns
    // null and counts nothing.
    AddRef();
    return S_OK;
}

ULONG CoAnnotationRasterImage::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationRasterImage::Release()
{
    return CAnnotationBase::Release();
}

// ---------------------------------------------------------------------------
// Geometry and hit test

void CoAnnotationRasterImage::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    CMediaObjectHelper::GrowByMargin(rect, m_fSelectionMargin);
}

void CoAnnotationRasterImage::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    CMediaObjectHelper::ShrinkByMargin(rect, m_fSelectionMargin);
}

HITTEST CoAnnotationRasterImage::HitTestBody(PointF point, float zoom, unsigned long long mask)
{
    if (CMediaObjectHelper::InBounds(m_boundingRect, point))
        return HITTEST(HITTEST_BODY);
    return CAnnotationBase::HitTestBody(point, zoom, mask);
}

// ---------------------------------------------------------------------------
// The file

HRESULT CoAnnotationRasterImage::RoughlyCheckImageType(const COrvelFilePath& path)
{
    // Only the name is judged; the content is not opened. An animated GIF therefore comes out as
    // IMAGE_GIF here, and the kind is raised to IMAGE_ANIMATED_GIF only where the frames are
    // counted.
    const CAtlString extension = path.GetFileExtension();
    if (ExtensionIs(extension, {L".png", L".bmp", L".dib"}))
        m_imageKind = IMAGE_PNG_OR_BMP;
    else if (ExtensionIs(extension, {L".jpg", L".jpeg"}))
        m_imageKind = IMAGE_JPEG;
    else if (ExtensionIs(extension, {L".gif"}))
        m_imageKind = IMAGE_GIF;
    else if (ExtensionIs(extension, {L".tif", L".tiff"}))
        m_imageKind = IMAGE_TIFF;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CoAnnotationRasterImage::HandleImageInternallySinceNoTempFileManager(const COrvelFilePath& path)
{
    // The old picture is dropped before its file is replaced, so after any failure below the
    // object has no own picture rather than one that no longer matches the file.
    m_spOwnImage.reset();
    const HRESULT copied = CMediaObjectHelper::MakeOwnCopy(path, CAtlString(), m_ownTempFile);
    if (FAILED(copied))
        return copied;
    boost::shared_ptr<SDImage> image;
    // The loader gives an empty picture for a file it cannot decode.
    if (FAILED(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, m_ownTempFile)) || !image ||
        image->GetWidth() == 0 || image->GetHeight() == 0)
        return E_INVALIDARG;
    m_spOwnImage = image;
    // The extension must be checked first, because it sets the kind that the next test reads. A
    // GIF with one frame stays IMAGE_GIF, one with 12 becomes IMAGE_ANIMATED_GIF. An unknown
    // extension on a file that decoded is accepted and leaves the kind as it was.
    if (SUCCEEDED(RoughlyCheckImageType(m_ownTempFile)) && m_imageKind == IMAGE_GIF &&
        OrvelDrawImageHelper::GetNumberOfFrames(m_spOwnImage, &m_frameDimension) > 1)
        m_imageKind = IMAGE_ANIMATED_GIF;
    return S_OK;
}

CAtlString CoAnnotationRasterImage::GetPathToTempFile(bool)
{
    if (m_pTempFileManager != nullptr)
        return m_pTempFileManager->GetPathNameForToken(m_strToken).GetFilePathString();
    return m_ownTempFile.GetFilePathString();
}

CAtlString CoAnnotationRasterImage::GetTempFilePath()
{
    return GetPathToTempFile(false);
}

HRESULT CoAnnotationRasterImage::CreateCopyOfTempFile(COrvelFilePath* path)
{
    if (path == nullptr)
        return E_POINTER;
    if (m_pTempFileManager == nullptr)
        return E_UNEXPECTED;
    // The copy keeps the source's extension, since the extension is what RoughlyCheckImageType
    // tells the kind by. The path is set before the copying, so after E_FAIL it names a file that
    // must not be used.
    const COrvelFilePath source = m_pTempFileManager->GetPathNameForToken(m_strToken);
    *path = COrvelFilePath::CreateTempFileName(source.GetFileExtension());
    // A caller that went on with a copy that was never made would change
    // nothing, or a stale file of the same name.
    if (!CFileManipulator::CopyFileTo(source, *path, false))
        return E_FAIL;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationRasterImage::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    // Each cast gives null for a property of another value type; the two helpers below turn that
    // into E_INVALIDARG, so the cases need no check of their own.
    CStringProp* asString = PropAs<CStringProp>(property);
    CLongProp* asLong = PropAs<CLongProp>(property);
    auto text = [&](const CAtlString& value) -> HRESULT {
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = value;
        return S_OK;
    };
    auto number = [&](LONG value) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        asLong->m_value = value;
        return S_OK;
    };

    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
        return E_NOTIMPL;
    case PROPID_TRANSPARENCY:
        if (m_imageKind == IMAGE_ANIMATED_GIF)
            return E_NOTIMPL;
        break;
    case kPropAnimated: {
        CBoolProp* asBool = PropAs<CBoolProp>(property);
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = m_imageKind == IMAGE_ANIMATED_GIF;
        return S_OK;
    }
    case kPropFileToken:
        if (m_strToken.IsEmpty())
            return E_NOTIMPL;
        return text(m_strToken);
    case kPropFilePath:
        // The own copy comes first here, whereas GetPathToTempFile asks the manager first.
        if (!m_ownTempFile.IsEmptyPath())
            return text(m_ownTempFile.GetFilePathString());
        if (m_strToken.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        return text(m_pTempFileManager->GetPathNameForToken(m_strToken).GetFilePathString());
    case kPropImageKind:
        return number(m_imageKind);
    case kPropPixelWidth:
    case kPropPixelHeight: {
        // The size comes from the working folder's image only; an object with an own picture
        // answers E_NOTIMPL.
        if (m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        boost::shared_ptr<SDImage> image = m_pTempFileManager->GetImage(m_strToken);
        if (!image)
            return E_NOTIMPL;
        return number(LONG(property->m_propertyID == kPropPixelWidth ? image->GetWidth() : image->GetHeight()));
    }
    default:
        break;
    }
    return CAnnotationBase::GetProperty(property);
}

// Refuses what GetProperty does not offer either, and also the file path, which can be read but
// not set. The rest is left to the base.
HRESULT CoAnnotationRasterImage::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
    case kPropFilePath:
        return E_NOTIMPL;
    case PROPID_TRANSPARENCY:
        // Frames of an animation are always drawn opaque.
        if (m_imageKind == IMAGE_ANIMATED_GIF)
            return E_NOTIMPL;
        break;
    default:
        break;
    }
    return CAnnotationBase::StoreProperty(property);
}

// ---------------------------------------------------------------------------
// Animation and page attachment

HRESULT CoAnnotationRasterImage::RegisterAppRequest(IRedrawAdvise* advisee)
{
    // The former advisee is kept for the comparison below: registering the same one twice must not
    // restart the current frame's delay.
    IRedrawAdvise* previous = m_pRedrawAdvise;
    m_pRedrawAdvise = advisee;
    if (advisee == nullptr) {
        CancelAnimatedGIFTimer();
        // The page lets go of the object: its pre-scaled bitmaps are made
        // again when it is next shown, not kept for every page visited.
        m_cacheRects.clear();
        // Both lists are emptied together because GetPreScaledImage checks only the length of the
        // rectangle list before it indexes the bitmaps.
        m_cacheBitmaps.clear();
    } else if (advisee != previous)
        ResumeAnimatedGIFTimer();
    return S_OK;
}

void CoAnnotationRasterImage::GoingOutOfScope()
{
    CancelAnimatedGIFTimer();
    // This call is virtual, so a derived kind's own detaching runs too; it also forgets the
    // advisee and drops the cached bitmaps.
    RegisterAppRequest(nullptr);
}

void CoAnnotationRasterImage::CancelAnimatedGIFTimer()
{
    // Set even when there is no timer object, so that a tick which still arrives is ignored by
    // OnTimer. The timer object itself is kept for the next resume.
    m_bTimerPaused = true;
    if (!m_pTimer)
        return;
    if (m_timerId != 0)
        m_pTimer->killTimer(m_timerId);
    m_timerId = 0;
}

void CoAnnotationRasterImage::ResumeAnimatedGIFTimer()
{
    const size_t count = m_frameDelays.GetCount();
    if (count > 1) {
        if (!m_pTimer)
            m_pTimer.reset(new AnnotationTimer<CoAnnotationRasterImage>(this));
        // One timer at a time, whoever resumes it.
        if (m_timerId != 0)
            m_pTimer->killTimer(m_timerId);
        // The frame may lie beyond a list of delays that has since become shorter; it restarts at
        // the first frame instead of reading past the end.
        if (m_currentFrame < 0 || size_t(m_currentFrame) >= count)
            m_currentFrame = 0;
        // The delay is that of the frame now showing: with delays 100, 50 and 200 and frame 1
        // current, the next tick comes after 50 ms.
        m_timerId = m_pTimer->startTimer(int(m_frameDelays[size_t(m_currentFrame)]));
    }
    m_bTimerPaused = false;
}

void CoAnnotationRasterImage::OnTimer()
{
    if (m_bTimerPaused)
        return;
    // The timer would repeat at the old interval, but each frame has its own delay, so it is
    // stopped here and started anew once the frame has advanced.
    CancelAnimatedGIFTimer();
    const size_t count = m_frameDelays.GetCount();
    // Wraps after the last frame: with three delays, frame 2 becomes 3 and then 0.
    ++m_currentFrame;
    if (count == 0 || size_t(m_currentFrame) >= count)
        m_currentFrame = 0;
    if (m_pRedrawAdvise == nullptr)
        return;
    // The page may let the object go while it redraws.
    CComPtr<IAnnotation4Base> keepAlive(static_cast<IAnnotation4Base*>(this));
    m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
    // Asked again because the page may have detached during the redraw; resuming regardless would
    // keep a timer running for an object that no page shows.
    if (m_pRedrawAdvise != nullptr)
        ResumeAnimatedGIFTimer();
}
