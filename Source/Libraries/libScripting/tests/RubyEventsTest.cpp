/*
 * Fires notifier methods directly and checks what reaches Ruby. Events that wait appear as script
 * text in the pending buffer, which a test reads before tick_ruby runs and empties it. Events
 * handled at once, and queued ones after a tick, are seen through the $fired list kept in the
 * interpreter. Because buffer and list both outlive a single event, tests that reuse them tick
 * first and then clear $fired.
 */
#include "ScriptingTestSupport.h"

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "ruby_core.h"

#include <functional>

namespace {

using RubyEventsTest = RubyTest;

// Reading leaves the buffer as it is, so a test can call this twice to show that a later step
// added nothing.
std::string Pending()
{
    return Scripting::pending_ruby_scripts().GetString();
}

// What one queued text looks like in the buffer.
std::string Queued(const std::string& text)
{
    // The event texts already end in a newline, so a queued "a\n" is expected as "\na\n\n", and
    // two queued texts in a row are set apart by blank lines.
    return "\n" + text + "\n";
}

// The colour and the fill's alpha are set separately, and callers pass an alpha equal to the top
// byte of argb: 0x80 goes with 128, 0xFF with 255.
CBrushProperties Solid(uint32_t argb, unsigned char alpha)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeSolidColor;
    fill.m_SolidBrush.m_Color = Color(argb);
    fill.m_Alpha = alpha;
    // The picture brush below uses the same property id, so the brush type, not the id, must
    // decide between :fill_color and :txt_image.
    return CBrushProperties(PROPERTYID(81), fill);
}

TEST_F(RubyEventsTest, EachEventQueuesItsText)
{
    CFoliosetNotifier& n = *Notifier();
    const CAtlArray<ANNOTATION_ID> none;
    CAtlArray<ANNOTATION_ID> two;
    two.Add(3);
    two.Add(4);
    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_TextureBrush.m_strPath = CAtlString(L"/pictures/tile.png");
    // Line colours hold red in the lowest byte, so 0x0000FF must come out as "1.0, 0.0, 0.0". The
    // solid brush is read the other way round: 0x80FF8000 gives red 0xFF, green 0x80 (128 / 255 =
    // 0.501961) and blue 0.
    const CColorProp red(PROPERTYID(1), 0x0000FF);
    const CLongProp width(PROPERTYID(3), 5);
    // Sent to Ruby as a fraction of 255: 51 / 255 = 0.2.
    const CLongProp alpha(PROPERTYID(4), 51);
    const CBoolProp flipped(PROPERTYID(50), true);
    const CBoolProp upright(PROPERTYID(51), false);
    const CBrushProperties solid = Solid(0x80FF8000, 128);
    const CBrushProperties noColour = Solid(0xFFFFFFFF, 255);
    const CBrushProperties picture(PROPERTYID(81), texture);
    // A property with no Ruby counterpart: its case expects an empty buffer, yet the backup flag
    // must still be set.
    const CStringProp other(PROPERTYID(27), CAtlString(L"text"));
    const POINTER_ID pointer = 0;

    struct Case {
        const char* name;
        std::function<void()> fire;
        std::string text;
    };
    // The two shuffle cases mirror each other: one fills every id list but the second, the other
    // only the second. Together they show that :annotations comes from the second list alone.
    // Texts are compared character by character, including the space before the comma in the
    // property events.
    const Case cases[] = {
        {"moved", [&] { n.AnnotationMoving(PAGE_ID(), 7, 10.0f, 20.0f); },
         "Event.fire_event(:annotation_moved, {:annotation => Annotation.new(7), :x => 10.000000, :y => 20.000000})\n"},
        {"clicked", [&] { n.AnnotationClicked(PAGE_ID(), 8); },
         "Event.fire_event(:annotation_clicked, {:annotation => Annotation.new(8)})\n"},
        {"rotating", [&] { n.AnnotationRotating(PAGE_ID(), 9, 12.5f); },
         "Event.fire_event(:annotation_rotating, {:annotation => Annotation.new(9), :angle => 12.500000})\n"},
        {"resizing", [&] { n.AnnotationResizing(PAGE_ID(), 2, 3.25f, -1.0f); },
         "Event.fire_event(:annotation_resizing, {:annotation => Annotation.new(2), :w => 3.250000, :h => -1.000000})\n"},
        {"inking", [&] { n.Inking(PAGE_ID(), 1.5f, 2.0f, CAtlString(L"{AB-12}")); },
         "Event.fire_event(:annotation_pen_creation, {:x => 1.500000, :y => 2.000000, :guid => \"{AB-12}\"})\n"},
        {"shuffled, none", [&] { n.AnnotationsShuffled(PAGE_ID(), two, none, two, two, two, pointer); },
         "Event.fire_event(:annotations_shuffled, {:page => Document.current.current_page, :annotations => []})\n"},
        {"shuffled, two", [&] { n.AnnotationsShuffled(PAGE_ID(), none, two, none, none, none, pointer); },
         "Event.fire_event(:annotations_shuffled, {:page => Document.current.current_page, "
         ":annotations => [Annotation.new(3), Annotation.new(4)]})\n"},
        {"background", [&] { n.PageBackgroundChanged(PAGE_ID(), 0, 0x00FF00); },
         "Event.fire_event(:page_background_changed, {:page => Document.current.current_page, "
         ":color => \"0.000000, 1.000000, 0.000000\"})\n"},
        {"line colour", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &red, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":color => \"1.000000, 0.000000, 0.000000\"})\n"},
        {"line width", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &width, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , :width => 5.000000})\n"},
        {"alpha", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &alpha, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":transparency => 0.200000})\n"},
        {"mirrored", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &flipped, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":mirrored_horizontal => true})\n"},
        {"upright", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &upright, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":mirrored_vertical => false})\n"},
        {"solid fill", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &solid, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":fill_color => \"1.000000, 0.501961, 0.000000, 128, 0\"})\n"},
        {"no fill colour", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &noColour, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":fill_color => \"1.000000, 1.000000, 1.000000, 255, 0\"})\n"},
        {"picture fill", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &picture, pointer); },
         "Event.fire_event(:annotation_property_changed, {:annotation => Annotation.new(3) , "
         ":txt_image => \"/pictures/tile.png\"})\n"},
        {"other property", [&] { n.PropertyChanged(PAGE_ID(), 3, nullptr, &other, pointer); }, ""},
    };
    for (const Case& c : cases) {
        // Runs the previous case's text so that the buffer starts empty. The backup flag is reset
        // after the tick, so a true value seen later comes from the event itself.
        Scripting::tick_ruby();
        Scripting::setCanBackupModel(false);
        c.fire();
        // An empty expectation means nothing was queued at all; Queued("") would wrongly ask for
        // two newlines.
        EXPECT_EQ(c.text.empty() ? "" : Queued(c.text), Pending()) << c.name;
        // Every change but a click or a background allows the next backup.
        const std::string name = c.name;
        EXPECT_EQ(name != "clicked" && name != "background", Scripting::canBackupModel()) << c.name;
    }
    // The texts are Ruby the hub understands.
    Scripting::run_ruby_script_now("$fired.clear");
    n.AnnotationMoving(PAGE_ID(), 7, 10.0f, 20.0f);
    n.PropertyChanged(PAGE_ID(), 3, nullptr, &red, pointer);
    Scripting::tick_ruby();
    // compact drops the keys an event lacks, so the move shows x and y while the property change
    // shows only its colour.
    EXPECT_EQ("[[:annotation_moved, 7, 10.0, 20.0], [:annotation_property_changed, 3, \"1.000000, 0.000000, 0.000000\"]]",
              Eval("$fired.map { |name, d| [name, d[:annotation].annotation_id, *d.values_at(:x, :y, :color).compact] }"));
}

