/*
 * Translates between a Flash movie's XML and calls on the window-control component. A command
 * comes in through onEvent, is matched by its root name against a table, and is raised on the
 * component with the values read from its elements. In the other direction, the component calls
 * the listeners added here, and those for this object's player are written as XML and set into the
 * movie. Answers about bounds and zoom are heard from registration on, while enter, leave and
 * selection are heard only after a subscription. The listener ids kept in the object tie adding
 * and removing together.
 */
#include "WindowControlEvent.h"

#include "GenPtr.h"
#include "IWindowControlLibComponent.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cstdlib>

// A const at namespace scope is normally private to its source file. These names are visible to
// others because the header, included above, declares them extern first. The texts are the
// protocol with the movie, so changing one breaks the movies that use it.
const char* const WIN_ONMOVE = "onMove";
const char* const WIN_ONDRAGSTART = "onDragStart";
const char* const WIN_ONDRAGSTOP = "onDragStop";
const char* const WIN_ONSETSIZE = "onSetSize";
const char* const WIN_ONDRAGRESIZESTART = "onDragResizeStart";
const char* const WIN_ONDRAGRESIZESTOP = "onDragResizeStop";
const char* const WIN_SHOWTITLEBAR = "showTitleBar";
const char* const WIN_SETTITLE = "setTitle";
const char* const WIN_SHOWOPTIONS = "showOptions";
const char* const WIN_SHOWBORDER = "showBorder";
const char* const WIN_ONCLOSE = "onClose";
const char* const WIN_ONMINIMIZE = "onMinimize";
const char* const WIN_ONMAXIMIZE = "onMaximize";
const char* const WIN_ONACTIVATE = "onActivate";
const char* const WIN_ONDEACTIVATE = "onDeactivate";
const char* const WIN_ONFULLSCREEN = "onFullScreen";
const char* const WIN_ONNORMAL = "onNormal";
const char* const WIN_ICONIFY = "iconify";
const char* const WIN_ONTRANSPARENT = "onTransparent";
const char* const WIN_ONTRANSPARENTCOLOR = "onTransparentColor";
const char* const WIN_GETDESKTOPBOUNDS = "getDesktopBounds";
// Names an outgoing message, as do sendZoomRatio, onEnter, onLeave, onSelected and onUnselected.
// They have no row of their own in the request table; the last four also serve as the names a
// movie subscribes to.
const char* const WIN_SENDDESKTOPBOUNDS = "sendDesktopBounds";
const char* const WIN_GETZOOMRATIO = "getZoomRatio";
const char* const WIN_SENDZOOMRATIO = "sendZoomRatio";
const char* const WIN_ONENTER = "onEnter";
const char* const WIN_ONLEAVE = "onLeave";
const char* const WIN_ONPROTECTED = "onProtected";
const char* const WIN_ONSELECTED = "onSelected";
const char* const WIN_ONUNSELECTED = "onUnselected";
// The text on the wire is setNoScale, though the request it raises is setScaleModeToNoScale.
const char* const WIN_SCALEMODE = "setNoScale";

