#include "NotePageModel.h"

#include <algorithm>

#include "AnnotationTypes.h"
#include "DirectoryManipulator.h"
#include "FoliosetNotifier.h"
#include "FoliosetTheme.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "MathUtilities.h"
#include "PageObjectProperties.h"
#include "SDBitmap.h"
#include "genguid.h"

using namespace PageObjects;

namespace {

const wchar_t kPageGuidPrefix[] = L"page.";
// Names the system's page namespace; the page GUID follows directly. It is
// the prefix under which the response graph and the gradebook name a
// question page, so that the page finds its own entries there.
const wchar_t kPageUrnPrefix[] = L"urn:folioset:";
const int kThumbnailHeight = 60;
const int kThumbnailStartWidth = 80;
// Objects that reach below the page grow it by this margin.
const int kHeightMargin = 30;
const ULONG kShadeWholePage = 15;

int Bottom(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // A damaged file's object can reach beyond the int range: it stops there.
    return CMathUtilities::Truncate(bottom);
}

// The height that holds a bottom with the margin below it, at most the
// highest page (the sum taken where it cannot overflow).
int WithMargin(int bottom, int highest)
{
    return std::min(bottom, highest - kHeightMargin) + kHeightMargin;
}

CQuestionMetadataStrings& MutableQuestionMetadataStrings()
{
    static CQuestionMetadataStrings texts = {L"Correct answer: %s",       L"Your answer: %s",
                                             L"Correct!",                 L"Names not remembered",
                                             L"You skipped this question", L"The student's answer:"};
    return texts;
}

}  // namespace

const CQuestionMetadataStrings& QuestionMetadataStrings()
{
    return MutableQuestionMetadataStrings();
}

void CNotePageModel__SetQuestionMetadataStrings(const CAtlString& correctAnswer, const CAtlString& yourAnswer,
                                                const CAtlString& correct, const CAtlString& anonymousAnswers,
                                                const CAtlString& skipped, const CAtlString& theStudentsAnswer)
{
    CQuestionMetadataStrings& texts = MutableQuestionMetadataStrings();
    texts.correctAnswer = correctAnswer;
    texts.yourAnswer = yourAnswer;
    texts.correct = correct;
    texts.anonymousAnswers = anonymousAnswers;
    texts.skipped = skipped;
    texts.theStudentsAnswer = theStudentsAnswer;
}

RectF MakeRectF(const CRect& rect)
{
    return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                 static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
}

CAutoDirectoryDestructor::~CAutoDirectoryDestructor()
{
    CDirectoryManipulator::RemoveDirectoryAndContents(m_Folder);
}

CNotePageModel::CNotePageModel(IFoliosetDocument* document, PAGE_ID page, const CAtlString& name)
    : m_nThumbnailWidth(kThumbnailStartWidth),
      m_nMultiSizeThumbnailWidth(0),
      m_nMultiSizeThumbnailHeight(0),
      m_nLowerLayerCount(0),
      m_nBackupLowerLayerCount(0),
      m_PageId(page),
      m_pDoc(document),
      m_rcScreenCurtain(0, 0, 0, 0),
      m_rcLastShade(0, 0, 0, 0),
      m_rcOldShade(0, 0, 0, 0),
      m_nShadeType(0),
      m_nPageHeight(kMinPageHeight),
      m_strPageName(name),
      m_strInitialName(name),
      m_bThemeDesignPage(false),
      m_bMixedRealityMode(false)
{
    m_strPageGuid = GenUUID::NewId(kPageGuidPrefix);
    m_MasterList.SetPlaceListener(this);
    m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFFFFFFFFu);
    m_pThumbnail.reset(new SDBitmap(kThumbnailStartWidth, kThumbnailHeight));
    // Drawn when first shown: a page read from a file replaces it at once.
    DeferThumbnail();
}

CNotePageModel::~CNotePageModel()
{
    EmptyModel();
}

