/*
 * Runs the real channel over loopback sockets: endpoints record their port in the settings, and
 * clients look the port up by handshake, connect, compare handshakes and only then write.
 * Receivers are called on another thread than the test's, so results are gathered under a lock and
 * waited for. Posts return before delivery, while sends return after the receiver has. The later
 * tests put an endpoint into a second process, and into one run by another user, to check what
 * crosses process borders. The port records and the connection manager are shared by all tests
 * here, so the fixture resets both.
 */
#include "IPCChannel.h"
#include "IPCMessage.h"

#include "IPCTestEnvironment.h"
#include "../messaging/tests/ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <memory>

// Handed to the spawned program so that it gets the HOME and XDG_CONFIG_HOME that the test
// environment set, and with them the same port records.
extern char** environ;

namespace {

using namespace ConnectionTest;
using MessagingTest::RecordingLogger;

HWND Window(const wchar_t* name)
{
    return FindWindow(name);
}

std::vector<unsigned char> HandshakeOf(HWND handle)
{
    // Fifteen characters and the final zero, the full 16 bytes that also go over the connection.
    std::vector<unsigned char> handshake(16);
    ConvertHWNDToHandshake(handle, handshake.data());
    return handshake;
}

// Every message that reaches it: which form, the number, the values.
class RecordingReceiver : public IIPCEventInterface
{
public:
    // The thread is left empty by the callers and filled in by Record, which runs on the thread
    // that delivers.
    struct Call {
        bool withValues;
        unsigned int message;
        std::vector<int> values;
        std::thread::id thread;
    };
    void OnIPCMessageReceived(unsigned int message) override { Record(Call{false, message, {}, {}}); }
    void OnIPCMessageReceived(unsigned int message, int* data, int count) override
    {
        Record(Call{true, message, std::vector<int>(data, data + count), {}});
    }
    // Returns a copy made under the lock, so that the test can look at it while further messages
    // arrive.
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls.size();
    }

    // How long each call takes. Changed by the tests only between calls, as it is read without the
    // lock.
    int delayMs = 0;
    // Set when the first call begins and not cleared again. It lets a test act while a delayed
    // call is still under way.
    std::atomic<bool> inside{false};

private:
    void Record(Call call)
    {
        inside = true;
        // The sleep comes before the lock and before the entry is stored. Count therefore stays
        // readable during a slow call and rises only when that call is about to end.
        if (delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        call.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
    }
    std::mutex mutex;
    std::vector<Call> calls;
};

size_t OpenDescriptors()
{
    // The result also counts the two dot entries and the descriptor that opendir itself uses. That
    // surplus is the same each time, so only differences between two results mean anything.
    size_t count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder))
            ++count;
        closedir(folder);
    }
    return count;
}

class IPCTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records outlive their endpoints. One left by an earlier test would send a client to a
        // port that is dead or belongs to somebody else by now.
        IPCTestEnvironment::ClearPortRecords();
        connManager_G.SetConnectTimeout(2000);
    }
    // The manager is global, so the shortened time-out would otherwise stay in force for the tests
    // that follow.
    void TearDown() override { connManager_G.SetConnectTimeout(CConnectionManager::DEFAULT_CONNECT_TIMEOUT_IN_MILLIS); }

    const HWND pointer = Window(L"PointerWndClass");
    const HWND snapper = Window(L"SnapperWndClass");
};

TEST_F(IPCTransportTest, PostedMessagesReachTheFormForTheirCountOnTheChannelsThread)
{
    RecordingReceiver receiver;
    CIPCServer endpoint(pointer, &receiver);
    // The port has to be recorded by the time the constructor returns, because a client finds the
    // endpoint through that record alone.
    EXPECT_NE(0, CIPCClient::GetServerPortToPreference(endpoint.handshake()));
    int three[] = {255, 0, 128};
    // A count of zero or below selects the form without values, even when an array is passed. The
    // win32 form packs its two parameters as two values, so 253 and 0 arrive as {253, 0}. The last
    // case starts at the third element and thus delivers 128 alone.
    struct Case {
        const char* name;
        std::function<bool()> post;
        bool withValues;
        unsigned int message;
        std::vector<int> values;
    } cases[] = {
        {"no values", [&] { return CIPCClient::PostMessage(pointer, 273, nullptr, 0); }, false, 273, {}},
        {"three values", [&] { return CIPCClient::PostMessage(pointer, 273, three, 3); }, true, 273, {255, 0, 128}},
        {"negative count", [&] { return CIPCClient::PostMessage(pointer, 16, three, -1); }, false, 16, {}},
        {"win32 form", [&] { return PostMessage(pointer, 0xC123u, 253u, 0L); }, true, 0xC123u, {253, 0}},
        {"by handshake",
         [&] { return CIPCClient::PostMessage(endpoint.handshake(), 274, three + 2, 1); },
         true, 274, {128}},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.post()) << c.name;
        ++expected;
        // A true post only means that the message was handed over. The wait also guards the next
        // line, since back() on an empty list is undefined.
        ASSERT_TRUE(WaitUntil([&] { return receiver.Count() == expected; })) << c.name;
        const RecordingReceiver::Call call = receiver.Calls().back();
        EXPECT_EQ(c.withValues, call.withValues) << c.name;
        EXPECT_EQ(c.message, call.message) << c.name;
        EXPECT_EQ(c.values, call.values) << c.name;
        EXPECT_NE(std::this_thread::get_id(), call.thread) << c.name;
    }
}

