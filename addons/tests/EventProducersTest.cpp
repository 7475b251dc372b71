/*
 * Checks the texts that the producer methods of Events write about objects, selections, groups,
 * drags and settings. The tests call the producers directly and look at the outcome in two ways:
 * parsed, from the buffer of a polling widget, or as the exact text pushed to a connected one.
 * Received empties the buffer it is asked for and Texts also empties the list of pushed texts, so
 * a check sees only what came after the last look.
 */
#include "ObjectRoutesFixture.h"

#include "Events.h"

#include "AnimationUIController.h"
#include "Scripting.h"
#include "TallixTestText.h"

#include "INotePageSelection.h"
#include "NotePageController.h"
#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Tallix::StringBuffer;
using TallixTest::Utf8;

// The producers' events as a polling widget and an add-on of the current
// document receive them.
class EventProducers : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        // Must run first, because the handler is built on the server and the document that the
        // base provides.
        ObjectRoutes::SetUp();
        events.reset(new v1_0_0::Events(server));
        document = v1_0_0::Events::getDocumentId(app.document.get());
        for (const char* widget : {kWidget, kOther})
            events->registerPollingWidget(StringBuffer(widget), document);
        // A connected widget that is shown everywhere gets the texts as sent.
        events->channelsForDocument(document)->registerWidget(StringBuffer("annotation.socket"), 1, PAGE_ID());
        events->setSender([this](int, StringBuffer text) { sent.push_back(Utf8(text)); });
    }

    // Every event the widget got since the last look, each parsed back.
    std::vector<json::jobject> Received(const char* widget = kWidget)
    {
        // Taking the events also removes them, so a second call without new events gives an empty
        // list.
        const std::string text = Utf8(events->takePendingEvents(StringBuffer(widget), document));
        std::vector<json::jobject> list;
        if (text.empty())
            return list;
        const json::jobject all = json::parse(text);
        // A text that parses to nothing would otherwise look as if no event had come.
        EXPECT_TRUE(all.isObject() || all.length() > 0) << text;
        for (int i = 0; i < all.length(); ++i)
            list.push_back(all[i]);
        return list;
    }

    // The texts sent to every widget since the last look, as they were sent.
    std::vector<std::string> Texts()
    {
        // The same events also wait in the polling buffer. They are thrown away here, so that a
        // later call of Received does not meet them again. The buffer of kOther is left alone.
        Received();
        std::vector<std::string> texts;
        texts.swap(sent);
        return texts;
    }

    // The producers take the number of an object while the tests hold its guid. The object must
    // exist on the given page.
    ANNOTATION_ID IdOf(const std::string& guid, unsigned page = 0)
    {
        CLongProp id(PROPID_ANNOTATIONID, -1);
        Model(page)->AnnotationForGUID(CAtlString(guid.c_str()))->GetProperty(&id);
        return id.m_value;
    }

    // Clears and fills the caller's array and returns its address, so an argument can be written
    // in place as *Ids(before, {a, b}) and the same array used again in the next call.
    static CAtlArray<ANNOTATION_ID>* Ids(CAtlArray<ANNOTATION_ID>& out, std::vector<ANNOTATION_ID> ids)
    {
        out.RemoveAll();
        for (ANNOTATION_ID id : ids)
            out.Add(id);
        return &out;
    }

    static constexpr const char* kWidget = "annotation.poller";
    static constexpr const char* kOther = "annotation.other";
    boost::shared_ptr<v1_0_0::Events> events;
    StringBuffer document;
    std::vector<std::string> sent;
};

// A filled square from (10, 10) to (30, 30). The drop test relies on this: (15, 15) lies on it and
// (500, 500) does not.
const char kAt[] = "<path d=\"M10 10 L30 10 L30 30 L10 30 z\" fill=\"#00ff00\"/>";

