/*
 * Exercises the COM-style streams that the factory hands out (a growing memory buffer, a read-only
 * file, a writable file and a compressed file) and the whole-file zlib helpers beside them. The
 * file tests share a fixture with a 100-byte file in a temporary folder. They check results by
 * reading the stored file back and, where it is packed, inflating it with zlib directly, so the
 * code under test does not judge itself. Order matters for the written files: their new content is
 * read back after Commit or the last Release, when waiting bytes have been stored.
 */
#include "DecompressedFileWrapper.h"
#include "StreamFactory.h"
#include "WinBase.h"
#include "createwriteablebufferstream.h"

#include "XmlStreamsTestSupport.h"

#include <QFileInfo>

#include <zlib.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace xmlstreams_test;

namespace {

// Seek takes its offset as a LARGE_INTEGER, a union that is not made from a plain number, so the
// value goes in through QuadPart.
LARGE_INTEGER large(LONGLONG value)
{
    LARGE_INTEGER v;
    v.QuadPart = value;
    return v;
}

ULARGE_INTEGER ularge(ULONGLONG value)
{
    ULARGE_INTEGER v;
    v.QuadPart = value;
    return v;
}

std::string zlibOf(const std::string& bytes)
{
    // compressBound gives the worst case. compress then overwrites length with the bytes really
    // used, and the string is cut to that.
    uLongf length = compressBound(bytes.size());
    std::vector<Bytef> out(length);
    compress(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// The inflated bytes, or "<not zlib>".
std::string inflated(const std::string& bytes)
{
    // One megabyte is the most that can be inflated here; a longer result makes uncompress fail
    // and reads as not zlib.
    std::vector<Bytef> out(1 << 20);
    uLongf length = out.size();
    if (uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                   bytes.size()) != Z_OK)
        return "<not zlib>";
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// Takes bytes until a set limit, then refuses.
class LimitedStream : public CWriteableBufferStream
{
public:
    explicit LimitedStream(ULONG limit) : m_limit(limit) {}
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override
    {
        // A write is refused whole, not cut to fit: with a limit of 30000 and 20000 bytes held,
        // another 20000 would make 40000, so nothing is taken and written is 0.
        if (GetSize() + count > m_limit) {
            if (written)
                *written = 0;
            return E_FAIL;
        }
        return CWriteableBufferStream::Write(bytes, count, written);
    }

private:
    // Limit on the total size held, not on the size of one write.
    ULONG m_limit;
};

} // namespace

// Capacity grows when the bytes do not fit, and then to the needed size plus 4000. Ten bytes give
// 4010, the next 4000 fill that exactly without growth, and one more byte needs 4011 and so gives
// 8011.
TEST(BufferStream, GrowsByNeedPlusFourThousand)
{
    CWriteableBufferStream* stream = new CWriteableBufferStream();
    std::vector<char> bytes(4001, 'x');
    stream->Write(bytes.data(), 10, nullptr);
    EXPECT_EQ(stream->GetCapacity(), 4010);
    ULONG written = 0;
    EXPECT_EQ(stream->Write(bytes.data(), 4000, &written), S_OK);
    EXPECT_EQ(written, 4000u);
    EXPECT_EQ(stream->GetCapacity(), 4010);
    stream->Write(bytes.data(), 1, nullptr);
    EXPECT_EQ(stream->GetCapacity(), 8011);
    EXPECT_EQ(stream->GetSize(), 4011);
    // An object made with new starts with one reference, so a single Release brings the count to
    // zero.
    EXPECT_EQ(stream->Release(), 0u);
}

// Either detach call hands the bytes out and leaves the stream empty but usable, so "second" does
// not follow on from "first".
TEST(BufferStream, DetachingEmptiesTheStream)
{
    IStreamOnBuffer* raw = nullptr;
    CStreamFactory::CreateWritableBufferStream(&raw);
    CComPtr<IStreamOnBuffer> stream;
    // The factory hands over a reference that the caller already owns. Attach takes it as it is;
    // adding another would keep the stream alive for good.
    stream.Attach(raw);

    EXPECT_EQ(narrow(stream->DetachBufferAsString()), "");
    EXPECT_EQ(stream->GetSize(), 0);
    stream->Write("first", 5, nullptr);
    EXPECT_EQ(narrow(stream->DetachBufferAsString()), "first");
    stream->Write("second", 6, nullptr);
    boost::shared_array<unsigned char> bytes = stream->DetachBufferPointer();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), 6), "second");
    EXPECT_EQ(stream->GetSize(), 0);
    // With nothing written since the last detach this form gives an empty pointer, where the
    // string form gives empty text.
    EXPECT_FALSE(stream->DetachBufferPointer());
}

