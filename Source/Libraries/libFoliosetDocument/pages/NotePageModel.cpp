/*
 * Builds the page model and keeps its simple state: identity, height, background, screen shade,
 * theme and mixed-reality flags. Most setters follow one path: ask MayChangePage, store the value,
 * then note the change in m_Changes, whose listener passes it to the document's notifier. Listed
 * objects report their moves, points and contents back through the listener methods, which weigh
 * new stroke points against m_PointBudget and remember whose bottoms the height must still be
 * grown to. GrowPageHeightFor later uses up that memory, falling back to a look at every object
 * when it was forgotten. The destructor detaches the listener before it empties the lists.
 */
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

// Generated page GUIDs start with this, so the URN of such a page reads "urn:folioset:page."
// followed by the new id.
const wchar_t kPageGuidPrefix[] = L"page.";
// Names the system's page namespace; the page GUID follows directly. It is
// the prefix under which the response graph and the gradebook name a
// question page, so that the page finds its own entries there.
const wchar_t kPageUrnPrefix[] = L"urn:folioset:";
// With the start width of 80 this is a tenth of a new page, which is 800 by 600.
const int kThumbnailHeight = 60;
const int kThumbnailStartWidth = 80;
// Objects that reach below the page grow it by this margin.
const int kHeightMargin = 30;
// The sum of the four edge types 1, 2, 4 and 8 that SetScreenCurtain handles.
const ULONG kShadeWholePage = 15;

// What an object answers for a change its page refused, each cause its
// own: a stroke too long, a page kept as its file holds it, and every other
// refusal the page's want of room.
HRESULT ObjectsAnswer(HRESULT refusal)
{
    if (refusal == CPagePointBudget::kStrokeTooLong)
        return IAnnotationChangeListener::kStrokeTooLong;
    if (refusal == INotePageModel::kKeptAsStored)
        return INotePageModel::kKeptAsStored;
    return IAnnotationChangeListener::kRefusedByPage;
}

int Bottom(IAnnotation4Base* object)
{
    // The four start at 0, so an object that writes no position counts as bottom 0 and cannot grow
    // the page.
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // A damaged file's object can reach beyond the int range: it stops there.
    return CMathUtilities::Truncate(bottom);
}

// The height that holds a bottom with the margin below it, at most the
// highest page (the sum taken where it cannot overflow).
int WithMargin(int bottom, int highest)
{
    // The bottom is capped before the margin is added. With a highest page of 6000, a bottom of
    // 700 gives 730, while 5990 is first cut to 5970 and gives 6000; even the largest int ends at
    // 6000.
    return std::min(bottom, highest - kHeightMargin) + kHeightMargin;
}

// The texts live in a function-local static, built on first use, so they are ready however early
// in the process they are asked for. The initialisers stand in the order of the struct's fields.
CQuestionMetadataStrings& MutableQuestionMetadataStrings()
{
    static CQuestionMetadataStrings texts = {L"Correct answer: %s",       L"Your answer: %s",
                                             L"Correct!",                 L"Names not remembered",
                                             L"You skipped this question", L"The student's answer:"};
    return texts;
}

}  // namespace


// The reference is to the live texts, not to a snapshot: a later replacement of the six shows
// through a reference already held.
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

// CRect holds edges while RectF takes a size, so the right and bottom edges become differences:
// (10, 20, 110, 70) gives x 10, y 20, width 100, height 50.
RectF MakeRectF(const CRect& rect)
{
    return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                 static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
}

// The class cannot be copied, so a single object answers for the folder and the removal runs once
// per guard.
CAutoDirectoryDestructor::~CAutoDirectoryDestructor()
{
    CDirectoryManipulator::RemoveDirectoryAndContents(m_Folder);
}

