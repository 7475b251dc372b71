#include "AnnotationBase.h"

#include <cmath>

#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "SDMatrix.h"
#include "genguid.h"

boost::shared_ptr<IAnnotationResource> pAnnotationResource_G;

namespace {

const wchar_t kGuidPrefix[] = L"annotation.";
const int kGuidIdLength = 25;

CAtlString NewAnnotationGUID()
{
    return GenUUID::NewId(CAtlString(kGuidPrefix));
}

} // namespace

CAnnotationBase::CAnnotationBase(ITempFileManager* manager)
    : m_bHasAnimation(false),
      m_fAnimationOriginalX(ANNOTATION_UNSET_POSITION),
      m_fAnimationOriginalY(ANNOTATION_UNSET_POSITION),
      m_pTempFileManager(manager),
      m_strGUID(NewAnnotationGUID()),
      m_customProperties(17),
      m_bNewGuidNeeded(false),
      m_annotationID(-1),
      m_bResize(false),
      m_lockFlags(0),
      m_bGroupable(true),
      m_bGrouped(false),
      m_bCloner(false),
      m_downloadTag(-1),
      m_bGestureRotatable(true),
      m_bGestureScalable(true),
      m_animationSpeed(-1),
      m_animationOptions(-1),
      m_animationOccurs(-1),
      m_animationRepeats(0),
      m_lineColor(0xFFFFFFFE),
      m_place(0.0f, 0.0f, 640.0f, 480.0f),
      m_fAspectRatio(1.0f),
      m_rotationPoint(320.0f, 240.0f),
      m_fSelectionMargin(5.0f),
      m_bLinkEverywhere(false),
      m_linkType(LINK_TYPE_NONE),
      m_linkLaunch(0),
      m_soundLaunch(0),
      m_bThemeText(false),
      m_alpha(255),
      m_creationStartTime(0),
      m_pMatrix(new SDMatrix()),
      m_bFlipHorizontal(false),
      m_bFlipVertical(false),
      m_fRotation(0.0f),
      m_bDisguised(false),
      m_bLinkShow(true),
      m_pParent(nullptr),
      m_hitHandleType(0),
      m_bVisible(true),
      m_bBeingEdited(false),
      m_refCount(1)
{
}

CAnnotationBase::~CAnnotationBase()
{
    // The disguise (unique_ptr), the decorator entries and the scratch matrix
    // go with their members; the side file of custom properties stays.
    m_decorators.clear();
    m_pParent = nullptr;
}

// ---------------------------------------------------------------------------
// Reference counting and interface lookup

HRESULT CAnnotationBase::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base) {
        *ppvObject = static_cast<IAnnotation4Base*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CAnnotationBase::AddRef()
{
    return ULONG(++m_refCount);
}

ULONG CAnnotationBase::Release()
{
    if (m_refCount == 1) {
        m_refCount = 0;
        delete this;
        return 0;
    }
    return ULONG(--m_refCount);
}

// ---------------------------------------------------------------------------
// Identity

void CAnnotationBase::setNewGuidNeeded(bool needed)
{
    m_bNewGuidNeeded = needed;
}

bool CAnnotationBase::isNewGuidNeeded()
{
    return m_bNewGuidNeeded;
}

HRESULT CAnnotationBase::GenerateGUID()
{
    m_strGUID = NewAnnotationGUID();
    return CommitCustomProperties();
}

bool CAnnotationBase::IsWellFormedGUID(const CAtlString& guid)
{
    const int prefixLength = int(wcslen(kGuidPrefix));
    if (guid.GetLength() != prefixLength + kGuidIdLength)
        return false;
    if (guid.Left(prefixLength).Compare(kGuidPrefix) != 0)
        return false;
    for (int i = prefixLength; i < guid.GetLength(); ++i) {
        wchar_t c = guid[i];
        if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'V')))
            return false;
    }
    return true;
}

COrvelFilePath CAnnotationBase::GetPathToSoundFile()
{
    if (m_pTempFileManager == nullptr)
        return COrvelFilePath(m_strSoundToken);
    return m_pTempFileManager->GetPathNameForToken(m_strSoundToken);
}

