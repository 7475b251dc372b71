// Pen strokes into movies, tool changes told to movies, and no page gestures
// inside a movie.
#include "EnhancedFlashLayer.h"

#include "AnnProp.h"
#include "AtlTime.h"
#include "IFlashAnnotation.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

const TOOL kSelectionTool = TOOL(0);
const TOOL kPenTool = TOOL(1);
const TOOL kEraserTool = TOOL(11);
// Added to the flags of each pen or eraser contact before it goes to the button handlers.
const unsigned kLeftButton = 0x1;

const ANNOTATION_TYPE kFlashMovie = ANNOTATION_FLASH;
const ANNOTATION_TYPE kFlashVideo = ANNOTATION_VIDEO;
const ANNOTATION_TYPE kCompass = ANNOTATION_COMPASS;

const PROPERTYID kColourProperty = PROPERTYID(1);
const PROPERTYID kWidthProperty = PROPERTYID(3);
const PROPERTYID kAlphaProperty = PROPERTYID(4);
const PROPERTYID kDashProperty = PROPERTYID(21);
// The start value for a colour property, which stands when there is no tool manager to fill it in.
// Its low three bytes read as red 254, green 255 and blue 255, so GetPenCode would class it as a
// mixed colour.
const ULONG kNoColour = 0xFFFFFFFE;

// What a Flash object answers for a point inside its movie, and the mask
// that asks for it.
const unsigned long long kMovieMask = (0x10ULL << 32) | 0x484;
// This is one of the bits in the low half of kMovieMask. The mask lets other answers through as
// well, so MovieUnder compares the hit with exactly this value.
const DWORD kInsideMovie = 0x400;

// How long a movie may take to say it consumed a stroke.
const std::chrono::seconds kVerdictTime(1);

// Movies are given this short number along with the full pointer id. The id 0x1203 gives 3, so two
// ids that differ only in higher bytes share it.
long PointerLowByte(POINTER_ID pointer)
{
    return static_cast<long>(pointer & 0xFF);
}

// The cast cuts towards zero: 10.9 becomes 10 and -0.5 becomes 0.
tagPOINT Truncated(PointF point)
{
    tagPOINT truncated;
    truncated.x = static_cast<LONG>(point.X);
    truncated.y = static_cast<LONG>(point.Y);
    return truncated;
}

CComPtr<IFlashAnnotation> MovieOf(IAnnotation4Base* object)
{
    CComPtr<IFlashAnnotation> movie;
    if (object)
        object->QueryInterface(UUID_IFlashAnnotation, reinterpret_cast<void**>(&movie.p));
    return movie;
}

} // namespace

// --- Helpers -------------------------------------------------------------------------

CComPtr<IAnnotation4Base> CEnhancedFlashLayer::MovieUnder(PointF point, float zoom)
{
    INotePageModel* model = Model();
    if (!model)
        return CComPtr<IAnnotation4Base>();
    // A page without movies (nor web pages, which share the hit codes) has
    // none under the pen: no need to ask each of its objects.
    bool movies = false;
    // An object kind missing from this list is never found on a page that holds none of the listed
    // ones. A new kind that answers with kInsideMovie has to be added here too.
    for (ANNOTATION_TYPE kind : {ANNOTATION_FLASH, ANNOTATION_VIDEO, ANNOTATION_FLASHPANEL, ANNOTATION_URL,
                                 ANNOTATION_WIDGET})
        movies = movies || model->HoldsObjectOfKind(kind);
    if (!movies)
        return CComPtr<IAnnotation4Base>();
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(point, zoom, kMovieMask, &hit, nullptr);
    // Both halves of the answer must match, so a hit on some other part of the object counts as no
    // movie. The object returned may still lack the movie interface, which is why the pen handlers
    // pass it through MovieOf.
    if (!object || hit.low != kInsideMovie || hit.high != 0)
        return CComPtr<IAnnotation4Base>();
    return object;
}

