/*
 * Turns notifications of the current document into Ruby source that calls Event.fire_event.
 * Attaching registers a small lambda per notification, which forwards to an event function; that
 * function builds the text and queues it for the next tick, or runs it at once when a page is left
 * or entered from another. One static record holds the listener ids so that detaching can remove
 * them. Many events also set the flag that lets backup_page take a new backup. Page-entered events
 * are held back while a paste or drag-and-drop command runs, and are made up for by a single one
 * at its end.
 */
#include "ruby_events.h"

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "RubyStringLiteral.h"
#include "Scripting.h"
#include "ScriptingAccessors.h"
#include "ScriptingPropertyIds.h"
#include "annotationhelper.h"
#include "ruby_core.h"
#include "utf8utils.h"

namespace Scripting {

namespace {

// The undo command types that may show pages on their way.
const tagUNDOREDOTYPE kPasteCommand = tagUNDOREDOTYPE(17);
const tagUNDOREDOTYPE kDragAndDropCommand = tagUNDOREDOTYPE(38);

// The ids that addEventListener gave out, with -1 for none, and the document whose notifier gave
// them. The ids mean something only to that notifier, so the two are set and reset together.
struct Listeners {
    IFoliosetDocument* document = nullptr;
    int movedEventListener = -1;
    int clickedEventListener = -1;
    int rotatedEventListener = -1;
    int resizedEventListener = -1;
    int penCreationEventListener = -1;
    int penCreationFinishedEventListener = -1;
    int annotationDeletedEventListener = -1;
    int pageEnteredEventListener = -1;
    int pageExitedEventListener = -1;
    int annotationsShuffledListener = -1;
    int propertyChangedListener = -1;
    int backgroundChangedListener = -1;
    int commandStartedListener = -1;
    int commandEndedListener = -1;
};

// One record for the whole process, so listeners are tracked for one document at a time.
Listeners& listeners()
{
    static Listeners state;
    return state;
}

const ListenerPriority::PriorityValue kPriority = ListenerPriority::PriorityValue(0);

// A colour as the scripts read it: "r, g, b" from 0 to 1, red in the low
// byte.
CAtlStringA colorText(unsigned long colorref)
{
    // For 0x0080FF the low byte 0xFF gives red 1.0, the middle byte 0x80 gives green 128 / 255 and
    // the high byte gives blue 0, so the text is "1.000000, 0.501961, 0.000000".
    CAtlStringA text;
    text.Format("%f, %f, %f", (colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0,
                ((colorref >> 16) & 0xFF) / 255.0);
    return text;
}

// For text that goes between double quotes in generated Ruby: unescaped, a quote inside it would
// end the literal early. The conversion comes first because the interpreter is fed UTF-8.
CAtlStringA escapedUtf8(const CAtlString& text)
{
    return EscapeForRubyString(MakeUTF8StringFromUnicodeString(text).GetString());
}

// The script makes an empty Annotation and sets its GUID, where the moved and clicked events name
// the object by id.
void queueDeletion(const CAtlString& guid)
{
    CAtlStringA text;
    text.Format("new_annotation = Annotation.new\nnew_annotation.guid = \"%s\"\n"
                "Event.fire_event(:annotation_deleted, {:annotation => new_annotation})\n",
                escapedUtf8(guid).GetString());
    run_ruby_script_before_input(text.GetString());
}

// On failure guid is left as it was and the result is false; the callers then send no event for
// that object.
bool readGuid(IAnnotation4Base* object, CAtlString& guid)
{
    CStringProp record{static_cast<PROPERTYID>(PropertyId::Guid)};
    if (FAILED(object->GetProperty(&record)))
        return false;
    guid = record.m_value;
    return true;
}

// ", :fill_color => ..." or ", :txt_image => ..." for a fill setting.
CAtlStringA fillFragment(const SDBrushConfigure& fill)
{
    CAtlStringA fragment;
    // A texture is described by its path alone, with no colour or alpha.
    if (fill.m_eBrushType == SDBrushTypeTextureFill) {
        fragment.Format(", :txt_image => \"%s\"", escapedUtf8(fill.m_TextureBrush.m_strPath).GetString());
        return fragment;
    }
    double r, g, b;
    // The last number of the colour text: 0 for a solid colour, otherwise the brush type.
    int kind = 0;
    if (fill.m_eBrushType == SDBrushTypeSolidColor) {
        // Alpha, red, green, blue from the high byte down.
        const uint32_t argb = fill.m_SolidBrush.m_Color.GetValue();
        // For 0xFF336699 this gives 0x33 / 255 = 0.2, 0x66 / 255 = 0.4 and 0x99 / 255 = 0.6. The
        // high byte is not used; the alpha in the text comes from m_Alpha.
        r = ((argb >> 16) & 0xFF) / 255.0;
        g = ((argb >> 8) & 0xFF) / 255.0;
        b = (argb & 0xFF) / 255.0;
    } else {
        // Here red is in the low byte, the reverse of the solid colour above, so the shifts must
        // not be shared between the two branches.
        const unsigned long colorref = fill.Pseudo_GetColor();
        r = (colorref & 0xFF) / 255.0;
        g = ((colorref >> 8) & 0xFF) / 255.0;
        b = ((colorref >> 16) & 0xFF) / 255.0;
        kind = static_cast<int>(fill.m_eBrushType);
    }
    fragment.Format(", :fill_color => \"%f, %f, %f, %d, %d\"", r, g, b, static_cast<int>(fill.m_Alpha), kind);
    return fragment;
}

// Gives the extra hash entry for one changed property, or an empty string for a property the
// scripts are not told about or a value of another type than its id calls for. The leading comma
// is needed because the caller puts the entry after :annotation in the same hash.
CAtlStringA propertyFragment(const CAnnProp& value)
{
    CAtlStringA fragment;
    switch (value.GetPropertyID()) {
    case PropertyId::LineColor:
        if (const CColorProp* color = PropAs<CColorProp>(value))
            fragment.Format(", :color => \"%s\"", colorText(color->m_value).GetString());
        break;
    case PropertyId::LineWidth:
        // The cast matters: %f reads a double from the variable arguments, and a long passed there
        // would be misread.
        if (const CLongProp* width = PropAs<CLongProp>(value))
            fragment.Format(", :width => %f", static_cast<double>(width->m_value));
        break;
    case PropertyId::Alpha:
        // 255 becomes 1.0 and 51 becomes 0.2, so despite the key a larger number means a more
        // opaque object.
        if (const CLongProp* alpha = PropAs<CLongProp>(value))
            fragment.Format(", :transparency => %f", alpha->m_value / 255.0);
        break;
    case PropertyId::MirroredHorizontally:
    case PropertyId::MirroredVertically:
        // Both directions share this branch, and the property id picks the key.
        if (const CBoolProp* mirrored = PropAs<CBoolProp>(value))
            fragment.Format(value.GetPropertyID() == PropertyId::MirroredHorizontally ? ", :mirrored_horizontal => %s"
                                                                           : ", :mirrored_vertical => %s",
                            mirrored->m_value ? "true" : "false");
        break;
    case PropertyId::Fill:
        if (const CBrushProperties* fill = PropAs<CBrushProperties>(value))
            fragment = fillFragment(fill->m_value);
        break;
    default:
        break;
    }
    return fragment;
}

} // namespace

// Does nothing without a document. The new ids overwrite those in the record, so the listeners of
// an earlier document have to be detached first, or their ids are lost and they can no longer be
// removed.
void attach_listeners_for_current_document()
{
    IFoliosetDocument* document = getCurrentDocument();
    if (!document)
        return;
    CFoliosetNotifier& n = *document->GetNotifier();
    Listeners& l = listeners();
    l.document = document;
    // The lambdas capture nothing and call free functions, so they depend on no object's lifetime.
    // They narrow each notification to the arguments the event function takes.
    l.movedEventListener = n.AnnotationMoving.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a, const float x, const float y) { annotation_moved_event(p, a, x, y); },
        kPriority);
    l.clickedEventListener = n.AnnotationClicked.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a) { annotation_clicked_event(p, a); }, kPriority);
    l.rotatedEventListener = n.AnnotationRotating.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a, const float angle) { annotation_rotating_event(p, a, angle); }, kPriority);
    l.resizedEventListener = n.AnnotationResizing.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a, const float w, const float h) { annotation_resizing_event(p, a, w, h); },
        kPriority);
    l.penCreationEventListener = n.Inking.addEventListener(
        [](PAGE_ID p, const float x, const float y, const CAtlString& guid) {
            annotation_pen_creation_event(p, x, y, guid);
        },
        kPriority);
    l.penCreationFinishedEventListener = n.UserAnnotationCreated.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a) { annotation_pen_creation_finished_event(p, a); }, kPriority);
    l.annotationDeletedEventListener = n.UserAnnotationDeleted.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a) { annotation_deleted_event(p, a); }, kPriority);
    l.pageEnteredEventListener = n.CurrentPageChanged.addEventListener(
        [](PAGE_ID first, PAGE_ID second) { page_entered_event(first, second); }, kPriority);
    // Only the page being left is passed on; the script finds the page itself through
    // Document.current.
    l.pageExitedEventListener = n.CurrentPageChanging.addEventListener(
        [](PAGE_ID left, PAGE_ID, bool) { page_exited_event(left); }, kPriority);
    l.annotationsShuffledListener = n.AnnotationsShuffled.addEventListener(
        [](PAGE_ID p, const CAtlArray<ANNOTATION_ID>& a, const CAtlArray<ANNOTATION_ID>& b,
           const CAtlArray<ANNOTATION_ID>& c, const CAtlArray<ANNOTATION_ID>& d, const CAtlArray<ANNOTATION_ID>& e,
           const POINTER_ID&) { annotation_shuffled_event(p, a, b, c, d, e); },
        kPriority);
    l.propertyChangedListener = n.PropertyChanged.addEventListener(
        [](PAGE_ID p, ANNOTATION_ID a, const CAnnProp* before, const CAnnProp* after, const POINTER_ID&) {
            annotation_property_changed_event(p, a, before, after);
        },
        kPriority);
    l.backgroundChangedListener = n.PageBackgroundChanged.addEventListener(
        [](PAGE_ID p, ULONG before, ULONG after) { page_background_changed_event(p, before, after); }, kPriority);
    l.commandStartedListener =
        n.CommandStarting.addEventListener([](tagUNDOREDOTYPE type) { command_started_event(type); }, kPriority);
    l.commandEndedListener = n.CommandEnded.addEventListener([] { command_ended_event(); }, kPriority);
}

