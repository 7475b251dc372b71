/*
 * Checks that logged texts reach whichever logger is installed, and that exceptions describe their
 * error codes. Both tests read results back through a RecordingLogger, which receives texts from
 * its construction on. Texts are compared by position, so the order of the logging calls matters.
 */
#include "ErrorLogger.h"
#include "ExceptionBase.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using MessagingTest::RecordingLogger;

TEST(ErrorLogger, TheInstalledLoggerGetsFormattedTextsCutTo4095Bytes)
{
    // Logged before a logger exists, so it must not appear in the count of two below.
    LogError("nobody listens %d", 1);
    RecordingLogger logger;
    LogError("CSocketIOThread::Run(): error %d", -1);
    const std::string longText(5000, 'x');
    LogError("%s", longText.c_str());
    ASSERT_EQ(2u, logger.Texts().size());
    EXPECT_EQ("CSocketIOThread::Run(): error -1", logger.Texts()[0]);
    EXPECT_EQ(std::string(4095, 'x'), logger.Texts()[1]);

    // The logger object outlives its removal, so its count can still show that nothing more
    // arrived.
    SetErrorLogger(nullptr);
    LogError("removed");
    EXPECT_EQ(2u, logger.Texts().size());
    DebugTrace("trace %d", 1);
    StartDebugTracer();
    EndDebugTracer();
    // A second end without a matching start must be harmless.
    EndDebugTracer();
    EXPECT_EQ(2u, logger.Texts().size());
}

TEST(Exceptions, DescribeSystemErrorsByErrnoAndLibraryErrorsAsUnknown)
{
    RecordingLogger logger;
    // Set directly before the default constructor, which takes its code from errno; a call in
    // between could overwrite it.
    errno = ECONNREFUSED;
    CSocketException refused;
    EXPECT_EQ(ECONNREFUSED, refused.GetErrorCode());
    EXPECT_EQ(EXCEPTION_TYPE_SYSTEM, refused.GetExceptionType());
    EXPECT_STREQ(strerror(ECONNREFUSED), refused.GetErrorDescriptionA());
    refused.PrintDebugTrace();

    CSocketLibException library(0);
    EXPECT_EQ(EXCEPTION_TYPE_LIBRARY, library.GetExceptionType());
    EXPECT_STREQ("Unknown error", library.GetErrorDescriptionA());
    EXPECT_STREQ(L"Unknown error", library.GetErrorDescriptionW());
    library.PrintDebugTrace();

    CSystemException system(EPIPE);
    EXPECT_EQ(EXCEPTION_TYPE_SYSTEM, system.GetExceptionType());
    ASSERT_NE(nullptr, system.GetErrorDescriptionW());
    EXPECT_EQ(strlen(strerror(EPIPE)), wcslen(system.GetErrorDescriptionW()));

    // A copy keeps code and type and builds its own text.
    CSocketException copy(refused);
    EXPECT_EQ(ECONNREFUSED, copy.GetErrorCode());
    EXPECT_EQ(EXCEPTION_TYPE_SYSTEM, copy.GetExceptionType());

    // Only refused and library were printed, hence two texts.
    ASSERT_EQ(2u, logger.Texts().size());
    EXPECT_EQ("Exception (Error code = " + std::to_string(ECONNREFUSED) + ") : " + strerror(ECONNREFUSED) + "\n",
              logger.Texts()[0]);
    EXPECT_EQ("Exception (Error code = 0) : Unknown error\n", logger.Texts()[1]);
}

} // namespace