// Gives the number movies know the tool by: 0 for neither pen nor eraser, 1 for the eraser, and
// for the pen 3 for blue, 4 for red, 5 for green and 2 for any other colour.
long CEnhancedFlashLayer::GetPenCode(POINTER_ID pointer)
{
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(pointer) : kSelectionTool;
    if (tool == kEraserTool)
        return 1;
    if (tool != kPenTool)
        return 0;
    CColorProp colour(kColourProperty, kNoColour);
    // The tool manager cannot be null here, because without one the tool above is the selection
    // tool and the method has already returned.
    m_toolManager->GetCurrentToolProperty(&colour);
    // Red is in the lowest byte. 0x0000FF has only red set and gives 4, 0xFF0000 has only blue and
    // gives 3. Black and mixtures match none of the tests and give 2.
    const ULONG red = colour.m_value & 0xFF;
    const ULONG green = (colour.m_value >> 8) & 0xFF;
    const ULONG blue = (colour.m_value >> 16) & 0xFF;
    if (red && !green && !blue)
        return 4;
    if (green && !red && !blue)
        return 5;
    if (blue && !red && !green)
        return 3;
    return 2;
}

bool CEnhancedFlashLayer::GetPenProperties(POINTER_ID pointer, CAtlString& red, CAtlString& green, CAtlString& blue,
                                           CAtlString& width, CAtlString& alpha)
{
    // The start values are what the movie gets when there is no tool manager: colour "254", "255",
    // "255", with width and transparency "0". The method returns true in that case as well.
    CColorProp colour(kColourProperty, kNoColour);
    CLongProp lineWidth(kWidthProperty, 0);
    CLongProp transparency(kAlphaProperty, 0);
    if (m_toolManager) {
        m_toolManager->GetCurrentToolProperty(pointer, &colour);
        m_toolManager->GetCurrentToolProperty(pointer, &lineWidth);
        m_toolManager->GetCurrentToolProperty(pointer, &transparency);
    }
    red.Format(L"%d", static_cast<int>(colour.m_value & 0xFF));
    green.Format(L"%d", static_cast<int>((colour.m_value >> 8) & 0xFF));
    blue.Format(L"%d", static_cast<int>((colour.m_value >> 16) & 0xFF));
    width.Format(L"%d", static_cast<int>(lineWidth.m_value));
    alpha.Format(L"%d", static_cast<int>(transparency.m_value));
    return true;
}

// --- Contacts --------------------------------------------------------------------------

HRESULT CEnhancedFlashLayer::OnSingleContactDown(const Context& context, Contact const& contact)
{
    m_contactDown = true;
    m_movieDrag = false;
    // The context and the contact are kept for use beyond this call. The context is held until the
    // contact goes up, where it is reset.
    m_contactContext = context;
    m_lastContact = contact;
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(contact.pointerId) : kSelectionTool;
    if (tool == kPenTool || tool == kEraserTool) {
        CURSORACTION action = 0;
        return OnLButtonDown_ToolPenEventHandler(PointF(contact.x, contact.y), contact.pointerId, context,
                                                 contact.flags | kLeftButton, action, GetPenCode(contact.pointerId));
    }
    // A contact of the selection tool ends any stroke still marked as going into a movie, so no
    // later pen move is taken for part of it.
    if (tool == kSelectionTool)
        m_penIntoMovie = false;
    return E_NOTIMPL;
}

HRESULT CEnhancedFlashLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    m_contactContext = context;
    m_lastContact = contact;
    // The tool is asked for again at each event and not remembered from the contact down, so a
    // change in mid-stroke takes effect with the next move.
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(contact.pointerId) : kSelectionTool;
    if (tool != kPenTool && tool != kEraserTool)
        return E_NOTIMPL;
    return OnLButtonMove_ToolPenEventHandler(PointF(contact.x, contact.y), contact.pointerId, context,
                                             contact.flags | kLeftButton, GetPenCode(contact.pointerId));
}

HRESULT CEnhancedFlashLayer::OnSingleContactUp(const Context& context, Contact const& contact)
{
    m_contactDown = false;
    m_contactContext.reset();
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(contact.pointerId) : kSelectionTool;
    if (tool != kPenTool && tool != kEraserTool)
        return E_NOTIMPL;
    return OnLButtonUp_ToolPenEventHandler(contact.pointerId, context, contact.flags | kLeftButton,
                                           PointF(contact.x, contact.y), GetPenCode(contact.pointerId));
}

// --- The pen handlers --------------------------------------------------------------------

