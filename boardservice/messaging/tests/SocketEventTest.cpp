#include "SocketEvent.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <cerrno>

namespace {

using MessagingTest::SocketPair;

TEST(SocketEvent, MasksMapToPollInterest)
{
    struct Case {
        unsigned char mask;
        int interest;
    } cases[] = {
        {CSocketEvent::CLOSE_EVENT, POLLERR | POLLHUP},
        {CSocketEvent::WRITE_EVENT, POLLOUT},
        {CSocketEvent::READ_EVENT, POLLIN | POLLPRI},
        {CSocketEvent::ACCEPT_EVENT, POLLIN | POLLPRI},
        {7, POLLERR | POLLHUP | POLLOUT | POLLIN | POLLPRI},
        {9, POLLERR | POLLHUP | POLLIN | POLLPRI},
        {CSocketEvent::ERROR_EVENT, 0},
    };
    SocketPair pair;
    CSocketEvent event(pair.ends[0], 0);
    for (const Case& c : cases) {
        event.GetNativeEvent()->reported = POLLIN;
        event.GetNativeEvent()->pending = POLLIN;
        event.EnableEvents(c.mask);
        EXPECT_EQ(c.interest, event.GetNativeEvent()->interest) << int(c.mask);
        EXPECT_EQ(0, event.GetNativeEvent()->reported);
        EXPECT_EQ(0, event.GetNativeEvent()->pending);
    }
}

TEST(SocketEvent, ReportsMapToMasksAndAreTakenOnce)
{
    struct Case {
        int reported;
        unsigned char mask;
    } cases[] = {
        {POLLERR | POLLIN, CSocketEvent::ERROR_EVENT},
        {POLLERR | POLLHUP | POLLOUT, CSocketEvent::ERROR_EVENT},
        {POLLHUP, CSocketEvent::CLOSE_EVENT},
        {POLLOUT, CSocketEvent::WRITE_EVENT},
        {POLLIN, CSocketEvent::READ_EVENT | CSocketEvent::ACCEPT_EVENT},
        {POLLPRI, CSocketEvent::READ_EVENT | CSocketEvent::ACCEPT_EVENT},
        {POLLHUP | POLLIN | POLLOUT, 1 | 2 | 4 | 8},
        {0, 0},
    };
    SocketPair pair;
    CSocketEvent event(pair.ends[0], 7);
    for (const Case& c : cases) {
        event.GetNativeEvent()->reported = static_cast<uint16_t>(c.reported);
        EXPECT_EQ(c.mask, event.GetEventMask()) << c.reported;
        EXPECT_EQ(0, event.GetEventMask());
    }
}

TEST(SocketEvent, MakesTheSocketNonBlockingAndWithoutADescriptorHasNoHandle)
{
    SocketPair pair;
    ASSERT_EQ(0, fcntl(pair.ends[0], F_GETFL) & O_NONBLOCK);
    CSocketEvent event(pair.ends[0], 7);
    EXPECT_NE(0, fcntl(pair.ends[0], F_GETFL) & O_NONBLOCK);
    ASSERT_NE(nullptr, event.GetNativeEvent());
    EXPECT_EQ(pair.ends[0], event.GetNativeEvent()->descriptor);

    CSocketEvent none(-1, 7);
    EXPECT_EQ(nullptr, none.GetNativeEvent());
    none.EnableEvents(7);
    EXPECT_EQ(0, none.GetEventMask());
}

TEST(SocketEvent, OnlyASendThatWouldBlockRaisesTheWriteInterestAndErrnoSurvives)
{
    SocketPair pair;
    CSocketEvent event(pair.ends[0], CSocketEvent::CLOSE_EVENT | CSocketEvent::READ_EVENT);
    const int base = POLLERR | POLLHUP | POLLIN | POLLPRI;
    struct Case {
        int result;
        int error;
        int interest;
    } cases[] = {
        {-1, EAGAIN, base | POLLOUT}, {10, EAGAIN, base}, {-1, EAGAIN, base | POLLOUT},
        {-1, EPIPE, base},            {0, 0, base},
    };
    for (const Case& c : cases) {
        errno = c.error;
        ResetLinuxSocketWriteEvent(c.result, &event);
        EXPECT_EQ(c.interest, event.GetNativeEvent()->interest) << c.result << " " << c.error;
        EXPECT_EQ(c.error, errno);
    }
    errno = EAGAIN;
    ResetLinuxSocketWriteEvent(-1, nullptr);
    EXPECT_EQ(EAGAIN, errno);
}

} // namespace