CFoliosetNotifier* CNotePageModel::Notifier()
{
    return m_pDoc != nullptr ? m_pDoc->GetNotifier() : nullptr;
}

// --- Identity ------------------------------------------------------------------

CAtlString CNotePageModel::GetPageUrn()
{
    return CAtlString(kPageUrnPrefix) + m_strPageGuid;
}

CAtlString CNotePageModel::getPageGuid()
{
    return m_strPageGuid;
}

void CNotePageModel::setNewPageGuid(const wchar_t* guid)
{
    m_strPageGuid = guid != nullptr ? CAtlString(guid) : GenUUID::NewId(kPageGuidPrefix);
}

CAtlString CNotePageModel::GetXmlId()
{
    return m_strPageGuid;
}

PAGE_ID CNotePageModel::GetUniquePageID()
{
    return m_PageId;
}

// --- Height --------------------------------------------------------------------

int CNotePageModel::GetPageHeight()
{
    return m_nPageHeight;
}

void CNotePageModel::SetPageHeight(int height)
{
    if (height > kMaxPageHeight)
        return;
    m_nPageHeight = kMinPageHeight;
    RecalculatePageHeight();
    if (height > m_nPageHeight)
        m_nPageHeight = height;
    SynchronizeThumbnailBitmap();
}

bool CNotePageModel::RecalculatePageHeight()
{
    int needed = m_nPageHeight;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr)
            needed = std::max(needed, Bottom(object));
    }
    int pattern = m_nPageHeight;
    if (m_pProtectedNonRepeatingPattern != nullptr)
        pattern = std::max(pattern, Bottom(m_pProtectedNonRepeatingPattern));
    return GrowPageHeightTo(std::max(needed, pattern));
}

bool CNotePageModel::GrowPageHeightFor(IAnnotation4Base* object)
{
    if (m_bBottomsUnknown) {
        ForgetBottoms();
        m_bBottomsUnknown = false;
        return RecalculatePageHeight();
    }
    const ANNOTATION_ID given = object != nullptr ? IdOf(object) : -1;
    int lowest = std::max(object != nullptr ? Bottom(object) : m_nPageHeight, m_nReadBottom);
    m_nReadBottom = INT_MIN;
    const auto lookAt = [&](ANNOTATION_ID id) {
        if (id == given || !IsInForegroundList(id))
            return;
        CComPtr<IAnnotation4Base> other = FindInMasterList(id);
        if (other != nullptr)
            lowest = std::max(lowest, Bottom(other));
    };
    for (ANNOTATION_ID id : m_UngrownObjects)
        lookAt(id);
    m_UngrownObjects.clear();
    // Objects that cannot tell of their moves are few (question answers):
    // they are asked each time.
    for (ULONG id : m_MasterList.PlacesNotTold())
        lookAt(ANNOTATION_ID(id));
    if (m_pProtectedNonRepeatingPattern != nullptr)
        lowest = std::max(lowest, Bottom(m_pProtectedNonRepeatingPattern));
    return GrowPageHeightTo(lowest);
}

void CNotePageModel::NoteGeometryChanged(ANNOTATION_ID id)
{
    // Past a few, asking every object costs no more than keeping them.
    const size_t kMostKept = 64;
    if (m_bBottomsUnknown || std::find(m_UngrownObjects.begin(), m_UngrownObjects.end(), id) != m_UngrownObjects.end())
        return;
    if (m_UngrownObjects.size() >= kMostKept)
        ForgetBottoms();
    else
        m_UngrownObjects.push_back(id);
}

void CNotePageModel::AnnotationPlaceChanged(IAnnotation4Base* object)
{
    if (!m_bBottomsUnknown)
        NoteGeometryChanged(IdOf(object));
}

void CNotePageModel::ForgetBottoms()
{
    m_bBottomsUnknown = true;
    m_UngrownObjects.clear();
    m_nReadBottom = INT_MIN;
}

