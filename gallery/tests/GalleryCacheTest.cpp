// The binary cache of a manifest: its checksum, its bytes as written, its
// reading back, the damage it refuses (leaving the manifest as it was),
// and when a description's cache is written and used.
#include "Gallery.h"
#include "GalleryCRC.h"
#include "GalleryFileStamp.h"
#include "GalleryManifest.h"
#include "GallerySerializationStream.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Where the manifest record starts: 64 bytes of header plus the 4-byte checksum at offset 64.
// References inside the image count from the start of the file, not from here.
const uint32_t kRecord = 68;

// Sets whole seconds, so stamps can be compared exactly. The ASSERT ends this helper, not the test
// that called it.
void SetModificationTime(const QString& path, time_t seconds)
{
    struct utimbuf times;
    times.actime = seconds;
    times.modtime = seconds;
    ASSERT_EQ(0, ::utime(path.toUtf8().constData(), &times));
}

// A file that cannot be read gives 0, which no expected stamp equals, so a missing file fails the
// comparison.
time_t ModificationTime(const QString& path)
{
    struct stat info;
    return ::stat(path.toUtf8().constData(), &info) == 0 ? info.st_mtime : 0;
}

// Stores a matching checksum after a test has altered the image, so that the load gets past the
// checksum and reaches the checks on the structure. The image must have at least 68 bytes, or the
// unsigned length wraps around.
void FixChecksum(std::string& image)
{
    const uint32_t crc = static_cast<uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(image.data()) + kRecord, static_cast<uInt>(image.size() - kRecord)));
    SetWordAt(image, 64, crc);
}

// Loads from memory, without a file, so path and stamp play no part in the result.
HRESULT Load(CGalleryManifest* manifest, const std::string& image)
{
    return manifest->LoadBinaryCache(Bytes(image), static_cast<uint32_t>(image.size()));
}

// Every file goes into a temporary directory, including the caches written for descriptions,
// because the home directory is moved there as well.
class CacheFiles : public ::testing::Test
{
protected:
    CacheFiles() : home(root.path() + "/home") { QDir().mkpath(root.path() + "/home"); }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }

    // The sample tree written as a cache file; its bytes.
    std::string WriteSample(const QString& name = "sample.cache")
    {
        // The tree lives only for this call. What remains is its description in expected, taken
        // before the save, and the bytes. Updated is set to true so that the written flag is 1 and
        // a later load can be seen to clear it.
        TestTree tree(L"/x/Science/imsmanifest.xml");
        FillSampleTree(tree);
        tree.manifest->SetUpdated(true);
        expected = DescribeTree(tree.manifest);
        EXPECT_EQ(S_OK, tree.manifest->SaveAs(Path(name).toStdWString().c_str(), false));
        return ReadBytes(Path(name));
    }

    // Declared before home, whose initializer uses its path; it is also removed after home has
    // been torn down.
    QTemporaryDir root;
    ScopedHome home;
    // Empty until WriteSample has run, so a test has to call that before comparing with it.
    std::wstring expected;
};