HRESULT CEnhancedFlashLayer::OnLButtonDown_ToolPenEventHandler(PointF point, POINTER_ID pointer,
                                                               const Context&, unsigned, CURSORACTION&,
                                                               long penCode)
{
    // Points of an earlier stroke must go first, or they would be replayed in front of this one.
    m_pointCache.RemoveAll();
    CComPtr<IAnnotation4Base> object = MovieUnder(point, RawZoom() / 2);
    if (!object) {
        m_penIntoMovie = false;
        return E_NOTIMPL;
    }
    m_penIntoMovie = true;
    m_verdictPending = true;
    // The time allowed for the movie's verdict runs from here. SendPenEventsToFlash compares it
    // with the same clock.
    m_strokeStart = m_clock();
    CComPtr<IFlashAnnotation> movie = MovieOf(object);
    if (!movie || !movie->AcceptsPenInput()) {
        m_penIntoMovie = false;
        return E_NOTIMPL;
    }
    SetDirty();
    // The flag has to be cleared before the pen-down is sent. Otherwise a yes left from an earlier
    // stroke would count as the verdict on this one.
    movie->ResetEventConsumedToFalse();
    CAtlString red, green, blue, width, alpha;
    GetPenProperties(pointer, red, green, blue, width, alpha);
    const tagPOINT at = Truncated(point);
    movie->OnPenDown(at, red, green, blue, width, penCode, pointer, PointerLowByte(pointer), RawZoom());
    // The first point is cached although the movie already has it, because the next layer needs it
    // as its contact down if the movie declines. SendCachedStrokesToFlash skips it for the same
    // reason.
    m_pointCache.Add(at);
    return S_OK;
}

// While the verdict is open this returns E_NOTIMPL although the point has been cached. Once the
// movie has consumed the stroke, each move goes to it directly and S_OK is returned.
HRESULT CEnhancedFlashLayer::OnLButtonMove_ToolPenEventHandler(PointF point, POINTER_ID pointer,
                                                               const Context& context, unsigned flags, long penCode)
{
    if (!m_penIntoMovie)
        return E_NOTIMPL;
    CComPtr<IFlashAnnotation> movie = MovieOf(MovieUnder(point, RawZoom()));
    if (!movie)
        return E_NOTIMPL;
    SetDirty();
    const tagPOINT at = Truncated(point);
    if (!SendPenEventsToFlash(pointer, context, flags, at, movie))
        return E_NOTIMPL;
    movie->OnPenMove(at, penCode, pointer, PointerLowByte(pointer), RawZoom());
    return S_OK;
}

HRESULT CEnhancedFlashLayer::OnLButtonUp_ToolPenEventHandler(POINTER_ID pointer, const Context& context,
                                                             unsigned flags, PointF point, long penCode)
{
    // Cleared before SendPenEventsToFlash is called, which then adds no point to the cache and
    // answers with the movie's consumed flag as it stands.
    m_verdictPending = false;
    CComPtr<IFlashAnnotation> movie = MovieOf(MovieUnder(point, RawZoom()));
    if (!movie)
        return E_NOTIMPL;
    SetDirty();
    const tagPOINT at = Truncated(point);
    const bool consumed = SendPenEventsToFlash(pointer, context, flags, at, movie);
    if (consumed)
        movie->OnPenUp(at, penCode, pointer, PointerLowByte(pointer), RawZoom());
    // The flag is cleared only after the answer has been read into consumed, so it is fresh for
    // the next stroke.
    movie->ResetEventConsumedToFalse();
    m_penIntoMovie = false;
    return consumed ? S_OK : E_NOTIMPL;
}

// --- The verdict ---------------------------------------------------------------------------

bool CEnhancedFlashLayer::SendPenEventsToFlash(POINTER_ID pointer, const Context& context, unsigned flags,
                                               tagPOINT point, IFlashAnnotation* movie)
{
    // A movie can stop taking pen input in mid-stroke. The points held back so far then go to the
    // next layer. The movie must not be null; both callers have checked it.
    if (!movie->AcceptsPenInput()) {
        SendCachedStrokesToLayers(pointer, context, flags);
        m_verdictPending = false;
        return false;
    }
    // The verdict is in, so nothing is cached any more and the flag alone decides whether the
    // caller sends the point itself.
    if (!m_penIntoMovie || !m_verdictPending)
        return movie->IsEventConsumed();

    // The point is cached before either outcome is looked at, so both replays include it. Say A is
    // the pen-down, B comes before the verdict and C finds the stroke consumed: B and C are sent
    // from the cache, and the false returned below keeps the caller from sending C again.
    m_pointCache.Add(point);
    // Time is checked before the flag, so a yes first seen after more than one second comes too
    // late and the points go to the next layer. At exactly one second the movie still has its
    // chance.
    if (m_clock() - m_strokeStart > kVerdictTime) {
        SendCachedStrokesToLayers(pointer, context, flags);
        m_verdictPending = false;
        return false;
    }
    if (movie->IsEventConsumed()) {
        SendCachedStrokesToFlash(movie, pointer);
        m_verdictPending = false;
    }
    // The point has gone into the cache either way.
    return false;
}

