/*
 * Exercises the file-backed read and write streams, the reading of a class id from a stream, and
 * the freeing of a graphics object through its handle. The file streams are made with new and
 * start with one reference, so the tests end them with Release and must not touch the pointer once
 * the count is 0. PiecewiseStream lives on the stack instead and returns short reads, which makes
 * ReadClassStm collect its 16 bytes over several calls.
 */
#include "CReadFileStream.h"
#include "Win32StorageFunctions.h"

#include "MemoryStorage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

CAtlString PathIn(const QTemporaryDir& dir, const char* name)
{
    return CAtlString(dir.filePath(name));
}

TEST(CompoundFileStreams, ReadAndWriteThroughPlatformHandles)
{
    QTemporaryDir dir;
    const CAtlString path = PathIn(dir, "data.bin");
    auto* writer = new CWriteFileStream(path);
    ASSERT_TRUE(writer->IsOpen());
    ULONG written = 0;
    EXPECT_EQ(writer->Write("0123456789ab", 12, &written), S_OK);
    EXPECT_EQ(written, 12u);
    ULONG untouched = 77;
    // Reading from the write stream reports success but moves nothing and leaves the count alone,
    // which the 77 shows. Writing to the read stream below behaves the same way.
    EXPECT_EQ(writer->Read(nullptr, 4, &untouched), S_OK);
    EXPECT_EQ(untouched, 77u);
    EXPECT_EQ(writer->Release(), 0u);

    auto* reader = new CReadFileStream(path);
    char buffer[16] = {};
    ULONG read = 0;
    EXPECT_EQ(reader->Read(buffer, 10, &read), S_OK);
    EXPECT_EQ(read, 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(reader->Write("x", 1, &untouched), S_OK);
    EXPECT_EQ(untouched, 77u);
    // The pointer starts out non-null, so the null check proves that a refused QueryInterface
    // clears it.
    void* out = reader;
    EXPECT_EQ(reader->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(reader->AddRef(), 2u);
    EXPECT_EQ(reader->Release(), 1u);
    EXPECT_EQ(reader->Release(), 0u);
}

TEST(CompoundFileStreams, AStreamWhoseFileDidNotOpenMovesNoBytes)
{
    QTemporaryDir dir;
    auto* reader = new CReadFileStream(PathIn(dir, "missing.bin"));
    EXPECT_FALSE(reader->IsOpen());
    char buffer[4];
    ULONG read = 9;
    EXPECT_EQ(reader->Read(buffer, 4, &read), E_FAIL);
    reader->Release();

    auto* writer = new CWriteFileStream(PathIn(dir, "no/such/folder/out.bin"));
    EXPECT_FALSE(writer->IsOpen());
    EXPECT_EQ(writer->Write("x", 1, nullptr), E_FAIL);
    writer->Release();
}

// Hands out its bytes in pieces of the given sizes.
class PiecewiseStream : public CStreamUnknown<IStream>
{
public:
    PiecewiseStream(memstg::Bytes bytes, std::vector<ULONG> pieces)
        : m_bytes(std::move(bytes)), m_pieces(std::move(pieces))
    {
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        // Once the listed pieces are used up, a read gives all that was asked for. The minimum
        // also keeps within the caller's buffer and the bytes left, so at the end a read succeeds
        // with a count of 0.
        ULONG n = m_next < m_pieces.size() ? m_pieces[m_next++] : count;
        n = std::min<ULONG>({n, count, static_cast<ULONG>(m_bytes.size() - m_position)});
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        *read = n;
        return S_OK;
    }

private:
    memstg::Bytes m_bytes;
    std::vector<ULONG> m_pieces;
    std::size_t m_next = 0;
    std::size_t m_position = 0;
};

TEST(CompoundFileReadClassStm, ReadsTheIdInAsManyPiecesAsTheStreamGives)
{
    memstg::Writer id;
    const GUID expected = {0x6780BF83, 0x6740, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
    id.Clsid(expected);
    for (const std::vector<ULONG>& pieces :
         {std::vector<ULONG>{16}, std::vector<ULONG>{5, 5, 6}, std::vector<ULONG>{1, 15}}) {
        PiecewiseStream stream(id.bytes, pieces);
        GUID clsid = {};
        EXPECT_EQ(ReadClassStm(&stream, &clsid), S_OK);
        EXPECT_TRUE(clsid == expected);
    }
    // With no pieces listed, the first read can give all ten bytes. Ending short of 16 is S_FALSE,
    // not an error code.
    memstg::Bytes ten(id.bytes.begin(), id.bytes.begin() + 10);
    PiecewiseStream shortStream(ten, {});
    GUID clsid = {};
    EXPECT_EQ(ReadClassStm(&shortStream, &clsid), S_FALSE);
    EXPECT_EQ(ReadClassStm(nullptr, &clsid), E_INVALIDARG);
    EXPECT_EQ(ReadClassStm(&shortStream, nullptr), E_INVALIDARG);
}

// The counter belongs to the test and outlives the object, so it can still be read after the
// deletion.
struct CountedObject : CGdiObject
{
    explicit CountedObject(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedObject() override { --m_alive; }
    int& m_alive;
};

TEST(CompoundFileDeleteObject, FreesWhatTheHandlePointsTo)
{
    EXPECT_FALSE(DeleteObject(nullptr));
    int alive = 0;
    HGDIOBJ object = new CountedObject(alive);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(alive, 0);
    ReleaseStgMedium(nullptr);
}

} // namespace