TEST(CacheChecksum, IsTheCommonCrc32OverBytesAndOverAStream)
{
    // Known check values of the common CRC-32. The empty input gives 0, so a new instance starts
    // out reading 0.
    const struct {
        const char* bytes;
        uint32_t crc;
    } cases[] = {{"abc", 0x352441C2u}, {"123456789", 0xCBF43926u}, {"", 0u}};
    for (const auto& c : cases) {
        CGalleryCRC* crc = nullptr;
        ASSERT_EQ(S_OK, CGalleryCRC::CreateInstance(&crc));
        crc->Add(reinterpret_cast<const unsigned char*>(c.bytes), static_cast<uint32_t>(std::strlen(c.bytes)));
        EXPECT_EQ(c.crc, crc->GetChecksum()) << c.bytes;
        // Asking does not change the running value; adding in pieces is the same.
        EXPECT_EQ(c.crc, crc->GetChecksum()) << c.bytes;
        // Deletion goes through the pointer's address and sets it to null, which the
        // CreateInstance checks at the end build on.
        CGalleryCRC::DeleteInstance(&crc);
        EXPECT_EQ(nullptr, crc);
    }
    CGalleryCRC* pieces = nullptr;
    ASSERT_EQ(S_OK, CGalleryCRC::CreateInstance(&pieces));
    // Four bytes and then five must give the value of the whole text 123456789 from the table
    // above.
    pieces->Add(reinterpret_cast<const unsigned char*>("1234"), 4);
    pieces->Add(reinterpret_cast<const unsigned char*>("56789"), 5);
    EXPECT_EQ(0xCBF43926u, pieces->GetChecksum());
    CGalleryCRC::DeleteInstance(&pieces);

    // From a stream: from its position to its end in chunks, coming back.
    QTemporaryDir folder;
    // The bytes run 3, 10, 17 and so on. As 7 is odd, 256 bytes in a row take every value once
    // before the pattern repeats, zeros included, so the data is written by pointer and length
    // rather than as text.
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    PutFile(folder.path() + "/bytes", "");
    QFile out(folder.path() + "/bytes");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    out.close();
    CGallerySerializationStream* stream = nullptr;
    ASSERT_EQ(S_OK, CGallerySerializationStream::CreateInstance(&stream));
    ASSERT_EQ(S_OK, stream->Open(PathOf(folder.path() + "/bytes"), false));
    // The same offset at which a cache's checksum begins. The 9932 bytes from here to the end are
    // counted, the first 68 are not.
    ASSERT_EQ(S_OK, stream->Seek(68));
    CGalleryCRC* crc = nullptr;
    ASSERT_EQ(S_OK, CGalleryCRC::CreateInstance(&crc));
    EXPECT_EQ(S_OK, crc->Add(stream));
    // The position is back where it was, so a caller can check the sum and then read the record
    // from the same stream.
    EXPECT_EQ(68u, stream->GetPosition());
    EXPECT_EQ(static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()) + 68, 10000 - 68)),
              crc->GetChecksum());
    CGalleryCRC::DeleteInstance(&crc);
    CGallerySerializationStream::DeleteInstance(&stream);
    // A pointer that already holds an instance is refused, since overwriting it would lose that
    // instance. A null address is refused in the same way.
    CGalleryCRC* held = nullptr;
    ASSERT_EQ(S_OK, CGalleryCRC::CreateInstance(&held));
    EXPECT_EQ(E_INVALIDARG, CGalleryCRC::CreateInstance(&held));
    EXPECT_EQ(E_INVALIDARG, CGalleryCRC::CreateInstance(nullptr));
    CGalleryCRC::DeleteInstance(&held);
}

TEST(CacheHeader, TakesItsFinalFormOnce)
{
    // Called twice because a second call must leave the text alone. The expected text has exactly
    // 64 characters: 30 for the name, 2 for the line end, 21 for the format, 2 for its line end, 1
    // form feed and 8 more.
    CGalleryManifest::PatchBinaryCacheHeader();
    CGalleryManifest::PatchBinaryCacheHeader();
    const std::string header(CGalleryManifest::BINARY_CACHE_HEADER, 64);
    EXPECT_EQ(std::string("Orvel Folioset Binary Manifest\r\nFormat: 2010-06-03(a)\r\n\fabcd....", 64), header);
    EXPECT_EQ('\0', CGalleryManifest::BINARY_CACHE_HEADER[64]);
}

