/*
 * Pins down how ByteBuffer behaves with owned bytes and with memory-mapped files, along with the
 * UTF-8/UTF-16 conversions, whole-file reads and writes, and MemoryMapException. Tests that need
 * files run in a fixture that makes a fresh folder before the body and deletes it afterwards, so
 * names such as "empty" can recur between tests. Buffer contents are compared as strings built
 * from pointer and Length, so zero bytes inside the data count. The helper functions that write
 * and read test files use plain stdio, which keeps that side of a comparison independent of the
 * code under test.
 */
#include "bytebuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tallix;

namespace {

// gtest builds a new fixture object for each test, so dir_ is not shared between tests. mkdtemp
// creates the folder with mode 0700, which is why UnreadableFileGivesNoBytes has to open it up
// before another user can reach a file in it.
class TempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This must be a writable array, not a pointer to a literal, because mkdtemp replaces the
        // X characters in place.
        char pattern[] = "/tmp/tallix-bytes-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    static StringBuffer Wide(const std::string& path) { return StringBuffer(path.c_str()); }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }
    static std::string ReadFile(const std::string& path)
    {
        std::string out;
        FILE* f = fopen(path.c_str(), "rb");
        // A file that cannot be opened reads as empty, so the caller's comparison fails instead of
        // the test crashing.
        if (!f)
            return out;
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        fclose(f);
        return out;
    }

    std::string dir_;
};

ByteBuffer Bytes(const char* text)
{
    ByteBuffer b;
    b = text;
    return b;
}

std::string Content(const ByteBuffer& b)
{
    // The explicit length keeps embedded zero bytes, which a conversion from the bare pointer
    // would cut off.
    return std::string(static_cast<const char*>(b), b.Length);
}

TEST(ByteBuffer, EmptyForms)
{
    // Zero and negative sizes give the same empty buffer, whose text pointer still reads as "".
    for (int n : {0, -5}) {
        ByteBuffer b(n);
        EXPECT_EQ(0, b.Length);
        EXPECT_FALSE(static_cast<bool>(b));
        EXPECT_TRUE(!b);
        EXPECT_STREQ("", static_cast<const char*>(b));
    }
    ByteBuffer zeros(3);
    EXPECT_EQ(3, zeros.Length);
    EXPECT_EQ(0, zeros[2]);
    const unsigned char src[] = {'a', 'b', 'c', 'd'};
    // The arguments are source, offset and count: offset 1 and count 2 of "abcd" give "bc". The
    // string comparison below also needs a zero after the slice, although the source has 'd'
    // there.
    ByteBuffer slice(src, 1, 2);
    EXPECT_EQ("bc", Content(slice));
    EXPECT_STREQ("bc", static_cast<const char*>(slice));
    EXPECT_EQ(0, ByteBuffer(src, 0, 0).Length);
}

TEST(ByteBuffer, IndexingOutOfRange)
{
    ByteBuffer b = Bytes("abc");
    const ByteBuffer& view = b;
    EXPECT_EQ(0, view[-1]);
    EXPECT_EQ(0, view[3]);
    EXPECT_EQ('c', view[2]);
    // Stores through an index outside 0..2 must vanish. The later read of b[100] must still be 0,
    // so neither stray value may surface in another out-of-range access.
    b[3] = 'X';
    b[-1] = 'Y';
    EXPECT_EQ("abc", Content(b));
    EXPECT_EQ(0, b[100]);
    b[1] = 'Z';
    EXPECT_EQ("aZc", Content(b));
}

TEST(ByteBuffer, AssignTextAndCopiesAreDeep)
{
    ByteBuffer b = Bytes("hello");
    ByteBuffer copy(b);
    copy[0] = 'j';
    EXPECT_EQ("hello", Content(b));
    EXPECT_EQ("jello", Content(copy));
    // Null text leaves the content as it was, whereas "" empties the buffer. The cast selects the
    // text overload.
    b = static_cast<const char*>(nullptr);
    EXPECT_EQ("hello", Content(b));
    b = "";
    EXPECT_EQ(0, b.Length);
}

TEST(ByteBuffer, ReadIsAllOrNothing)
{
    ByteBuffer b = Bytes("0123456789");
    unsigned char dst[8] = {0};
    // 8 + 4 passes the Length of 10, so nothing is copied, not even the two bytes that exist. The
    // next read ends exactly at 6 + 4 = 10 and is allowed.
    EXPECT_EQ(0, b.Read(8, dst, 0, 4));
    EXPECT_EQ(0, dst[0]);
    EXPECT_EQ(4, b.Read(6, dst, 1, 4));
    EXPECT_EQ(0, std::memcmp(dst + 1, "6789", 4));
    EXPECT_EQ(0, b.Read(-1, dst, 0, 1));
    EXPECT_EQ(0, b.Read(0, dst, -1, 1));
    EXPECT_EQ(0, b.Read(0, nullptr, 0, 1));
    EXPECT_EQ(0, b.Read(0, dst, 0, 0));
}