namespace {

typedef IWindowControlLibComponent Lib;

// Looked up at each use and not kept, so no stale pointer survives the component's leaving the
// registry. The result can be null, and callers test it before use.
Lib* WindowControl()
{
    return FindComponent<Lib>(WINDOW_CONTROL_LIB_GUID);
}

// The named child's text read as a decimal number the way atoi reads it; 0
// when the child, its text or the number is missing.
int Integer(const TiXmlElement* root, const char* name)
{
    // A child that is missing reaches the reader as a null element. There is no separate test for
    // it here, so the 0 depends on the reader reporting failure in that case.
    CAtlStringA text;
    if (FAILED(CXMLElementReader::GetElementValue(root->FirstChildElement(name), text)))
        return 0;
    // atoi stops at the first character that does not fit: "12.7" and "12px" both give 12, and
    // "abc" gives 0.
    return std::atoi(text.GetString());
}

// A flag of the element's text: true only for "true" in any letter case.
bool Flag(const TiXmlElement* element)
{
    // A failed read counts as false, so a flag is set only by an explicit "true": "TRUE" gives
    // true, while "1" and "yes" give false.
    CAtlStringA text;
    return SUCCEEDED(CXMLElementReader::GetElementValue(element, text)) && text.CompareNoCase("true") == 0;
}

// For commands with several values, where each flag sits in a child of its own; a command with a
// single flag keeps it in the root's text and uses Flag directly.
bool ChildFlag(const TiXmlElement* root, const char* name)
{
    return Flag(root->FirstChildElement(name));
}

// The result of the read is not checked, so a title or subscription request is still raised when
// the read fails, with the string as the reader left it.
CAtlString Text(const TiXmlElement* root)
{
    CAtlString text;
    CXMLElementReader::GetElementValueW(root, text);
    return text;
}

// A plain function pointer, so the lambdas in the table must capture nothing. Everything a request
// needs comes in through the component, the player id and the command's root.
typedef void (*Request)(Lib*, int, const TiXmlElement*);

// Each command root and the request it raises with the values it reads.
const struct {
    // Compared with the root of the incoming command from the top of the table down; the first
    // match is raised and the search ends.
    const char* root;
    Request raise;
} kRequests[] = {
    {WIN_ONMOVE, [](Lib* c, int p, const TiXmlElement* e) { c->onMove(p, Integer(e, "x"), Integer(e, "y")); }},
    {WIN_ONDRAGSTART, [](Lib* c, int p, const TiXmlElement*) { c->onDragStart(p); }},
    {WIN_ONDRAGSTOP, [](Lib* c, int p, const TiXmlElement*) { c->onDragStop(p); }},
    {WIN_ONSETSIZE,
     [](Lib* c, int p, const TiXmlElement* e) { c->onSetSize(p, Integer(e, "width"), Integer(e, "height")); }},
    {WIN_ONDRAGRESIZESTART, [](Lib* c, int p, const TiXmlElement*) { c->onDragResizeStart(p); }},
    {WIN_ONDRAGRESIZESTOP, [](Lib* c, int p, const TiXmlElement*) { c->onDragResizeStop(p); }},
    {WIN_SHOWTITLEBAR, [](Lib* c, int p, const TiXmlElement* e) { c->showTitleBar(p, Flag(e)); }},
    {WIN_SETTITLE, [](Lib* c, int p, const TiXmlElement* e) { c->setTitle(p, Text(e)); }},
    {WIN_SHOWOPTIONS, [](Lib* c, int p, const TiXmlElement* e) { c->showOptions(p, Flag(e)); }},
    {WIN_SHOWBORDER, [](Lib* c, int p, const TiXmlElement* e) { c->showBorder(p, Flag(e)); }},
    {WIN_ONCLOSE, [](Lib* c, int p, const TiXmlElement*) { c->onClose(p); }},
    {WIN_ONMINIMIZE, [](Lib* c, int p, const TiXmlElement*) { c->onMinimize(p); }},
    {WIN_ONMAXIMIZE, [](Lib* c, int p, const TiXmlElement*) { c->onMaximize(p); }},
    {WIN_ONACTIVATE, [](Lib* c, int p, const TiXmlElement*) { c->onActivate(p); }},
    {WIN_ONDEACTIVATE, [](Lib* c, int p, const TiXmlElement*) { c->onDeactivate(p); }},
    {WIN_ONFULLSCREEN, [](Lib* c, int p, const TiXmlElement* e) { c->onFullScreen(p, Flag(e)); }},
    {WIN_ICONIFY, [](Lib* c, int p, const TiXmlElement* e) { c->iconify(p, Flag(e)); }},
    {WIN_ONNORMAL, [](Lib* c, int p, const TiXmlElement*) { c->onNormal(p); }},
    {WIN_ONTRANSPARENT,
     [](Lib* c, int p, const TiXmlElement* e) {
         // Either child may be left out, which reads as false: a command with only transparent set
         // to "true" raises the request with true, false.
         c->onTransparent(p, ChildFlag(e, "transparent"), ChildFlag(e, "clickthrough"));
     }},
    {WIN_GETDESKTOPBOUNDS, [](Lib* c, int p, const TiXmlElement*) { c->getDesktopBounds(p); }},
    {WIN_GETZOOMRATIO, [](Lib* c, int p, const TiXmlElement*) { c->getZoomRatio(p); }},
    {WIN_ONTRANSPARENTCOLOR,
     [](Lib* c, int p, const TiXmlElement* e) {
         // A colour value that is missing reads as 0, and the numbers go on as read. With r 255, g
         // 128, no b and clickthrough "true", the request gets 255, 128, 0, true.
         c->onTransparentColor(p, Integer(e, "r"), Integer(e, "g"), Integer(e, "b"), ChildFlag(e, "clickthrough"));
     }},
    {WIN_ONPROTECTED,
     [](Lib* c, int p, const TiXmlElement* e) {
         // Four numbers and then the flag, in the order of the component's parameters. Four of
         // them share one type, so a swap here would compile unnoticed.
         c->onProtected(p, Integer(e, "x"), Integer(e, "y"), Integer(e, "width"), Integer(e, "height"),
                        ChildFlag(e, "protected"));
     }},
    {SUB_TAG, [](Lib* c, int p, const TiXmlElement* e) { c->OnSubscribe(p, Text(e)); }},
    {UNSUB_TAG, [](Lib* c, int p, const TiXmlElement* e) { c->OnUnsubscribe(p, Text(e)); }},
    {WIN_SCALEMODE, [](Lib* c, int p, const TiXmlElement* e) { c->setScaleModeToNoScale(p, Flag(e)); }},
};

// "%.4f" or "%f" whatever the program's numeric locale: the movie reads a point.
CAtlStringA Number(const char* format, float value)
{
    // Format follows the numeric locale, which may write a decimal comma. Neither format asks for
    // digit grouping, so the only comma there can be is the decimal one and replacing it is
    // enough: 1.5 written as "1,5000" becomes "1.5000".
    CAtlStringA text;
    text.Format(format, static_cast<double>(value));
    text.Replace(',', '.');
    return text;
}

// Names and values are matched by index, and both arrays must hold four entries. The [4] in the
// parameters does not enforce this, since an array parameter is only a pointer.
void WriteNumbers(IORVELXMLWriter* writer, const char* element, const char* const names[4], const float values[4])
{
    writer->startElement(element);
    for (int i = 0; i < 4; ++i)
        writer->WriteSimpleTextElement(names[i], Number("%.4f", values[i]).GetString());
    writer->endElement(element);
}

} // namespace

