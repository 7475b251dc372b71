/*
 * Runs CZipArchive on real archive files in temporary folders: extraction to disk and to memory,
 * entry tests, and adding, replacing and removing entries. Archives to be extracted are built with
 * makeZip, which lets a test choose unusual names, links and sizes. Archives written by the class
 * are then looked at by another road, through storedNames and entryData or through libzip's own
 * calls. Changes reach the disk at a plain Close(), so results are read back after it, while
 * Close(true) or destroying an open archive drops them. Entries are addressed by a zero-based
 * index in stored order.
 */
#include "ZipArchive.h"

#include "ZipTestFiles.h"

#include <functional>

#include <unistd.h>

using namespace ziptest;

namespace {

// Gives files and folders alike, as paths relative to the given folder, sorted because directory
// iteration has no fixed order. The iterator throws if the folder doesn't exist, so a caller
// unsure of that checks first.
std::vector<std::string> listFolder(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        names.push_back(std::filesystem::relative(entry.path(), path).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ZipArchiveExtract, NamesLeavingTheFolderAreRefused)
{
    TempDir dir;
    // Covers a plain step up, a step up hidden behind a folder, an absolute path, drive letters
    // with and without a slash, and backslashes as separators. From target/inner,
    // "a/../../evil.txt" enters a, leaves it, then climbs once more and would land at
    // target/evil.txt.
    const std::string unsafe[] = {"../evil.txt",    "a/../../evil.txt", dir / "abs.txt",
                                  "C:/evil.txt",    "c:evil.txt",       "..\\evil.txt",
                                  "sub\\..\\..\\evil.txt"};
    for (const std::string& name : unsafe) {
        makeZip(dir / "bad.zip", {{name, "gotcha"}});
        CZipArchive archive;
        archive.Open(dir / "bad.zip", CZipArchive::zipOpenReadOnly);
        // The folder lies two levels down so that a name climbing one or two levels would still
        // land inside dir, where the checks after the loop can see it.
        EXPECT_THROW(archive.ExtractFile(0, dir / "target/inner", true), CZipException) << name;
        // The archive still answers after the refusal, and a name it doesn't hold gives -1.
        EXPECT_EQ(-1, archive.FindFile(L"x"));
    }
    EXPECT_FALSE(exists(dir / "evil.txt"));
    EXPECT_FALSE(exists(dir / "target/evil.txt"));
    EXPECT_FALSE(exists(dir / "abs.txt"));
    // A refused extraction may or may not have created the folder. Both are accepted as long as
    // nothing is in it, and the check keeps listFolder from throwing on a missing one.
    std::vector<std::string> left = exists(dir / "target/inner") ? listFolder(dir / "target/inner")
                                                                 : std::vector<std::string>();
    EXPECT_TRUE(left.empty());
}

TEST(ZipArchiveExtract, WithoutFullPathOnlyTheFileNameIsUsed)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"../up/evil.txt", "data"}});
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    // With false as the last argument the stored folders are dropped before the path is built:
    // "../up/evil.txt" becomes evil.txt directly in target, so there is no step up left to refuse.
    archive.ExtractFile(0, dir / "target", false);
    EXPECT_EQ("data", readFile(dir / "target/evil.txt"));
    EXPECT_FALSE(exists(dir / "up"));
}