TEST(ByteBuffer, WriteWithAndWithoutGrowing)
{
    const unsigned char src[] = {'W', 'X', 'Y', 'Z'};
    ByteBuffer b = Bytes("0123456789");
    // Without growing, the result is the smaller of the count and Length - offset: 10 - 8 = 2
    // here, then 10 - 12 = -2 and 10 - 10 = 0 below. A caller must therefore expect a negative
    // result when the offset lies past the end.
    EXPECT_EQ(2, b.Write(8, src, 0, 4, false));
    EXPECT_EQ("01234567WX", Content(b));
    EXPECT_EQ(-2, b.Write(12, src, 0, 4, false));
    EXPECT_EQ(0, b.Write(10, src, 0, 4, false));
    EXPECT_EQ("01234567WX", Content(b));

    ByteBuffer g = Bytes("0123456789");
    // Growing extends Length to offset + count, 8 + 4 = 12, and puts a zero after the last byte.
    EXPECT_EQ(4, g.Write(8, src, 0, 4, true));
    EXPECT_EQ(12, g.Length);
    EXPECT_EQ("01234567WXYZ", Content(g));
    EXPECT_EQ(0, static_cast<const char*>(g)[12]);
    // Offset 14 leaves a gap after the 12 existing bytes; bytes 12 and 13 become zero and Length
    // becomes 16.
    EXPECT_EQ(2, g.Write(14, src, 2, 2, true));
    EXPECT_EQ(std::string("01234567WXYZ\0\0YZ", 16), Content(g));

    EXPECT_EQ(0, b.Write(0, static_cast<const unsigned char*>(nullptr), 0, 1, true));
    EXPECT_EQ(0, b.Write(0, src, -1, 1, true));
    EXPECT_EQ(0, b.Write(-1, src, 0, 1, true));
    EXPECT_EQ(0, b.Write(0, src, 0, 0, true));

    ByteBuffer self = Bytes("ab");
    // The source is the buffer's own storage, so growth from 2 to 4 bytes must not discard the old
    // bytes before they have been copied.
    EXPECT_EQ(2, self.Write(2, self, 0, 2, true));
    EXPECT_EQ("abab", Content(self));
}

TEST(ByteBuffer, ResizeOwned)
{
    ByteBuffer b = Bytes("abcd");
    // Growth pads with zeros. Shrinking keeps the front and must write a new terminator, or the
    // text would run on into the old 'c'.
    b.Resize(8);
    EXPECT_EQ(std::string("abcd\0\0\0\0", 8), Content(b));
    b.Resize(2);
    EXPECT_EQ("ab", Content(b));
    EXPECT_STREQ("ab", static_cast<const char*>(b));
    b.Resize(0);
    EXPECT_EQ(0, b.Length);
}

TEST(ByteBuffer, Utf8Conversions)
{
    // The two accented letters take two bytes each, and the last character is a surrogate pair in
    // UTF-16 but four bytes in UTF-8.
    ByteBuffer utf8 = UTF16to8(U16(u"gr\u00FC\u00DF \U0001F600"));
    EXPECT_EQ("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", Content(utf8));
    EXPECT_EQ(0, static_cast<const char*>(utf8)[utf8.Length]);
    EXPECT_TRUE(UTF8to16(utf8) == U16(u"gr\u00FC\u00DF \U0001F600"));

    // An unpaired surrogate voids the whole conversion: the second array yields nothing, not the
    // "a" before the fault. The stray continuation byte in "bad\xA0" does the same in the other
    // direction.
    const unsigned short lone[] = {0xDC00, 0};
    EXPECT_EQ(0, UTF16to8(lone).Length);
    const unsigned short mixed[] = {'a', 0xD800, 'b', 0};
    EXPECT_EQ(0, UTF16to8(mixed).Length);
    EXPECT_EQ(0, UTF16to8(nullptr).Length);
    EXPECT_EQ(0, UTF16to8(U16(u"")).Length);
    EXPECT_EQ(0, UTF8to16(Bytes("bad\xA0")).length());
}

TEST_F(TempDir, WholeFileReadAndWrite)
{
    const std::string path = Path("data.bin");
    ByteBuffer content = Bytes("file content");
    EXPECT_TRUE(BytesToFile(content, Wide(path)));
    EXPECT_EQ("file content", ReadFile(path));
    ByteBuffer back = BytesFromFile(Wide(path));
    EXPECT_EQ("file content", Content(back));

    // A missing file and an empty one look alike to the caller: both give Length 0.
    EXPECT_EQ(0, BytesFromFile(Wide(Path("missing"))).Length);
    WriteFile(Path("empty"), "");
    EXPECT_EQ(0, BytesFromFile(Wide(Path("empty"))).Length);
    // Missing parent folders are not created; the failure comes back as false.
    EXPECT_FALSE(BytesToFile(content, Wide(Path("no/such/folder/file"))));
    EXPECT_EQ(0, BytesFromFile(nullptr).Length);
}

