#include "ObjectRoutesFixture.h"

#include "EnumStringHelper.h"
#include "Events.h"
#include "FSSDKAddons.h"
#include "PageHelper.h"

#include "BrushProperties.h"
#include "brushconfig.h"

#include "AnnotationFactory.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "TallixTestText.h"

#include "IDocumentUIState.h"
#include "websocketsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Tallix::StringBuffer;
using TallixTest::Utf8;

// The event routes as widgets and add-ons reach them, with a server fake
// that records what each WebSocket channel is sent.
class EventRoutes : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        ObjectRoutes::SetUp();
        events.reset(new v1_0_0::Events(server));
        events->setSender([this](int channel, StringBuffer text) { sent.emplace_back(channel, Utf8(text)); });
        events->setSuspendCheckInterval(2);
        document = v1_0_0::Events::getDocumentId(app.document.get());
    }

    // A GET on the path of `client`, by `host` (with the key it was given).
    boost::shared_ptr<Tallix::Message> Poll(const std::string& host, const std::string& client = std::string())
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::GET, "/1.0.0/events/" + (client.empty() ? host : client) + "/", "",
                        std::string(), server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty));
        return message;
    }

    boost::shared_ptr<Tallix::Message> PostAs(const std::string& host, const std::string& path,
                                              const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::POST, "/1.0.0/events/" + path, body, std::string(), server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty));
        return message;
    }

    void Open(const std::string& host, int channel, const std::string& client = std::string())
    {
        boost::shared_ptr<Tallix::WSData> opened =
            MakeEvent(Tallix::WSData::Opened, "/1.0.0/events/" + (client.empty() ? host : client) +
                                                  "/?hostkey=" + server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForWebSocket(channel, opened, dirty));
    }

    // The event names sent since the last look, in order.
    std::vector<std::string> SentNames()
    {
        std::vector<std::string> names;
        for (const auto& one : sent)
            names.push_back(json::parse(one.second)["eventName"].stringValue());
        sent.clear();
        return names;
    }

    std::vector<std::string> PolledNames(const std::string& host)
    {
        std::vector<std::string> names;
        const json::jobject all = json::parse(Text(Poll(host)));
        for (int i = 0; i < all.length(); ++i)
            names.push_back(all[i]["eventName"].stringValue());
        return names;
    }

    ANNOTATION_ID IdOf(const std::string& guid, unsigned page = 0)
    {
        CLongProp id(PROPID_ANNOTATIONID, -1);
        Model(page)->AnnotationForGUID(CAtlString(guid.c_str()))->GetProperty(&id);
        return id.m_value;
    }

    PAGE_ID Current() { return app.document->GetDocUIState()->GetCurrentPage(); }

    std::string PutWidget(unsigned page)
    {
        return Put(page, CreateHtmlAnnotation(boost::shared_ptr<ITempFileManager>()));
    }

    boost::shared_ptr<v1_0_0::Events> events;
    std::vector<std::pair<int, std::string>> sent;
    StringBuffer document;
};

TEST_F(EventRoutes, TheFirstPollRegistersAndLaterOnesTakeWhatCameSince)
{
    boost::shared_ptr<Tallix::Message> first = Poll("annotation.AB12");
    EXPECT_EQ(200, first->StatusCode);
    EXPECT_EQ("Registered", Text(first));
    boost::shared_ptr<Tallix::Message> second = Poll("annotation.AB12");
    EXPECT_EQ(200, second->StatusCode);
    EXPECT_EQ("", Text(second));

    const std::string guid = Put(0, FromXml(kEllipse));
    const json::jobject got = json::parse(Text(Poll("annotation.AB12")));
    ASSERT_EQ(1, got.length()) << got.toString();
    EXPECT_EQ("annotationAddedEvent", got[0]["eventName"].stringValue());
    EXPECT_EQ(guid, got[0]["eventData"]["guid"].stringValue());
    EXPECT_EQ("", Text(Poll("annotation.AB12")));
}