void CNotePageModel::StartReadBottoms()
{
    ForgetBottoms();
    m_bBottomsUnknown = false;
}

void CNotePageModel::NoteReadBottom(IAnnotation4Base* object)
{
    if (object != nullptr)
        m_nReadBottom = std::max(m_nReadBottom, Bottom(object));
}

bool CNotePageModel::GrowPageHeightTo(int bottom)
{
    if (m_nPageHeight >= bottom)
        return false;
    const int needed = WithMargin(bottom, kMaxPageHeight);
    if (m_nPageHeight >= needed)
        return false;
    m_nPageHeight = needed;
    return true;
}

int CNotePageModel::GetUsedPageHeight()
{
    int used = kMinPageHeight;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr)
            used = std::max(used, Bottom(object));
    }
    if (used <= m_nPageHeight)
        return used;
    return WithMargin(used, kMaxPageHeight);
}

// --- Name -------------------------------------------------------------------------

void CNotePageModel::SetPageName(const CAtlString& name)
{
    m_strPageName = name;
}

CAtlString CNotePageModel::GetPageName()
{
    return m_strPageName;
}

bool CNotePageModel::IsPageRenamed()
{
    return m_strPageName.Compare(m_strInitialName) != 0;
}

// --- Background ---------------------------------------------------------------------

void CNotePageModel::SetBackgroundColor(ULONG colorref)
{
    const ULONG red = colorref & 0xFF;
    const ULONG green = (colorref >> 8) & 0xFF;
    const ULONG blue = (colorref >> 16) & 0xFF;
    m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFF000000u | (red << 16) | (green << 8) | blue);
    UpdateThemeController();
}

void CNotePageModel::SetBackgroundBrush(const SDBrushConfigure& brush)
{
    m_BackgroundBrush = brush;
    UpdateThemeController();
}

COLORREF CNotePageModel::GetBackgroundColor()
{
    return m_BackgroundBrush.Pseudo_GetColor();
}

SDBrushConfigure& CNotePageModel::GetBackgroundBrush()
{
    return m_BackgroundBrush;
}

// A page whose theme is changed by hand no longer follows the theme.
void CNotePageModel::UpdateThemeController()
{
    if (m_pPageTheme == nullptr || m_pDoc == nullptr)
        return;
    boost::shared_ptr<IFoliosetThemeController> themes = m_pDoc->GetThemeController();
    if (themes != nullptr)
        themes->Update(m_PageId);
}

// --- Screen shade --------------------------------------------------------------------

void CNotePageModel::SetScreenCurtain(CRect rect, ULONG type)
{
    m_rcScreenCurtain = rect;
    m_nShadeType = type;
    switch (type) {
    case 2:
        if (m_rcScreenCurtain.top <= 14) {
            m_rcScreenCurtain.top = 0;
            m_nShadeType = kShadeWholePage;
        }
        break;
    case 1:
        if (m_rcScreenCurtain.bottom > GetPageHeight() - 15) {
            m_rcScreenCurtain.bottom = GetPageHeight();
            m_nShadeType = kShadeWholePage;
        }
        break;
    case 8:
        if (m_rcScreenCurtain.left <= 14) {
            m_rcScreenCurtain.left = 0;
            m_nShadeType = kShadeWholePage;
        }
        break;
    case 4:
        if (m_rcScreenCurtain.right >= kPageWidth - 14) {
            m_rcScreenCurtain.right = kPageWidth;
            m_nShadeType = kShadeWholePage;
        }
        break;
    default:
        break;
    }
}

ULONG CNotePageModel::GetScreenCurtain(CRect& rect)
{
    rect = m_rcScreenCurtain;
    return m_nShadeType;
}

void CNotePageModel::ShadeLayerMouseUp(CRect rect)
{
    m_rcOldShade = m_rcLastShade;
    m_rcLastShade = rect;
}

ULONG CNotePageModel::GetOldShade(CRect& rect)
{
    rect = m_rcOldShade;
    return m_nShadeType;
}