// The document may be null: Notifier and the other users of m_pDoc here test it first. The name is
// stored twice, so that IsPageRenamed can compare the current name with the first one.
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
    // The list gets both listeners while it is still empty, so that no object can enter it
    // unheard.
    m_MasterList.SetChangeListener(this);
    m_MasterList.SetReplacedListener(
        [this](ANNOTATION_ID id, IAnnotation4Base* now) { ListedObjectReplaced(id, now); });
    // Whatever follows the page hears every change of it from here.
    m_Changes.SetListener([this] {
        // The notifier is looked up at each change instead of being kept, so the page follows
        // whatever the document answers at that moment.
        if (CFoliosetNotifier* notifier = Notifier())
            notifier->PageStateChanged(m_PageId);
    });
    m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFFFFFFFFu);
    m_pThumbnail.reset(new SDBitmap(kThumbnailStartWidth, kThumbnailHeight));
    // Drawn when first shown: a page read from a file replaces it at once.
    DeferThumbnail();
}

CNotePageModel::~CNotePageModel()
{
    // A page going away changes nothing the document keeps.
    m_Changes.SetListener(nullptr);
    // With the listener gone, the change that EmptyModel notes at its end no longer reaches the
    // notifier.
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

bool CNotePageModel::setNewPageGuid(const wchar_t* guid)
{
    if (!MayChangePage())
        return false;
    // Null asks for a fresh GUID with the page prefix; any other string, an empty one included, is
    // taken as given.
    m_strPageGuid = guid != nullptr ? CAtlString(guid) : GenUUID::NewId(kPageGuidPrefix);
    NotePageChanged();
    return true;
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

// The height is worked out anew from the minimum, so this is the route by which a page can shrink.
// With the lowest object at 700, a request for 650 gives 730 and a request for 900 gives 900.
bool CNotePageModel::SetPageHeight(int height)
{
    // A height above the limit is answered before MayChangePage is asked, so it brings no refusal
    // notice even on a page kept as stored.
    if (height > kMaxPageHeight)
        return true;
    if (!MayChangePage())
        return false;
    const int before = m_nPageHeight;
    // RecalculatePageHeight starts from the current height and can only raise it; without this
    // reset the old height would remain the floor.
    m_nPageHeight = kMinPageHeight;
    RecalculatePageHeight();
    if (height > m_nPageHeight)
        m_nPageHeight = height;
    // A height kept as it was leaves the thumbnail as it was: a zoom to fit
    // on a page just opened would draw every object of it again for nothing.
    if (m_nPageHeight == before)
        return true;
    NotePageChanged();
    SynchronizeThumbnailBitmap();
    return true;
}

// Both maxima start at the current height, so the result cannot be lower. Ids without a listed
// object are passed over, and of the protected patterns only the non-repeating one counts.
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
    // The pending ids were dropped when the bottoms were forgotten, so every foreground object is
    // asked. The flag is cleared first, since that full look answers for all of them and tracking
    // can start afresh.
    if (m_bBottomsUnknown) {
        ForgetBottoms();
        m_bBottomsUnknown = false;
        return RecalculatePageHeight();
    }
    // The given object's bottom is read directly below, so lookAt skips its id. Without an object,
    // -1 stands in and the current height is the starting value, which by itself causes no growth.
    const ANNOTATION_ID given = object != nullptr ? IdOf(object) : -1;
    int lowest = std::max(object != nullptr ? Bottom(object) : m_nPageHeight, m_nReadBottom);
    // The read bottom is used up here. From now on the object that set it is tracked like the
    // others when it moves, instead of forcing a look at the whole page.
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
    // Ids that were not in the foreground are dropped too, without having been measured.
    m_UngrownObjects.clear();
    // Objects that cannot tell of their moves are few (question answers):
    // they are asked each time.
    for (ULONG id : m_MasterList.PlacesNotTold())
        lookAt(ANNOTATION_ID(id));
    if (m_pProtectedNonRepeatingPattern != nullptr)
        lowest = std::max(lowest, Bottom(m_pProtectedNonRepeatingPattern));
    return GrowPageHeightTo(lowest);
}

// Keeps the id for the next growing, once however often the object moves. When 64 ids are already
// waiting, another new one drops them all and makes the next GrowPageHeightFor ask every object.
// While the bottoms are unknown nothing is kept, as that full look is due anyway.
void CNotePageModel::NoteGeometryChanged(ANNOTATION_ID id)
{
    m_ForegroundList.Reach().Changed(id);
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
    const ANNOTATION_ID id = IdOf(object);
    m_ForegroundList.Reach().Changed(id);
    // The object whose bottom was the lowest read moved: another read object
    // may be the lowest now, or none reach that far.
    if (m_nReadBottom != INT_MIN && id == m_nReadBottomId)
        ForgetBottoms();
    else if (!m_bBottomsUnknown)
        NoteGeometryChanged(id);
    m_Changes.Note(CPageChanges::Kind::Moved, id);
}

void CNotePageModel::AnnotationMarkingChanged(IAnnotation4Base* object)
{
    m_Changes.Note(CPageChanges::Kind::Marked, IdOf(object));
}

HRESULT CNotePageModel::AnnotationPointsChanging(IAnnotation4Base* object, size_t from, size_t to)
{
    // Growing a stroke from 120 to 150 points asks room for 30 more and gives 150 as the longest
    // stroke, so that both the page's room and the single stroke's limit are weighed. A stroke
    // that keeps its length or gets shorter needs just a page that may change.
    const HRESULT room = to > from ? TakeRoom(to - from, 0, to, object) : MayChangePage() ? S_OK : kKeptAsStored;
    if (FAILED(room))
        return ObjectsAnswer(room);
    // The change is noted as part of granting it, so an accepted request needs no second report
    // for the same points.
    AnnotationPointsWritten(object);
    return S_OK;
}

void CNotePageModel::AnnotationPointsWritten(IAnnotation4Base* object)
{
    m_Changes.Note(CPageChanges::Kind::Points, IdOf(object));
    NoteGeometryChanged(IdOf(object));
}

// Weighs the strokes entering a group-like holder against those leaving it in the same change.
// With 500 points coming and 450 going, both figures reach the budget together, so the swap is not
// judged as 500 extra. Nothing is noted yet: AnnotationContentsChanged does that once the contents
// have changed.
HRESULT CNotePageModel::AnnotationContentsChanging(IAnnotation4Base* holder, const CAnnotationArray& coming,
                                                   const CAnnotationArray& leaving)
{
    size_t longest = 0;
    size_t adding = 0;
    // The same variable is handed to each call, so that the limit on one stroke is weighed across
    // all the objects coming in.
    for (size_t i = 0; i < coming.GetCount(); ++i)
        adding += CPagePointBudget::StrokePointsOf(coming[i], longest);
    size_t gone = 0;
    for (size_t i = 0; i < leaving.GetCount(); ++i)
        gone += CPagePointBudget::StrokePointsOf(leaving[i]);
    const HRESULT room = adding > 0 ? TakeRoom(adding, gone, longest, holder) : MayChangePage() ? S_OK : kKeptAsStored;
    return FAILED(room) ? ObjectsAnswer(room) : S_OK;
}

void CNotePageModel::AnnotationContentsChanged(IAnnotation4Base* holder)
{
    const ANNOTATION_ID id = IdOf(holder);
    m_Changes.Note(CPageChanges::Kind::Contents, id);
    NoteGeometryChanged(id);
}

void CNotePageModel::AnnotationPropertyChanged(IAnnotation4Base* object, PROPERTYID)
{
    NotePropertyChanged(IdOf(object));
}

void CNotePageModel::NotePropertyChanged(ANNOTATION_ID id)
{
    // The kind of property is not passed on: the note names just the object.
    m_Changes.Note(CPageChanges::Kind::Property, id);
    // A creative pen's type decides how it is erased.
    m_ForegroundList.Reach().Changed(id);
}

void CNotePageModel::ListedObjectReplaced(ANNOTATION_ID id, IAnnotation4Base* now)
{
    // Counted as coming on, whether or not the object it replaced goes: the
    // count may stand above what the page holds, never below.
    size_t longest = 0;
    // The points are added without asking whether they fit, because the object is already in the
    // list and can no longer be refused here.
    m_PointBudget.Add(CPagePointBudget::StrokePointsOf(now, longest));
    // The new object may reach lower than the one it replaced, or no longer
    // as low as the read bottom it set.
    if (m_nReadBottom != INT_MIN && id == m_nReadBottomId)
        ForgetBottoms();
    else if (!m_bBottomsUnknown)
        NoteGeometryChanged(id);
    m_Changes.Note(CPageChanges::Kind::Replaced, id);
    m_ForegroundList.Reach().Changed(id);
}

// --- Changes and what the page may hold -------------------------------------------

void CNotePageModel::Refused(HRESULT why)
{
    if (m_pDoc != nullptr)
        m_pDoc->PageChangeRefused(m_PageId, why);
}

// A refusal is told to the document at once. Call this when a change is really about to be made;
// several setters first return for an unchanged value, so that setting the same value again brings
// no notice.
bool CNotePageModel::MayChangePage()
{
    if (!m_bKeptAsStored)
        return true;
    Refused(kKeptAsStored);
    return false;
}

// Takes the room, unlike RoomFor, which asks Fits and leaves the count alone. A change that adds
// no points skips the budget, so it can be refused just for a page kept as stored.
HRESULT CNotePageModel::TakeRoom(size_t adding, size_t leaving, size_t longest, IAnnotation4Base* subject)
{
    if (!MayChangePage())
        return kKeptAsStored;
    const HRESULT room = adding == 0 ? S_OK : m_PointBudget.Take(adding, leaving, longest, *this);
    // Strokes growing on an object that is not on the page take no room there.
    if (SUCCEEDED(room) || (subject != nullptr && !IsOnPage(subject)))
        return S_OK;
    Refused(room);
    return room;
}

HRESULT CNotePageModel::CheckRoomFor(IAnnotation4Base* object)
{
    if (!MayChangePage())
        return kKeptAsStored;
    size_t longest = 0;
    const size_t adding = CPagePointBudget::StrokePointsOf(object, longest);
    return RoomFor(adding, 0, longest);
}

HRESULT CNotePageModel::RoomFor(size_t adding, size_t leaving, size_t longest)
{
    const HRESULT room = adding == 0 ? S_OK : m_PointBudget.Fits(adding, leaving, longest, *this);
    if (FAILED(room))
        Refused(room);
    return room;
}

void CNotePageModel::ForgetBottoms()
{
    // Flag, pending ids and read bottom are reset together: with the flag set, the other two would
    // be partial knowledge, and the next growing must not rely on them.
    m_bBottomsUnknown = true;
    m_UngrownObjects.clear();
    m_nReadBottom = INT_MIN;
}

void CNotePageModel::StartReadBottoms()
{
    ForgetBottoms();
    // Clearing the flag again makes the next growing trust the tracked bottoms, so from here each
    // object read has to pass through NoteReadBottom.
    m_bBottomsUnknown = false;
}

void CNotePageModel::NoteReadBottom(IAnnotation4Base* object)
{
    if (object == nullptr)
        return;
    const int bottom = Bottom(object);
    // The comparison is strict, so among equal bottoms the first object read keeps its id: with
    // 640, 900 and 900 the second one is remembered. When that object moves, the bottoms are
    // forgotten and all objects are asked again.
    if (bottom > m_nReadBottom) {
        m_nReadBottom = bottom;
        m_nReadBottomId = IdOf(object);
    }
}

bool CNotePageModel::GrowPageHeightTo(int bottom)
{
    // The margin comes into play only when an object passes the page's edge: on a page of 600 a
    // bottom of 600 changes nothing, while 601 gives 631.
    if (m_nPageHeight >= bottom)
        return false;
    const int needed = WithMargin(bottom, kMaxPageHeight);
    // Near the limit the margin is cut off. A page already at 6000 with an object reaching 6500
    // still needs 6000, so no change is noted again and again.
    if (m_nPageHeight >= needed)
        return false;
    m_nPageHeight = needed;
    NotePageChanged();
    return true;
}

// Measures without changing the page. On a page of 900, a lowest bottom of 700 is returned as 700,
// without margin; a bottom of 950 reaches below the page and gives 980. The result is at least
// 600, also for an empty page.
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

bool CNotePageModel::SetPageName(const CAtlString& name)
{
    // Asked before the names are compared, so a page kept as stored refuses even the name it
    // already has.
    if (!MayChangePage())
        return false;
    if (name != m_strPageName) {
        m_strPageName = name;
        NotePageChanged();
    }
    return true;
}

CAtlString CNotePageModel::GetPageName()
{
    return m_strPageName;
}

bool CNotePageModel::IsPageRenamed()
{
    // A page given its first name back counts as not renamed, since the two texts are compared and
    // no flag is kept.
    return m_strPageName.Compare(m_strInitialName) != 0;
}

// --- Background ---------------------------------------------------------------------

bool CNotePageModel::SetBackgroundColor(ULONG colorref)
{
    if (!MayChangePage())
        return false;
    // The incoming value has red in its lowest byte, the brush's colour has blue there, so the
    // outer bytes change places: 0x00112233 becomes 0xFF332211, with full opacity added.
    const ULONG red = colorref & 0xFF;
    const ULONG green = (colorref >> 8) & 0xFF;
    const ULONG blue = (colorref >> 16) & 0xFF;
    m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFF000000u | (red << 16) | (green << 8) | blue);
    NotePageChanged();
    UpdateThemeController();
    return true;
}