// The length BytesFromFile gives for the path, read without root's power to
// read any file: as root the read runs in a child that has become "nobody".
// -1 when the child could not be set up.
int UnprivilegedReadLength(const std::string& path)
{
    // For an ordinary user the file's mode already applies, so no child is needed.
    if (geteuid() != 0)
        return BytesFromFile(StringBuffer(path.c_str())).Length;
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        close(channel[0]);
        int length = -1;
        // The group has to change first, since setgid would be refused once setuid has given up
        // root. If either call fails, length stays -1 and the parent sees that the setup failed.
        if (setgid(65534) == 0 && setuid(65534) == 0)
            length = BytesFromFile(StringBuffer(path.c_str())).Length;
        ssize_t written = write(channel[1], &length, sizeof length);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, so the child
        // neither repeats gtest's output nor runs its cleanup.
        _exit(written == sizeof length ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies early makes the read below return end
    // of file instead of blocking for good.
    close(channel[1]);
    int length = -1;
    if (read(channel[0], &length, sizeof length) != sizeof length)
        length = -1;
    close(channel[0]);
    int status = 0;
    // Reaps the child. Its status is not looked at, because a length of -1 already carries a
    // failure.
    waitpid(child, &status, 0);
    return length;
}

TEST_F(TempDir, UnreadableFileGivesNoBytes)
{
    // Only the file's own mode may stand in the way.
    ASSERT_EQ(0, chmod(dir_.c_str(), 0755));
    const std::string readable = Path("readable");
    WriteFile(readable, "shown");
    ASSERT_EQ(0, chmod(readable.c_str(), 0644));
    const std::string path = Path("secret");
    WriteFile(path, "hidden");
    ASSERT_EQ(0, chmod(path.c_str(), 0));
    // The control case: if the child could not even reach the folder, the check on the mode 0 file
    // would pass for the wrong reason. "shown" is 5 bytes long.
    EXPECT_EQ(5, UnprivilegedReadLength(readable)) << "the reader could not read a readable file";
    EXPECT_EQ(0, UnprivilegedReadLength(path));
}

TEST_F(TempDir, MapWholeFileReadOnly)
{
    const std::string path = Path("mapped");
    WriteFile(path, "mapped bytes");
    ByteBuffer b;
    // Offset 0 with length 0 maps the whole file.
    b.MemoryMap(Wide(path), false, 0, 0);
    EXPECT_TRUE(b.IsMapped());
    EXPECT_EQ("mapped bytes", Content(b));
    b[0] = 'X'; // refused: the map is read-only
    const unsigned char src[] = {'Q'};
    // A refused write reports 0 bytes and does not throw. A store that did reach the read-only
    // pages would end the process.
    EXPECT_EQ(0, b.Write(0, src, 0, 1, false));
    EXPECT_EQ("mapped bytes", Content(b));
    b.Unmap();
    EXPECT_FALSE(b.IsMapped());
    EXPECT_EQ(0, b.Length);
}

TEST_F(TempDir, WritableMapCreatesAndExtendsFile)
{
    const std::string path = Path("spool");
    ByteBuffer b;
    // The file does not exist yet: a writable map creates it, open to its owner only, and extends
    // it to the 100 bytes asked for.
    b.MemoryMap(Wide(path), true, 0, 100);
    EXPECT_EQ(100, b.Length);
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(100, info.st_size);
    EXPECT_EQ(0600u, info.st_mode & 0777);
    const unsigned char src[] = {'h', 'i'};
    EXPECT_EQ(2, b.Write(0, src, 0, 2, false));

    // A second writable map of the same region sees the write.
    ByteBuffer other;
    other.MemoryMap(Wide(path), true, 0, 100);
    EXPECT_EQ('h', other[0]);
    other[1] = 'o';
    EXPECT_EQ('o', b[1]);
    b.Unmap();
    other.Unmap();
    // 'h' came from the Write through b and 'o' from the store through other, which replaced the
    // 'i'.
    EXPECT_EQ("ho", ReadFile(path).substr(0, 2));
}

TEST_F(TempDir, MappedResizeAndCopy)
{
    const std::string path = Path("region");
    WriteFile(path, "0123456789");
    ByteBuffer b;
    b.MemoryMap(Wide(path), false, 0, 0);
    try {
        b.Resize(20);
        FAIL() << "growing a map must throw";
    } catch (const MemoryMapException& e) {
        EXPECT_EQ(12, e.Code());
        EXPECT_STREQ("public void Tallix::ByteBuffer::Resize(int)", e.Where());
        EXPECT_STREQ("public void Tallix::ByteBuffer::Resize(int): not implemented: resizing a memory mapped buffer",
                     e.Message());
    }
    // The refused growth leaves the map intact, so shrinking from 10 to 4 still works and the
    // buffer stays mapped.
    b.Resize(4);
    EXPECT_EQ(4, b.Length);
    EXPECT_TRUE(b.IsMapped());

    // A copy of a map is a map with its own lifetime. Neither the end of a copy nor Unmap on the
    // source may pull the pages from under the others, which the next steps check in both
    // directions.
    ByteBuffer copy(b);
    EXPECT_TRUE(copy.IsMapped());
    EXPECT_EQ("0123", Content(copy));
    {
        ByteBuffer gone(b);
    }
    EXPECT_EQ("0123", Content(b));
    b.Unmap();
    EXPECT_EQ("0123", Content(copy));

    ByteBuffer assigned = Bytes("owned");
    assigned = copy;
    EXPECT_TRUE(assigned.IsMapped());
    EXPECT_EQ("0123", Content(assigned));

    // Growing by Write turns the map into owned bytes.
    const unsigned char src[] = {'!', '!'};
    // 4 + 2 passes the Length of 4. The read-only map cannot take the bytes, so the content moves
    // to owned memory first and the write lands there.
    EXPECT_EQ(2, assigned.Write(4, src, 0, 2, true));
    EXPECT_FALSE(assigned.IsMapped());
    EXPECT_EQ("0123!!", Content(assigned));
}

TEST_F(TempDir, MappingErrorsThrowAndLeaveTheBufferEmpty)
{
    WriteFile(Path("empty"), "");
    // The buffer starts with content to show that a failed map has already dropped it: Length is 0
    // afterwards, not 6.
    ByteBuffer b = Bytes("before");
    try {
        b.MemoryMap(Wide(Path("empty")), false, 0, 0);
        FAIL() << "mapping an empty file must throw";
    } catch (const MemoryMapException& e) {
        EXPECT_EQ(22, e.Code());
        EXPECT_EQ(Path("empty"), e.Where());
        EXPECT_EQ(Path("empty") + ": cannot map files that are zero bytes in size", e.Message());
    }
    EXPECT_EQ(0, b.Length);
    EXPECT_FALSE(b.IsMapped());

    try {
        b.MemoryMap(Wide(Path("missing")), false, 0, 0);
        FAIL() << "mapping a missing file must throw";
    } catch (const MemoryMapException& e) {
        EXPECT_EQ(ENOENT, e.Code());
        // Just the fixed part of the message is compared; the system's own error text follows it.
        EXPECT_NE(nullptr, std::strstr(e.Message(), ": open(2) failed: error 2: "));
    }

    WriteFile(Path("short"), "0123456789");
    int fd = open(Path("short").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    try {
        b.MemoryMap(fd, false, 0, 100);
        FAIL() << "mapping past the end must throw";
    } catch (const MemoryMapException& e) {
        EXPECT_EQ(22, e.Code());
        EXPECT_STREQ("public void Tallix::ByteBuffer::MapMemory(int,bool,int,int): tried to map 0+100 bytes but "
                     "file is only 10 bytes in size",
                     e.Message());
    }
    // A read-only map by path past the end is refused too, not left to fault.
    EXPECT_THROW(b.MemoryMap(Wide(Path("short")), false, 0, 100), MemoryMapException);
    // The same buffer and descriptor work after the failures above, so a throw leaves both usable.
    b.MemoryMap(fd, false, 0, 0);
    EXPECT_EQ("0123456789", Content(b));
    close(fd);
    EXPECT_EQ("0123456789", Content(b)); // the buffer holds its own descriptor
}

TEST(MemoryMapException, CopiesOwnTheirTexts)
{
    MemoryMapException empty;
    EXPECT_EQ(0, empty.Code());
    EXPECT_STREQ("", empty.Where());
    EXPECT_STREQ("", empty.Message());
    MemoryMapException original(U16(u"w\u00E9re"), 5, U16(u"message"));
    // The texts go in as UTF-16 and come out as UTF-8. The copy must hold its own storage, which
    // the comparison of the two message addresses checks; otherwise one object's end could leave
    // the other's text dangling.
    MemoryMapException copy(original);
    EXPECT_STREQ("w\xC3\xA9re", copy.Where());
    EXPECT_STREQ("message", copy.Message());
    EXPECT_NE(original.Message(), copy.Message());
    copy = empty;
    EXPECT_STREQ("", copy.Message());
}

} // namespace
