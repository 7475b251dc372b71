/*
 * Tests the file, text and service helpers against real files, strings and loopback sockets. The
 * gzip tests write a file, pack it, unpack it and compare the bytes, then expect a failed call to
 * return false and leave no destination file. The service tests write a listener's port into the
 * preferences first, because the helper looks for the service at the port configured there.
 */
#include "helpers.h"

#include "preferences.h"
#include "xmlschema.h"

#include "../../../platform/tests/ScratchFolder.h"
#include "../../../platform/tests/SettingsSandbox.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Utf8;

StringBuffer S(const std::string& utf8)
{
    // Goes through c_str, so text after an embedded zero byte would be lost.
    return StringBuffer(utf8.c_str());
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so tests ask Exists when absence is
    // what matters.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Spans several copy blocks and compresses poorly.
std::string SampleBytes()
{
    std::string bytes;
    // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps by definition,
    // and the shift by 24 takes the top eight bits of the state.
    unsigned state = 12345;
    for (int i = 0; i < 70000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// A listening socket on 127.0.0.1 at a port the system picks; the kernel
// completes connections to it without an accept.
class Listener
{
public:
    Listener()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        // The zeroed address asked for port 0, so the number that bind chose has to be read back
        // from the socket.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { Close(); }
    bool Listen() { return listen(fd_, 8) == 0; }
    // Can be called more than once: the descriptor becomes -1, so the destructor does not close a
    // number that may belong to something else by then.
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    int Port() const { return port_; }

private:
    int fd_;
    int port_;
};

} // namespace

TEST(HelpersGzip, RoundTripReproducesTheBytes)
{
    ScratchFolder folder;
    // Many blocks, no bytes at all, and less than one block.
    for (const std::string& content : {SampleBytes(), std::string(), std::string("short text\n")}) {
        WriteAll(folder.path("plain"), content);
        ASSERT_TRUE(Helpers::GzipFile(S(folder.path("plain")), S(folder.path("packed.gz"))));
        const std::string packed = ReadAll(folder.path("packed.gz"));
        // A gzip file has a header of at least 10 bytes and a trailer of 8, so even the empty
        // content gives 18.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ('\x1f', packed[0]);
        EXPECT_EQ('\x8b', packed[1]);
        ASSERT_TRUE(Helpers::GunzipFile(S(folder.path("packed.gz")), S(folder.path("unpacked"))));
        EXPECT_EQ(content, ReadAll(folder.path("unpacked")));
    }
}

TEST(HelpersGzip, FilesThatCannotBeOpenedGiveFalseAndNoDestination)
{
    ScratchFolder folder;
    WriteAll(folder.path("plain"), "abc");
    ASSERT_TRUE(Helpers::GzipFile(S(folder.path("plain")), S(folder.path("packed.gz"))));

    EXPECT_FALSE(Helpers::GzipFile(S(folder.path("missing")), S(folder.path("out.gz"))));
    EXPECT_FALSE(Exists(folder.path("out.gz")));
    EXPECT_FALSE(Helpers::GunzipFile(S(folder.path("missing.gz")), S(folder.path("out"))));
    EXPECT_FALSE(Exists(folder.path("out")));

    // The source is good here, so the failure comes from the destination, whose folders must not
    // be created on the way.
    EXPECT_FALSE(Helpers::GunzipFile(S(folder.path("packed.gz")), S(folder.path("no/such/folder/out"))));
    EXPECT_FALSE(Exists(folder.path("no")));
    EXPECT_FALSE(Helpers::GzipFile(S(folder.path("plain")), S(folder.path("no/such/folder/out.gz"))));

    EXPECT_FALSE(Helpers::GzipFile(nullptr, S(folder.path("out.gz"))));
    EXPECT_FALSE(Helpers::GunzipFile(S(folder.path("packed.gz")), nullptr));
}

TEST(HelpersGzip, DamagedInputIsAFailureAndLeavesNothing)
{
    ScratchFolder folder;
    WriteAll(folder.path("plain"), SampleBytes());
    ASSERT_TRUE(Helpers::GzipFile(S(folder.path("plain")), S(folder.path("packed.gz"))));
    const std::string packed = ReadAll(folder.path("packed.gz"));

    // The gzip trailer is 8 bytes, the checksum and then the length. Cutting 6 leaves it
    // incomplete, and zeros over all 8 keep the file's size but spoil the checksum.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2)},
        {"no trailer", packed.substr(0, packed.size() - 6)},
        {"bad checksum", packed.substr(0, packed.size() - 8) + std::string(8, '\0')},
    };
    for (const Case& c : cases) {
        WriteAll(folder.path("damaged.gz"), c.bytes);
        EXPECT_FALSE(Helpers::GunzipFile(S(folder.path("damaged.gz")), S(folder.path("out")))) << c.what;
        // The checksum stands after the data, so damage to it can show only once the content has
        // been unpacked; the output must be gone even then.
        EXPECT_FALSE(Exists(folder.path("out"))) << c.what;
    }
}

TEST(HelpersFiles, FileExists)
{
    ScratchFolder folder;
    WriteAll(folder.path("here"), "x");
    EXPECT_TRUE(Helpers::FileExists(S(folder.path("here"))));
    EXPECT_FALSE(Helpers::FileExists(S(folder.path("gone"))));
    EXPECT_FALSE(Helpers::FileExists(U16(u"")));
    EXPECT_FALSE(Helpers::FileExists(nullptr));
}

TEST(HelpersText, HelpUrlForALanguage)
{
    const std::string url = Utf8(Helpers::HelpUrl(StringBuffer("fr")));
    const std::string tail = "/?lang=fr&project=folioset&version=10_8_0&system=%HELP_OS_PLATFORM%&context=";
    // Strictly longer, so the subtraction in the next line cannot wrap below zero.
    ASSERT_GT(url.size(), tail.size());
    EXPECT_EQ(tail, url.substr(url.size() - tail.size()));
    EXPECT_EQ(0u, url.find("http://"));
    EXPECT_NE(std::string::npos, url.find("/redirect/?lang="));
}

TEST(HelpersText, CommandLineToArgv)
{
    // Quotes delimit an argument and do not join it to its neighbours: "a"b gives a and b, while
    // the unquoted text directly before a quote is dropped, so ab"cd" gives cd alone. A backslash
    // escapes nothing, and an open quote runs to the end of the line. An empty pair of quotes
    // still counts as an argument.
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"a 'b c' \"\" d", {"a", "b c", "", "d"}},
        {"ab\"cd\"", {"cd"}},
        {"\"open end", {"open end"}},
        {"  x\t\ty  ", {"x", "y"}},
        {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
        {"back\\slash \\\"q", {"back\\slash", "q"}},
        {"\"a\"b", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<StringBuffer> arguments;
        Helpers::CommandLineToArgv(S(c.line), arguments);
        std::vector<std::string> got;
        for (const StringBuffer& a : arguments)
            got.push_back(Utf8(a));
        EXPECT_EQ(c.expected, got) << c.line;
    }
    // Arguments are appended to what the vector holds, and a null line adds none, so the size ends
    // at 2.
    std::vector<StringBuffer> kept{StringBuffer("first")};
    Helpers::CommandLineToArgv(nullptr, kept);
    Helpers::CommandLineToArgv(U16(u"second"), kept);
    ASSERT_EQ(2u, kept.size());
    EXPECT_EQ("second", Utf8(kept[1]));
}

TEST(HelpersText, DisplayTextForStudent)
{
    // An empty attribute counts as a missing one: without a plaintext the number is used, and
    // without either the student is anonymous.
    XmlDocumentPtr doc = XmlSchema::NewDoc(U16(u"<students>"
                                               u"<s plaintext='Ada Lovelace' number='3'/>"
                                               u"<s plaintext='' number='7'/>"
                                               u"<s number='12'/>"
                                               u"<s plaintext='' number=''/>"
                                               u"<s/>"
                                               u"</students>"));
    ASSERT_TRUE(doc);
    // In the order of the elements above, which the loop walks in step with this array.
    const char* expected[] = {"Ada Lovelace", "Student #7", "Student #12", "Anonymous", "Anonymous"};
    xercesc::DOMElement* student = XmlSchema::FirstChildElement(XmlSchema::DocumentElement(doc));
    for (const char* name : expected) {
        ASSERT_NE(nullptr, student);
        EXPECT_EQ(name, Utf8(Helpers::GetDisplayTextForStudent(student)));
        student = XmlSchema::NextElement(student);
    }
    EXPECT_EQ("(none)", Utf8(Helpers::GetDisplayTextForStudent(nullptr)));
}

TEST(HelpersText, AnswersAreEqualOnlyAsTheSameObject)
{
    const unsigned short* a = U16(u"42");
    const StringBuffer copy(a);
    EXPECT_TRUE(Helpers::IsEqualAnswer(a, a));
    // The text is the same but stands at another address; the comparison is by pointer, and two
    // nulls are equal.
    EXPECT_FALSE(Helpers::IsEqualAnswer(a, copy));
    EXPECT_TRUE(Helpers::IsEqualAnswer(nullptr, nullptr));
    EXPECT_TRUE(Helpers::EnsureHardwareServiceIsRunning());
}

TEST(HelpersService, ListeningServiceIsFoundAtTheConfiguredPort)
{
    SettingsSandbox sandbox;
    Listener service;
    ASSERT_TRUE(service.Listen());
    // The helper has to find the listener at the port the system picked, so that port is stored as
    // the configured one.
    ASSERT_TRUE(Preferences::WriteIntegerValue(true, Preferences::File, Preferences::SoftwareServicePath,
                                               Preferences::SoftwareService::CurrentBasePort, service.Port()));
    EXPECT_TRUE(Helpers::EnsureSoftwareServiceIsRunning());
}

TEST(HelpersService, MissingServiceCannotBeStartedHere)
{
    SettingsSandbox sandbox;
    Listener closed; // bound but never listening: connections are refused
    ASSERT_TRUE(Preferences::WriteIntegerValue(true, Preferences::File, Preferences::SoftwareServicePath,
                                               Preferences::SoftwareService::CurrentBasePort, closed.Port()));
    // The launch takes its path from this setting, and the path must show up in the logged error.
    ASSERT_TRUE(Preferences::WriteStringValue(false, Preferences::File,
                                              U16(u"Software\\Orvel Technologies\\Tallix\\Install Information"),
                                              U16(u"SoftwareServicePath"), U16(u"/opt/tallix/Service.app")));
    // Capture starts just before the call and ends right after it, so the log holds this call's
    // output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helpers::EnsureSoftwareServiceIsRunning());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(": Error: TallixSoftwareService launch failed from /opt/tallix/Service.app.\n"))
        << log;
}