// All the work is in init, so a constructed object is already registered and listening.
CWindowControlEvent::CWindowControlEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                         const CAtlString& version)
{
    init(playerId, object, variable, version);
}

CWindowControlEvent::~CWindowControlEvent()
{
    removeListeners();
}

// Overwrites the listener ids without removing what they stand for, so it expects an object that
// holds no listeners.
void CWindowControlEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                               const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    m_desktopBoundsListener = m_zoomRatioListener = NO_LISTENER;
    m_enterListener = m_leaveListener = m_selectedListener = m_unselectedListener = NO_LISTENER;
    // Comes last because a listener may be called as soon as it is added, and the handlers rely on
    // the stored player id and on ids that have been reset.
    addListeners();
}

// Listening to commands does not depend on the component. If the component is not registered at
// this moment, the ids stay at NO_LISTENER and this method does not try again.
void CWindowControlEvent::addListeners()
{
    ListenToCommands(this);
    if (Lib* component = WindowControl()) {
        // The ids returned for the two subscription listeners are not kept, so removeListeners has
        // nothing by which to remove them.
        component->addOnSubscribeListener(Guarded(this, &CWindowControlEvent::OnSubscribe));
        component->addOnUnsubscribeListener(Guarded(this, &CWindowControlEvent::OnUnsubscribe));
        // This id and the zoom one are kept for removal. The host's answers need no subscription,
        // so both listeners are added at once.
        m_desktopBoundsListener =
            component->addsendDesktopBoundsListener(Guarded(this, &CWindowControlEvent::sendDesktopBounds));
        m_zoomRatioListener = component->addsendZoomRatioListener(Guarded(this, &CWindowControlEvent::sendZoomRatio));
    }
}