// Texts and guids are JSON strings and odd numbers are null, so that every
// event parses back as the one object it was meant to be.
TEST_F(EventProducers, ValuesCannotBreakTheEventText)
{
    // Closes the string and the object it would stand in and opens an event of its own. The
    // backslash at the end would also swallow the closing quote of a text that was merely pasted
    // together.
    const CAtlString hostile(L"x\"}, \"eventName\": \"forged\", \"a\": {\"b\\");
    events->annotationFinishedAnimating(hostile);
    // The fractions are cut toward zero, so 1.9 becomes 1 and -2.9 becomes -2, not -3.
    events->inkingEvent(Page(0), 1.9f, -2.9f, hostile);
    const std::string guid = Put(0, FromXml(kAt));
    events->annotationRotatedEvent(Page(0), IdOf(guid), std::numeric_limits<float>::quiet_NaN());
    events->annotationMovingEvent(Page(0), IdOf(guid), std::numeric_limits<float>::infinity(), 2.5f);

    const std::vector<json::jobject> got = Received();
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ("annotationFinishedAnimatingEvent", got[0]["eventName"].stringValue());
    // The expected value goes through the JSON library as well, so both sides have had the same
    // conversion from wide characters.
    EXPECT_EQ(json::jobject(hostile).stringValue(), got[0]["eventData"]["guid"].stringValue());
    EXPECT_EQ(R"({"x":1,"y":-2,"guid":)" + json::jobject(hostile).toString() + "}", got[1]["eventData"].toString());
    EXPECT_EQ(R"({"guid":")" + guid + R"(","angle":null})", got[2]["eventData"].toString());
    EXPECT_EQ(R"({"guid":")" + guid + R"(","x":null,"y":2.5})", got[3]["eventData"].toString());
}

// Each event's numbers in their own form: texts, plain numbers, doubles or
// whole numbers.
TEST_F(EventProducers, NumbersKeepTheFormOfTheirEvent)
{
    const std::string guid = Put(0, FromXml(kAt));
    // The rectangle is given by its edges but told by its size: 110 - 10 is 100 wide and 70 - 20
    // is 50 high. This event writes its numbers as strings.
    events->pageVisiblePartOfDocumentChangedEvent(CRect(10, 20, 110, 70));
    events->annotationMovingEvent(Page(0), IdOf(guid), 12.0f, 7.5f);
    events->annotationRotatedEvent(Page(0), IdOf(guid), 45.0f);
    // This event keeps its doubles as doubles, so 40 is written as 40.0, while the moving event
    // above writes 12.0 as 12.
    events->annotationResizedEvent(Page(0), IdOf(guid), 40.0f, 20.5f);
    events->inkingEvent(Page(0), 3.7f, 4.2f, CAtlString(L"annotation.ink"));
    events->redoClearedEvent(POINTER_ID(480), 3);
    // Compared as text on purpose: once parsed, 40 and 40.0 could no longer be told apart.
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"pageVisibleAreaChanged","eventData":{"x":"10","y":"20","width":"100","height":"50"}})",
                  R"({"eventName":"annotationMovingEvent","eventData":{"guid":")" + guid + R"(","x":12,"y":7.5}})",
                  R"({"eventName":"annotationRotatedEvent","eventData":{"guid":")" + guid + R"(","angle":45}})",
                  R"({"eventName":"annotationResizedEvent","eventData":{"guid":")" + guid +
                      R"(","width":40.0,"height":20.5}})",
                  R"({"eventName":"inkingEvent","eventData":{"x":3,"y":4,"guid":"annotation.ink"}})",
                  R"({"eventName":"redoClearedEvent","eventData":{"nb":"3"}})"}),
              Texts());
}