TEST(ZipArchiveExtract, LinksNeverLeadOutside)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directories(dir / "target");
    writeFile(dir / "outside/victim.txt", "keep");
    // Both links are in place before the extraction: one stands for a folder on the way to an
    // entry, the other for the very file an entry is to become.
    ASSERT_EQ(0, ::symlink((dir / "outside").c_str(), (dir / "target/out").c_str()));
    ASSERT_EQ(0, ::symlink((dir / "outside/victim.txt").c_str(), (dir / "target/f.txt").c_str()));
    // Entry 0 is itself a link with its target as data, entry 1 has to pass through the folder
    // link "out", and entry 2 has the name of the file link.
    makeZip(dir / "a.zip", {{"link", "/etc/passwd", true}, {"out/x.txt", "x"}, {"f.txt", "new"}});

    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    EXPECT_THROW(archive.ExtractFile(0, dir / "target", true), CZipException);
    EXPECT_FALSE(exists(dir / "target/link"));
    EXPECT_THROW(archive.ExtractFile(1, dir / "target", true), CZipException);
    EXPECT_FALSE(exists(dir / "outside/x.txt"));
    // An existing link at the file's place is replaced, not written through.
    archive.ExtractFile(2, dir / "target", true);
    EXPECT_EQ("keep", readFile(dir / "outside/victim.txt"));
    EXPECT_EQ("new", readFile(dir / "target/f.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "target/f.txt"));
    // Both values start out wrong on purpose, to show that a failing call resets them to null and
    // 0 instead of leaving them as they were. A caller may then pass the block to free() without
    // asking whether the call succeeded.
    void* block = reinterpret_cast<void*>(1);
    size_t size = 7;
    EXPECT_THROW(archive.ExtractFileToMemory(0, block, size), CZipException);
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(0u, size);
}

TEST(ZipArchiveExtract, SizeLimitStopsExtractionAndLeavesNoPartialFile)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"small.txt", "12345"}, {"big.txt", std::string(200000, 'x')}});
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    // The limit counts unpacked bytes and lies between the two entries: 5 bytes pass, while 200000
    // are too many whether taken alone or together with the first entry.
    archive.SetExtractionLimit(100000);
    archive.ExtractFile(0, dir / "target", true);
    EXPECT_THROW(archive.ExtractFile(1, dir / "target", true), CZipException);
    // The listing would show any part of big.txt written before the limit was met.
    EXPECT_EQ(std::vector<std::string>{"small.txt"}, listFolder(dir / "target"));
    void* block = nullptr;
    size_t size = 0;
    EXPECT_THROW(archive.ExtractFileToMemory(1, block, size), CZipException);
    EXPECT_EQ(nullptr, block);
}