TEST_F(CacheFiles, TheFileHoldsHeaderChecksumAndTheManifestRecordAt68)
{
    const std::string image = WriteSample();
    ASSERT_GT(image.size(), 200u);
    EXPECT_EQ(std::string(CGalleryManifest::BINARY_CACHE_HEADER, 64), image.substr(0, 64));
    std::string copy = image;
    // Computed anew with zlib on a copy. If the word does not change, the stored checksum covers
    // everything from offset 68 to the end.
    FixChecksum(copy);
    EXPECT_EQ(WordAt(copy, 64), WordAt(image, 64));
    EXPECT_EQ(0u, image.size() % 4);

    EXPECT_EQ(4u, WordAt(image, kRecord + 4));
    // The XML path is kept as written, the cache path always empty.
    const uint32_t xmlPath = WordAt(image, kRecord + 8);
    std::wstring path;
    for (uint32_t at = xmlPath; WordAt(image, at) != 0; at += 4)
        path += static_cast<wchar_t>(WordAt(image, at));
    EXPECT_EQ(L"/x/Science/imsmanifest.xml", path);
    // An empty text is still a reference, to a lone zero word. A reference of 0 is not used for
    // it.
    EXPECT_EQ(0u, WordAt(image, WordAt(image, kRecord + 12)));
    // Updated as it was when written; not temporary; no memory, no stamp.
    EXPECT_EQ(1u, WordAt(image, kRecord + 16));
    EXPECT_EQ(0u, WordAt(image, kRecord + 20));
    EXPECT_EQ(0u, WordAt(image, kRecord + 32));
    EXPECT_EQ(0u, WordAt(image, kRecord + 36));
    // The five words of the record that are references. Each must point behind the start of the
    // record, inside the image and at a multiple of 4.
    for (uint32_t field : {0u, 8u, 12u, 24u, 28u}) {
        const uint32_t at = WordAt(image, kRecord + field);
        EXPECT_GT(at, kRecord) << field;
        EXPECT_LT(at, image.size()) << field;
        EXPECT_EQ(0u, at % 4) << field;
    }
    // The organizations follow the two texts directly; two of them.
    const uint32_t organizations = WordAt(image, kRecord + 28);
    EXPECT_EQ(2u, WordAt(image, organizations + 4));
    EXPECT_EQ(organizations + 8, WordAt(image, organizations));
}

TEST_F(CacheFiles, ACacheReadsBackAsTheTreeWithoutItsXmlPath)
{
    WriteSample();
    // A fixed time, so the stamp taken over from the file is known in advance.
    SetModificationTime(Path("sample.cache"), 1300000000);
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Path("sample.cache").toStdWString().c_str(), nullptr, false));
    // The description leaves out the XML path: the sample had one when it was described and the
    // loaded manifest has none, yet the two texts match. That is why the paths are checked
    // separately.
    EXPECT_EQ(expected, DescribeTree(m.p));
    EXPECT_EQ(L"", WideOf(m->GetXmlPath()));
    EXPECT_EQ(Path("sample.cache").toStdWString(), WideOf(m->GetCachePath()));
    EXPECT_FALSE(m->GetUpdated());
    EXPECT_FALSE(m->GetTemporary());
    EXPECT_EQ(1300000000, m->GetFileStamp()->GetValue());
    EXPECT_TRUE(m->PerformSanityChecks(true));
}

TEST_F(CacheFiles, AnEmptyManifestHasAnEmptyOrganizationRecord)
{
    TestTree tree;
    ASSERT_EQ(S_OK, tree.manifest->SaveAs(Path("empty.cache").toStdWString().c_str(), false));
    const std::string image = ReadBytes(Path("empty.cache"));
    // No organizations means a slot offset of 0 with a count of 0. This is the one place where a
    // zero offset is accepted; with a count above 0 it is damage.
    const uint32_t organizations = WordAt(image, kRecord + 28);
    EXPECT_EQ(0u, WordAt(image, organizations));
    EXPECT_EQ(0u, WordAt(image, organizations + 4));
    Manifest m;
    ASSERT_EQ(S_OK, Load(m.p, image));
    EXPECT_EQ(0u, m->GetOrganizations()->GetCount());
}