// Objects are named on the current page only; undo and redo reach only the
// host whose action it was.
TEST_F(EventProducers, GuidsComeFromTheCurrentPageAndUndoGoesToItsHost)
{
    const std::string here = Put(0, FromXml(kAt));
    const std::string there = Put(1, FromXml(kAt));
    events->annotationAddedEvent(Page(0), IdOf(here), 0, false, POINTER_ID(0), false);
    // The object is on the second page while the first is current, so its guid cannot be found.
    // The event is still sent, with an empty guid.
    events->annotationAddedEvent(Page(1), IdOf(there, 1), 0, false, POINTER_ID(0), false);
    events->annotationClickedEvent(Page(0), IdOf(here));
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"annotationAddedEvent","eventData":{"guid":")" + here + R"("}})",
                  R"({"eventName":"annotationAddedEvent","eventData":{"guid":""}})",
                  R"({"eventName":"annotationClickedEvent","eventData":{"guid":")" + here + R"("}})"}),
              Texts());
    // Throws away the broadcasts that the other widget got as well, so that only the undo and redo
    // events are left to count.
    Received(kOther);

    // The first argument names the host. Its polling buffer alone gets the event; the other poller
    // and the connected widget must stay empty.
    events->undoEvent(CAtlString(L"annotation.other"), 7);
    events->redoEvent(CAtlString(L"annotation.other"), 7);
    EXPECT_TRUE(Received().empty());
    const std::vector<json::jobject> other = Received(kOther);
    ASSERT_EQ(2u, other.size());
    EXPECT_EQ(R"({"eventName":"undoEvent","eventData":{"id":"7"}})", other[0].toString());
    EXPECT_EQ(R"({"eventName":"redoEvent","eventData":{"id":"7"}})", other[1].toString());
    EXPECT_TRUE(Texts().empty());

    // A deleted widget is forgotten before the deletion is told.
    events->registerPollingWidget(StringBuffer(here.c_str()), document);
    // The object itself is registered as a polling widget, and its buffer must be gone before the
    // broadcast, or it would be told of its own deletion. It is still in the model at this point,
    // so its guid can be named.
    events->annotationDeletedEvent(Page(0), IdOf(here), 0, false, POINTER_ID(0), false);
    EXPECT_EQ(R"({"guid":")" + here + R"("})", Received().at(0)["eventData"].toString());
    EXPECT_TRUE(Received(here.c_str()).empty());
}

TEST_F(EventProducers, SelectionsAreToldAgainstTheLastOneRead)
{
    const std::string a = Put(0, FromXml(kAt)), b = Put(0, FromXml(kAt)), c = Put(0, FromXml(kAt));
    // The selection is changed through the page's real controller, since the producer is handed
    // only the page and has to read the selection for itself.
    boost::shared_ptr<CNotePageController> controller = boost::dynamic_pointer_cast<CNotePageController>(
        app.document->GetPageListController()->GetPageController(Page(0)));
    ASSERT_TRUE(controller);
    for (const std::string& guid : {a, b, c})
        controller->AddSelection(IdOf(guid), POINTER_ID(1), 0, false);
    // Reads the selection and compares it with the one it read last, here none. The full list
    // comes in the order of selecting, but the list of added objects runs backwards: c, b, a.
    events->selectionChangedEvent(Page(0));
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"selectionChangedEvent","eventData":{"annIds":[")" + a + "\",\"" + b + "\",\"" + c +
                      R"("]}})",
                  R"({"eventName":"annotationSelectionAddedEvent","eventData":{"annIds":[")" + c + "\",\"" + b +
                      "\",\"" + a + R"("]}})"}),
              Texts());
    // Nothing changed since the last reading, so nothing is told.
    events->selectionChangedEvent(Page(0));
    EXPECT_TRUE(Received().empty());

    controller->RemoveSelection(IdOf(a), -1);
    controller->RemoveSelection(IdOf(c), -1);
    // Two removals are told in a single event, because only the difference between two readings
    // counts. The removed objects are listed forwards, a and then c.
    events->selectionChangedEvent(Page(0));
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"selectionChangedEvent","eventData":{"annIds":[")" + b + R"("]}})",
                  R"({"eventName":"annotationDeSelectedEvent","eventData":{"annIds":[")" + a + "\",\"" + c +
                      R"("]}})"}),
              Texts());

    // With the last object gone the list of the first event holds the value true in place of a
    // guid.
    controller->RemoveSelection(IdOf(b), -1);
    events->selectionChangedEvent(Page(0));
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"selectionChangedEvent","eventData":{"annIds":[true]}})",
                  R"({"eventName":"annotationDeSelectedEvent","eventData":{"annIds":[")" + b + R"("]}})"}),
              Texts());
}