bool CNotePageModel::SetBackgroundBrush(const SDBrushConfigure& brush)
{
    if (!MayChangePage())
        return false;
    m_BackgroundBrush = brush;
    NotePageChanged();
    UpdateThemeController();
    return true;
}

COLORREF CNotePageModel::GetBackgroundColor()
{
    return m_BackgroundBrush.Pseudo_GetColor();
}

SDBrushConfigure& CNotePageModel::GetBackgroundBrush()
{
    // The caller gets the page's own brush. SetBackgroundBrush is the route that asks
    // MayChangePage, notes the change and tells the theme controller.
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

bool CNotePageModel::SetScreenCurtain(CRect rect, ULONG type)
{
    if (!MayChangePage())
        return false;
    // There is no test for an unchanged shade: each accepted call counts as a change of the page.
    NotePageChanged();
    m_rcScreenCurtain = rect;
    m_nShadeType = type;
    // The type names the edge that was moved, and just that edge is tested: 2 the top, 1 the
    // bottom, 8 the left, 4 the right. An edge within 14 units of its border snaps to it. On a
    // page of 600, a bottom of 586 becomes 600 and the shade covers the page, while 585 stays. Any
    // other type is stored with its rectangle as given.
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
    return true;
}

ULONG CNotePageModel::GetScreenCurtain(CRect& rect)
{
    rect = m_rcScreenCurtain;
    return m_nShadeType;
}

// Keeps a history of two rectangles: after calls with A and then B, the last shade is B and
// GetOldShade answers A. No page change is noted.
void CNotePageModel::ShadeLayerMouseUp(CRect rect)
{
    m_rcOldShade = m_rcLastShade;
    m_rcLastShade = rect;
}

ULONG CNotePageModel::GetOldShade(CRect& rect)
{
    rect = m_rcOldShade;
    // The type belongs to the current shade; no earlier type is kept beside the old rectangle.
    return m_nShadeType;
}

// --- Theme, script, mixed reality, response attributes ---------------------------------

boost::shared_ptr<CFoliosetTheme> CNotePageModel::GetPageTheme()
{
    return m_pPageTheme;
}

bool CNotePageModel::SetPageTheme(boost::shared_ptr<CFoliosetTheme> theme)
{
    // Two pointers are compared, so another theme object with equal contents counts as a change.
    // The same object is accepted even on a page kept as stored, since nothing would be written.
    if (theme == m_pPageTheme)
        return true;
    if (!MayChangePage())
        return false;
    m_pPageTheme = theme;
    NotePageChanged();
    return true;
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

bool CNotePageModel::SetThemeDesignPageFlag(bool flag)
{
    if (flag == m_bThemeDesignPage)
        return true;
    if (!MayChangePage())
        return false;
    m_bThemeDesignPage = flag;
    NotePageChanged();
    return true;
}

bool CNotePageModel::SetPageScript(CAtlString script)
{
    if (script == m_strPageScript)
        return true;
    if (!MayChangePage())
        return false;
    m_strPageScript = script;
    NotePageChanged();
    return true;
}

CAtlString CNotePageModel::GetPageScript()
{
    return m_strPageScript;
}

bool CNotePageModel::GetMixedRealityMode() const
{
    return m_bMixedRealityMode;
}

bool CNotePageModel::SetMixedRealityMode(bool on)
{
    if (on == m_bMixedRealityMode)
        return true;
    if (!MayChangePage())
        return false;
    m_bMixedRealityMode = on;
    NotePageChanged();
    return true;
}

bool CNotePageModel::IsMixedRealityHotSpot() const
{
    // Independent of the mixed-reality mode flag: what counts is a list that exists and is
    // enabled.
    return m_pMixedRealityHotspots != nullptr && m_pMixedRealityHotspots->IsEnable();
}

bool CNotePageModel::SetAsMixedRealityHotSpot()
{
    if (!MayChangePage())
        return false;
    NotePageChanged();
    // The list is made when first needed; one that is already there keeps its hotspots and is
    // merely enabled.
    if (m_pMixedRealityHotspots == nullptr)
        m_pMixedRealityHotspots.reset(new CMixedRealityHotspot());
    m_pMixedRealityHotspots->SetEnable(true);
    return true;
}

boost::shared_ptr<CMixedRealityHotspot> CNotePageModel::GetMixedRealityHotspots() const
{
    // Null until a list has been made. The pointer shares the page's own list, so edits through it
    // are seen by the page.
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
    // This pass must come before EmptyMasterList, which drops the list's references: the controls
    // of Flash and video objects are unhooked while the objects can still be reached.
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
    // The count tells how many foreground objects stand below the tool boundary, so it has to go
    // to 0 with the list it divides.
    m_nLowerLayerCount = 0;
    ForgetBottoms();
    m_PointBudget.Forget();
    // Both sets hold ids of objects that are no longer listed; left in place, they would speak for
    // objects the page does not have.
    m_HeldAside.clear();
    m_LeftFromAbove.clear();
    m_Changes.Note(CPageChanges::Kind::All);
}

void CNotePageModel::EmptyMasterList()
{
    POSITION pos = m_MasterList.GetStartPosition();
    while (pos != nullptr) {
        IAnnotation4Base* object = m_MasterList.GetNextValue(pos);
        // An object may live on after the page lets go of it, for instance when another holder
        // keeps a reference. Its redraw link is therefore cut before the list is emptied, so that
        // it no longer calls on this page.
        CComPtr<IThumbnailRedrawAdvisor> advisor =
            Query<IThumbnailRedrawAdvisor>(object, UUID_IThumbnailRedrawAdvisor);
        if (advisor != nullptr)
            advisor->UnsetThumbnailRedrawAdvise();
    }
    m_MasterList.RemoveAll();
}