TEST_F(IPCTransportTest, AReceiverOfOnlyTheValuesFormNeverSeesMessagesWithout)
{
    // The using line keeps the one-argument form visible, which the override would otherwise hide.
    // The inherited version takes the messages without values and does nothing with them.
    struct ValuesOnly : IIPCEventInterface {
        using IIPCEventInterface::OnIPCMessageReceived;
        void OnIPCMessageReceived(unsigned int message, int*, int) override { messages.push_back(message); }
        std::vector<unsigned int> messages;
    } receiver;
    CIPCServer endpoint(pointer, &receiver);
    int one[] = {1};
    ASSERT_TRUE(CIPCClient::PostMessage(pointer, 5, nullptr, 0));
    // True although the receiver ignores this form: success means that the call returned, not that
    // anybody acted on it.
    ASSERT_TRUE(CIPCClient::SendMessage(pointer, 6, nullptr, 0));
    ASSERT_TRUE(CIPCClient::SendMessage(pointer, 7, one, 1));
    // Needs no lock. Only message 7 touches the list, and its send returned after the receiver had
    // finished.
    EXPECT_EQ(std::vector<unsigned int>{7}, receiver.messages);
}

TEST_F(IPCTransportTest, ASendIsTrueOnlyOnceTheReceiverHasReturnedInTime)
{
    RecordingReceiver receiver;
    receiver.delayMs = 100;
    CIPCServer endpoint(pointer, &receiver);
    int values[] = {4, 5};
    EXPECT_TRUE(CIPCClient::SendMessage(pointer, 300, values, 2));
    // Checked without waiting, unlike after a post, because the send may not return true before
    // the 100 ms call is over.
    EXPECT_EQ(1u, receiver.Count());
    EXPECT_TRUE(CIPCClient::SendMessageTimeout(pointer, 301, 5000, nullptr, 0, 0));
    EXPECT_EQ(2u, receiver.Count());

    // Slower than the time-out: false, although the receiver runs to its end.
    receiver.delayMs = 600;
    // 200 ms run out while the receiver still sleeps for 600, so the count is still 2 on the next
    // line and becomes 3 later. A false result therefore does not mean that the message was lost,
    // and a caller that repeats it may have it handled twice.
    EXPECT_FALSE(CIPCClient::SendMessage(endpoint.handshake(), 302, nullptr, 0, 200));
    EXPECT_EQ(2u, receiver.Count());
    EXPECT_TRUE(WaitUntil([&] { return receiver.Count() == 3; }));
    EXPECT_EQ(302u, receiver.Calls().back().message);
}

TEST_F(IPCTransportTest, TheWin32ShapedSendsAnswerZeroAndSendNothing)
{
    RecordingReceiver receiver;
    CIPCServer endpoint(pointer, &receiver);
    // A value that no answer would give by chance, to show that the result is left untouched.
    unsigned long result = 99;
    EXPECT_EQ(0, SendMessage(pointer, 273, 1u, 2L));
    EXPECT_EQ(0, SendMessageTimeout(pointer, 273, 1u, 2L, 0u, 1000u, &result));
    EXPECT_EQ(99ul, result);
    EXPECT_EQ(RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), RegisterWindowMessage(L"UM_CAPTURE_FINISHED"));
    EXPECT_EQ(FindWindow(L"SnapperWndClass"), FindWindow(L"SnapperWndClass", L"any title"));
    // A marker: if one of the two calls above had sent 273, that would be expected ahead of this 1
    // in the receiver's list.
    ASSERT_TRUE(CIPCClient::PostMessage(pointer, 1, nullptr, 0));
    ASSERT_TRUE(WaitUntil([&] { return receiver.Count() == 1; }));
    EXPECT_EQ(1u, receiver.Calls().front().message);
}