// --- Theme, script, mixed reality, response attributes ---------------------------------

boost::shared_ptr<CFoliosetTheme> CNotePageModel::GetPageTheme()
{
    return m_pPageTheme;
}

void CNotePageModel::SetPageTheme(boost::shared_ptr<CFoliosetTheme> theme)
{
    m_pPageTheme = theme;
}

bool CNotePageModel::IsThemeAppliedOnAPage()
{
    return m_pPageTheme != nullptr;
}

CAtlString CNotePageModel::GetThemeID() const
{
    return m_pPageTheme != nullptr ? m_pPageTheme->GetThemeID() : CAtlString();
}

bool CNotePageModel::IsThemeDesignPage()
{
    return m_bThemeDesignPage;
}

void CNotePageModel::SetThemeDesignPageFlag(bool flag)
{
    m_bThemeDesignPage = flag;
}

void CNotePageModel::SetPageScript(CAtlString script)
{
    m_strPageScript = script;
}

CAtlString CNotePageModel::GetPageScript()
{
    return m_strPageScript;
}

bool CNotePageModel::GetMixedRealityMode() const
{
    return m_bMixedRealityMode;
}

void CNotePageModel::SetMixedRealityMode(bool on)
{
    m_bMixedRealityMode = on;
}

bool CNotePageModel::IsMixedRealityHotSpot() const
{
    return m_pMixedRealityHotspots != nullptr && m_pMixedRealityHotspots->IsEnable();
}

void CNotePageModel::SetAsMixedRealityHotSpot()
{
    if (m_pMixedRealityHotspots == nullptr)
        m_pMixedRealityHotspots.reset(new CMixedRealityHotspot());
    m_pMixedRealityHotspots->SetEnable(true);
}

boost::shared_ptr<CMixedRealityHotspot> CNotePageModel::GetMixedRealityHotspots() const
{
    return m_pMixedRealityHotspots;
}

CTallixPageAttr* CNotePageModel::GetTallixPageAttr()
{
    return &m_TallixPageAttr;
}

CAtlString CNotePageModel::GetCoverPageTitle()
{
    if (m_TallixPageAttr.m_pTitlePage == nullptr)
        return CAtlString();
    return m_TallixPageAttr.m_pTitlePage->m_strTitle;
}

// --- Thumbnail -----------------------------------------------------------------------------

int CNotePageModel::GetThumbnailWidth()
{
    return m_nThumbnailWidth;
}

void CNotePageModel::RequestThumbnailRedraw()
{
    CFoliosetNotifier* notifier = Notifier();
    if (notifier != nullptr)
        notifier->InvalidateThumbnail(m_PageId);
}

// --- Emptying ------------------------------------------------------------------------------

void CNotePageModel::EmptyModel()
{
    POSITION pos = m_MasterList.GetStartPosition();
    while (pos != nullptr) {
        IAnnotation4Base* object = m_MasterList.GetNextValue(pos);
        if (object == nullptr)
            continue;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (type != ANNOTATION_FLASH && type != ANNOTATION_VIDEO && type != ANNOTATION_FLASHPANEL)
            continue;
        CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
        if (flash != nullptr)
            flash->UnhookControls();
    }
    EmptyMasterList();
    m_GuidMap.RemoveAll();
    m_ForegroundList.RemoveAll();
    m_nLowerLayerCount = 0;
    ForgetBottoms();
}

void CNotePageModel::EmptyMasterList()
{
    POSITION pos = m_MasterList.GetStartPosition();
    while (pos != nullptr) {
        IAnnotation4Base* object = m_MasterList.GetNextValue(pos);
        CComPtr<IThumbnailRedrawAdvisor> advisor =
            Query<IThumbnailRedrawAdvisor>(object, UUID_IThumbnailRedrawAdvisor);
        if (advisor != nullptr)
            advisor->UnsetThumbnailRedrawAdvise();
    }
    m_MasterList.RemoveAll();
}