// Add-ons poll under their own ids: each has its own buffer, so one does not
// take another's events, and nobody polls or answers as someone else.
TEST_F(EventRoutes, EachCallerPollsItsOwnBufferOnly)
{
    Poll("com.example.one");
    Poll("com.example.two");
    Put(0, FromXml(kEllipse));
    EXPECT_EQ((std::vector<std::string>{"annotationAddedEvent"}), PolledNames("com.example.one"));
    EXPECT_EQ((std::vector<std::string>{"annotationAddedEvent"}), PolledNames("com.example.two"));

    Put(0, FromXml(kEllipse));
    struct Case {
        const char* what;
        boost::shared_ptr<Tallix::Message> reply;
    } refused[] = {
        {"poll as another", Poll("com.example.two", "com.example.one")},
        {"poll without a key", [&] {
             boost::shared_ptr<Tallix::Message> m = MakeRequest(Tallix::Methods::GET, "/1.0.0/events/com.example.one/");
             CRect dirty(0, 0, 0, 0);
             events->doRouteForMessage(m, dirty);
             return m;
         }()},
        {"answer for another", PostAs("com.example.two", "com.example.one/finishedSuspending")},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(500, c.reply->StatusCode) << c.what;
        EXPECT_EQ("Cannot access API", Text(c.reply)) << c.what;
    }
    EXPECT_EQ((std::vector<std::string>{"annotationAddedEvent"}), PolledNames("com.example.one"));
}

TEST_F(EventRoutes, TheWidgetIdOfAPathIsItsLastAnnotationSegment)
{
    struct Case {
        const char* path;
        const char* widget;
    } cases[] = {{"/1.0.0/events/annotation.K3Q9/", "annotation.K3Q9"},
                 {"/1.0.0/events/myaddon/", ""},
                 {"/x/annotation.A1/events/annotation.B2/", "annotation.B2"},
                 {"/1.0.0/events/annotation.K3Q9", ""}};
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, c.path);
        EXPECT_EQ(c.widget, Utf8(v1_0_0::Events::getWidgetGUIDFromUrl(message))) << c.path;
    }
}

TEST_F(EventRoutes, ASocketBindsAWidgetToThePageShownAndAnAddonToNone)
{
    Open("annotation.AB12", 4);
    Open("myaddon", 5);
    Open("annotation.AB12", 9);
    boost::shared_ptr<v1_0_0::WidgetChanndaDaruts> channels = events->channelsForDocument(document);
    EXPECT_EQ(Current(), channels->getPageIdForWidget(StringBuffer("annotation.AB12")));
    EXPECT_EQ(9, channels->getChannelForWidget(StringBuffer("annotation.AB12")));
    EXPECT_EQ(PAGE_ID(), channels->getPageIdForWidget(StringBuffer("myaddon")));
    // Nobody takes over another's channel.
    Open("annotation.intruder", 12, "myaddon");
    EXPECT_EQ(5, channels->getChannelForWidget(StringBuffer("myaddon")));
    EXPECT_EQ(-1, channels->getChannelForWidget(StringBuffer("annotation.intruder")));

    Put(0, FromXml(kEllipse));
    std::set<int> reached;
    for (const auto& one : sent)
        reached.insert(one.first);
    EXPECT_EQ((std::set<int>{5, 9}), reached);
}