TEST_F(RubyEventsTest, TextFromOutsideStaysInsideItsStringLiteral)
{
    // Pasted in unescaped, this would end the literal, the hash and the call, run an assignment
    // and open another event. The interpolation would assign by itself, and the final backslash
    // would swallow the closing quote.
    const CAtlString crafted(L"\"}); $pwned = true; Event.fire_event(:x, {:y => \"#{$pwned = 1}\\");
    Notifier()->Inking(PAGE_ID(), 0.0f, 0.0f, crafted);
    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    // Covers a quote, an interpolation, a newline, a backslash and a non-ASCII letter, which must
    // all survive as plain characters.
    texture.m_TextureBrush.m_strPath = CAtlString(L"/tmp/a\"b#{`id`}\nc\\é.png");
    const CBrushProperties picture(PROPERTYID(81), texture);
    Notifier()->PropertyChanged(PAGE_ID(), 3, nullptr, &picture, 0);
    Scripting::tick_ruby();
    EXPECT_EQ("nil", Eval("$pwned"));
    EXPECT_EQ("[:annotation_pen_creation, :annotation_property_changed]", Eval("$fired.map(&:first)"));
    // The comparison uses a single-quoted Ruby literal, where #{...} is not interpolated. Four
    // backslashes in C++ become two in Ruby source and one in the value.
    EXPECT_EQ("true", Eval("$fired[0][1][:guid] == " + std::string("'\"}); $pwned = true; Event.fire_event(:x, {:y => \"#{$pwned = 1}\\\\'")));
    // This is the inspect form, which escapes the quote, the #{, the newline and the backslash
    // again; the value itself holds them once.
    EXPECT_EQ("\"/tmp/a\\\"b\\#{`id`}\\nc\\\\é.png\"", Eval("$fired[1][1][:txt_image]"));
}