// Can be called more than once: ids are reset after removal, so a later call, such as the
// destructor's, finds nothing to remove. If the component is gone, it returns before touching the
// ids.
void CWindowControlEvent::removeListeners()
{
    Lib* component = WindowControl();
    if (!component)
        return;
    // An id of 0 is a real listener, so the test is for 0 or more; it relies on NO_LISTENER being
    // negative.
    if (m_desktopBoundsListener >= 0)
        component->removesendDesktopBoundsListener(m_desktopBoundsListener);
    if (m_zoomRatioListener >= 0)
        component->removesendZoomRatioListener(m_zoomRatioListener);
    if (m_enterListener >= 0)
        component->removeonEnterListener(m_enterListener);
    if (m_leaveListener >= 0)
        component->removeonLeaveListener(m_leaveListener);
    if (m_selectedListener >= 0)
        component->removeonSelectedListener(m_selectedListener);
    if (m_unselectedListener >= 0)
        component->removeonUnselectedListener(m_unselectedListener);
    m_desktopBoundsListener = m_zoomRatioListener = NO_LISTENER;
    m_enterListener = m_leaveListener = m_selectedListener = m_unselectedListener = NO_LISTENER;
}

void CWindowControlEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    Lib* component = nullptr;
    // Owns the tree that root points into. It has to live in this scope until the request has been
    // raised, because the table's functions still read child elements through root.
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, WINDOW_CONTROL_LIB_GUID, component, document);
    // Without a root there is no command for this object to act on. With one, the component is
    // taken to be filled in as well and is used below without a further test.
    if (!root)
        return;
    // For player 3, a root onMove with children x "10" and y "20" matches the first row and
    // becomes onMove(3, 10, 20). A root that matches no row is ignored without an error.
    for (const auto& request : kRequests) {
        if (IsNamed(root, request.root)) {
            // Nothing of this object is used after the request returns; keep it so, since a
            // request such as onClose runs listeners whose effects are not known here.
            request.raise(component, m_playerId, root);
            return;
        }
    }
}

// Reached by way of the component: onEvent raises OnSubscribe there, and its delegate calls back
// here. The listener is then added to a different delegate from the one being raised. Names other
// than the four below are ignored.
void CWindowControlEvent::OnSubscribe(const int&, const CAtlString& name)
{
    Lib* component = WindowControl();
    if (!component)
        return;
    // A repeat adds another listener; only the newest id is kept.
    if (NameIs(name, WIN_ONENTER))
        m_enterListener = component->addonEnterListener(Guarded(this, &CWindowControlEvent::onEnter));
    else if (NameIs(name, WIN_ONLEAVE))
        m_leaveListener = component->addonLeaveListener(Guarded(this, &CWindowControlEvent::onLeave));
    else if (NameIs(name, WIN_ONSELECTED))
        m_selectedListener = component->addonSelectedListener(Guarded(this, &CWindowControlEvent::onSelected));
    else if (NameIs(name, WIN_ONUNSELECTED))
        m_unselectedListener = component->addonUnselectedListener(Guarded(this, &CWindowControlEvent::onUnselected));
}