TEST_F(EventRoutes, ReservedEventsCannotBePosted)
{
    Open("myaddon", 5);
    for (const char* name : {"__FS_Internal_widgetsWillSuspend", "Galix.GalleryNotification"}) {
        boost::shared_ptr<Tallix::Message> reply =
            PostAs("myaddon", "postevent", std::string("{\"eventName\":\"") + name + "\"}");
        EXPECT_EQ(500, reply->StatusCode) << name;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(200, PostAs("myaddon", "postevent", "{\"eventName\":\"mine\"}")->StatusCode);
    EXPECT_EQ((std::vector<std::string>{"mine"}), SentNames());
}

// Every row of the document's notifier reaches the clients once, however
// often they poll; detached, none does.
TEST_F(EventRoutes, EveryDocumentEventBecomesItsAddonEvent)
{
    const CAtlString addon = FSSDK::Addons::getSelectedAddonId();
    Open("annotation.socket", 1);
    events->channelsForDocument(document)->registerWidget(StringBuffer(CAtlStringA(addon).GetString()), 2, PAGE_ID());
    Poll("annotation.socket");
    const std::string guid = Put(0, FromXml(kEllipse));
    const std::string ink = Put(0, Stroke({{100.5f, 20}, {140, 60}}));
    sent.clear();
    CFoliosetNotifier& n = *app.document->GetNotifier();
    const PAGE_ID page = Current();
    const ANNOTATION_ID id = IdOf(guid);
    CAtlArray<ANNOTATION_ID> ids, none, two;
    ids.Add(id);
    two.Add(id);
    two.Add(IdOf(ink));
    CAtlArray<COrvelFilePath> files;
    const POINTER_ID mouse(0);
    const CColorProp red(PROPID_LINECOLOR, 0xFF);
    const struct Row {
        const char* name;
        std::function<void()> fire;
    } rows[] = {
        {"annotationMovingEvent", [&] { n.AnnotationMoving(page, id, 1.0f, 2.0f); }},
        {"annotationRotatedEvent", [&] { n.AnnotationRotating(page, id, 30.0f); }},
        {"annotationResizedEvent", [&] { n.AnnotationResizing(page, id, 3.0f, 4.0f); }},
        {"annotationClickedEvent", [&] { n.AnnotationClicked(page, id); }},
        {"annotationAddedEvent", [&] { n.AnnotationAdded(page, id, 0, false, mouse, false); }},
        {"annotationDeletedEvent", [&] { n.AnnotationDeleted(page, id, 0, false, mouse, false); }},
        {"propertyChangedEvent", [&] { n.PropertyChanged(page, id, &red, &red, mouse); }},
        {"annotationOrderChangedEvent", [&] { n.AnnotationsShuffled(page, two, two, none, none, none, mouse); }},
        {"annotationFinishedAnimatingEvent", [&] { n.AnnotationFinishedAnimating(CAtlString(L"annotation.x")); }},
        {"pageVisibleAreaChanged", [&] { n.VisiblePartOfDocumentChanged(CRect(0, 0, 10, 10)); }},
        {"pageEnterEvent", [&] { n.CurrentPageChanged(page, page); }},
        {"pageLeaveEvent", [&] { n.CurrentPageChanging(page, page, false); }},
        {"undoEvent", [&] { n.WidgetActionUndone(CAtlString(L"annotation.socket"), 3); }},
        {"redoEvent", [&] { n.WidgetActionRedone(CAtlString(L"annotation.socket"), 3); }},
        {"redoClearedEvent", [&] { n.RedoCleared(mouse, 2); }},
        {"dndStartEvent", [&] { n.DndStart(page, mouse, CPoint(1, 1), ids); }},
        {"dndDragEvent", [&] { n.DndDrag(page, mouse, CPoint(1, 1), ids); }},
        {"dndDropEvent", [&] { n.DndDrop(page, mouse, CPoint(1, 1), ids, false); }},
        {"dndAbortEvent", [&] { n.DndAbort(page, mouse, ids); }},
        {"__FS_Internal_addonDrop", [&] { n.DndAddonDrop(CPoint(1, 1), CAtlStringA(), files, CAtlStringA()); }},
        {"__FS_Internal_addonDragEnter",
         [&] { n.DndAddonDragEnter(CPoint(1, 1), CAtlStringA(), files, CAtlStringA()); }},
        {"__FS_Internal_addonDragOver", [&] { n.DndAddonDragOver(CPoint(1, 1)); }},
        {"__FS_Internal_addonDragLeave", [&] { n.DndAddonDragLeave(); }},
        {"addonSelectionChanged", [&] { n.AddonSelectionChanged(CAtlString(L"com.example.other")); }},
        {"languageChangedEvent", [&] { n.LanguageChanged(); }},
        {"inkingEvent", [&] { n.Inking(page, 1.0f, 2.0f, CAtlString(L"annotation.ink")); }},
        {"inkingFinishedEvent", [&] { n.UserAnnotationCreated(page, IdOf(ink)); }},
    };
    for (const Row& row : rows) {
        row.fire();
        const std::vector<std::string> names = SentNames();
        ASSERT_FALSE(names.empty()) << row.name;
        EXPECT_EQ(row.name, names.front()) << row.name;
        // Each client hears it once: the listener is there once.
        EXPECT_LE(names.size(), 2u) << row.name;
    }
    // The selection row: a newly selected object is reported.
    boost::dynamic_pointer_cast<CNotePageController>(app.document->GetPageListController()->GetPageController(page))
        ->AddSelection(id, POINTER_ID(1), 0, false);
    n.SelectionChanged(page);
    const std::vector<std::string> selected = SentNames();
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ("selectionChangedEvent", selected.front());

    // The application says the document goes.
    v1_0_0::Events::documentClosing(app.document.get());
    for (const Row& row : rows)
        row.fire();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(events->hasListenersOn(document));
}

TEST_F(EventRoutes, RegistrationNeedsADocumentAndSurvivesTheHandler)
{
    EXPECT_FALSE(events->registerForFoliosetEvents(nullptr));
    ASSERT_TRUE(events->registerForFoliosetEvents(app.document.get()));
    EXPECT_TRUE(events->isHandlerRegisteredForFoliosetEvents(StringBuffer("annotation.any"), document));

    // A second document carries listeners of its own.
    CTestApplication other;
    other.OpenDocument(1);
    ASSERT_TRUE(events->registerForFoliosetEvents(other.document.get()));
    EXPECT_TRUE(events->hasListenersOn(v1_0_0::Events::getDocumentId(other.document.get())));
    EXPECT_TRUE(events->hasListenersOn(document));

    // The handler goes while a document it listened to stays open; its
    // events must find nothing to call.
    events.reset();
    Put(0, FromXml(kEllipse));
    other.document->GetNotifier()->LanguageChanged();
    EXPECT_TRUE(sent.empty());
}

class PageLifeCycle : public EventRoutes
{
protected:
    void SetUp() override
    {
        EventRoutes::SetUp();
        first = PutWidget(0);
        second = PutWidget(0);
        Open("com.example.addon", 3);
        Open(first, 1);
        Open(second, 2);
        sent.clear();
    }

    // Who got which event: channel 3 is the add-on, 1 and 2 the widgets.
    std::vector<std::pair<int, std::string>> Deliveries()
    {
        std::vector<std::pair<int, std::string>> list;
        for (const auto& one : sent)
            list.emplace_back(one.first, json::parse(one.second)["eventName"].stringValue());
        sent.clear();
        return list;
    }

    std::string first, second;
};

TEST_F(PageLifeCycle, LeavingAPageTellsEveryoneThenAsksItsWidgetsToSuspend)
{
    ASSERT_EQ(Page(0), Current());
    events->pageLeaveEvent(Page(0), Page(1), false);
    std::vector<std::pair<int, std::string>> got = Deliveries();
    std::sort(got.begin(), got.begin() + 3);
    std::sort(got.begin() + 3, got.end());
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "pageLeaveEvent"},
                                                        {2, "pageLeaveEvent"},
                                                        {3, "pageLeaveEvent"},
                                                        {1, "__FS_Internal_widgetsWillSuspend"},
                                                        {2, "__FS_Internal_widgetsWillSuspend"}}),
              got);
    EXPECT_TRUE(events->suspendFlags().empty());

    events->currentPageSavingEvent(Page(0));
    got = Deliveries();
    std::sort(got.begin(), got.end());
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "__FS_Internal_widgetsWillSuspend"},
                                                        {1, "widgetWillActivate"},
                                                        {2, "__FS_Internal_widgetsWillSuspend"},
                                                        {2, "widgetWillActivate"}}),
              got);
}