TEST(BufferStream, AnswersOnlyStreamInterfacesAndWriting)
{
    CWriteableBufferStream* stream = new CWriteableBufferStream();
    void* out = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_IStream, &out), S_OK);
    EXPECT_EQ(out, static_cast<IStream*>(stream));
    EXPECT_EQ(stream->QueryInterface(IID_IUnknown, &out), S_OK);
    const _GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Set to a non-null pointer first, so that the null seen after the refusal must have been
    // written by QueryInterface.
    out = stream;
    EXPECT_EQ(stream->QueryInterface(other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Each successful QueryInterface added a reference: one from new and two from the queries make
    // three, so the releases return 2, 1 and, at the end of the test, 0.
    EXPECT_EQ(stream->Release(), 2u);
    EXPECT_EQ(stream->Release(), 1u);

    char buffer[4];
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 4, &read), E_NOTIMPL);
    EXPECT_EQ(stream->Seek(large(0), STREAM_SEEK_SET, nullptr), E_NOTIMPL);
    EXPECT_EQ(stream->Stat(nullptr, 0), E_NOTIMPL);
    IStream* clone = nullptr;
    EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(stream->Release(), 0u);
}

// Gives each test a file of 100 bytes that runs through the alphabet again and again, so a slice
// shows where it was read. Byte 90, for example, is 'M', since 90 % 26 is 12.
class FileStreamTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::string hundred;
        for (int i = 0; i < 100; ++i)
            hundred += static_cast<char>('A' + i % 26);
        write("100.bin", hundred);
        m_hundred = hundred;
    }
    // Copy of what 100.bin holds at the start, for comparing slices and for checking that a target
    // was left alone.
    std::string m_hundred;
};

TEST_F(FileStreamTest, ReadableStreamSeeksWithinTheFile)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("100.bin"));
    ASSERT_TRUE(stream);
    // Starts at a value that no case expects, so the first Seek has to write it.
    ULARGE_INTEGER position = ularge(777);
    struct { LONGLONG move; DWORD origin; HRESULT result; ULONGLONG position; } cases[] = {
        {-10, STREAM_SEEK_END, S_OK, 90},
        {5, STREAM_SEEK_CUR, S_OK, 95},
        {100, STREAM_SEEK_SET, S_OK, 100},
        {0, STREAM_SEEK_END, S_OK, 100},
        {10, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 100},
        {0, 7, STG_E_INVALIDFUNCTION, 100},
    };
    // The cases share one stream, so their order counts: 10 before the end gives 90, and 5 further
    // gives 95. Position 100, just behind the last byte, is still allowed. The last two are
    // refused, one for passing the end and one for an unknown origin, yet they report a position
    // all the same.
    for (const auto& c : cases) {
        EXPECT_EQ(stream->Seek(large(c.move), c.origin, &position), c.result) << c.move;
        EXPECT_EQ(position.QuadPart, c.position) << c.move;
    }
}

TEST_F(FileStreamTest, ReadableStreamReadsFromItsPosition)
{
    LARGE_INTEGER offset = large(90);
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("100.bin"), offset);
    ASSERT_TRUE(stream);
    char buffer[64] = {};
    ULONG read = 0;
    // The stream starts at offset 90, so a request for 64 bytes gets the 10 that are left and
    // still answers S_OK. S_FALSE follows when not one byte remains.
    EXPECT_EQ(stream->Read(buffer, 64, &read), S_OK);
    EXPECT_EQ(std::string(buffer, read), m_hundred.substr(90));
    EXPECT_EQ(stream->Read(buffer, 64, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    // Both the buffer and the count are required; a null for either gives E_FAIL.
    EXPECT_EQ(stream->Read(nullptr, 4, &read), E_FAIL);
    EXPECT_EQ(stream->Read(buffer, 4, nullptr), E_FAIL);

    // A seek past the end leaves nothing to read.
    EXPECT_EQ(stream->Seek(large(101), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Read(buffer, 4, &read), S_FALSE);
    EXPECT_EQ(read, 0u);

    EXPECT_EQ(stream->Write("x", 1, nullptr), E_NOTIMPL);
    // A missing file gives a null stream at once, not a stream whose reads fail later.
    EXPECT_FALSE(CStreamFactory::CreateReadableStreamOnFile(file("none.bin")));
}

TEST_F(FileStreamTest, ReadableStreamOutlivesItsFile)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("100.bin"));
    QFile::remove(native("100.bin"));
    char buffer[4];
    // Starts at 7 so that the zero below must have been written by the failing Read.
    ULONG read = 7;
    // On Linux a descriptor that is already open can still read a removed file, so this Read
    // cannot be served by one kept open since the stream was made.
    EXPECT_NE(stream->Read(buffer, 4, &read), S_OK);
    EXPECT_EQ(read, 0u);
}