// Must run while the document still exists, since its notifier is used. Another document than the
// recorded one is ignored, because its notifier did not give out these ids. A second call for the
// same document also does nothing, as the record is empty by then.
void detach_listeners_for_document(IFoliosetDocument* document)
{
    Listeners& l = listeners();
    if (!document || document != l.document)
        return;
    CFoliosetNotifier& n = *document->GetNotifier();
    n.AnnotationMoving.removeEventListener(l.movedEventListener);
    n.AnnotationClicked.removeEventListener(l.clickedEventListener);
    n.AnnotationRotating.removeEventListener(l.rotatedEventListener);
    n.AnnotationResizing.removeEventListener(l.resizedEventListener);
    n.Inking.removeEventListener(l.penCreationEventListener);
    n.UserAnnotationCreated.removeEventListener(l.penCreationFinishedEventListener);
    n.UserAnnotationDeleted.removeEventListener(l.annotationDeletedEventListener);
    n.CurrentPageChanged.removeEventListener(l.pageEnteredEventListener);
    n.CurrentPageChanging.removeEventListener(l.pageExitedEventListener);
    n.AnnotationsShuffled.removeEventListener(l.annotationsShuffledListener);
    n.PropertyChanged.removeEventListener(l.propertyChangedListener);
    n.PageBackgroundChanged.removeEventListener(l.backgroundChangedListener);
    n.CommandStarting.removeEventListener(l.commandStartedListener);
    n.CommandEnded.removeEventListener(l.commandEndedListener);
    // Back to a null document and -1 throughout, so no old id can be removed twice.
    l = Listeners();
}