TEST_F(RubyEventsTest, DeletingAGroupAnnouncesItsChildrenThenItself)
{
    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    ASSERT_TRUE(group);
    IAnnotation4List* list = nullptr;
    // QueryInterface hands over a reference of its own, which the Release below gives back once
    // the children are in.
    ASSERT_TRUE(SUCCEEDED(group->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list))));
    CComPtr<IAnnotation4Base> first, second;
    first.Attach(new CBagObject(ANNOTATION_SHAPE));
    second.Attach(new CBagObject(ANNOTATION_SHAPE));
    list->InsertAnnotation2(first, -1);
    list->InsertAnnotation2(second, -1);
    list->Release();
    // Only the group is put on the page; the children are reached through its list.
    const ANNOTATION_ID id = AddObject(group);

    Notifier()->UserAnnotationDeleted(PAGE_ID(), id);
    std::string expected;
    // Each object gets its own queued text, identified by guid rather than by page id. The smart
    // pointers keep all three alive, so the guids can still be read after the event.
    for (IAnnotation4Base* object : {first.p, second.p, group.p})
        expected += Queued("new_annotation = Annotation.new\nnew_annotation.guid = \"" +
                           std::string(CAtlStringA(GuidOf(object)).GetString()) +
                           "\"\nEvent.fire_event(:annotation_deleted, {:annotation => new_annotation})\n");
    EXPECT_EQ(expected, Pending());

    // An object the page does not hold announces nothing.
    Scripting::tick_ruby();
    Notifier()->UserAnnotationDeleted(PAGE_ID(), 999999);
    EXPECT_EQ("", Pending());
}

TEST_F(RubyEventsTest, AFinishedStrokeIsAnnouncedOnlyOnTheCurrentPage)
{
    CBagObject* stroke = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_PEN, &stroke);
    const PAGE_ID page = Page()->GetUniquePageID();
    // Neither another page's id nor the unknown object -1 on the current page may queue anything.
    Notifier()->UserAnnotationCreated(PAGE_ID(L"page77.svg"), id);
    Notifier()->UserAnnotationCreated(page, -1);
    EXPECT_EQ("", Pending());
    Notifier()->UserAnnotationCreated(page, id);
    EXPECT_EQ(Queued("new_annotation = Annotation.new\nnew_annotation.guid = \"" +
                     std::string(CAtlStringA(GuidOf(stroke)).GetString()) +
                     "\"\nEvent.fire_event(:annotation_pen_creation_finished, {:annotation => new_annotation})\n"
                     "new_annotation = nil\n"),
              Pending());
}

// The events fired so far, each with the class of the page it carries.
std::string PagesFired()
{
    // Showing the class tells a real Page from a missing one, which would read NilClass.
    return evalInspect("$fired.map { |name, arguments| [name, arguments[:page].class] }");
}

TEST_F(RubyEventsTest, PageChangesRunAtOnceAndQueueOnlyWithoutAPage)
{
    const PAGE_ID page = Page()->GetUniquePageID();
    Notifier()->CurrentPageChanging(page, PAGE_ID(L"next.svg"), false);
    EXPECT_EQ("[[:page_exited, Page]]", PagesFired());
    // GC.enable returns true only if collection had been disabled, so false means the event
    // handled at once left it running.
    EXPECT_EQ("false", Eval("GC.enable"));
    // With no page to leave, no exit is fired; the list below gains only the entry from the next
    // call.
    Notifier()->CurrentPageChanging(PAGE_ID(), page, false);
    Notifier()->CurrentPageChanged(page, page);
    EXPECT_EQ("[[:page_exited, Page], [:page_entered, Page]]", PagesFired());
    EXPECT_EQ("", Pending());

    // Without a previous page the entry waits in the queue, and its text looks up the current page
    // only when it runs.
    Notifier()->CurrentPageChanged(PAGE_ID(), page);
    EXPECT_EQ(Queued("Event.fire_event(:page_entered, {:page => Document.current.current_page})\n"), Pending());
}

TEST_F(RubyEventsTest, PagesShownDuringAPasteOrDropMakeOnePageEntryAfterIt)
{
    const PAGE_ID page = Page()->GetUniquePageID();
    for (int command : {17, 38}) {
        // The first round leaves its page entry queued. The tick must come before the clear, or
        // that entry would be recorded into the second round's list.
        Scripting::tick_ruby();
        Scripting::run_ruby_script_now("$fired.clear");
        Notifier()->CommandStarting(tagUNDOREDOTYPE(command));
        // Both kinds of page change are held back here: the one that would run at once and the one
        // that would queue.
        Notifier()->CurrentPageChanged(page, page);
        Notifier()->CurrentPageChanged(PAGE_ID(), page);
        EXPECT_EQ("", Pending()) << command;
        EXPECT_EQ("[]", Fired()) << command;
        Notifier()->CommandEnded();
        EXPECT_EQ(Queued("Event.fire_event(:page_entered, {:page => Document.current.current_page})\n"), Pending())
            << command;
        // The held entry is used up by the first end, so a second one must not queue another copy.
        Notifier()->CommandEnded();
        EXPECT_EQ(Queued("Event.fire_event(:page_entered, {:page => Document.current.current_page})\n"), Pending())
            << command;
    }
    // Other commands hold nothing back.
    Scripting::tick_ruby();
    Notifier()->CommandStarting(tagUNDOREDOTYPE(25));
    Notifier()->CurrentPageChanged(PAGE_ID(), page);
    EXPECT_NE("", Pending());
    Notifier()->CommandEnded();
}

} // namespace
