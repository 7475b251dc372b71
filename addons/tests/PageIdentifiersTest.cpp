#include "AddonTestSupport.h"

#include "PageHelper.h"
#include "WidgetChanndaDaruts.h"

#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"

#include <gtest/gtest.h>

namespace {

using Tallix::StringBuffer;

TEST(PageIdentifiers, GuidsTurnBackIntoPageFileNamesWithoutChecking)
{
    struct Case {
        const wchar_t* guid;
        const wchar_t* page;
    } cases[] = {{L"page.12", L"page12.svg"}, {L"page.3", L"page3.svg"},
                 // Neither names a page: the routes that take "current"
                 // recognise it before converting.
                 {L"current", L"current.svg"}, {L"page3.svg", L"page3.svg.svg"}, {L"3", L"3.svg"}};
    for (const Case& c : cases)
        EXPECT_EQ(CAtlString(c.page), v1_0_0::PageHelper::getPageIdFromGuid(c.guid)) << c.guid;
    EXPECT_EQ(CAtlString(L"page12.svg"),
              v1_0_0::PageHelper::getPageIdFromGuid(v1_0_0::PageHelper::getGuidFromPageId(L"page12.svg")));
}

TEST(PageIdentifiers, APageDescribesItsBackgroundZoomAndPlace)
{
    CTestApplication app;
    app.OpenDocument(2);
    boost::shared_ptr<IPageListModel> pages = app.document->GetPageListModel();
    const PAGE_ID second = pages->GetIDFromIndex(1);
    // A Windows colour value: red in the lowest byte.
    EXPECT_EQ(app.document->GetPageListController()->GetPageController(second)->SetBackgroundColor(0x000000FF), S_OK);
    const json::jobject page = v1_0_0::PageHelper::getJSONForPage(pages->GetPageModel(second));
    EXPECT_EQ("[255,0,0]", page["fill"]["color"].toString());
    EXPECT_EQ(json::jobject(v1_0_0::PageHelper::getGuidFromPageId(second)).stringValue(), page["guid"].stringValue());
    EXPECT_EQ(800, page["width"].intValue());
    EXPECT_EQ(1, page["index"].intValue());
    const float zoom =
        app.document->GetPageListController()->GetPageController(second)->GetAllUsersPageSelection()->GetCurrentZoom();
    EXPECT_DOUBLE_EQ(zoom, page["zoom"].doubleValue());
}

TEST(PageIdentifiers, WithoutAPageOrDocumentTheDescriptionIsAnEmptyText)
{
    CTestApplication app;
    EXPECT_EQ("\"\"", v1_0_0::PageHelper::getJSONForPage(nullptr).toString());
    app.OpenDocument(1);
    boost::shared_ptr<INotePageModel> page =
        app.document->GetPageListModel()->GetPageModel(app.document->GetPageListModel()->GetIDFromIndex(0));
    EXPECT_TRUE(v1_0_0::PageHelper::getJSONForPage(page).isObject());
    app.CloseDocument();
    EXPECT_EQ("\"\"", v1_0_0::PageHelper::getJSONForPage(page).toString());
}

TEST(WidgetChannels, AReconnectKeepsThePageAndOnlyTheCurrentChannelRemoves)
{
    v1_0_0::WidgetChanndaDaruts channels;
    const StringBuffer a("annotation.A"), b("annotation.B");
    channels.registerWidget(a, 3, L"page1.svg");
    channels.registerWidget(a, 7, L"page2.svg");
    EXPECT_EQ(7, channels.getChannelForWidget(a));
    EXPECT_EQ(PAGE_ID(L"page1.svg"), channels.getPageIdForWidget(a));
    EXPECT_FALSE(channels.unregisterWidget(3));
    EXPECT_EQ(7, channels.getChannelForWidget(a));

    // Two clients on one channel: the first in id order goes, with its page.
    channels.registerWidget(b, 7, L"page3.svg");
    EXPECT_TRUE(channels.unregisterWidget(7));
    EXPECT_EQ(-1, channels.getChannelForWidget(a));
    EXPECT_EQ(PAGE_ID(), channels.getPageIdForWidget(a));
    EXPECT_EQ(7, channels.getChannelForWidget(b));
    channels.unregisterWidget(b);
    EXPECT_TRUE(channels.getWidgetsChannels().empty());
    EXPECT_EQ(PAGE_ID(), channels.getPageIdForWidget(StringBuffer("annotation.none")));
}

} // namespace