TEST_F(IPCTransportTest, WithoutARecordNothingIsTriedAndADeadPortIsRecordedAsZero)
{
    const std::vector<unsigned char> handshake = HandshakeOf(snapper);
    EXPECT_FALSE(CIPCClient::PostMessage(snapper, 1, nullptr, 0));
    EXPECT_FALSE(CIPCClient::SendMessage(snapper, 1, nullptr, 0));
    CSmartPointer<ConnectedObjectIntf> client;
    EXPECT_FALSE(CIPCClient::CreateIPCClient(handshake.data(), &client));
    EXPECT_FALSE(client);
    // The failed attempts must not create a record themselves.
    EXPECT_FALSE(IPCTestEnvironment::HasPortRecord(handshake.data()));
    EXPECT_EQ(0, CIPCClient::GetServerPortToPreference(nullptr));

    unsigned short dead;
    {
        // Gives a port number that was just in use and has no listener once the block ends.
        RawServer gone([](int) {});
        dead = gone.port;
        close(ConnectRaw(dead));
    }
    struct Case {
        const char* name;
        std::function<bool()> call;
    } cases[] = {
        {"post", [&] { return CIPCClient::PostMessage(snapper, 1, nullptr, 0); }},
        {"send", [&] { return CIPCClient::SendMessage(snapper, 1, nullptr, 0); }},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the failed call of the case before has set it to
        // zero.
        CIPCClient::WriteServerPortToPreference(handshake.data(), dead);
        EXPECT_EQ(dead, CIPCClient::GetServerPortToPreference(handshake.data()));
        EXPECT_FALSE(c.call()) << c.name;
        // The entry stays and holds zero. Reading the port gives 0 both for this and for no entry
        // at all, so the two can only be told apart by asking for the entry.
        EXPECT_TRUE(IPCTestEnvironment::HasPortRecord(handshake.data())) << c.name;
        EXPECT_EQ(0, CIPCClient::GetServerPortToPreference(handshake.data())) << c.name;
    }
}

TEST_F(IPCTransportTest, AnEndpointWithAnotherHandshakeIsNotWrittenTo)
{
    RecordingLogger logger;
    const std::vector<unsigned char> wanted = HandshakeOf(snapper);
    const std::vector<unsigned char> other = HandshakeOf(pointer);
    // Written on the server's thread and read here, hence atomic. It is declared before the server
    // so that it outlives the handler that refers to it.
    std::atomic<bool> silent{false};
    RawServer impostor([&](int connection) {
        // A well-formed handshake, but that of a different window. The client has to compare the
        // content, and must close without sending a byte, which is what the handler then checks.
        send(connection, other.data(), other.size(), MSG_NOSIGNAL);
        silent = ClosedWithoutData(connection);
    });
    CIPCClient::WriteServerPortToPreference(wanted.data(), impostor.port);
    EXPECT_FALSE(CIPCClient::PostMessage(snapper, 1, nullptr, 0));
    EXPECT_TRUE(WaitUntil([&] { return silent.load(); }));
    // A mismatch clears the record just as a dead port does, so later clients do not go to the
    // wrong endpoint again.
    EXPECT_EQ(0, CIPCClient::GetServerPortToPreference(wanted.data()));
    EXPECT_EQ(std::vector<std::string>{"CConnectionManager::ConnectClientObject: Handshake strings do not match."},
              logger.Texts());
}

TEST_F(IPCTransportTest, PostsAndSendsLeaveNoConnectionOrThreadBehind)
{
    RecordingReceiver receiver;
    CIPCServer endpoint(pointer, &receiver);
    int value[] = {1};
    // One round before the measurement, so that anything opened once and then kept does not count
    // as a leak.
    ASSERT_TRUE(CIPCClient::PostMessage(pointer, 1, value, 1));
    ASSERT_TRUE(CIPCClient::SendMessage(pointer, 1, value, 1));
    // The threads of that round may still hold sockets, so the descriptors are counted only after
    // they have ended.
    ASSERT_TRUE(WaitUntil([] { return connManager_G.GetNumberOfIOThreads() == 0; }));
    const size_t before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(CIPCClient::PostMessage(pointer, 2, value, 1));
        ASSERT_TRUE(CIPCClient::SendMessage(pointer, 3, value, 1));
    }
    // Two messages from the first round and 20*2 from the loop make 42.
    EXPECT_TRUE(WaitUntil([&] { return receiver.Count() == 42; }));
    EXPECT_TRUE(WaitUntil([] { return connManager_G.GetNumberOfIOThreads() == 0; }));
    // Waited for, as sockets may close a little after the last message. Fewer than before is fine,
    // since the first count may have caught one that was about to close.
    EXPECT_TRUE(WaitUntil([&] { return OpenDescriptors() <= before; })) << OpenDescriptors() << " > " << before;
}