TEST_F(PageLifeCycle, EnteringAPageNamesItsGuidAndWakesOnlyItsWidgets)
{
    events->pageEnterEvent(Page(0), Page(1));
    const std::vector<std::pair<int, std::string>> none = Deliveries();
    EXPECT_EQ(3u, none.size());
    for (const auto& one : none)
        EXPECT_EQ("pageEnterEvent", one.second);

    events->pageEnterEvent(Page(1), Page(0));
    const json::jobject event = json::parse(sent.front().second);
    EXPECT_EQ(json::jobject(v1_0_0::PageHelper::getGuidFromPageId(Page(0))).stringValue(),
              event["eventData"]["guid"].stringValue());
    std::vector<std::pair<int, std::string>> got = Deliveries();
    EXPECT_EQ(5u, got.size());
    EXPECT_EQ("widgetWillActivate", got.back().second);
}

// The widgets answer from the server's thread while the board waits; an
// answer that comes before the board looks still counts, and one that comes
// after the handshake is not left over for the next.
TEST_F(PageLifeCycle, TheHandshakeWaitsForAnswersToItselfOnly)
{
    events->setSuspendCheckInterval(20);
    std::atomic<bool> stop(false);
    std::atomic<int> taken(0);
    std::thread answering([&] {
        while (!stop) {
            for (const std::string& widget : {first, second})
                if (events->acknowledgeSuspension(StringBuffer(widget.c_str())))
                    ++taken;
            std::this_thread::yield();
        }
    });
    events->widgetsWillSuspendEvent(Page(0));
    stop = true;
    answering.join();
    EXPECT_GE(taken.load(), 2);
    EXPECT_TRUE(events->suspendFlags().empty());

    // A late answer, through the route as the widget itself.
    EXPECT_EQ(200, PostAs(first, first + "/finishedSuspending")->StatusCode);
    EXPECT_TRUE(events->suspendFlags().empty());
    sent.clear();
    events->setSuspendCheckInterval(1);
    events->widgetsWillSuspendEvent(Page(0));
    EXPECT_EQ(2u, Deliveries().size());
}