// The offsets of the reference fields of the first organization, folder,
// file and metadata of the sample, found by following the records.
std::vector<std::pair<uint32_t, const char*>> ReferenceFields(const std::string& image)
{
    // These are offsets of the words that hold references, not the values in them, so a test can
    // overwrite a word in place. It works on an image whose first organization has a folder with a
    // file, as the chain of reads below needs each of them.
    std::vector<std::pair<uint32_t, const char*>> fields = {
        {kRecord + 0, "manifest metadata"},     {kRecord + 8, "manifest XML path"},
        {kRecord + 12, "manifest cache path"},  {kRecord + 24, "manifest version strings"},
        {kRecord + 28, "manifest organizations"},
    };
    const uint32_t organizations = WordAt(image, kRecord + 28);
    fields.push_back({organizations, "organization array"});
    // Two steps: the array's first word leads to the slots, and the first slot leads to the
    // record. Folders and files are reached in the same way.
    const uint32_t organization = WordAt(image, WordAt(image, organizations));
    fields.push_back({WordAt(image, organizations), "organization slot"});
    for (uint32_t word : {0u, 8u, 20u})
        fields.push_back({organization + word, "organization field"});
    const uint32_t folders = WordAt(image, organization + 20);
    fields.push_back({folders, "folder array"});
    const uint32_t folder = WordAt(image, WordAt(image, folders));
    for (uint32_t word : {0u, 16u, 20u})
        fields.push_back({folder + word, "folder field"});
    const uint32_t files = WordAt(image, folder + 16);
    fields.push_back({files, "file array"});
    const uint32_t file = WordAt(image, WordAt(image, files));
    for (uint32_t word : {0u, 12u})
        fields.push_back({file + word, "file field"});
    const uint32_t metadata = WordAt(image, file);
    // Twelve words, of which the one at 24 holds no reference and is passed over.
    for (uint32_t word = 0; word < 48; word += 4) {
        if (word != 24)
            fields.push_back({metadata + word, "metadata field"});
    }
    const uint32_t titles = WordAt(image, metadata + 16);
    fields.push_back({titles, "title pair list"});
    return fields;
}