// For object 7 at 1.5, 2 the script reads Event.fire_event(:annotation_moved, {:annotation =>
// Annotation.new(7), :x => 1.500000, :y => 2.000000}). The newline at the end keeps it apart from
// the next queued script, since a tick evaluates all of them as one text.
void annotation_moved_event(PAGE_ID, ANNOTATION_ID id, float x, float y)
{
    setCanBackupModel(true);
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_moved, {:annotation => Annotation.new(%d), :x => %f, :y => %f})\n",
                static_cast<int>(id), static_cast<double>(x), static_cast<double>(y));
    run_ruby_script_before_input(text.GetString());
}

// A click is no change to the page, so the backup flag is left alone, unlike in the moving,
// rotating and resizing events.
void annotation_clicked_event(PAGE_ID, ANNOTATION_ID id)
{
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_clicked, {:annotation => Annotation.new(%d)})\n", static_cast<int>(id));
    run_ruby_script_before_input(text.GetString());
}

void annotation_rotating_event(PAGE_ID, ANNOTATION_ID id, float angle)
{
    setCanBackupModel(true);
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_rotating, {:annotation => Annotation.new(%d), :angle => %f})\n",
                static_cast<int>(id), static_cast<double>(angle));
    run_ruby_script_before_input(text.GetString());
}