TEST_F(FileStreamTest, ReadableStreamStatsAndClones)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("100.bin"));
    STATSTG record;
    EXPECT_EQ(stream->Stat(&record, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(record.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(record.cbSize.QuadPart, 100u);
    ASSERT_NE(record.pwcsName, nullptr);
    EXPECT_EQ(record.pwcsName[0], L'\0');
    // Stat allocates the name even when it is empty, and the caller has to free it. With
    // STATFLAG_NONAME nothing is allocated and the pointer is null.
    CoTaskMemFree(record.pwcsName);
    EXPECT_EQ(stream->Stat(&record, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(record.pwcsName, nullptr);

    stream->Seek(large(40), STREAM_SEEK_SET, nullptr);
    CComPtr<IStream> clone;
    // The clone begins at the original's position, 40, and not at the start of the file.
    EXPECT_EQ(stream->Clone(&clone), S_OK);
    char buffer[3];
    ULONG read = 0;
    clone->Read(buffer, 3, &read);
    EXPECT_EQ(std::string(buffer, read), m_hundred.substr(40, 3));
}

TEST_F(FileStreamTest, CopyToMovesBytesWithoutMovingTheStream)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("100.bin"));
    stream->Seek(large(60), STREAM_SEEK_SET, nullptr);
    IStreamOnBuffer* raw = nullptr;
    CStreamFactory::CreateWritableBufferStream(&raw);
    CComPtr<IStreamOnBuffer> target;
    target.Attach(raw);

    ULARGE_INTEGER written = ularge(0);
    EXPECT_EQ(stream->CopyTo(target, ularge(30), nullptr, &written), S_OK);
    EXPECT_EQ(written.QuadPart, 30u);
    // Detaching also empties the target, so the next copy is checked without these 30 bytes in
    // front of it.
    EXPECT_EQ(narrow(target->DetachBufferAsString()), m_hundred.substr(60, 30));

    // More than the file holds: what there was is copied, then E_FAIL.
    EXPECT_EQ(stream->CopyTo(target, ularge(50), nullptr, &written), E_FAIL);
    EXPECT_EQ(narrow(target->DetachBufferAsString()), m_hundred.substr(60));
}

TEST_F(FileStreamTest, CopyToReportsATargetThatRefusesBytes)
{
    std::string big(50000, 'q');
    write("big.bin", big);
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(file("big.bin"));
    LimitedStream* limited = new LimitedStream(30000);
    ULARGE_INTEGER written = ularge(0);
    // CopyTo hands the bytes on in pieces. After 20000 the next piece would pass the limit of
    // 30000, and LimitedStream refuses it whole, so written counts just what the target accepted.
    EXPECT_EQ(stream->CopyTo(limited, ularge(50000), nullptr, &written), E_FAIL);
    EXPECT_EQ(written.QuadPart, 20000u);
    // The target is held by a plain pointer, so the reference from new is given up by hand.
    limited->Release();
}

TEST_F(FileStreamTest, WritableStreamWritesSeeksAndReads)
{
    EXPECT_FALSE(CStreamFactory::CreateWritableFileStream(COrvelFilePath()));
    // The folder does not exist, and the stream does not create it.
    EXPECT_FALSE(CStreamFactory::CreateWritableFileStream(file("no/such.bin")));

    CComPtr<IStream> stream = CStreamFactory::CreateWritableFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    // Opening empties the file at once, unlike the compressed stream, which leaves the old content
    // in place until the new one is stored.
    EXPECT_EQ(read("100.bin"), "");
    ULONG count = 0;
    EXPECT_EQ(stream->Write("hello world", 11, &count), S_OK);
    EXPECT_EQ(count, 11u);
    ULARGE_INTEGER position = ularge(0);
    // Eleven bytes less 5 is position 6, where "world" begins.
    EXPECT_EQ(stream->Seek(large(-5), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 6u);
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, 8, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "world");
    EXPECT_EQ(stream->Read(buffer, 8, &count), S_FALSE);
    EXPECT_EQ(stream->Stat(nullptr, 0), E_NOTIMPL);
    // The last Release closes the file, so that bytes still buffered are in it before it is read
    // by name.
    stream.Release();
    EXPECT_EQ(read("100.bin"), "hello world");
}

TEST_F(FileStreamTest, WritableStreamReportsAFullDisk)
{
    // /dev/full is a Linux device that answers each write with "no space left", which gives a full
    // disk on demand.
    CComPtr<IStream> stream = CStreamFactory::CreateWritableFileStream(COrvelFilePath(L"/dev/full"));
    if (!stream)
        GTEST_SKIP() << "no /dev/full";
    // Large enough to overrun the file's buffer, so the error has to come from Write itself and
    // not from a later flush.
    std::vector<char> bytes(1 << 16, 'x');
    ULONG count = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &count), STG_E_MEDIUMFULL);
}