// A widget that answers while the request to suspend is still being sent
// is counted, and the board then waits no longer for it.
TEST_F(PageLifeCycle, AnAnswerBeforeTheFirstCheckCounts)
{
    std::vector<bool> taken;
    events->setSender([&](int channel, StringBuffer text) {
        if (Utf8(text).find("__FS_Internal_widgetsWillSuspend") != std::string::npos)
            taken.push_back(events->acknowledgeSuspension(StringBuffer((channel == 1 ? first : second).c_str())));
    });
    events->setSuspendCheckInterval(1);
    events->widgetsWillSuspendEvent(Page(0));
    EXPECT_EQ((std::vector<bool>{true, true}), taken);
    EXPECT_TRUE(events->suspendFlags().empty());
}

class PropertyEvents : public EventRoutes
{
protected:
    void SetUp() override
    {
        EventRoutes::SetUp();
        Open("com.example.addon", 3);
        guid = Put(0, FromXml(kTriangle));
        sent.clear();
    }

    // The one change reported for the object, or null when none was.
    json::jobject Change(const CAnnProp& value)
    {
        events->annotationPropertyChanged(Page(0), IdOf(guid), &value, &value, POINTER_ID(0));
        if (sent.empty()) {
            json::jobject none;
            none.setNull();
            return none;
        }
        const json::jobject event = json::parse(sent.back().second);
        sent.clear();
        EXPECT_EQ("propertyChangedEvent", event["eventName"].stringValue());
        return event["eventData"][guid];
    }

    std::string guid;
};