TEST(ZipArchiveTestFile, AWholeEntryPassesWhateverItPacksToAndADamagedOneFails)
{
    TempDir dir;
    // Packs to far less than a thousandth of its size: extraction refuses
    // it as a bomb, a test reads it through its buffer.
    makeZip(dir / "a.zip", {{"even.xml", std::string(8 << 20, 'x')}, {"small.txt", std::string(5000, 'y')}});
    {
        // Has a scope of its own so that the archive is closed before its file is read and
        // rewritten below.
        CZipArchive archive;
        archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
        void* block = nullptr;
        size_t size = 0;
        EXPECT_THROW(archive.ExtractFileToMemory(0, block, size), CZipException);
        // The 8 MiB entry goes through a 4096-byte buffer in 2048 full reads, so the test needs no
        // block of the entry's size.
        EXPECT_TRUE(archive.TestFile(0, 4096));
        EXPECT_TRUE(archive.TestFile(1, 1));
        // An index past the last entry gives false, not an exception.
        EXPECT_FALSE(archive.TestFile(2));
    }
    // Bytes of the second entry's data changed: its check sum fails.
    std::string bytes = readFile(dir / "a.zip");
    // The first match is the name in the local header, ahead of the entry's data; the copy in the
    // central directory comes at the end of the file. The 9 is the length of "small.txt".
    const size_t data = bytes.find("small.txt") + 9;
    ASSERT_LT(data + 8, bytes.size());
    // XOR with a value other than zero is sure to change each byte, whatever it was.
    for (size_t i = data; i < data + 8; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeFile(dir / "a.zip", bytes);
    CZipArchive damaged;
    damaged.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    // The damage stays within one entry, so the other one must still pass.
    EXPECT_TRUE(damaged.TestFile(0));
    EXPECT_FALSE(damaged.TestFile(1));

    // Data that inflates whole to its stated size but not to its check sum:
    // the read fails only at its end.
    makeZip(dir / "b.zip", {{"even.xml", std::string(8 << 20, 'x')}, {"small.txt", std::string(5000, 'y')}});
    bytes = readFile(dir / "b.zip");
    // ZIP keeps the checksum in two places. Changing both the same way leaves the headers in
    // agreement with each other, so that the mismatch with the data is what fails.
    for (const std::string& signature : {std::string("PK\x03\x04", 4), std::string("PK\x01\x02", 4)}) {
        // The check sum of small.txt in its local and its central header.
        const size_t nameAt = signature[2] == 3 ? 30 : 46, crcAt = signature[2] == 3 ? 14 : 16;
        size_t header = 0;
        // The signature also matches the headers of even.xml; the name comparison rejects those
        // and the search goes on one byte further.
        while ((header = bytes.find(signature, header)) != std::string::npos &&
               bytes.compare(header + nameAt, 9, "small.txt") != 0)
            ++header;
        ASSERT_NE(std::string::npos, header);
        bytes[header + crcAt] = static_cast<char>(bytes[header + crcAt] ^ 0x01);
    }
    writeFile(dir / "b.zip", bytes);
    CZipArchive wrongSum;
    wrongSum.Open(dir / "b.zip", CZipArchive::zipOpenReadOnly);
    EXPECT_TRUE(wrongSum.TestFile(0));
    EXPECT_FALSE(wrongSum.TestFile(1));
    // The buffer is larger than the 5000 bytes, so a single read takes all the data. The wrong sum
    // has to be noticed then too, not just when several reads are needed.
    EXPECT_FALSE(wrongSum.TestFile(1, 100000)) << "read in one piece";
    void* block = nullptr;
    size_t size = 0;
    EXPECT_THROW(wrongSum.ExtractFileToMemory(1, block, size), CZipException);
}

TEST(ZipArchiveExtract, StoredFoldersAreRecreatedAndFilesReplaced)
{
    TempDir dir;
    writeFile(dir / "target/images/a.png", "old");
    // The backslash in the first name counts as a folder separator, so the entry lands on the old
    // images/a.png. The name ending in a slash is a folder without data.
    makeZip(dir / "a.zip", {{"images\\a.png", "png"}, {"empty/", ""}, {"x/y/z.txt", "z"}});
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    ASSERT_EQ(3, archive.GetCount());
    EXPECT_TRUE(archive.IsDirectory(1));
    for (WORD i = 0; i < archive.GetCount(); ++i)
        archive.ExtractFile(i, dir / "target", true);
    EXPECT_EQ("png", readFile(dir / "target/images/a.png"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target/empty"));
    EXPECT_EQ("z", readFile(dir / "target/x/y/z.txt"));
    // The prediction works from a name and the same full-path flag as ExtractFile, and must agree
    // with where the loop above put the file.
    EXPECT_EQ(dir / "target/x/y/z.txt", archive.PredictExtractedFileName(L"x/y/z.txt", dir / "target", true));
    EXPECT_EQ(dir / "target/z.txt", archive.PredictExtractedFileName(L"x/y/z.txt", dir / "target", false));
    std::wstring newName = L"renamed.txt";
    // The given name takes the place of the entry's own file name: x/y/z.txt comes out as
    // other/renamed.txt.
    archive.ExtractFile(2, dir / "other", false, &newName);
    EXPECT_EQ("z", readFile(dir / "other/renamed.txt"));
}

TEST(ZipArchiveWrite, AddingAnExistingNameReplacesIt)
{
    TempDir dir;
    writeFile(dir / "one.txt", "first");
    writeFile(dir / "two.txt", "second");
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipCreate);
    archive.AddNewFile(dir / "one.txt", L"doc.txt");
    archive.AddNewFile(dir / "two.txt", L"doc.txt");
    // Names are compared with regard to case, so this is a second entry, whereas the line before
    // replaced the first one in its place.
    archive.AddNewFile(dir / "two.txt", L"Doc.txt");
    archive.Close();
    EXPECT_EQ((std::vector<std::string>{"doc.txt", "Doc.txt"}), storedNames(dir / "a.zip"));
    EXPECT_EQ("second", entryData(dir / "a.zip", "doc.txt"));
}

TEST(ZipArchiveWrite, NamesComeFromTheRootPathAndEntriesAreDeflated)
{
    TempDir dir;
    writeFile(dir / "root/sub/b.txt", "b");
    writeFile(dir / "elsewhere/c.txt", "c");
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipCreate);
    archive.SetRootPath(dir / "root/");
    // An empty name asks for one derived from the path: what follows the root, here sub/b.txt. The
    // next file lies outside the root and gets its bare file name.
    archive.AddNewFile(dir / "root/sub/b.txt", L"");
    archive.AddNewFile(dir / "elsewhere/c.txt", L"");
    // A given name is used instead of the path, but in composed form: e followed by U+0301 is
    // stored as the single character U+00E9, in UTF-8 the bytes C3 A9.
    archive.AddNewFile(dir / "elsewhere/c.txt", L"caf\u00E9/e\u0301.txt");
    archive.Close();
    EXPECT_EQ((std::vector<std::string>{"sub/b.txt", "c.txt", "caf\xC3\xA9/\xC3\xA9.txt"}),
              storedNames(dir / "a.zip"));
    int error = 0;
    zip_t* raw = zip_open((dir / "a.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(nullptr, raw);
    zip_stat_t info;
    ASSERT_EQ(0, zip_stat_index(raw, 0, 0, &info));
    EXPECT_EQ(ZIP_CM_DEFLATE, info.comp_method);
    // Frees the handle without writing; the archive was opened just to be looked at.
    zip_discard(raw);
}

// Every entry is deflated, pictures, sounds and videos too, whatever the
// extension of its name, whether added or replaced; each reads back whole.
TEST(ZipArchiveWrite, EveryEntryIsDeflatedWhateverItsKind)
{
    TempDir dir;
    const std::string data(5000, 'x');
    writeFile(dir / "source", data);
    // The position in this table is also the entry's index in the archive, on which the checks
    // below rely. Indexes 0 and 6, images/a.png and page1.svg, are the ones replaced later.
    struct Case {
        const wchar_t* name;
        int method;
    } cases[] = {
        {L"images/a.png", ZIP_CM_DEFLATE}, {L"b.JPG", ZIP_CM_DEFLATE},       {L"c.jpeg", ZIP_CM_DEFLATE},
        {L"d.Gif", ZIP_CM_DEFLATE},        {L"sounds/e.mp3", ZIP_CM_DEFLATE}, {L"f.mp4", ZIP_CM_DEFLATE},
        {L"page1.svg", ZIP_CM_DEFLATE},    {L"g.txt", ZIP_CM_DEFLATE},        {L"png", ZIP_CM_DEFLATE},
        {L"h.png.xml", ZIP_CM_DEFLATE},    {L"i.png/j", ZIP_CM_DEFLATE},      {L"k.", ZIP_CM_DEFLATE},
    };
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipCreate);
    for (const Case& c : cases)
        archive.AddNewFile(dir / "source", c.name);
    archive.Close();
    writeFile(dir / "other", "replaced");
    // The same object is opened again after Close(), this time to change an archive that exists.
    archive.Open(dir / "a.zip", CZipArchive::zipOpen);
    archive.ReplaceFile(0, dir / "other");
    archive.ReplaceFile(6, dir / "other");
    archive.Close();

    int error = 0;
    zip_t* raw = zip_open((dir / "a.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(nullptr, raw);
    // Replacing keeps an entry at its index, so the table still lines up with the archive.
    for (zip_uint64_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        zip_stat_t info;
        ASSERT_EQ(0, zip_stat_index(raw, i, 0, &info));
        EXPECT_EQ(cases[i].method, info.comp_method) << info.name;
    }
    zip_discard(raw);
    CZipArchive check;
    check.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    for (WORD i = 0; i < check.GetCount(); ++i) {
        void* block = nullptr;
        size_t size = 0;
        check.ExtractFileToMemory(i, block, size);
        EXPECT_EQ(i == 0 || i == 6 ? std::string("replaced") : data, std::string(static_cast<char*>(block), size))
            << i;
        // The block belongs to the caller and is released with free(), not delete.
        free(block);
    }
}

namespace {

// An entry's bytes as stored, still compressed.
std::string storedBytes(zip_t* archive, zip_uint64_t index, zip_uint64_t size)
{
    // With this flag libzip hands out the packed bytes without inflating them, so the size passed
    // in has to be the compressed one.
    zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
    if (!file)
        return "(cannot open)";
    std::string bytes(size, '\0');
    const zip_int64_t read = zip_fread(file, &bytes[0], size);
    zip_fclose(file);
    return read == static_cast<zip_int64_t>(size) ? bytes : "(short)";
}

} // namespace

// Entries are deflated before the archive is written, the first small ones
// as they are added, one after another, and the rest on other threads:
// each must be the entry libzip writes itself (stored bytes, sizes,
// checksum, time and mode), for files of every size, the empty one and the
// level.
TEST(ZipArchiveWrite, EntriesDeflatedAheadAreThoseLibzipWrites)
{
    TempDir dir;
    struct Source {
        std::string name;
        std::string data;
        mode_t mode;
        int level;
    };
    std::vector<Source> sources;
    sources.push_back({"empty.xml", "", 0644, 6});
    sources.push_back({"one.txt", "x", 0600, 6});
    sources.push_back({"fast.txt", std::string(30000, 'f'), 0644, 1});
    sources.push_back({"best.txt", std::string(30000, 'b'), 0644, 9});
    for (int i = 0; i < 40; ++i) {
        std::string data;
        // Gives letters from a to w in an order that differs between files, for lengths from 0 to
        // 39 * 997 = 38883. The largest k * k is about 1.51 billion, which still fits a 32-bit
        // int.
        for (int k = 0; k < i * 997; ++k)
            data += static_cast<char>('a' + (k * k + i) % 23);
        // Odd files are writable and even ones read-only, and every third has level 4 instead of
        // 6, so that a mode or level carried over from a neighbouring entry would show.
        sources.push_back({"page" + std::to_string(i) + ".svg", data, mode_t(i % 2 ? 0644 : 0444), i % 3 ? 6 : 4});
    }
    for (const Source& source : sources) {
        writeFile(dir / ("files/" + source.name), source.data);
        // Set after writing, since a file with mode 0444 can't normally be opened for writing, and
        // with chmod so that the umask has no say in the mode.
        ASSERT_EQ(0, ::chmod((dir / ("files/" + source.name)).c_str(), source.mode));
    }
    CZipArchive archive;
    archive.Open(dir / "ours.zip", CZipArchive::zipCreate);
    // No root path is set and the name is empty, so each entry gets its bare file name, the same
    // one given to libzip below.
    for (const Source& source : sources)
        archive.AddNewFile(dir / ("files/" + source.name), std::wstring(), source.level);
    archive.Close();

    // The same files through libzip alone.
    int error = 0;
    zip_t* plain = zip_open((dir / "plain.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(nullptr, plain);
    for (const Source& source : sources) {
        // Length -1 means up to the end of the file. libzip reads the data in zip_close, so the
        // files must stay in place until then.
        zip_source_t* data = zip_source_file(plain, (dir / ("files/" + source.name)).c_str(), 0, -1);
        // On success the archive takes over the source, which must then not be freed here.
        const zip_int64_t index = zip_file_add(plain, source.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        ASSERT_EQ(0, zip_set_file_compression(plain, index, ZIP_CM_DEFLATE, source.level));
    }
    ASSERT_EQ(0, zip_close(plain));

    // ZIP_CHECKCONS has libzip compare the local headers with the central directory and refuse to
    // open the archive if they disagree.
    zip_t* ours = zip_open((dir / "ours.zip").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    plain = zip_open((dir / "plain.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(nullptr, ours);
    ASSERT_NE(nullptr, plain);
    ASSERT_EQ(zip_get_num_entries(plain, 0), zip_get_num_entries(ours, 0));
    for (zip_uint64_t i = 0; i < sources.size(); ++i) {
        zip_stat_t mine, theirs;
        ASSERT_EQ(0, zip_stat_index(ours, i, 0, &mine));
        ASSERT_EQ(0, zip_stat_index(plain, i, 0, &theirs));
        const std::string name = sources[i].name;
        EXPECT_STREQ(theirs.name, mine.name);
        EXPECT_EQ(theirs.comp_method, mine.comp_method) << name;
        EXPECT_EQ(theirs.size, mine.size) << name;
        EXPECT_EQ(theirs.comp_size, mine.comp_size) << name;
        // Equal packed bytes are a stricter demand than equal contents: another level or another
        // way of cutting the data into deflate blocks could inflate to the same text and still
        // differ here.
        EXPECT_EQ(storedBytes(plain, i, theirs.comp_size), storedBytes(ours, i, mine.comp_size)) << name;
        EXPECT_EQ(theirs.crc, mine.crc) << name;
        EXPECT_EQ(theirs.mtime, mine.mtime) << name;
        // Slot 0 holds the values of our archive, slot 1 those of libzip's. On Unix the file mode
        // is in the upper 16 bits of the attributes.
        zip_uint8_t system[2] = {0, 0};
        zip_uint32_t attributes[2] = {0, 0};
        zip_file_get_external_attributes(ours, i, 0, &system[0], &attributes[0]);
        zip_file_get_external_attributes(plain, i, 0, &system[1], &attributes[1]);
        EXPECT_EQ(system[1], system[0]) << name;
        EXPECT_EQ(attributes[1], attributes[0]) << name;
        // Read to the end, which checks the checksum.
        EXPECT_EQ(sources[i].data, entryData(dir / "ours.zip", name)) << name;
    }
    zip_discard(ours);
    zip_discard(plain);
}

// An archive dropped while its entries are being deflated ahead, closed
// after a failure or destroyed open, writes nothing and waits for nothing.
TEST(ZipArchiveWrite, DroppingAnArchiveWithEntriesDeflatingAheadWritesNothing)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"doc.txt", "original"}});
    writeFile(dir / "big.txt", std::string(2 << 20, 'z'));
    // The first round drops the changes with Close(true), the second leaves it to the destructor
    // at the end of the loop body.
    for (int drop = 0; drop < 2; ++drop) {
        CZipArchive archive;
        archive.Open(dir / "a.zip", CZipArchive::zipOpen);
        // Sixty files of 2 MiB, 120 MiB in all, make it likely that deflating is still under way
        // when the archive is dropped.
        for (int i = 0; i < 60; ++i)
            archive.AddNewFile(dir / "big.txt", L"copy" + std::to_wstring(i) + L".txt");
        if (drop == 0)
            archive.Close(true);
    }
    EXPECT_EQ((std::vector<std::string>{"doc.txt"}), storedNames(dir / "a.zip"));
    EXPECT_EQ("original", entryData(dir / "a.zip", "doc.txt"));
}

TEST(ZipArchiveWrite, FailedChangesLeaveTheArchiveAsItWas)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"doc.txt", "original"}});
    writeFile(dir / "new.txt", "replacement");
    {
        CZipArchive archive;
        archive.Open(dir / "a.zip", CZipArchive::zipOpen);
        // A missing source is reported at once, not at Close(), and the archive remains usable:
        // the next call replaces the same entry.
        EXPECT_THROW(archive.ReplaceFile(0, dir / "missing.txt"), CZipException);
        archive.ReplaceFile(0, dir / "new.txt");
        archive.Close(true);
    }
    EXPECT_EQ("original", entryData(dir / "a.zip", "doc.txt"));
    {
        CZipArchive archive; // destroyed while open: nothing written
        archive.Open(dir / "a.zip", CZipArchive::zipOpen);
        archive.RemoveFile(0);
    }
    EXPECT_EQ("original", entryData(dir / "a.zip", "doc.txt"));
    {
        CZipArchive archive;
        archive.Open(dir / "a.zip", CZipArchive::zipOpen);
        // The counterpart to the cases above: the same replacement followed by a plain Close()
        // does reach the disk.
        archive.ReplaceFile(0, dir / "new.txt");
        archive.Close();
    }
    EXPECT_EQ("replacement", entryData(dir / "a.zip", "doc.txt"));
}

TEST(ZipArchiveWrite, OpeningForChangesNeverCreatesAndCreateAlwaysLeavesAnArchive)
{
    TempDir dir;
    CZipArchive missing;
    // A failed Open leaves the object closed and puts no file on the disk.
    EXPECT_THROW(missing.Open(dir / "missing.zip", CZipArchive::zipOpen), CZipException);
    EXPECT_TRUE(missing.IsClosed());
    EXPECT_FALSE(exists(dir / "missing.zip"));

    makeZip(dir / "full.zip", {{"doc.txt", "data"}});
    // Creating is tried where no file exists and over an archive with an entry. Both must end as a
    // readable archive with no entries, although zip_close by default leaves no file behind for an
    // empty one.
    for (const char* name : {"empty.zip", "full.zip"}) {
        CZipArchive archive;
        archive.Open(dir / name, CZipArchive::zipCreate);
        archive.Close();
        CZipArchive reread;
        reread.Open(dir / name, CZipArchive::zipOpenReadOnly);
        EXPECT_EQ(0, reread.GetCount()) << name;
    }
}

TEST(ZipArchiveExtract, EntriesOfEverySizeAroundTheReadBufferComeOutWhole)
{
    TempDir dir;
    // Lengths just below, at and just above 65536, plus three full buffers and a rest of 5 bytes,
    // 196613 in all, where a loop that miscounts its last read would show.
    const size_t sizes[] = {0, 1, 2, 4095, 65535, 65536, 65537, 3 * 65536 + 5};
    std::vector<ziptest::Entry> entries;
    for (size_t size : sizes) {
        std::string data(size, '\0');
        // The letters move on by 7 places per byte, which puts them 8 places further after 65536
        // bytes. A buffer written twice or left out therefore changes the contents, not just the
        // length.
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>('a' + (i * 7 + size) % 26);
        entries.push_back({"f" + std::to_string(size), data});
    }
    makeZip(dir / "a.zip", entries);
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipOpenReadOnly);
    ASSERT_EQ(static_cast<int>(entries.size()), archive.GetCount());
    for (WORD i = 0; i < archive.GetCount(); ++i) {
        const std::string& name = entries[i].rawName;
        archive.ExtractFile(i, dir / "target", true);
        EXPECT_EQ(entries[i].data, readFile(dir / ("target/" + name))) << name;
        void* block = nullptr;
        size_t size = 0;
        archive.ExtractFileToMemory(i, block, size);
        // An empty entry is compared without touching the block, since building a string from a
        // null pointer is not to be relied on.
        EXPECT_EQ(entries[i].data, size ? std::string(static_cast<const char*>(block), size) : std::string()) << name;
        std::free(block);
    }
}

// A file changed between being added and the archive being written would go
// in cut short, or as another file than the one added: the archive refuses
// to write it and says which file changed, and the file on disk stays as it
// was. Files of every road through the kit: small ones deflated as they are
// added, pictures stored as they are, large ones deflated by libzip.
TEST(ZipArchiveWrite, AFileChangedBetweenAddingAndClosingIsReportedAndNothingWritten)
{
    TempDir dir;
    const std::string large(17 << 20, 'L');
    // Each act gets the file's full path and runs after AddNewFile and before Close.
    struct Change {
        const char* what;
        std::string name;
        std::string before;
        std::function<void(const std::string&)> act;
    } changes[] = {
        {"a small file grows", "page0.svg", "<svg/>",
         [](const std::string& file) { std::ofstream(file, std::ios::app) << "<more/>"; }},
        {"a picture is written anew, longer", "images/a.png", std::string(3000, 'p'),
         [](const std::string& file) {
             writeFile(file + ".new", std::string(5000, 'q'));
             // Renaming puts a different file at the same path, unlike the other cases, which
             // change the added file itself.
             ASSERT_EQ(0, ::rename((file + ".new").c_str(), file.c_str()));
         }},
        {"a large file grows", "page1.svg", large,
         [](const std::string& file) { std::ofstream(file, std::ios::app) << "<line/>"; }},
        {"a large file shrinks", "page2.svg", large,
         [](const std::string& file) { ASSERT_EQ(0, ::truncate(file.c_str(), 1000)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        makeZip(dir / "a.zip", {{"doc.txt", "original"}});
        writeFile(dir / "other.txt", "unchanged");
        const std::string file = dir / ("work/" + change.name);
        writeFile(file, change.before);
        CZipArchive archive;
        archive.Open(dir / "a.zip", CZipArchive::zipCreate);
        // The root has no slash at its end here, yet the names come out as "page0.svg" and
        // "images/a.png", without a leading one.
        archive.SetRootPath(dir / "work");
        // An unchanged file goes in alongside, to show that one changed source holds back the
        // whole archive and not just its own entry.
        archive.AddNewFile(dir / "other.txt", L"other.txt");
        archive.AddNewFile(file, L"");
        change.act(file);
        // Caught by hand because the error code and the text are examined too; EXPECT_THROW would
        // check the type alone.
        try {
            archive.Close();
            ADD_FAILURE() << "the archive was written";
        } catch (const CZipException& error) {
            EXPECT_EQ(CZipException::sourceChanged, error.GetErrorCode()) << error.what();
            EXPECT_NE(std::string::npos, std::string(error.what()).find(file)) << error.what();
        }
        // Even though the archive was opened with zipCreate, the old one is still there whole, so
        // it must not be emptied or removed before the new one has been written.
        EXPECT_EQ((std::vector<std::string>{"doc.txt"}), storedNames(dir / "a.zip"));
        EXPECT_EQ("original", entryData(dir / "a.zip", "doc.txt"));
    }
    // Left as added, the same files are written whole.
    writeFile(dir / "work/page1.svg", large);
    CZipArchive archive;
    archive.Open(dir / "a.zip", CZipArchive::zipCreate);
    archive.SetRootPath(dir / "work");
    archive.AddNewFile(dir / "work/page1.svg", L"");
    archive.AddNewFile(dir / "work/images/a.png", L"");
    archive.Close();
    EXPECT_EQ(large, entryData(dir / "a.zip", "page1.svg"));
    EXPECT_EQ(std::string(5000, 'q'), entryData(dir / "a.zip", "images/a.png"));
}