// The new size goes out as :w and :h, the keys a script's handler has to read.
void annotation_resizing_event(PAGE_ID, ANNOTATION_ID id, float width, float height)
{
    setCanBackupModel(true);
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_resizing, {:annotation => Annotation.new(%d), :w => %f, :h => %f})\n",
                static_cast<int>(id), static_cast<double>(width), static_cast<double>(height));
    run_ruby_script_before_input(text.GetString());
}

// Sent while a stroke is being drawn. The notification carries a GUID and no id, so the script
// gets the GUID as a string and no Annotation object.
void annotation_pen_creation_event(PAGE_ID, float x, float y, const CAtlString& guid)
{
    setCanBackupModel(true);
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_pen_creation, {:x => %f, :y => %f, :guid => \"%s\"})\n",
                static_cast<double>(x), static_cast<double>(y), escapedUtf8(guid).GetString());
    run_ruby_script_before_input(text.GetString());
}

void annotation_pen_creation_finished_event(PAGE_ID page, ANNOTATION_ID id)
{
    // Set before the checks below, so the change counts for the next backup even when no event is
    // sent.
    setCanBackupModel(true);
    INotePageModel* current = getCurrentPageModel();
    IFoliosetDocument* document = getCurrentDocument();
    // Only strokes finished on the current page are reported; one that ends on another page sends
    // no event.
    if (!current || !document || id == -1 || page != current->GetUniquePageID())
        return;
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    // The object is looked up by id only to read its GUID, which is what the script uses to name
    // it.
    CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    CAtlString guid;
    if (!object || !readGuid(object, guid))
        return;
    // All scripts of a tick share one evaluation, so the variable is set back to nil at the end;
    // otherwise it would go on holding the object while the later scripts run.
    CAtlStringA text;
    text.Format("new_annotation = Annotation.new\nnew_annotation.guid = \"%s\"\n"
                "Event.fire_event(:annotation_pen_creation_finished, {:annotation => new_annotation})\n"
                "new_annotation = nil\n",
                escapedUtf8(guid).GetString());
    run_ruby_script_before_input(text.GetString());
}

// A deleted group or table sends one event for each child it lists and then one for itself: a
// group of two strokes queues three, with the group last. Anything whose GUID cannot be read is
// passed over, and the rest still go out.
void annotation_deleted_event(PAGE_ID, ANNOTATION_ID id)
{
    setCanBackupModel(true);
    INotePageModel* page = getCurrentPageModel();
    // The deleted object is still in the master list.
    CComPtr<IAnnotation4Base> object = page ? page->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (!object)
        return;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type == ANNOTATION_COLLECTION || type == ANNOTATION_TABLE) {
        CComPtr<IAnnotation4List> children;
        if (type == ANNOTATION_TABLE) {
            CAnnotationManipulator::GetSubAnnotationInTable(object, children);
        } else {
            IAnnotation4List* list = nullptr;
            // QueryInterface has already counted the reference it returns. Attach takes that one
            // over, where an assignment would add a second that nobody releases.
            if (SUCCEEDED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list))))
                children.Attach(list);
        }
        const unsigned count = children ? children->GetCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
            CAtlString guid;
            if (child && readGuid(child, guid))
                queueDeletion(guid);
        }
    }
    CAtlString guid;
    if (readGuid(object, guid))
        queueDeletion(guid);
}

