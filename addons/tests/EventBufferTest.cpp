/*
 * Checks the buffers that hold events for widgets that fetch them by polling. A single buffer
 * joins its events into one JSON array, and the map keeps a buffer for a pair of widget and
 * document. The tests register widgets, add events to a document, with or without a set of
 * targets, and then read sizes or texts. Registration has to come first, since adding an event
 * creates no buffer.
 */
#include "EventBufferHelper.h"

#include "TallixTestText.h"

#include <gtest/gtest.h>

namespace {

using Tallix::StringBuffer;
using TallixTest::Utf8;

const StringBuffer kDocA("docA"), kDocB("docB");
const StringBuffer kW1("annotation.w1"), kW2("annotation.w2");

TEST(EventBuffers, PendingEventsAreOneCompactArray)
{
    EventDataBuffer buffer;
    EXPECT_EQ("[]", Utf8(buffer.getEventData()));
    buffer.addDataToBuffer(StringBuffer("{\"a\":1}"));
    buffer.addDataToBuffer(StringBuffer("{\"b\":2}"));
    EXPECT_EQ("[{\"a\":1},{\"b\":2}]", Utf8(buffer.getEventData()));
    // Reading the array did not empty the buffer; both events still count.
    EXPECT_EQ(2u, buffer.getBufferSize());
}

TEST(EventBuffers, AWidgetThatStoppedPollingLosesItsBufferWholeAfter100)
{
    Doc2WidgetEventMap buffers;
    buffers.registerWidgetIfNotInList(kW1, kDocA);
    // The check runs before the add, so it sees the size without the new event. On the 101st round
    // it sees 100 and keeps them; on the 102nd it sees 101, drops them together, and the new event
    // is then alone.
    auto deliver = [&] {
        buffers.healthCheck();
        buffers.addDataToBuffers(kDocA, StringBuffer("{}"), WidgetIdSet());
    };
    for (int i = 0; i < 101; ++i)
        deliver();
    EXPECT_EQ(101u, buffers.getBufferSize(kW1, kDocA));
    deliver();
    EXPECT_EQ(1u, buffers.getBufferSize(kW1, kDocA));
}

TEST(EventBuffers, AWidgetGetsABufferInEveryDocumentItPollsIn)
{
    Doc2WidgetEventMap buffers;
    buffers.registerWidgetIfNotInList(kW1, kDocA);
    buffers.registerWidgetIfNotInList(kW1, kDocB);
    buffers.addDataToBuffers(kDocB, StringBuffer("{\"in\":\"B\"}"), WidgetIdSet());
    EXPECT_EQ(1u, buffers.getBufferSize(kW1, kDocB));
    EXPECT_EQ(0u, buffers.getBufferSize(kW1, kDocA));
    // Registering again keeps what waits.
    buffers.registerWidgetIfNotInList(kW1, kDocB);
    EXPECT_EQ("[{\"in\":\"B\"}]", Utf8(buffers.getEventData(kW1, kDocB)));
}

TEST(EventBuffers, TargetsChooseAmongTheWidgetsWithBuffers)
{
    Doc2WidgetEventMap buffers;
    buffers.registerWidgetIfNotInList(kW1, kDocA);
    buffers.registerWidgetIfNotInList(kW2, kDocA);
    // The sizes are running totals, because nothing is emptied between the rows. The last row
    // shows that a set naming only an unknown widget reaches nobody and is not taken for the empty
    // set, which means everyone.
    struct Case {
        WidgetIdSet targets;
        size_t w1, w2;
    } cases[] = {
        {WidgetIdSet(), 1, 1},
        {WidgetIdSet{kW2}, 1, 2},
        {WidgetIdSet{StringBuffer("annotation.none")}, 1, 2},
    };
    for (const Case& c : cases) {
        buffers.addDataToBuffers(kDocA, StringBuffer("{}"), c.targets);
        EXPECT_EQ(c.w1, buffers.getBufferSize(kW1, kDocA));
        EXPECT_EQ(c.w2, buffers.getBufferSize(kW2, kDocA));
    }
    // Another document's event reaches none of them.
    buffers.addDataToBuffers(kDocB, StringBuffer("{}"), WidgetIdSet());
    EXPECT_EQ(1u, buffers.getBufferSize(kW1, kDocA));
    EXPECT_FALSE(buffers.isInDocumentList(kDocB));
}

TEST(EventBuffers, ReadingOrClearingCreatesNothingAndErasingKeepsTheDocument)
{
    Doc2WidgetEventMap buffers;
    buffers.registerWidgetIfNotInList(kW1, kDocA);
    // Neither clearing nor reading may register the second widget as a side effect.
    buffers.clearData(kW2, kDocA);
    EXPECT_EQ("", Utf8(buffers.getEventData(kW2, kDocA)));
    EXPECT_FALSE(buffers.isInWidgetList(kW2));
    // A known widget or a known document is enough for true. Only this pair, where both are
    // unknown, gives false.
    EXPECT_FALSE(buffers.isHandlerRegisteredForFoliosetEventsViaPolling(kW2, kDocB));
    EXPECT_TRUE(buffers.isHandlerRegisteredForFoliosetEventsViaPolling(kW2, kDocA));
    EXPECT_TRUE(buffers.isHandlerRegisteredForFoliosetEventsViaPolling(kW1, kDocB));
    buffers.erase(kW1, kDocA);
    EXPECT_FALSE(buffers.isInWidgetList(kW1));
    // The document stays known even though its last widget is gone.
    EXPECT_TRUE(buffers.isInDocumentList(kDocA));
}

} // namespace