TEST_F(IPCTransportTest, AGoneEndpointWaitsForACallUnderWayAndCallsItsReceiverNoMore)
{
    RecordingReceiver receiver;
    receiver.delayMs = 300;
    std::unique_ptr<CIPCServer> endpoint(new CIPCServer(pointer, &receiver));
    CSmartPointer<ConnectedObjectIntf> client;
    // A connection held open across the endpoint's end, besides the one that the post makes for
    // itself.
    ASSERT_TRUE(CIPCClient::CreateIPCClient(endpoint->handshake(), &client));
    ASSERT_TRUE(CIPCClient::PostMessage(pointer, 1, nullptr, 0));
    // Makes sure that the destructor runs in the middle of the 300 ms call and not before it.
    ASSERT_TRUE(WaitUntil([&] { return receiver.inside.load(); }));
    // Has to block until the call has returned. An owner may free its receiver right after this
    // line, so a call still running would use freed memory.
    endpoint.reset();
    // The call under way ended before the endpoint was gone...
    EXPECT_EQ(1u, receiver.Count());
    // ...and its open connection is closed.
    EXPECT_TRUE(WaitUntil([&] { return !client->IsConnected(); }));
    CSmartPointer<MessageIntf> late = new CIPCMessage(2, nullptr, 0);
    // Writing to a connection that the other side has closed must neither end the process nor
    // reach the receiver.
    client->TransmitMessage(late);
    EXPECT_FALSE(CIPCClient::PostMessage(pointer, 3, nullptr, 0));
    // There is no event to wait for when nothing should happen, so this gives a stray call time to
    // show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(1u, receiver.Count());
}

TEST_F(IPCTransportTest, AnObjectCanBeItsOwnEndpoint)
{
    // Endpoint and receiver in one object: the base class opens the endpoint for the handle and
    // calls back into this class.
    struct Tool : IIPCServerInterface {
        explicit Tool(HWND handle) : IIPCServerInterface(handle) {}
        using IIPCServerInterface::OnIPCMessageReceived;
        void OnIPCMessageReceived(unsigned int message, int* values, int count) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(message);
            // Number and values go into one list, so message 40 with 7 and 8 reads as {40, 7, 8}.
            received.insert(received.end(), values, values + count);
        }
        std::mutex mutex;
        std::vector<unsigned int> received;
    };
    auto tool = std::make_unique<Tool>(snapper);
    EXPECT_EQ(0, memcmp(tool->GetHandshakeString(), HandshakeOf(snapper).data(), 16));
    int values[] = {7, 8};
    ASSERT_TRUE(CIPCClient::SendMessage(snapper, 40, values, 2));
    {
        // In a block of its own so that the lock is released before the tool, and the mutex in it,
        // is destroyed.
        std::lock_guard<std::mutex> lock(tool->mutex);
        EXPECT_EQ((std::vector<unsigned int>{40, 7, 8}), tool->received);
    }
    tool.reset();
    EXPECT_FALSE(CIPCClient::PostMessage(snapper, 41, values, 2));
}