// Sends the event, or only notes that it was due while such events are switched off. However many
// pages are entered in that time, the note is a single flag, so one event follows later.
void page_entered_event(PAGE_ID first, PAGE_ID)
{
    // Set before the check for Ruby, so a page entered before the host is started also counts as a
    // change.
    setCanBackupModel(true);
    if (!ruby_started())
        return;
    if (!shouldFirePageEnteredEvents()) {
        setPageEnteredCalledWhileDisabled(true);
        return;
    }
    const char* text = "Event.fire_event(:page_entered, {:page => Document.current.current_page})\n";
    // An empty first id means that no page was left, and the event waits for the tick. When coming
    // from another page it runs before this function returns.
    if (first.IsEmpty())
        run_ruby_script_before_input(text);
    else
        run_ruby_script_now(text);
}

// Runs at once, not queued: by the next tick current_page could already be the page that follows.
// An empty id means there is no page to leave, and no event is sent.
void page_exited_event(PAGE_ID left)
{
    setCanBackupModel(true);
    if (!ruby_started() || left.IsEmpty())
        return;
    // The collector stays off while the scripts let go of the page.
    run_ruby_script_now("GC.disable");
    // The three scripts are evaluated separately. A failure in a page_exited handler ends only its
    // own evaluation, so GC.enable still runs and the collector does not stay off.
    run_ruby_script_now("Event.fire_event(:page_exited, {:page => Document.current.current_page})\n");
    run_ruby_script_now("GC.enable");
}

void annotation_shuffled_event(PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>& second,
                               const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                               const CAtlArray<ANNOTATION_ID>&)
{
    setCanBackupModel(true);
    // Only the second list reaches the scripts. Ids 3 and 9 become [Annotation.new(3),
    // Annotation.new(9)], and an empty list becomes [], which still sends the event.
    CAtlStringA list("[");
    for (size_t i = 0; i < second.GetCount(); ++i) {
        if (i > 0)
            list.Append(", ");
        list.AppendFormat("Annotation.new(%d)", static_cast<int>(second[i]));
    }
    list.Append("]");
    CAtlStringA text;
    text.Format("Event.fire_event(:annotations_shuffled, {:page => Document.current.current_page, "
                ":annotations => %s})\n",
                list.GetString());
    run_ruby_script_before_input(text.GetString());
}

// The backup flag is set for each property change, but an event goes out only when there is a new
// value and propertyFragment has an entry for it. A line width of 4 adds ", :width => 4.000000"
// after the annotation.
void annotation_property_changed_event(PAGE_ID, ANNOTATION_ID id, const CAnnProp*, const CAnnProp* after)
{
    setCanBackupModel(true);
    if (!after)
        return;
    const CAtlStringA fragment = propertyFragment(*after);
    if (fragment.IsEmpty())
        return;
    CAtlStringA text;
    text.Format("Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(%d) %s})\n",
                static_cast<int>(id), fragment.GetString());
    run_ruby_script_before_input(text.GetString());
}

// Only the new colour is sent, in the same form as a line colour: white, 0xFFFFFF, goes out as
// "1.000000, 1.000000, 1.000000".
void page_background_changed_event(PAGE_ID, unsigned long, unsigned long after)
{
    CAtlStringA text;
    text.Format("Event.fire_event(:page_background_changed, {:page => Document.current.current_page, "
                ":color => \"%s\"})\n",
                colorText(after).GetString());
    run_ruby_script_before_input(text.GetString());
}

// Other commands leave the switch as it is, so page-entered events go on as usual during them.
void command_started_event(tagUNDOREDOTYPE type)
{
    if (type == kPasteCommand || type == kDragAndDropCommand)
        setShouldFirePageEnteredEvents(false);
}

void command_ended_event()
{
    // The end of a command comes without its type, so the switch itself tells whether a paste or
    // drag-and-drop had turned events off. If it is still on there is nothing to make up for.
    if (shouldFirePageEnteredEvents())
        return;
    // Has to come before the call below: with the switch still off, page_entered_event would only
    // note the event again and send nothing.
    setShouldFirePageEnteredEvents(true);
    if (pageEnteredCalledWhileDisabled()) {
        // The empty first id makes this event take the queued path, so it runs on a later tick and
        // reports the page that is current then.
        page_entered_event(PAGE_ID(), PAGE_ID());
        setPageEnteredCalledWhileDisabled(false);
    }
}

} // namespace Scripting