TEST_F(PropertyEvents, EachKnownPropertyReportsItsValue)
{
    struct Case {
        const CAnnProp* value;
        const char* change;
    };
    const CColorProp line(PROPID_LINECOLOR, 0xFF);
    const CColorProp fill(PROPID_FILLCOLOR, 0xFF0000);
    const CLongProp thickness(PROPID_LINETHICKNESS, 7);
    const CCustomProp empty(PROPID_CUSTOMPROPERTY, L"score", L"");
    const CCustomProp object(PROPID_CUSTOMPROPERTY, L"score", L"{\"a\":[1,2]}");
    const Case cases[] = {
        {&line, R"({"color":[255,0,0]})"},
        {&fill, R"({"fill":{"color":[0,0,255]}})"},
        {&thickness, R"({"thickness":7})"},
        {&empty, R"({"customProperties":{"name":"score","value":null}})"},
        {&object, R"({"customProperties":{"name":"score","value":{"a":[1,2]}}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.change, Change(*c.value).toString()) << c.change;

    const json::jobject transparency = Change(CLongProp(PROPID_TRANSPARENCY, 128));
    EXPECT_NEAR(0.50196, transparency["transparency"].doubleValue(), 1e-5);
    EXPECT_TRUE(Change(CLongProp(PROPID_ANIMATIONPATH, 1)).isNull());
    EXPECT_TRUE(Change(CLongProp(PROPID_LOCKFLAGS, 1)).isNull());
}

TEST_F(PropertyEvents, OnlyObjectsOfThePageShownAreReported)
{
    const std::string away = Put(1, FromXml(kTriangle));
    sent.clear();
    const CColorProp line(PROPID_LINECOLOR, 0xFF);
    events->annotationPropertyChanged(Page(1), IdOf(away, 1), &line, &line, POINTER_ID(0));
    EXPECT_TRUE(sent.empty());
}

TEST_F(PropertyEvents, FillsAreDescribedByTheirKind)
{
    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    hatch.m_HatchBrush.m_ForeColor = Color(0xFF102030);
    hatch.m_HatchBrush.m_BackColor = Color(0xFFA0B0C0);
    const json::jobject h = Change(CBrushProperties(81, hatch))["fill"]["hatch"];
    EXPECT_EQ("[16,32,48]", h["foregroundcolor"].toString());
    EXPECT_EQ("[160,176,192]", h["backgroundcolor"].toString());
    EXPECT_EQ(EnumStringHelper::getStringForHatchStyle(hatch.m_HatchBrush.m_Style), h["style"].stringValue());

    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_TextureBrush.m_strPath = L"/tmp/FoliosetCrashRecovery/Folioset7/images/pic3.png";
    EXPECT_EQ("images/pic3.png", v1_0_0::Events::getBrushConf(texture)["texture"]["file"].stringValue());
    texture.m_TextureBrush.m_strPath = L"/home/t/pictures/pic3.png";
    EXPECT_EQ("/home/t/pictures/pic3.png", v1_0_0::Events::getBrushConf(texture)["texture"]["file"].stringValue());
    SDBrushConfigure none;
    none.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    EXPECT_EQ(R"({"none":""})", v1_0_0::Events::getBrushConf(none).toString());
    SDBrushConfigure plain;
    plain.m_eBrushType = SDBrushTypeSolidColor;
    EXPECT_EQ("\"undefined\"", v1_0_0::Events::getBrushConf(plain).toString());

    // A solid fill is the object's own colour after the change.
    CComPtr<IAnnotation4Base> shape = Model(0)->AnnotationForGUID(CAtlString(guid.c_str()));
    ASSERT_TRUE(SUCCEEDED(shape->PutProperty(CColorProp(PROPID_FILLCOLOR, 0x00FF00))));
    SDBrushConfigure solid;
    solid.m_eBrushType = SDBrushTypeSolidColor;
    solid.m_SolidBrush.m_Color = Color(0xFF0000FF);
    EXPECT_EQ(R"({"color":[0,255,0]})", Change(CBrushProperties(81, solid))["fill"].toString());
    // An object that cannot tell its fill colour is given the change's own
    // colour, not a colour made of the "unread" marker.
    guid = Put(0, Stroke({{10, 10}, {40, 40}}));
    sent.clear();
    EXPECT_EQ(R"({"color":[0,0,255]})", Change(CBrushProperties(81, solid))["fill"].toString());
}

TEST_F(PropertyEvents, AFinishedStrokeReportsItsGuidAndCorner)
{
    const std::string ink = Put(0, Stroke({{100.5f, 20}, {140, 60}, {160, 90}}));
    sent.clear();
    events->inkingFinishedEvent(Page(0), IdOf(ink));
    ASSERT_EQ(1u, sent.size());
    const json::jobject data = json::parse(sent[0].second)["eventData"];
    EXPECT_EQ(ink, data["guid"].stringValue());
    CComPtr<IAnnotation4Base> stroke = Model(0)->AnnotationForGUID(CAtlString(ink.c_str()));
    float left = 0, top = 0, right = 0, bottom = 0;
    stroke->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, data["x"].doubleValue());
    EXPECT_DOUBLE_EQ(top, data["y"].doubleValue());
    sent.clear();
    events->inkingFinishedEvent(Page(0), 999999);
    EXPECT_TRUE(sent.empty());
}

} // namespace