// An endpoint program started by the test, talked to over its pipes.
class EndpointProcess
{
public:
    // After a failure pid stays at -1, which the test checks before it goes on.
    explicit EndpointProcess(const char* className)
    {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The program reads its standard input from one pipe and writes its standard output to the
        // other.
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // The child must not keep the test's ends. With a writing end of its own input open, it
        // would never see that input end.
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        char program[] = IPC_TEST_ENDPOINT;
        // A copy, because argv takes pointers to characters that may be changed.
        std::string name = className;
        char* argv[] = {program, &name[0], nullptr};
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        // With this end still open here, Line would block for ever after the program has ended
        // instead of finding the end of the output.
        close(output[1]);
        m_input = input[1];
        m_output = fdopen(output[0], "r");
    }
    ~EndpointProcess()
    {
        // Closed before the wait, so that the program gets the end of its input first. The other
        // way round, a program still reading would keep the destructor waiting.
        if (m_input != -1)
            close(m_input);
        Wait();
        if (m_output)
            fclose(m_output);
    }
    // The next line it writes, without its end; empty when it ended.
    std::string Line()
    {
        char line[256];
        // Blocks until a line or the end of the output comes. A line longer than 255 characters
        // would arrive in pieces.
        if (!m_output || !fgets(line, sizeof line, m_output))
            return std::string();
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    int Wait()
    {
        if (pid > 0) {
            waitpid(pid, &m_status, 0);
            // Makes a second call harmless: the destructor waits again and then just gets the
            // stored status. That is the raw value of waitpid, where 0 means a normal exit with
            // code 0.
            pid = -1;
        }
        return m_status;
    }

    pid_t pid = -1;

private:
    int m_input = -1;
    FILE* m_output = nullptr;
    int m_status = -1;
};

TEST_F(IPCTransportTest, AnEndpointInAnotherProcessTakesPostsAndSendsUntilItCloses)
{
    EndpointProcess tool("PointerWndClass");
    ASSERT_GT(tool.pid, 0);
    // The program has to be ready before the first post, as a client that finds no record gives up
    // at once.
    ASSERT_EQ("ready", tool.Line());
    int colour[] = {10, 20, 30};
    ASSERT_TRUE(CIPCClient::PostMessage(pointer, 273, colour, 3));
    // The program prints the number, the count and then the values.
    EXPECT_EQ("273 3 10 20 30", tool.Line());
    ASSERT_TRUE(CIPCClient::SendMessage(pointer, RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), nullptr, 0));
    // 63552 is 0xF840, the registered number, which both processes work out from the name by
    // themselves.
    EXPECT_EQ("63552 0", tool.Line());
    // Two zero parameters still travel as two values. The program ends after this message although
    // its input pipe is still open.
    ASSERT_TRUE(PostMessage(pointer, 16u, 0u, 0L));
    EXPECT_EQ("16 2 0 0", tool.Line());
    EXPECT_EQ(0, tool.Wait());
    // The record outlives the program; the first sender to fail clears it.
    EXPECT_NE(0, CIPCClient::GetServerPortToPreference(HandshakeOf(pointer).data()));
    EXPECT_FALSE(CIPCClient::PostMessage(pointer, 273, colour, 3));
    EXPECT_EQ(0, CIPCClient::GetServerPortToPreference(HandshakeOf(pointer).data()));
}

TEST_F(IPCTransportTest, AnEndpointOfAnotherUserIsNotWrittenTo)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run an endpoint as another user";
    // Worked out before the fork, so that the child only has to read it.
    const std::vector<unsigned char> handshake = HandshakeOf(snapper);
    int ports[2];
    ASSERT_EQ(0, pipe(ports));
    // The child leaves through _exit on every path, so it does not run the parent's exit handlers
    // or flush its buffered output twice. Each step that fails has a code of its own, from 2 to 6.
    const pid_t child = fork();
    if (child == 0) {
        // Only plain system calls here: the parent has threads.
        if (setuid(65534) != 0)
            _exit(2);
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system choose a free one, which getsockname then reads back.
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            _exit(3);
        const unsigned short port = ntohs(address.sin_port);
        // Sent only once the socket listens, so the parent cannot connect too early.
        if (write(ports[1], &port, sizeof port) != sizeof port)
            _exit(4);
        const int connection = accept(listener, nullptr, nullptr);
        // This is the right handshake, so the user is the only thing left by which the client can
        // refuse.
        if (connection < 0 || send(connection, handshake.data(), 16, MSG_NOSIGNAL) != 16)
            _exit(5);
        char byte;
        pollfd entry{connection, POLLIN, 0};
        // Exit code 0 needs the connection to be closed within ten seconds with no byte received;
        // data or silence gives 6.
        _exit(poll(&entry, 1, 10000) == 1 && recv(connection, &byte, 1, 0) == 0 ? 0 : 6);
    }
    // With the parent's writing end closed, the read below returns 0 if the child fails early,
    // instead of blocking.
    close(ports[1]);
    unsigned short port = 0;
    ASSERT_EQ(static_cast<ssize_t>(sizeof port), read(ports[0], &port, sizeof port));
    close(ports[0]);
    CIPCClient::WriteServerPortToPreference(handshake.data(), port);
    EXPECT_FALSE(CIPCClient::PostMessage(snapper, 1, nullptr, 0));
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(0, CIPCClient::GetServerPortToPreference(handshake.data()));
}

} // namespace