TEST_F(EventProducers, OrderChangesGroupingAndUngroupingAreToldApart)
{
    std::vector<ANNOTATION_ID> id;
    std::vector<std::string> guid;
    for (int i = 0; i < 5; ++i) {
        guid.push_back(Put(0, FromXml(kAt)));
        id.push_back(IdOf(guid.back()));
    }
    // a, b, c, d before and d, g after: a, b and c went into g.
    const ANNOTATION_ID a = id[0], b = id[1], c = id[2], d = id[3], g = id[4];
    CAtlArray<ANNOTATION_ID> before, after, left, came, none;
    // The same members in another order, with nothing gone or added, make an order change, which
    // carries no data.
    events->annotationsShuffled(Page(0), *Ids(before, {a, b}), *Ids(after, {b, a}), *Ids(left, {}),
                                *Ids(came, {}), none, POINTER_ID(0));
    // The grouped objects are those of the first list that are missing from the second: a, b and
    // c. d is in both and so is not named, and g is the group.
    events->annotationsShuffled(Page(0), *Ids(before, {a, b, c, d}), *Ids(after, {d, g}), *Ids(left, {g}),
                                *Ids(came, {g}), none, POINTER_ID(0));
    // The mirror case: a, b and c are new in the second list and g is missing from it, so g is
    // told as the group that was taken apart.
    events->annotationsShuffled(Page(0), *Ids(before, {d, g}), *Ids(after, {a, b, c, d}), *Ids(left, {g}),
                                *Ids(came, {a, b, c}), none, POINTER_ID(0));
    // The order is the same before and after, so this call gives no event: four calls, three
    // texts.
    events->annotationsShuffled(Page(0), *Ids(before, {a}), *Ids(after, {a}), *Ids(left, {}), *Ids(came, {}), none,
                                POINTER_ID(0));
    const std::string abc = "[\"" + guid[0] + "\",\"" + guid[1] + "\",\"" + guid[2] + "\"]";
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"annotationOrderChangedEvent"})",
                  R"({"eventName":"annotationsGroupedEvent","eventData":{"groupedObjects":)" + abc + R"(,"group":")" +
                      guid[4] + R"("}})",
                  R"({"eventName":"annotationsUngroupedEvent","eventData":{"ungroupedObjects":)" + abc +
                      R"(,"ungroupedGroup":")" + guid[4] + R"("}})"}),
              Texts());
}

TEST_F(EventProducers, DragsNameTheirContactAndDropsWhereTheyLanded)
{
    const std::string under = Put(0, FromXml(kAt));
    const std::string moved = Put(0, FromXml("<path d=\"M200 200 L220 200 L220 220 z\"/>"));
    CAtlArray<ANNOTATION_ID> ids;
    // The second id belongs to no object here. It must be left out without spoiling the entry of
    // the first.
    Ids(ids, {IdOf(moved), 999999});
    events->dndStartEvent(Page(0), POINTER_ID(257), CPoint(5, 6), ids);
    // Called with the zero pointer and without a point, so the entry has a bare id of 0 and no
    // contact object.
    events->dndAbortEvent(Page(0), POINTER_ID(0), ids);
    // The point lies on the square, so the event names that object. This wins over the last
    // argument, which is true here as well.
    events->dndDropEvent(Page(0), POINTER_ID(257), CPoint(15, 15), ids, true);
    // Nothing lies under this point, so now the last argument decides: true gives
    // droppedoutsidepage, and false in the next call gives the object's position.
    events->dndDropEvent(Page(0), POINTER_ID(257), CPoint(500, 500), ids, true);
    events->dndDropEvent(Page(0), POINTER_ID(257), CPoint(500, 500), ids, false);
    const std::string contact = R"({"contact":{"id":1001,"x":5,"y":6},"x":200.0,"y":200.0})";
    const std::string at15 = R"({"contact":{"id":1001,"x":15,"y":15},)";
    const std::string at500 = R"({"contact":{"id":1001,"x":500,"y":500},)";
    EXPECT_EQ((std::vector<std::string>{
                  R"({"eventName":"dndStartEvent","eventData":{")" + moved + "\":" + contact + "}}",
                  R"({"eventName":"dndAbortEvent","eventData":{")" + moved + R"(":{"id":0,"x":200.0,"y":200.0}}})",
                  R"({"eventName":"dndDropEvent","eventData":{")" + moved + "\":" + at15 + R"("droppedinannotation":")" +
                      under + R"("}}})",
                  R"({"eventName":"dndDropEvent","eventData":{")" + moved + "\":" + at500 +
                      R"("droppedoutsidepage":true}}})",
                  R"({"eventName":"dndDropEvent","eventData":{")" + moved + "\":" + at500 +
                      R"("x":200.0,"y":200.0}}})"}),
              Texts());

    // Content from an add-on tells its address once.
    Model(0)->AnnotationForGUID(CAtlString(moved.c_str()))
        ->PutProperty(CStringProp(PROPID_EXTERNALID, CAtlString(L"fssdk://content/1")));
    // The same drop twice: the first tells the address and the second must not repeat it, so the
    // producer has to remember or remove it in between.
    events->dndDropEvent(Page(0), POINTER_ID(0), CPoint(500, 500), ids, false);
    events->dndDropEvent(Page(0), POINTER_ID(0), CPoint(500, 500), ids, false);
    const std::vector<json::jobject> drops = Received();
    ASSERT_EQ(2u, drops.size());
    EXPECT_EQ("external", drops[0]["eventData"][moved]["source"].stringValue());
    EXPECT_EQ("fssdk://content/1", drops[0]["eventData"][moved]["rawUrl"].stringValue());
    EXPECT_FALSE(drops[1]["eventData"][moved].hasProperty("rawUrl"));
}