TEST_F(FileStreamTest, WritableStreamCommitReportsTheFinalFlush)
{
    // A few bytes wait in the file's buffer: only the flush finds the disk full.
    CComPtr<IStream> full = CStreamFactory::CreateWritableFileStream(COrvelFilePath(L"/dev/full"));
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(full->Write("<a/>", 4, nullptr), S_OK);
    EXPECT_EQ(full->Commit(0), STG_E_MEDIUMFULL);
    // Commit closes the file even when its flush fails, so later calls give E_FAIL and not the
    // disk-full code again.
    EXPECT_EQ(full->Write("<b/>", 4, nullptr), E_FAIL) << "closed";
    EXPECT_EQ(full->Commit(0), E_FAIL);

    CComPtr<IStream> stream = CStreamFactory::CreateWritableFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("kept", 4, nullptr), S_OK);
    EXPECT_EQ(stream->Commit(0), S_OK);
    // The stream is still held here, so it is Commit, not Release, that has put the bytes in the
    // file.
    EXPECT_EQ(read("100.bin"), "kept");
}

TEST_F(FileStreamTest, SpecialFilesAreNeverReplaced)
{
    // A reader keeps the pipe from blocking the one who opens it to write.
    ASSERT_EQ(::mkfifo(native("pipe.svg").toUtf8().constData(), 0600), 0);
    int reader = ::open(native("pipe.svg").toUtf8().constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(QFile::link(native("pipe.svg"), native("link.svg")));
    // Both names lead to the pipe, one directly and one through a symbolic link, and each way of
    // writing a file has to refuse both.
    for (const char* name : {"pipe.svg", "link.svg"}) {
        CComPtr<IStream> stream = CStreamFactory::CreateWritableCompressedFileStream(file(name));
        EXPECT_FALSE(stream) << name;
        // Should a stream be made after all, it is written and released, so that the checks after
        // the loop show whether the pipe or the link was replaced.
        if (stream) {
            stream->Write("<svg/>", 6, nullptr);
            stream.Release();
        }
        EXPECT_NE(compressFile(file("100.bin"), file(name), 6), 0) << name;
        EXPECT_FALSE(replaceFileContents(file(name), reinterpret_cast<const unsigned char*>("x"), 1));
    }
    struct stat info;
    // lstat looks at the name itself without following links, so a regular file put in the pipe's
    // place would show.
    ASSERT_EQ(::lstat(native("pipe.svg").toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(native("link.svg")).isSymLink());
    ::close(reader);
}

TEST_F(FileStreamTest, CompressedStreamCommitStoresAndReports)
{
    CComPtr<IStream> stream = CStreamFactory::CreateWritableCompressedFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("new", 3, nullptr), S_OK);
    EXPECT_EQ(stream->Commit(0), S_OK);
    EXPECT_EQ(inflated(read("100.bin")), "new");
    EXPECT_TRUE(tempFiles().isEmpty());
    // Done once: the release stores nothing more.
    EXPECT_EQ(stream->Commit(0), S_OK);
    // After Commit the stream takes no more bytes, though a second Commit still answers S_OK.
    EXPECT_EQ(stream->Write("more", 4, nullptr), E_INVALIDARG);
    stream.Release();
    EXPECT_EQ(inflated(read("100.bin")), "new");

    // Bytes lost on the way to the scratch file are reported, not stored.
    write("100.bin", m_hundred);
    stream = CStreamFactory::CreateWritableCompressedFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    stream->Write("new content", 11, nullptr);
    QStringList scratch = tempFiles();
    ASSERT_EQ(scratch.size(), 1);
    // The scratch file is removed behind the stream's back. Commit then has to fail, and the
    // release after it must not touch the target either.
    QFile::remove(native("tmp/" + scratch[0].toStdString()));
    EXPECT_EQ(stream->Commit(0), E_FAIL);
    stream.Release();
    EXPECT_EQ(read("100.bin"), m_hundred);
}

TEST_F(FileStreamTest, CompressedStreamStoresOneZlibStreamOnRelease)
{
    CComPtr<IStream> stream = CStreamFactory::CreateWritableCompressedFileStream(file("page.svg"));
    ASSERT_TRUE(stream);
    std::string text = "<svg>" + std::string(5000, 'x') + "</svg>";
    EXPECT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), nullptr), S_OK);
    EXPECT_EQ(stream->Seek(large(0), STREAM_SEEK_SET, nullptr), E_NOTIMPL);
    // Commit was not called, so it is the last reference going away that compresses the text and
    // stores it.
    stream.Release();
    EXPECT_EQ(inflated(read("page.svg")), text);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
}

