#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IDebugMessageHostComponent.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

namespace {

class DebugMessageDomain : public RunningBridge {
protected:
    static IDebugMessageHostComponent* Debug() { return Host<IDebugMessageHostComponent>(DEBUG_MESSAGE_HOST_GUID); }

    IDebugMessageHostComponent::TextListener Recorder(const std::string& kind)
    {
        return [this, kind](int player, CAtlString text) {
            heard.push_back(kind + " " + std::to_string(player) + " [" + CFakeFlashContainer::Narrow(text) + "]");
        };
    }

    std::vector<std::string> heard;
};

} // namespace

TEST_F(DebugMessageDomain, EveryMoviesTextsArriveUnchangedWithoutRegistration)
{
    ASSERT_NE(nullptr, Debug());
    Debug()->addOnTraceMessageListener(Recorder("trace"));
    Debug()->addOnWarnMessageListener(Recorder("warn"));
    Debug()->addOnAlertMessageListener(Recorder("alert"));
    CFakeFlashContainer movie(91);
    movie.FSCommand(L"trace", "  <b>loaded</b>\n");
    movie.FSCommand(L"WARN", "slow");
    movie.FSCommand(L"Alert", "");
    movie.FSCommand(L"debug", "ignored");
    movie.FSCommand(L"obj", "<trace>x</trace>");
    const std::vector<std::string> expected = {"trace 91 [  <b>loaded</b>\n]", "warn 91 [slow]", "alert 91 []"};
    EXPECT_EQ(expected, heard);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(DebugMessageDomain, ListenersAreCalledInOrderAndABlockedOneIsSkippedUntilUnblocked)
{
    const int first = Debug()->addOnTraceMessageListener(Recorder("first"));
    const int second = Debug()->addOnTraceMessageListener(Recorder("second"));
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
    CFakeFlashContainer movie(92);
    movie.FSCommand(L"trace", "a");
    Debug()->blockOnTraceMessage(first);
    movie.FSCommand(L"trace", "b");
    Debug()->unblockOnTraceMessage(first);
    movie.FSCommand(L"trace", "c");
    Debug()->removeOnTraceMessageListener(second);
    movie.FSCommand(L"trace", "d");
    const std::vector<std::string> expected = {"first 92 [a]", "second 92 [a]", "second 92 [b]",
                                               "first 92 [c]", "second 92 [c]", "first 92 [d]"};
    EXPECT_EQ(expected, heard);
}

TEST_F(DebugMessageDomain, AnIdNeverHandedOutThrowsAndARemovedOneDoesNothing)
{
    IDebugMessageHostComponent* debug = Debug();
    typedef void (IDebugMessageHostComponent::*Operation)(int);
    const struct {
        const char* name;
        Operation operation;
    } operations[] = {
        {"remove alert", &IDebugMessageHostComponent::removeOnAlertMessageListener},
        {"block alert", &IDebugMessageHostComponent::blockOnAlertMessage},
        {"unblock alert", &IDebugMessageHostComponent::unblockOnAlertMessage},
        {"remove trace", &IDebugMessageHostComponent::removeOnTraceMessageListener},
        {"block trace", &IDebugMessageHostComponent::blockOnTraceMessage},
        {"unblock trace", &IDebugMessageHostComponent::unblockOnTraceMessage},
        {"remove warn", &IDebugMessageHostComponent::removeOnWarnMessageListener},
        {"block warn", &IDebugMessageHostComponent::blockOnWarnMessage},
        {"unblock warn", &IDebugMessageHostComponent::unblockOnWarnMessage},
    };
    for (const auto& o : operations) {
        EXPECT_THROW((debug->*o.operation)(0), std::exception) << o.name;
        EXPECT_THROW((debug->*o.operation)(-1), std::exception) << o.name;
    }
    // One listener of each kind: id 0 exists, 1 still does not.
    const int ids[] = {debug->addOnAlertMessageListener(Recorder("alert")),
                       debug->addOnTraceMessageListener(Recorder("trace")),
                       debug->addOnWarnMessageListener(Recorder("warn"))};
    for (int id : ids)
        EXPECT_EQ(0, id);
    debug->removeOnAlertMessageListener(0);
    debug->removeOnTraceMessageListener(0);
    debug->removeOnWarnMessageListener(0);
    for (const auto& o : operations) {
        EXPECT_NO_THROW((debug->*o.operation)(0)) << o.name;
        EXPECT_THROW((debug->*o.operation)(1), std::exception) << o.name;
    }
    CFakeFlashContainer movie(93);
    movie.FSCommand(L"alert", "x");
    EXPECT_TRUE(heard.empty());
}