TEST_F(EventProducers, AddonDragsReachOnlyTheSelectedAddon)
{
    CAtlArray<COrvelFilePath> files;
    // No add-on is selected, so neither of the two events may reach the polling widget. They are
    // not broadcasts.
    events->dndAddonDragEnterEvent(CPoint(1, 2), CAtlStringA("<svg/>"), files, CAtlStringA("fssdk://x"));
    events->dndAddonDragLeaveEvent();
    EXPECT_TRUE(Received().empty());

    std::vector<CAtlStringA> ids;
    // Only direct children of the root count. g has no id and is skipped, and "deep" lies one
    // level further down, so "one" and "two" are left.
    v1_0_0::Events::getAnnotationIdsFromAnnotationXml(
        "<svg><rect xml:id=\"one\"/><g/><ellipse xml:id=\"two\"><x xml:id=\"deep\"/></ellipse></svg>", ids);
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ("one", std::string(ids[0].GetString()));
    EXPECT_EQ("two", std::string(ids[1].GetString()));
    ids.clear();
    // The root is never closed. A broken text must give no ids at all, even though its first
    // element is complete.
    v1_0_0::Events::getAnnotationIdsFromAnnotationXml("<svg><rect xml:id=\"one\"/>", ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(EventProducers, AnimationSettingsAreReadAsWords)
{
    // Without an object the answer is an undefined value, which a caller can tell apart from an
    // object without animation.
    EXPECT_TRUE(v1_0_0::Events::getConfAnimation(nullptr).isUndefined());
    Scripting::GetAnimationUIController()->SetOptionsForAnimation(L"fly", {L"left", L"right"});
    CComPtr<IAnnotation4Base> object = FromXml(kAt);
    object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"fly")));
    // The stored option is a number counted from 1 into the list registered for "fly", so 2 is
    // read as "right".
    object->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, 2));
    const json::jobject animation = v1_0_0::Events::getConfAnimation(object);
    EXPECT_EQ("fly", animation["type"].stringValue());
    EXPECT_EQ("right", animation["option"].stringValue());
    // One past the end of the two options gives an empty word instead of reading beyond the list.
    object->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, 3));
    EXPECT_EQ("", v1_0_0::Events::getConfAnimation(object)["option"].stringValue());
}

TEST_F(EventProducers, LanguageAndAddonSelectionAreTold)
{
    events->languageChangedEvent();
    events->addonSelectionChanged(CAtlString(L"com.example.tool"));
    const std::vector<json::jobject> got = Received();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("languageChangedEvent", got[0]["eventName"].stringValue());
    const json::jobject ui = got[0]["eventData"]["ui"];
    // Only the presence of the three keys is checked, because their values vary with the language
    // in use.
    EXPECT_TRUE(ui.hasProperty("lang") && ui.hasProperty("country") && ui.hasProperty("isRtl")) << ui.toString();
    EXPECT_EQ(R"({"eventName":"addonSelectionChanged","eventData":{"addonId":"com.example.tool"}})", got[1].toString());
}

} // namespace