void CEnhancedFlashLayer::SendCachedStrokesToLayers(POINTER_ID pointer, const Context& context, unsigned flags)
{
    if (m_pointCache.GetCount() > 0 && m_nextLayer) {
        // The next layer sees the points as a contact that has just begun: for A, B and C it gets
        // a down at A and moves to B and C, each in a list of its own. The tick count is that of
        // the replay, not of the original points.
        for (size_t i = 0; i < m_pointCache.GetCount(); ++i) {
            ContactList one;
            one.Add(Contact(static_cast<float>(m_pointCache[i].x), static_cast<float>(m_pointCache[i].y), pointer,
                            flags, GetTickCount(), i == 0 ? WhiteboardPage::ContactDown : WhiteboardPage::ContactMove,
                            nullptr, 0));
            m_nextLayer->OnMultiPointContact(context, one);
        }
    }
    // The cache is emptied even without a next layer, so the points cannot be replayed twice.
    m_pointCache.RemoveAll();
}

void CEnhancedFlashLayer::SendCachedStrokesToFlash(IFlashAnnotation* movie, POINTER_ID pointer)
{
    // The first point went with the pen-down.
    for (size_t i = 1; i < m_pointCache.GetCount(); ++i)
        movie->OnPenMove(m_pointCache[i], GetPenCode(pointer), pointer, PointerLowByte(pointer), RawZoom());
    m_pointCache.RemoveAll();
}

// --- Tool changes and gestures -------------------------------------------------------------

void CEnhancedFlashLayer::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    INotePageModel* model = Model();
    // Only movies and compasses follow the tool: a page with none need not
    // ask each of its objects, as a full page would at every tool chosen.
    if (model && !model->HoldsObjectOfKind(kFlashMovie) && !model->HoldsObjectOfKind(kFlashVideo) &&
        !model->HoldsObjectOfKind(kCompass))
        model = nullptr;
    // The loop has no count: a null object at an index marks the end of the foreground.
    for (unsigned i = 0; model; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            break;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        CComPtr<IFlashAnnotation> movie = MovieOf(object);
        // The type is tested as well as the interface, so another kind of object that offers the
        // movie interface is not told of the tool.
        if ((type == kFlashMovie || type == kFlashVideo) && movie) {
            SetDirty();
            if (tool == kPenTool) {
                CAtlString red, green, blue, width, alpha;
                GetPenProperties(pointer, red, green, blue, width, alpha);
                movie->OnPenSelect(red, green, blue, width, alpha, GetPenCode(pointer), pointer,
                                   PointerLowByte(pointer));
            } else if (tool == kEraserTool) {
                movie->OnFlashEraser(pointer, PointerLowByte(pointer));
            } else if (tool == kSelectionTool) {
                movie->OnFlashNoTool(pointer, PointerLowByte(pointer));
            }
        } else if (type == kCompass && tool == kPenTool && m_toolManager) {
            // A compass draws with the pen's settings.
            CColorProp colour(kColourProperty, kNoColour);
            CLongProp lineWidth(kWidthProperty, 0);
            CLongProp transparency(kAlphaProperty, 0);
            CDashStyleProp dash(kDashProperty, eSDDashStyle(5));
            // The properties have different types, so they are handled through their common base.
            // Each one is first filled with the setting of this pointer's tool and then put on the
            // compass; a value the tool manager leaves alone keeps its start value.
            CAnnProp* settings[] = {&colour, &lineWidth, &transparency, &dash};
            for (CAnnProp* setting : settings) {
                m_toolManager->GetCurrentToolProperty(pointer, setting);
                object->PutProperty(*setting);
            }
        }
    }
    CPageLayer::OnCurrentToolChanged(tool, pointer);
}

bool CEnhancedFlashLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    // No object with a hit inside its movie allows a page gesture, whichever tool is in use.
    // Elsewhere the base class decides.
    if (MovieUnder(PointF(contact.x, contact.y), RawZoom()))
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}