// ---------------------------------------------------------------------------
// Parent, grouping, visibility, disguise

bool CAnnotationBase::HasAnnotationParent()
{
    return m_pParent != nullptr;
}

CComPtr<IAnnotation4Base> CAnnotationBase::GetAnnotationParent()
{
    return CComPtr<IAnnotation4Base>(m_pParent);
}

void CAnnotationBase::SetAnnotationParent(const CComPtr<IAnnotation4Base>& parent)
{
    m_pParent = parent.p;
}

void CAnnotationBase::SetGrouped(bool grouped)
{
    m_bGrouped = grouped;
}

bool CAnnotationBase::IsGrouped() const
{
    return m_bGrouped;
}

bool CAnnotationBase::IsVisible() const
{
    return m_bVisible;
}

void CAnnotationBase::SetVisibility(bool visible)
{
    m_bVisible = visible;
}

void CAnnotationBase::SetLinkShow(bool show)
{
    m_bLinkShow = show;
}

bool CAnnotationBase::CanBeDroppedIntoTable() const
{
    return true;
}

bool CAnnotationBase::CanDisguise() const
{
    return false;
}

bool CAnnotationBase::IsDisguised() const
{
    return m_bDisguised;
}

void CAnnotationBase::SetDisguised(bool disguised)
{
    if (!CanDisguise())
        return;
    if (disguised && !m_pDisguise) {
        CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
        IDisguise* disguise = factory->GetRandomDisguise();
        if (disguise != nullptr) {
            m_pDisguise.reset(disguise);
            m_pDisguise->SetColor(factory->GetNextColor());
        }
    }
    m_bDisguised = disguised;
}

void CAnnotationBase::ChangeDisguise(bool newKind, bool newColor)
{
    if (!m_pDisguise)
        return;
    CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
    Color color = newColor ? factory->GetNextColor() : m_pDisguise->GetColor();
    if (newKind) {
        m_pDisguise.reset(factory->GetRandomDisguise());
        if (!m_pDisguise)
            return;
    }
    m_pDisguise->SetColor(color);
}

bool CAnnotationBase::NeedsLegacySave(XSAVE mode) const
{
    return (mode == XSAVE_LEGACY_9 || mode == XSAVE_LEGACY_8) && (m_bFlipHorizontal || m_bFlipVertical);
}

// ---------------------------------------------------------------------------
// Plain slots whose base behaviour is "nothing"

void CAnnotationBase::SetRuntimeAttribute(const AnnotationRuntime::CAttribute&) {}
void CAnnotationBase::GetRuntimeAttribute(AnnotationRuntime::CQueryAttribute&) {}
void CAnnotationBase::SetCalculateStraightLineEndPropertyNeeded(bool) {}

CAtlString CAnnotationBase::getPlainText() const
{
    return CAtlString();
}

HRESULT CAnnotationBase::LoadFromISF(long*, int, long, float, long)
{
    return E_NOTIMPL;
}

void CAnnotationBase::ResumeTimer() {}
void CAnnotationBase::CancelTimer() {}
void CAnnotationBase::ShowSpinner() {}
void CAnnotationBase::HideSpinner() {}

static HRESULT EmptyAndRefuse(CRect* invalid)
{
    if (invalid != nullptr)
        invalid->SetRectEmpty();
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::EraseCircle(tagPOINT, int, CRect* invalid)
{
    return EmptyAndRefuse(invalid);
}

HRESULT CAnnotationBase::EraseRegion(SDRegion&, CRect* invalid)
{
    return EmptyAndRefuse(invalid);
}

HRESULT CAnnotationBase::ErasePolygon(const PointF*, CRect* invalid)
{
    return EmptyAndRefuse(invalid);
}

HRESULT CAnnotationBase::DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* rect, bool flag, float zoom)
{
    RectF area(0.0f, 0.0f, 10000.0f, 10000.0f);
    if (rect != nullptr)
        area = RectF(float(rect->left), float(rect->top), float(rect->right - rect->left),
                     float(rect->bottom - rect->top));
    return DrawAnnotation(gc, area, flag, zoom);
}