TEST_F(FileStreamTest, UnwrittenCompressedStreamLeavesEmptyZlibStream)
{
    CComPtr<IStream> stream = CStreamFactory::CreateWritableCompressedFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    stream.Release();
    std::string stored = read("100.bin");
    // Releasing without a write still replaces the old 100 bytes. The result is a zlib stream of
    // no bytes, not a file of length zero, which inflated() would not accept.
    EXPECT_EQ(stored, zlibOf(""));
    EXPECT_EQ(inflated(stored), "");
}

TEST_F(FileStreamTest, CompressedStreamReplacesTheTargetOnlyWhenComplete)
{
    CComPtr<IStream> stream = CStreamFactory::CreateWritableCompressedFileStream(file("100.bin"));
    ASSERT_TRUE(stream);
    stream->Write("new content", 11, nullptr);
    // The old file stays readable until the new one is complete.
    EXPECT_EQ(read("100.bin"), m_hundred);

    // Bytes lost on the way to the scratch file: the old target is kept.
    QStringList scratch = tempFiles();
    ASSERT_EQ(scratch.size(), 1);
    QFile::remove(native("tmp/" + scratch[0].toStdString()));
    // Release has no result that tells of the loss, so the test looks at what is left: the old
    // target, and no scratch file.
    stream.Release();
    EXPECT_EQ(read("100.bin"), m_hundred);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(FileStreamTest, CompressedStreamRefusesUnwritableTargets)
{
    EXPECT_FALSE(CStreamFactory::CreateWritableCompressedFileStream(COrvelFilePath()));
    EXPECT_FALSE(CStreamFactory::CreateWritableCompressedFileStream(file("no/such.svg")));
    // On Linux a read-only file can still be replaced by a rename if its folder is writable, so
    // the refusal has to come from looking at the target's own permissions.
    ASSERT_EQ(chmod(native("100.bin").toUtf8().constData(), 0444), 0);
    EXPECT_FALSE(CStreamFactory::CreateWritableCompressedFileStream(file("100.bin")));
    EXPECT_EQ(read("100.bin"), m_hundred);
}

TEST_F(FileStreamTest, CompressesAndDecompressesWholeFiles)
{
    EXPECT_NE(compressFile(file("none.bin"), file("out.z"), 6), 0);
    EXPECT_FALSE(exists("out.z"));

    EXPECT_EQ(compressFile(file("100.bin"), file("out.z"), 6), 0);
    // Level 6 is zlib's default, the one zlibOf uses, so the two must agree byte for byte.
    EXPECT_EQ(read("out.z"), zlibOf(m_hundred));
    unsigned long size = 0;
    EXPECT_TRUE(decompressFile(file("out.z"), file("back.bin"), size));
    // The size reported is that of the packed input, not of the inflated result.
    EXPECT_EQ(size, static_cast<unsigned long>(read("out.z").size()));
    EXPECT_EQ(read("back.bin"), m_hundred);

    write("empty.bin", "");
    EXPECT_EQ(compressFile(file("empty.bin"), file("empty.z"), 6), 0);
    EXPECT_EQ(inflated(read("empty.z")), "");
}

TEST_F(FileStreamTest, CompressingOntoALinkWritesThroughIt)
{
    write("real.z", "old");
    ASSERT_EQ(chmod(native("real.z").toUtf8().constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(native("real.z"), native("link.z")));
    EXPECT_EQ(compressFile(file("100.bin"), file("link.z"), 6), 0);
    EXPECT_TRUE(QFileInfo(native("link.z")).isSymLink());
    EXPECT_EQ(inflated(read("real.z")), m_hundred);
    // A newly created file is often readable by others under the usual umask, so this shows that
    // the mode 0640 set above was kept.
    EXPECT_EQ(QFileInfo(native("real.z")).permissions() & QFile::ReadOther, 0);
}

TEST_F(FileStreamTest, DecompressRefusesWhatIsNotOneWholeZlibStream)
{
    std::string packed = zlibOf(std::string(100000, 'z'));
    // Half a zlib stream begins well and fails where it breaks off, so that case also shows that
    // no partial output stays behind.
    struct { const char* name; std::string content; } cases[] = {
        {"plain.xml", "<?xml version=\"1.0\"?><a/>"},
        {"cut.z", packed.substr(0, packed.size() / 2)},
        {"empty.z", ""},
    };
    for (const auto& c : cases) {
        write(c.name, c.content);
        // Starts at 99 so that the call has to set it even when it fails; it then holds the
        // input's length.
        unsigned long size = 99;
        EXPECT_FALSE(decompressFile(file(c.name), file("out.bin"), size)) << c.name;
        EXPECT_EQ(size, c.content.size());
        EXPECT_FALSE(exists("out.bin")) << c.name;
    }
}

TEST_F(FileStreamTest, DecompressStopsAtTheSizeCap)
{
    // A megabyte of equal bytes packs to about a thousandth of its size, so the input's length
    // says little about the output's.
    write("bomb.z", zlibOf(std::string(1 << 20, '\0')));
    unsigned long size = 0;
    EXPECT_FALSE(decompressFile(file("bomb.z"), file("out.bin"), size, 1000));
    EXPECT_FALSE(exists("out.bin"));
    // The last argument caps the inflated bytes. A cap of exactly the inflated size passes, while
    // 1000 fails above and leaves no file.
    EXPECT_TRUE(decompressFile(file("bomb.z"), file("out.bin"), size, 1 << 20));
    EXPECT_EQ(read("out.bin").size(), 1u << 20);
}

TEST_F(FileStreamTest, WrapperReadsPlainOrInflatedFile)
{
    write("plain.xml", "<a/>");
    {
        CDecompressedFileWrapper wrapper(file("plain.xml"));
        EXPECT_FALSE(wrapper.IsCompressed());
        // A plain file is used in place: the wrapper gives back the path it was given.
        EXPECT_TRUE(COrvelFilePath(wrapper.GetFileName()).IsEqualPath(file("plain.xml")));
    }
    write("packed.xml", zlibOf("<b/>"));
    CAtlString expanded;
    {
        CDecompressedFileWrapper wrapper(file("packed.xml"));
        EXPECT_TRUE(wrapper.IsCompressed());
        // The path is kept beyond the scope, so that the removal of the inflated copy can be
        // checked once the wrapper is gone.
        expanded = wrapper.GetFileName();
        EXPECT_EQ(utf8(COrvelFilePath(expanded).GetFileExtension()), ".expand");
        EXPECT_EQ(read("tmp/" + utf8(COrvelFilePath(expanded).GetFileName())), "<b/>");
    }
    EXPECT_FALSE(COrvelFilePath(expanded).FileExists());
}

TEST(ZlibHelpers, WrapCompressAndUncompress)
{
    const Bytef in[] = "abcabcabcabc";
    Bytef packed[64];
    // Holds the room in the buffer on the way in and the bytes used on the way out.
    uLongf packedLength = sizeof(packed);
    ASSERT_EQ(zlib1_compress(packed, &packedLength, in, sizeof(in)), Z_OK);
    Bytef out[64];
    uLongf outLength = sizeof(out);
    ASSERT_EQ(zlib1_uncompress(out, &outLength, packed, packedLength), Z_OK);
    // sizeof counts the terminating null too, so 13 bytes make the round trip.
    EXPECT_EQ(outLength, sizeof(in));
    EXPECT_EQ(memcmp(in, out, sizeof(in)), 0);
}