TEST_F(CacheFiles, DamagedFilesAreRefusedAndTheManifestStaysAsItWas)
{
    const std::string image = WriteSample();
    Manifest m;
    // A good image is loaded first. Only a manifest with content can show that a refused load
    // leaves it alone.
    ASSERT_EQ(S_OK, Load(m.p, image));
    const std::wstring loaded = DescribeTree(m.p);
    ASSERT_EQ(expected, loaded);

    std::vector<std::pair<std::string, std::string>> damaged;
    // One byte short of header and checksum, which take 68. The next is one byte short of the
    // 40-byte record after them, as 68 + 40 = 108.
    damaged.push_back({image.substr(0, 67), "67 bytes"});
    damaged.push_back({image.substr(0, 107), "too short for the record"});
    std::string dots = image;
    std::memcpy(&dots[56], "........", 8);
    FixChecksum(dots);
    damaged.push_back({dots, "a header still with eight dots"});
    // The header lies in front of the range the checksum covers, so these changes have to be found
    // by comparing the header itself. First, last and two inner bytes are tried.
    for (size_t at : {0u, 31u, 55u, 63u}) {
        std::string header = image;
        header[at] ^= 0x20;
        damaged.push_back({header, "a header byte changed"});
    }
    // Starts at 64, so the stored checksum is damaged too. It is not computed again here: one
    // flipped bit changes a CRC-32, and the mismatch must be enough.
    for (size_t at = 64; at < image.size(); ++at) {
        std::string changed = image;
        changed[at] ^= 0x01;
        damaged.push_back({changed, "a byte after the header changed"});
    }
    // Four bytes keep the length a multiple of 4, so alignment cannot give the growth away.
    std::string longer = image + std::string(4, '\0');
    damaged.push_back({longer, "a file grown"});
    for (const auto& field : ReferenceFields(image)) {
        std::string outside = image;
        // The image size is the first offset that lies outside, the value a check with the wrong
        // comparison would let through. With the checksum made to match, only the range check can
        // refuse it.
        SetWordAt(outside, field.first, static_cast<uint32_t>(outside.size()));
        FixChecksum(outside);
        damaged.push_back({outside, std::string("a reference at the file's length: ") + field.second});
    }
    std::string slot = image;
    // Clears the first organization's slot while the count stays 2, so an element is promised that
    // is not there.
    SetWordAt(slot, WordAt(image, WordAt(image, kRecord + 28)), 0);
    FixChecksum(slot);
    damaged.push_back({slot, "an element slot of 0"});
    std::string kind = image;
    SetWordAt(kind, kRecord + 4, 10);
    FixChecksum(kind);
    damaged.push_back({kind, "a record of another kind"});
    // The version strings end the image: a cut anywhere leaves a text or a
    // pair list that runs past the end.
    for (size_t length = 108; length < image.size(); length += 4) {
        std::string cut = image.substr(0, length);
        FixChecksum(cut);
        damaged.push_back({cut, "cut off at " + std::to_string(length)});
    }

    // One manifest takes all the images in turn, so any partial change by an earlier one would
    // show up in the later comparisons as well.
    for (const auto& d : damaged) {
        EXPECT_EQ(E_FAIL, Load(m.p, d.first)) << d.second;
        EXPECT_EQ(loaded, DescribeTree(m.p)) << d.second;
    }
    // A null buffer is refused even with a length that would be long enough.
    EXPECT_EQ(E_FAIL, m->LoadBinaryCache(nullptr, 200));

    // Through the file: the same, and a file that is not there.
    QFile out(Path("damaged.cache"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(dots.data(), static_cast<qint64>(dots.size()));
    out.close();
    EXPECT_EQ(E_FAIL, m->Open(Path("damaged.cache").toStdWString().c_str(), nullptr, false));
    EXPECT_EQ(E_FAIL, m->Open(Path("absent.cache").toStdWString().c_str(), nullptr, false));
    EXPECT_EQ(loaded, DescribeTree(m.p));
}

TEST_F(CacheFiles, AFailedWriteLeavesNoFileBehind)
{
    // A directory already has the target's name, so the file cannot be put in its place. The
    // listing includes hidden entries, so a leftover working file would be found under a dotted
    // name too.
    QDir().mkpath(Path("folder/taken.cache"));
    TestTree tree;
    FillSampleTree(tree);
    EXPECT_EQ(E_FAIL, tree.manifest->SaveAs(Path("folder/taken.cache").toStdWString().c_str(), false));
    EXPECT_EQ(QStringList({"taken.cache"}),
              QDir(Path("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // A cache whose folder is missing gets it.
    EXPECT_EQ(S_OK, tree.manifest->SaveAs(Path("made/for/it.cache").toStdWString().c_str(), false));
    EXPECT_TRUE(QFile::exists(Path("made/for/it.cache")));
}

// --- The cache of a description ----------------------------------------------------------

QString SaveDescription(const QString& folder, const wchar_t* title)
{
    // Writes a small description with the given title and returns its path. A second call with the
    // same folder replaces the file, and that is how a description is made to change behind its
    // cache.
    QDir().mkpath(folder);
    const QString xml = folder + "/imsmanifest.xml";
    TestTree tree(xml.toStdWString().c_str());
    Describe(tree.manifest, L"package", title);
    tree.AddOrganization(L"org", L"Org");
    EXPECT_EQ(S_OK, tree.manifest->SaveAs(xml.toStdWString().c_str(), false));
    return xml;
}

TEST_F(CacheFiles, OpeningADescriptionWritesItsCacheStampedSevenSecondsLater)
{
    const QString xml = SaveDescription(Path("Science"), L"First");
    // Set before opening, because the cache's stamp is worked out from it: 1300000000 + 7 =
    // 1300000007. The manifest keeps the stamp of the cache, not that of the description.
    SetModificationTime(xml, 1300000000);
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(xml.toStdWString().c_str(), nullptr, true));
    const QString cache = QString(CGallery::GetCachePath(PathOf(xml)).GetFilePathString());
    ASSERT_TRUE(QFile::exists(cache));
    EXPECT_EQ(1300000007, ModificationTime(cache));
    EXPECT_EQ(1300000007, m->GetFileStamp()->GetValue());
    EXPECT_EQ(xml.toStdWString(), WideOf(m->GetXmlPath()));
    EXPECT_TRUE(m->IsUpToDate());
    // Only the cache is there: nothing staged beside it.
    EXPECT_EQ(QStringList({QFileInfo(cache).fileName()}),
              QDir(QFileInfo(cache).path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(CacheFiles, ACacheIsUsedWhileItIsNotOlderThanItsDescription)
{
    const QString xml = SaveDescription(Path("Science"), L"First");
    SetModificationTime(xml, 1300000000);
    {
        // Opened and dropped just to have a cache holding the title First.
        Manifest m;
        ASSERT_EQ(S_OK, m->Open(xml.toStdWString().c_str(), nullptr, true));
    }
    const QString cache = QString(CGallery::GetCachePath(PathOf(xml)).GetFilePathString());
    // The description changes behind the cache's back.
    SaveDescription(Path("Science"), L"Second");
    const struct {
        time_t xmlTime;
        time_t cacheTime;
        const wchar_t* title;
    } cases[] = {
        {1300000000, 1300000000, L"First"},  // the same second: the cache
        {1300000000, 1300000001, L"First"},
        {1300000001, 1300000000, L"Second"}, // a second older: the description
    };
    // The order of the cases matters. Reading the description writes a new cache, so the case that
    // expects Second has to come last; before it, the cache must still hold First.
    for (const auto& c : cases) {
        SetModificationTime(xml, c.xmlTime);
        SetModificationTime(cache, c.cacheTime);
        Manifest m;
        ASSERT_EQ(S_OK, m->Open(xml.toStdWString().c_str(), nullptr, true));
        EXPECT_EQ(std::wstring(c.title), WideOf(m->GetTitle())) << c.xmlTime << " " << c.cacheTime;
        EXPECT_EQ(xml.toStdWString(), WideOf(m->GetXmlPath()));
    }
    COrvelFilePath named;
    Manifest m;
    // Far older than the description, so the cache is refused. The path is handed back all the
    // same, which lets a caller know where to write a new one.
    SetModificationTime(cache, 1000000000);
    EXPECT_EQ(E_FAIL, m->OpenCachedXml(PathOf(xml), named));
    EXPECT_EQ(cache.toStdWString(), std::wstring(named.GetFilePathString().GetString()));
    QFile::remove(cache);
    EXPECT_EQ(E_FAIL, m->OpenCachedXml(PathOf(xml), named));
}

TEST_F(CacheFiles, AnUnwritableCacheFolderLosesNothingButTheCache)
{
    // Where the cache folder should be there is a file.
    PutFile(root.path() + "/home/.Orvel Technologies Inc", "in the way");
    const QString xml = SaveDescription(Path("Science"), L"First");
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(xml.toStdWString().c_str(), nullptr, true));
    EXPECT_EQ(L"First", WideOf(m->GetTitle()));
    EXPECT_EQ(1u, m->GetOrganizations()->GetCount());
    ASSERT_EQ(S_OK, m->GetMetadata()->SetVersion(L"2"));
    // The save succeeds on the strength of the description alone. Opening it again below shows
    // that the new version is in the XML file.
    EXPECT_EQ(S_OK, m->SaveChanges());
    Manifest again;
    ASSERT_EQ(S_OK, again->Open(xml.toStdWString().c_str(), nullptr, false));
    EXPECT_EQ(L"2", WideOf(again->GetMetadata()->GetVersion()));
}

} // namespace