HRESULT CAnnotationBase::GetAnnotationAsVectorList(bool, CAtlArray<tagPenPointF>&, bool)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::InitializeAnnotationFromVectorList(CAtlArray<PointF>&)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::OnCreateButtonDown(const SDGraphicsContextPtr&, float, float, unsigned, float)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::OnCreateMouseMove(const SDGraphicsContextPtr&, float, float, unsigned, float, tagRECT*)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::OnCreateButtonUp(const SDGraphicsContextPtr&, float, float, float)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::RestoreFromErasing(bool* changed, CAnnotationArray&)
{
    if (changed != nullptr)
        *changed = false;
    return E_NOTIMPL;
}


bool CAnnotationBase::IsVertexDisplayEnabled() { return false; }
bool CAnnotationBase::IsSideLengthsDisplayEnabled() { return false; }
bool CAnnotationBase::IsInterialAngleDisplayEnabled() { return false; }
bool CAnnotationBase::IsVertexPointDisplayEnabled() { return false; }
bool CAnnotationBase::IsVertexDisplayAllowed() { return false; }
void CAnnotationBase::MoveVertex(PointF, bool) {}
void CAnnotationBase::ToggleInteriorAngleDisplay() {}
void CAnnotationBase::ToggleSideLengthsDisplay() {}
void CAnnotationBase::ToggleVertexPointDisplay() {}
void CAnnotationBase::ToggleVertexDisplay() {}
bool CAnnotationBase::IsShapeDivisionAllowed() { return false; }
void CAnnotationBase::DivideShape(unsigned, CAtlArray<CComPtr<IAnnotation4Base>>&) {}
bool CAnnotationBase::IsResizeAlwayConstrained() { return false; }

HITTEST CAnnotationBase::ATSelectAnnotationIfHit(PointF)
{
    return HITTEST(HITTEST_NOTHING);
}

void CAnnotationBase::GoingOutOfScope() {}

void CAnnotationBase::AdjustBoundingRectToSelectionRect(RectF&, float) {}

HRESULT CAnnotationBase::OnLButtonUp(unsigned, PointF, float)
{
    return S_OK;
}

HRESULT CAnnotationBase::AdviseInvalidateRect(const tagRECT*, bool)
{
    return S_OK;
}

CComPtr<IAnnotation4Base> CAnnotationBase::GetInjectionAnnotation(SDGraphicsContextPtr)
{
    return CComPtr<IAnnotation4Base>();
}

int CAnnotationBase::GesturesWanted(PointF, float)
{
    return -1;
}

int CAnnotationBase::GetShapeHitType() const
{
    return 0;
}

int CAnnotationBase::GetHitHandleType()
{
    return m_hitHandleType;
}

bool CAnnotationBase::GetDragFlag()
{
    return false;
}

void CAnnotationBase::SetDragFlag(bool) {}
void CAnnotationBase::SetDragValue(PointF) {}
void CAnnotationBase::ValidateBoundingRect(RectF&) {}

HRESULT CAnnotationBase::ParseInfoFromXML(TiXmlElement* element)
{
    return LoadFromXML(element);
}

void CAnnotationBase::AdjustSelectionRectToBoundingRect(RectF&, float) {}
void CAnnotationBase::AdjustResizeRectToConnectionRect(RectF&, float) {}

bool CAnnotationBase::AllowResize()
{
    return (m_lockFlags & ANNOTATION_LOCK_RESIZE) == 0 && !m_bDisguised;
}

bool CAnnotationBase::AllowRotate()
{
    return !m_bDisguised;
}

bool CAnnotationBase::HasMoveHandle()
{
    return false;
}

bool CAnnotationBase::ShouldDrawSelectionRectangle()
{
    return true;
}

void CAnnotationBase::AdjustBoundingRectHeight(RectF&) {}

HITTEST CAnnotationBase::HitTestAnnotationAgainstVertex(PointF)
{
    return HITTEST(HITTEST_NOTHING);
}
