// The readable stream on a file that may be stored as one zlib stream.
#include "DecompressedFileWrapper.h"
#include "StreamFactory.h"
#include "orvelfileutils.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <unistd.h>

namespace {

LARGE_INTEGER At(LONGLONG value)
{
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}

COrvelFilePath PathOf(const std::string& path)
{
    return COrvelFilePath(ScratchFolder::widen(path).c_str());
}

// A failed assertion returns from this helper only; the calling test is marked as failed but runs
// on.
void WriteFile(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void WriteCompressed(const std::string& path, const std::string& bytes)
{
    ASSERT_EQ(compressBytesToFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned long>(bytes.size()), PathOf(path), 9),
              0);
}

// Reads on from the stream's current position in pieces of up to 777 bytes. A failed read ends the
// loop like the end of the data, so an error shows as missing text in the caller's comparison.
std::string ReadAll(IStream* stream)
{
    std::string out;
    char buffer[777];
    for (;;) {
        ULONG got = 0;
        if (FAILED(stream->Read(buffer, sizeof(buffer), &got)) || got == 0)
            return out;
        out.append(buffer, got);
    }
}

// Inflated copies this process has in the temporary-file folder.
int ExpandedCopies()
{
    const QString folder = QString(
        COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString());
    // The process id in the pattern keeps copies made by other running programs out of the count.
    const QString mine = QStringLiteral("FSK-%1-*.expand").arg(::getpid());
    return QDir(folder).entryList({mine}, QDir::Files).size();
}

// The number in each paragraph makes the text differ from place to place, so pieces that are lost
// or swapped would show, while the repeated letters compress well.
std::string Document(size_t repeat)
{
    std::string text = "<?xml version=\"1.0\"?><qvk>";
    for (size_t i = 0; i < repeat; ++i)
        text += "<p n=\"" + std::to_string(i) + "\">aaaaaaaaaaaaaaaaaaaa</p>";
    return text + "</qvk>";
}

} // namespace

TEST(CompressedStream, ReadsPlainAndCompressedFilesAlike)
{
    struct Row { const char* label; std::string content; bool compress; };
    const Row rows[] = {
        {"plain", Document(3), false},
        {"compressed", Document(3), true},
        // Inflates to far more than twice its stored size.
        {"highly compressed", Document(20000), true},
        {"empty", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchFolder folder;
        const std::string path = folder.path("lesson.qvk");
        if (row.compress)
            WriteCompressed(path, row.content);
        else
            WriteFile(path, row.content);
        // Counting first makes the checks below independent of copies that are there already.
        const int copiesBefore = ExpandedCopies();
        {
            CComPtr<ICompressedStream> stream =
                CStreamFactory::CreateReadableCompressedStreamOnFile(PathOf(path));
            ASSERT_TRUE(stream != nullptr);
            EXPECT_EQ(stream->IsCompressedFile(), row.compress);
            STATSTG record = {};
            ASSERT_EQ(stream->Stat(&record, STATFLAG_NONAME), S_OK);
            // The size reported is that of the inflated content, not of the stored file.
            EXPECT_EQ(record.cbSize.QuadPart, row.content.size());
            EXPECT_EQ(ReadAll(stream), row.content);
            // A compressed file is inflated into one temporary copy, which exists as long as the
            // stream does. A plain file needs none.
            EXPECT_EQ(ExpandedCopies(), copiesBefore + (row.compress ? 1 : 0));
        }
        EXPECT_EQ(ExpandedCopies(), copiesBefore); // the last release removes the copy
    }
}

TEST(CompressedStream, MissingFileGivesNoStream)
{
    ScratchFolder folder;
    const COrvelFilePath missing = PathOf(folder.path("none.qvk"));
    // Both forms of the call, with and without a start offset, answer null and not a stream that
    // fails later.
    EXPECT_TRUE(CStreamFactory::CreateReadableCompressedStreamOnFile(missing) == nullptr);
    EXPECT_TRUE(CStreamFactory::CreateReadableCompressedStreamOnFile(missing, At(0)) == nullptr);
}

TEST(CompressedStream, OffsetAndCloneStartAtTheStartOffset)
{
    ScratchFolder folder;
    const std::string path = folder.path("lesson.qvk");
    const std::string content = Document(50);
    WriteCompressed(path, content);
    CComPtr<ICompressedStream> stream =
        CStreamFactory::CreateReadableCompressedStreamOnFile(PathOf(path), At(5));
    ASSERT_TRUE(stream != nullptr);
    char head[10];
    ULONG got = 0;
    ASSERT_EQ(stream->Read(head, sizeof(head), &got), S_OK);
    // Offset 5 lies just behind "<?xml", so the ten bytes begin with the space before "version"
    // and end with the quote that opens the number.
    EXPECT_EQ(std::string(head, got), content.substr(5, 10));

    IStream* raw = nullptr;
    ASSERT_EQ(stream->Clone(&raw), S_OK);
    CComPtr<IStream> clone;
    // Clone returns a pointer that already carries a reference. Attach takes it over without
    // adding another, so the holder's release is the last one.
    clone.Attach(raw);
    // The clone begins at the start offset 5 and not at position 15, which the original has
    // reached.
    EXPECT_EQ(ReadAll(clone), content.substr(5));
    // Reading the clone to its end has not moved the original, which goes on at 5 + 10 = 15.
    EXPECT_EQ(ReadAll(stream), content.substr(15));
}

TEST(CompressedStream, RefusesWritingAndLeavesTheFileAlone)
{
    ScratchFolder folder;
    const std::string path = folder.path("lesson.qvk");
    WriteFile(path, "<?xml version=\"1.0\"?><qvk/>");
    CComPtr<ICompressedStream> stream =
        CStreamFactory::CreateReadableCompressedStreamOnFile(PathOf(path));
    ASSERT_TRUE(stream != nullptr);
    ULONG written = 0;
    ULARGE_INTEGER size;
    size.QuadPart = 0;
    EXPECT_EQ(stream->Write("x", 1, &written), E_NOTIMPL);
    EXPECT_EQ(stream->SetSize(size), E_NOTIMPL);
    EXPECT_EQ(stream->Commit(0), E_NOTIMPL);
    EXPECT_EQ(stream->LockRegion(size, size, 0), E_NOTIMPL);
    // The whole text is read from its first byte, so the refused calls changed neither the file
    // nor the read position.
    EXPECT_EQ(ReadAll(stream), "<?xml version=\"1.0\"?><qvk/>");
    void* other = &written;
    EXPECT_EQ(stream->QueryInterface(IID_IStream, &other), S_OK);
    // Gives back the reference the query added; the holder keeps the stream alive.
    static_cast<IStream*>(other)->Release();
    const _GUID unknownId = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The variable still has the pointer from the earlier query, so finding null afterwards proves
    // that a failed query clears it.
    EXPECT_EQ(stream->QueryInterface(unknownId, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}