// Acts only if the name matches and an id is held; otherwise it falls through and changes nothing.
// Clearing the id after removal keeps a repeated request, or removeListeners later on, from
// removing the same id twice.
void CWindowControlEvent::OnUnsubscribe(const int&, const CAtlString& name)
{
    Lib* component = WindowControl();
    if (!component)
        return;
    if (NameIs(name, WIN_ONENTER) && m_enterListener >= 0) {
        component->removeonEnterListener(m_enterListener);
        m_enterListener = NO_LISTENER;
    } else if (NameIs(name, WIN_ONLEAVE) && m_leaveListener >= 0) {
        component->removeonLeaveListener(m_leaveListener);
        m_leaveListener = NO_LISTENER;
    } else if (NameIs(name, WIN_ONSELECTED) && m_selectedListener >= 0) {
        component->removeonSelectedListener(m_selectedListener);
        m_selectedListener = NO_LISTENER;
    } else if (NameIs(name, WIN_ONUNSELECTED) && m_unselectedListener >= 0) {
        component->removeonUnselectedListener(m_unselectedListener);
        m_unselectedListener = NO_LISTENER;
    }
}

void CWindowControlEvent::sendDesktopBounds(const int& playerId, const RectF& desktop, const RectF& movie)
{
    // The component reports every player's answers to all listeners, so this test keeps other
    // movies' bounds out. It comes before the writer is created, so a foreign message costs
    // nothing more.
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    // The order of these names must follow the order of desktopValues below, and that of kMovie
    // the order of movieValues.
    static const char* const kDesktop[4] = {"x", "y", "width", "height"};
    static const char* const kMovie[4] = {"left", "top", "right", "bottom"};
    const float desktopValues[4] = {desktop.X, desktop.Y, desktop.Width, desktop.Height};
    // The movie expects edges here, while RectF holds a position and a size. A movie at 10, 20
    // with width 300 and height 200 is sent as left 10, top 20, right 310, bottom 220.
    const float movieValues[4] = {movie.X, movie.Y, movie.X + movie.Width, movie.Y + movie.Height};
    writer->startElement(WIN_SENDDESKTOPBOUNDS);
    writer->WriteSimpleTextElement("id", "22");
    WriteNumbers(writer, "desktop", kDesktop, desktopValues);
    WriteNumbers(writer, "movie", kMovie, movieValues);
    writer->endElement(WIN_SENDDESKTOPBOUNDS);
    SendToMovie(writer);
}

// Same steps as sendDesktopBounds, with a single value in six decimals: a ratio of 1.25 is sent as
// "1.250000". If no writer can be had, the message is dropped silently.
void CWindowControlEvent::sendZoomRatio(const int& playerId, const float& ratio)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(WIN_SENDZOOMRATIO);
    writer->WriteSimpleTextElement("id", "32");
    writer->WriteSimpleTextElement("zoomratio", Number("%f", ratio).GetString());
    writer->endElement(WIN_SENDZOOMRATIO);
    SendToMovie(writer);
}

void CWindowControlEvent::onEnter(const int& playerId)
{
    SendIdOnly(playerId, WIN_ONENTER, "23");
}

void CWindowControlEvent::onLeave(const int& playerId)
{
    SendIdOnly(playerId, WIN_ONLEAVE, "24");
}

void CWindowControlEvent::onSelected(const int& playerId)
{
    SendIdOnly(playerId, WIN_ONSELECTED, "29");
}

void CWindowControlEvent::onUnselected(const int& playerId)
{
    SendIdOnly(playerId, WIN_ONUNSELECTED, "29");
}

// Shared by the subscribed notifications, which differ only in root name and id text. It does the
// player check for them, so the callers pass the id on unchecked.
void CWindowControlEvent::SendIdOnly(const int& playerId, const char* message, const char* id)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(message);
    writer->WriteSimpleTextElement("id", id);
    // Must close the same name that startElement opened, and do so before SendToMovie, which takes
    // the finished message from the writer.
    writer->endElement(message);
    SendToMovie(writer);
}
