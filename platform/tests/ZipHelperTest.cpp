/*
 * Exercises CZipHelper against small archives built on disk, checking the returned flag, the files
 * that come out and the list of reported failures. Each test works in a TempDir, usually lets
 * makeZip write an archive, sometimes alters its bytes afterwards, then calls the helper and reads
 * the results back. A pattern runs through the folder tests: UnzipToFolder returns true when the
 * archive could be read, even if single entries failed, and those entries are found in
 * CZipEntryFailures. It returns false when the archive cannot be opened or the size ceiling is
 * passed. ASSERT checks guard the setup and the list sizes that later lines index into.
 */
#include "ziphelper.h"

#include "FileAccessOverride.h"
#include "ZipTestFiles.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

#include <unistd.h>

using namespace ziptest;

namespace {

// The text passes through c_str(), so a path ends at its first zero byte.
COrvelFilePath filePath(const std::string& utf8)
{
    return COrvelFilePath(CAtlString(utf8.c_str()));
}

COrvelDirectoryPath folderPath(const std::string& utf8)
{
    return COrvelDirectoryPath(CAtlString(utf8.c_str()));
}

} // namespace

// The last argument of GetSingleFileFromZip chooses how a name is matched: false compares the
// whole stored path, true compares only the part after the last folder separator. Case is ignored
// either way.
TEST(ZipHelperSingleEntry, NamesMatchIgnoringCaseAndFirstEntryWins)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"images/a.png", "first"}, {"IMAGES/A.PNG", "second"}, {"x\\b.png", "b"}});
    COrvelFilePath zip = filePath(dir / "a.zip");

    // Both image entries match this spelling, so reading "first" proves that the earlier entry is
    // taken. The out folder was not made by the test, so the helper has to create it.
    EXPECT_TRUE(CZipHelper::GetSingleFileFromZip(zip, L"Images/a.PNG", filePath(dir / "out/one.png"), false));
    EXPECT_EQ("first", readFile(dir / "out/one.png"));
    // The entry is stored as x\b.png with a backslash, which must count as a separator for the
    // bare name B.png to match.
    EXPECT_TRUE(CZipHelper::GetSingleFileFromZip(zip, L"B.png", filePath(dir / "out/two.png"), true));
    EXPECT_EQ("b", readFile(dir / "out/two.png"));
    // Without the bare-name flag, b.png does not match x\b.png and a.png does not match
    // images/a.png. Neither miss may leave a target file behind.
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZip(zip, L"b.png", filePath(dir / "out/three.png"), false));
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZip(zip, L"a.png", filePath(dir / "out/three.png"), false));
    EXPECT_FALSE(exists(dir / "out/three.png"));
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZip(filePath(dir / "missing.zip"), L"a.png",
                                                  filePath(dir / "out/three.png"), true));
}

TEST(ZipHelperSingleEntry, BufferGetsAtMostItsSize)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"ten.txt", "0123456789"}, {"two.txt", "ab"}, {"empty.txt", ""}});
    COrvelFilePath zip = filePath(dir / "a.zip");
    BYTE buffer[6];
    // The filler makes untouched bytes visible. With a limit of 4, "0123456789" gives "0123##":
    // four bytes copied, no terminator added, and success reported although the entry is longer.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_TRUE(CZipHelper::GetSingleFileFromZipToBuffer(zip, L"TEN.txt", buffer, 4));
    EXPECT_EQ("0123##", std::string(reinterpret_cast<char*>(buffer), 6));
    // Only the two bytes of the entry are written. The "23" of the earlier call stays, so the rest
    // of the buffer is neither cleared nor terminated, and a caller cannot learn the length from
    // it.
    EXPECT_TRUE(CZipHelper::GetSingleFileFromZipToBuffer(zip, L"two.txt", buffer, 6));
    EXPECT_EQ("ab23##", std::string(reinterpret_cast<char*>(buffer), 6));
    // An empty entry counts as failure here, just like an absent one, whereas UnzipToMemory
    // reports success for the same entry.
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZipToBuffer(zip, L"empty.txt", buffer, 6));
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZipToBuffer(zip, L"none.txt", buffer, 6));
}

TEST(ZipHelperSingleEntry, MemoryBlockOrNothing)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"data.bin", std::string("a\0b", 3)}, {"empty.txt", ""}, {"link", "x", true}});
    COrvelFilePath zip = filePath(dir / "a.zip");
    // Values no real result would have, so the checks below show that the call set both outputs
    // itself.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    DWORD size = 99;
    EXPECT_TRUE(CZipHelper::UnzipToMemory(zip, L"DATA.bin", data, size));
    ASSERT_NE(nullptr, data);
    // The size must be used to build the string, since the data holds a zero byte in the middle
    // and would otherwise be cut to "a".
    EXPECT_EQ(std::string("a\0b", 3), std::string(reinterpret_cast<char*>(data), size));
    // The block belongs to the caller and is released with free, not delete.
    std::free(data);

    // Success with size 0 is how an empty entry is told from a missing one. The pointer may go to
    // free whether or not it is null.
    EXPECT_TRUE(CZipHelper::UnzipToMemory(zip, L"empty.txt", data, size));
    EXPECT_EQ(0u, size);
    std::free(data);

    // Reset again, because a lookup that fails must overwrite both outputs: a caller that frees
    // the pointer regardless would otherwise free a stale one.
    data = reinterpret_cast<BYTE*>(1);
    size = 99;
    EXPECT_FALSE(CZipHelper::UnzipToMemory(zip, L"missing", data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
    // A failed extraction is a failure, not an empty success.
    EXPECT_FALSE(CZipHelper::UnzipToMemory(zip, L"link", data, size));
    EXPECT_EQ(nullptr, data);
}

TEST(ZipHelperFolders, UnzipSkipsUnsafeEntriesAndKeepsTheRest)
{
    TempDir dir;
    // The folder entry images/ comes after a file that already needed that folder, so an existing
    // folder must not count as an error. The backslash in images\a.png has to become a real folder
    // level on disk.
    makeZip(dir / "a.zip", {{"page1.svg", "<svg/>"},
                            {"../escape.txt", "no"},
                            {"images\\a.png", "png"},
                            {"link", "/etc/passwd", true},
                            {"images/", ""}});
    EXPECT_TRUE(CZipHelper::UnzipToFolder(filePath(dir / "a.zip"), folderPath(dir / "doc")));
    EXPECT_EQ("<svg/>", readFile(dir / "doc/page1.svg"));
    EXPECT_EQ("png", readFile(dir / "doc/images/a.png"));
    // The entry ../escape.txt would land beside doc, not in it, so the check looks one level up.
    EXPECT_FALSE(exists(dir / "escape.txt"));
    EXPECT_FALSE(exists(dir / "doc/link"));
    // In contrast to a skipped entry, an archive that is absent or is no archive at all makes the
    // whole call fail.
    EXPECT_FALSE(CZipHelper::UnzipToFolder(filePath(dir / "missing.zip"), folderPath(dir / "doc")));
    writeFile(dir / "notzip.zip", "this is not an archive");
    EXPECT_FALSE(CZipHelper::UnzipToFolder(filePath(dir / "notzip.zip"), folderPath(dir / "doc")));
}

TEST(ZipHelperFolders, DamagedEntriesFailAloneAndAreReported)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + "\n";
    const Damage damages[] = {Damage::wrongChecksum, Damage::brokenData, Damage::endsEarly, Damage::runsLong};
    for (Damage damage : damages) {
        // Names the damage kind, as its enum number, in the message of a failing check, since the
        // same checks run once per kind.
        SCOPED_TRACE(static_cast<int>(damage));
        TempDir dir;
        makeZip(dir / "a.zip", {{"first.txt", "first"}, {"pages/page.xml", text}, {"last.txt", "last"}});
        damageEntry(dir / "a.zip", "pages/page.xml", damage);
        COrvelFilePath zip = filePath(dir / "a.zip");

        CZipEntryFailures failures;
        // True despite the damaged entry: the flag speaks for the archive, the list for its
        // entries.
        EXPECT_TRUE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "doc"), &failures));
        // The other entries come out; of the damaged one nothing is left.
        EXPECT_EQ((std::vector<std::string>{"first.txt", "last.txt", "pages"}), folderEntries(dir / "doc"));
        ASSERT_EQ(1u, failures.size());
        EXPECT_EQ(CAtlString(L"pages/page.xml"), failures[0].name);
        EXPECT_FALSE(failures[0].reason.IsEmpty());

        // The single-entry calls have no list to report in, so the same damage turns into a plain
        // false with no file and no memory block.
        EXPECT_FALSE(CZipHelper::GetSingleFileFromZip(zip, L"pages/page.xml", filePath(dir / "one.xml"), false));
        EXPECT_FALSE(exists(dir / "one.xml"));
        BYTE* data = nullptr;
        DWORD size = 0;
        EXPECT_FALSE(CZipHelper::UnzipToMemory(zip, L"pages/page.xml", data, size));
        EXPECT_EQ(nullptr, data);
    }
}

// A name held twice reads as its first entry, in a folder as entry by entry;
// a second one with other data is reported, one with the same data is not.
TEST(ZipHelperFolders, ASecondEntryOfANameIsPassedOverAndReportedWhenItDiffers)
{
    TempDir dir;
    // The second copies get placeholder names that differ in the last letter only. Because the
    // lengths are equal, they can be renamed in place later without moving anything else in the
    // archive.
    makeZip(dir / "a.zip", {{"imsmanifest.xml", "<manifest/>"},
                            {"same.txt", "same"},
                            {"imsmanifest.xmQ", ""},
                            {"same.txQ", "same"},
                            {"last.txt", "last"}});
    renameStored(dir / "a.zip", "imsmanifest.xmQ", "imsmanifest.xml");
    renameStored(dir / "a.zip", "same.txQ", "same.txt");
    // Confirms that the renaming gave real duplicates. If it had not, the checks below would be
    // testing an ordinary archive.
    ASSERT_EQ((std::vector<std::string>{"imsmanifest.xml", "same.txt", "imsmanifest.xml", "same.txt", "last.txt"}),
              storedNames(dir / "a.zip"));
    COrvelFilePath zip = filePath(dir / "a.zip");

    CZipEntryFailures failures;
    EXPECT_TRUE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "doc"), &failures));
    EXPECT_EQ("<manifest/>", readFile(dir / "doc/imsmanifest.xml"));
    EXPECT_EQ("same", readFile(dir / "doc/same.txt"));
    EXPECT_EQ("last", readFile(dir / "doc/last.txt"));
    // Two names are held twice but one failure is expected: the second imsmanifest.xml is empty
    // and differs from "<manifest/>", while both same.txt entries hold "same".
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(CAtlString(L"imsmanifest.xml"), failures[0].name);
    EXPECT_EQ(CZipException::duplicateName, failures[0].code);

    EXPECT_TRUE(CZipHelper::GetSingleFileFromZip(zip, L"imsmanifest.xml", filePath(dir / "one.xml"), false));
    EXPECT_EQ("<manifest/>", readFile(dir / "one.xml"));
}

TEST(ZipHelperFolders, EntriesOutOfAllProportionAreRefusedUnwritten)
{
    TempDir dir;
    // Zeros deflate at about a thousand to one; past the floor that is refused.
    makeZip(dir / "bomb.zip", {{"small.bin", std::string(2u << 20, '\0')},
                               {"bomb.bin", std::string(CZipArchive::kProportionFloor * 4, '\0')},
                               {"note.txt", "note"}});
    const std::string bytes = readFile(dir / "bomb.zip");
    // Makes sure the archive really breaks the limit: the unpacked size must exceed kMaxProportion
    // times the stored size. If the zeros were packed less tightly, the refusal below would prove
    // nothing.
    ASSERT_GT(CZipArchive::kProportionFloor * 4, CZipArchive::kMaxProportion * findRecords(bytes, "bomb.bin").storedSize);
    COrvelFilePath zip = filePath(dir / "bomb.zip");

    CZipEntryFailures failures;
    EXPECT_TRUE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "doc"), &failures));
    // small.bin is also all zeros, 2 MiB of them, yet it comes out: a high proportion alone is not
    // refused while the size stays under the floor.
    EXPECT_EQ((std::vector<std::string>{"note.txt", "small.bin"}), folderEntries(dir / "doc"));
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(CAtlString(L"bomb.bin"), failures[0].name);
    EXPECT_EQ(CZipException::outOfProportion, failures[0].code);

    BYTE* data = nullptr;
    DWORD size = 0;
    // The limit holds for the single-entry calls too, not just for whole folders.
    EXPECT_FALSE(CZipHelper::UnzipToMemory(zip, L"bomb.bin", data, size));
    EXPECT_FALSE(CZipHelper::GetSingleFileFromZip(zip, L"bomb.bin", filePath(dir / "bomb.bin"), false));
    EXPECT_FALSE(exists(dir / "bomb.bin"));
}

TEST(ZipHelperFolders, CeilingRemovesWhatTheExtractionWrote)
{
    TempDir dir;
    const std::string part(50000, 'x');
    makeZip(dir / "a.zip", {{"a/one.txt", part}, {"a/b/two.txt", part}, {"three.txt", part}, {"four.txt", "4"}});
    COrvelFilePath zip = filePath(dir / "a.zip");

    CZipEntryFailures failures;
    // The first two files total 100,000 bytes and fit under 120,000; three.txt would bring the sum
    // to 150,000. It is the one failure listed, and four.txt is not reported although it never
    // comes out.
    EXPECT_FALSE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "new/doc"), &failures, 120000));
    // Even the parent folder new goes, since the extraction had created it on the way to doc.
    EXPECT_FALSE(exists(dir / "new"));
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(CAtlString(L"three.txt"), failures[0].name);
    EXPECT_EQ(CZipException::sizeLimit, failures[0].code);

    // What was there before stays.
    writeFile(dir / "old/mine.txt", "mine");
    writeFile(dir / "old/a/theirs.txt", "theirs");
    // Passing null for the list is allowed. The folder a existed beforehand and stays with
    // theirs.txt, while one.txt and the folder a/b made by this call are removed.
    EXPECT_FALSE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "old"), nullptr, 120000));
    EXPECT_EQ((std::vector<std::string>{"a", "a/theirs.txt", "mine.txt"}), folderEntries(dir / "old"));

    // Three parts of 50,000 bytes and the single byte of four.txt make exactly 150,001, so a total
    // equal to the ceiling is still accepted.
    EXPECT_TRUE(CZipHelper::UnzipToFolder(zip, folderPath(dir / "all"), nullptr, 150001));
    EXPECT_EQ(part, readFile(dir / "all/a/b/two.txt"));
}

// Large archives are extracted on several threads: with few entries and
// with many, the same files come out and the same failures are listed in
// the order of the entries, also where the order of writing matters (two
// entries of one name, a file where another entry needs a folder).
TEST(ZipHelperFolders, ManyEntriesComeOutAsFewDo)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    // Both sizes run the same checks, so a difference between the one-by-one and the threaded path
    // shows up as a failure under one trace value only.
    for (int fillers : {3, 120}) {
        SCOPED_TRACE(fillers);
        TempDir dir;
        std::vector<Entry> entries = {{"first.txt", "first"}, {"images/", ""}, {"link", "/etc/passwd", true}};
        for (int i = 0; i < fillers; ++i) {
            // The number appended to the text makes each page different, so a page written under
            // another page's name would be noticed.
            entries.push_back({"pages/page" + std::to_string(i) + ".svg", text + std::to_string(i)});
            entries.push_back({"images/deep/picture" + std::to_string(i) + ".png", std::to_string(i)});
        }
        entries.push_back({"pages/bad.xml", text});
        entries.push_back({"last.txt", "last"});
        makeZip(dir / "a.zip", entries);
        damageEntry(dir / "a.zip", "pages/bad.xml", Damage::wrongChecksum);

        CZipEntryFailures failures;
        EXPECT_TRUE(CZipHelper::UnzipToFolder(filePath(dir / "a.zip"), folderPath(dir / "doc"), &failures));
        for (int i = 0; i < fillers; ++i) {
            EXPECT_EQ(text + std::to_string(i), readFile(dir / ("doc/pages/page" + std::to_string(i) + ".svg")));
            EXPECT_EQ(std::to_string(i), readFile(dir / ("doc/images/deep/picture" + std::to_string(i) + ".png")));
        }
        EXPECT_EQ("first", readFile(dir / "doc/first.txt"));
        EXPECT_EQ("last", readFile(dir / "doc/last.txt"));
        EXPECT_FALSE(exists(dir / "doc/link"));
        EXPECT_FALSE(exists(dir / "doc/pages/bad.xml"));
        // Each filler adds two files; the other five are first.txt, last.txt and the folders
        // images, images/deep and pages. That gives 11 for 3 fillers and 245 for 120, and any
        // stray file would change the count.
        EXPECT_EQ(size_t(2 * fillers + 5), folderEntries(dir / "doc").size());
        ASSERT_EQ(2u, failures.size());
        // link comes before pages/bad.xml in the archive, so it must be listed first, whichever
        // thread finishes earlier.
        EXPECT_EQ(CAtlString(L"link"), failures[0].name);
        EXPECT_EQ(CAtlString(L"pages/bad.xml"), failures[1].name);

        // Order that matters: the first of two entries of one name is read
        // (the later one, with other data, reported), and a file stands in
        // the way of the folder a later entry needs.
        std::vector<Entry> ordered = {{"same.txt", "earlier"}, {"a", "file"}};
        for (int i = 0; i < fillers; ++i)
            ordered.push_back({"f/" + std::to_string(i), "x"});
        ordered.push_back({"samf.txt", "later"});
        ordered.push_back({"a/b.txt", "b"});
        makeZip(dir / "b.zip", ordered);
        // libzip adds no second entry of a name: the name is changed after.
        std::string bytes = readFile(dir / "b.zip");
        const EntryRecords second = findRecords(bytes, "samf.txt");
        ASSERT_NE(std::string::npos, second.local);
        // A zip stores each name twice, after the 30 fixed bytes of the local header and the 46 of
        // the central one. Index 3 is the "f" of samf.txt, and both copies must change alike or
        // the two headers would disagree. The length stays the same, so no offset moves.
        bytes[second.local + 30 + 3] = 'e';
        bytes[second.central + 46 + 3] = 'e';
        writeFile(dir / "b.zip", bytes);
        const std::vector<std::string> names = storedNames(dir / "b.zip");
        ASSERT_EQ(2, std::count(names.begin(), names.end(), std::string("same.txt")));
        failures.clear();
        EXPECT_TRUE(CZipHelper::UnzipToFolder(filePath(dir / "b.zip"), folderPath(dir / "ordered"), &failures));
        EXPECT_EQ("earlier", readFile(dir / "ordered/same.txt"));
        // The file a was written first and must survive; a/b.txt needs a folder of that name, so
        // it is the entry that fails.
        EXPECT_EQ("file", readFile(dir / "ordered/a"));
        ASSERT_EQ(2u, failures.size());
        EXPECT_EQ(CAtlString(L"same.txt"), failures[0].name);
        EXPECT_EQ(CZipException::duplicateName, failures[0].code);
        EXPECT_EQ(CAtlString(L"a/b.txt"), failures[1].name);

        // Past the ceiling nothing stays.
        failures.clear();
        // Each page is the text plus at least one digit, so the pages alone pass this ceiling:
        // with 3 fillers they take 86,673 bytes against 86,670.
        EXPECT_FALSE(CZipHelper::UnzipToFolder(filePath(dir / "a.zip"), folderPath(dir / "new/doc"), &failures,
                                               fillers * text.size()));
        EXPECT_FALSE(exists(dir / "new"));
        ASSERT_FALSE(failures.empty());
        // The last element is checked, not the first, because an entry such as link may be listed
        // before the ceiling is reached.
        EXPECT_EQ(CZipException::sizeLimit, failures.back().code);
    }
}

// Entries the folder refuses to take carry the system's reason with them,
// with few entries and with many (one by one, and on several threads), so
// that a caller can tell a folder it may not write from a damaged archive.
TEST(ZipHelperFolders, EntriesTheFolderRefusesCarryTheSystemsReason)
{
    for (int count : {2, 40}) {
        SCOPED_TRACE(count);
        TempDir dir;
        std::vector<Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({"pages/page" + std::to_string(i) + ".svg", "page"});
        makeZip(dir / "a.zip", entries);
        std::filesystem::create_directories(dir / "shut");
        // Read and search rights remain, but nothing can be created inside, so each entry fails on
        // its own when its folder pages is needed.
        ASSERT_EQ(0, ::chmod((dir / "shut").c_str(), 0555));
        CZipEntryFailures failures;
        // Declared outside the block so that the result can be checked after the guard has ended
        // and the folder has its write permission back.
        bool unpacked = false;
        {
            // A process with override rights, such as root, would write into the folder regardless
            // of its mode. The guard gives those rights up for this block only, and the test is
            // skipped if that is not possible.
            WithoutFileAccessOverride rights;
            if (!rights.Active())
                GTEST_SKIP() << "the right to write every folder could not be given up";
            unpacked = CZipHelper::UnzipToFolder(filePath(dir / "a.zip"), folderPath(dir / "shut"), &failures);
        }
        ::chmod((dir / "shut").c_str(), 0755);
        EXPECT_TRUE(unpacked) << "the archive itself was read";
        ASSERT_EQ(size_t(count), failures.size());
        for (const CZipEntryFailure& failure : failures) {
            EXPECT_EQ(CZipException::ioError, failure.code);
            // The errno value is kept per entry, which is what separates a permission problem from
            // bad data.
            EXPECT_EQ(EACCES, failure.system);
        }
    }
}

TEST(ZipHelperFolders, ZipFolderStoresVisibleFilesOnly)
{
    TempDir dir;
    writeFile(dir / "tree/a.txt", "a");
    writeFile(dir / "tree/.hidden", "h");
    writeFile(dir / "tree/sub/b.txt", "b");
    writeFile(dir / "tree/.git/c.txt", "c");
    // An empty folder leaves no trace in the archive, as the list of stored names below shows.
    std::filesystem::create_directories(dir / "tree/empty");
    writeFile(dir / "elsewhere/secret.txt", "s");
    // One link leads out of the tree and the other back to its root. Following the first would
    // store secret.txt, and following the second would never reach an end.
    ASSERT_EQ(0, ::symlink((dir / "elsewhere").c_str(), (dir / "tree/linked").c_str()));
    ASSERT_EQ(0, ::symlink((dir / "tree").c_str(), (dir / "tree/sub/loop").c_str()));

    // The target already exists and is no archive, so the call has to replace it instead of
    // opening it to add entries.
    writeFile(dir / "out.zip", "old content");
    EXPECT_TRUE(CZipHelper::ZipFolderToFile(folderPath(dir / "tree"), filePath(dir / "out.zip")));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "sub/b.txt"}), storedNames(dir / "out.zip"));
    EXPECT_EQ("b", entryData(dir / "out.zip", "sub/b.txt"));

    // Round trip through the folder operations.
    EXPECT_TRUE(CZipHelper::UnzipToFolder(filePath(dir / "out.zip"), folderPath(dir / "copy")));
    EXPECT_EQ("a", readFile(dir / "copy/a.txt"));
    EXPECT_EQ("b", readFile(dir / "copy/sub/b.txt"));
}

TEST(ZipHelperFolders, FailedZipLeavesTheOldFile)
{
    TempDir dir;
    writeFile(dir / "tree/a.txt", "a");
    // Not a regular file: it cannot be stored, whatever rights the test has.
    ASSERT_EQ(0, ::mkfifo((dir / "tree/pipe").c_str(), 0600));
    makeZip(dir / "out.zip", {{"keep.txt", "keep"}});
    // The readable a.txt does not rescue the call: one item that cannot be stored fails the whole
    // archive, and the existing out.zip must remain as it was.
    EXPECT_FALSE(CZipHelper::ZipFolderToFile(folderPath(dir / "tree"), filePath(dir / "out.zip")));
    EXPECT_EQ("keep", entryData(dir / "out.zip", "keep.txt"));
}

TEST(ZipHelperFiles, AddAndCreate)
{
    TempDir dir;
    writeFile(dir / "src/doc.txt", "v1");
    COrvelFilePath zip = filePath(dir / "a.zip");
    // Adding needs an existing archive. It fails without creating one, unlike ZipFileToFile.
    EXPECT_FALSE(CZipHelper::AddFiletoZip(filePath(dir / "src/doc.txt"), zip));
    EXPECT_FALSE(exists(dir / "a.zip"));

    EXPECT_TRUE(CZipHelper::ZipFileToFile(filePath(dir / "src/doc.txt"), zip));
    // The entry carries the bare file name; the src folder is not stored.
    EXPECT_EQ(std::vector<std::string>{"doc.txt"}, storedNames(dir / "a.zip"));

    writeFile(dir / "src/doc.txt", "v2");
    writeFile(dir / "src/other.txt", "o");
    EXPECT_TRUE(CZipHelper::AddFiletoZip(filePath(dir / "src/doc.txt"), zip));
    EXPECT_TRUE(CZipHelper::AddFiletoZip(filePath(dir / "src/other.txt"), zip));
    // The name already stored is replaced, not duplicated.
    EXPECT_EQ((std::vector<std::string>{"doc.txt", "other.txt"}), storedNames(dir / "a.zip"));
    EXPECT_EQ("v2", entryData(dir / "a.zip", "doc.txt"));
    // A source that cannot be read must leave the archive with its two entries.
    EXPECT_FALSE(CZipHelper::AddFiletoZip(filePath(dir / "src/missing.txt"), zip));
    EXPECT_EQ((std::vector<std::string>{"doc.txt", "other.txt"}), storedNames(dir / "a.zip"));

    // Creating again replaces the whole archive.
    EXPECT_TRUE(CZipHelper::ZipFileToFile(filePath(dir / "src/other.txt"), zip));
    EXPECT_EQ(std::vector<std::string>{"other.txt"}, storedNames(dir / "a.zip"));
}

TEST(ZipHelperFiles, ReplaceKeepsTheOldEntryWhenTheNewFileFails)
{
    TempDir dir;
    makeZip(dir / "a.zip", {{"images/a.png", "old"}, {"b.txt", "b"}});
    writeFile(dir / "new.png", "new");
    COrvelFilePath zip = filePath(dir / "a.zip");

    EXPECT_TRUE(CZipHelper::ReplaceFileInArchive(zip, L"images/a.png", filePath(dir / "new.png")));
    // The replaced entry keeps its place at the front instead of moving to the end.
    EXPECT_EQ((std::vector<std::string>{"images/a.png", "b.txt"}), storedNames(dir / "a.zip"));
    EXPECT_EQ("new", entryData(dir / "a.zip", "images/a.png"));

    EXPECT_FALSE(CZipHelper::ReplaceFileInArchive(zip, L"b.txt", filePath(dir / "missing.txt")));
    EXPECT_EQ("b", entryData(dir / "a.zip", "b.txt"));

    EXPECT_TRUE(CZipHelper::ReplaceFileInArchive(zip, L"B.TXT", filePath(dir / "new.png")));
    EXPECT_TRUE(CZipHelper::ReplaceFileInArchive(zip, L"c/\u00E9.txt", filePath(dir / "new.png")));
    EXPECT_EQ((std::vector<std::string>{"images/a.png", "b.txt", "B.TXT", "c/\xC3\xA9.txt"}),
              storedNames(dir / "a.zip"));
    EXPECT_FALSE(CZipHelper::ReplaceFileInArchive(filePath(dir / "none.zip"), L"x", filePath(dir / "new.png")));
    EXPECT_FALSE(exists(dir / "none.zip"));
}

TEST(ZipHelperFiles, FirstSoundOfAGalleryItem)
{
    TempDir dir;
    // The folder name is matched with its case, so Sounds/x.mp3 is passed over although it comes
    // first. The two folder entries are skipped as well, and the backslash form counts as lying in
    // sounds, which makes first.mp3 the result.
    makeZip(dir / "item.zip", {{"Sounds/x.mp3", "wrong case"},
                               {"sounds/", ""},
                               {"sounds/sub/", ""},
                               {"sounds\\first.mp3", "first"},
                               {"sounds/second.mp3", "second"}});
    EXPECT_TRUE(CZipHelper::GetFirstSoundFileFromZip(filePath(dir / "item.zip"), filePath(dir / "out/s.mp3")));
    EXPECT_EQ("first", readFile(dir / "out/s.mp3"));

    makeZip(dir / "nosound.zip", {{"Sounds/x.mp3", "x"}, {"sounds/", ""}});
    // A folder entry alone does not count as a sound, so nothing is found and no target is
    // written.
    EXPECT_FALSE(CZipHelper::GetFirstSoundFileFromZip(filePath(dir / "nosound.zip"), filePath(dir / "out/t.mp3")));
    EXPECT_FALSE(exists(dir / "out/t.mp3"));
}

TEST(ZipHelperNames, StoredCodePageNamesAreDecoded)
{
    TempDir dir;
    // 0x82 is e-acute in code page 850; not UTF-8, so the lookup decides.
    makeZip(dir / "a.zip", {{"caf\x82.txt", "cp850"}, {"caf\xC3\xA9/x.txt", "utf8"}});
    // The stored byte must be decoded before names are compared, and the comparison then ignores
    // the case of the other letters.
    EXPECT_TRUE(CZipHelper::GetSingleFileFromZip(filePath(dir / "a.zip"), L"CAF\u00E9.TXT",
                                                 filePath(dir / "out/1.txt"), false));
    EXPECT_EQ("cp850", readFile(dir / "out/1.txt"));
    EXPECT_TRUE(CZipHelper::UnzipToFolder(filePath(dir / "a.zip"), folderPath(dir / "all")));
    // On disk both names are UTF-8, whichever way they were stored. The file café.txt and the
    // folder café differ by the extension, so they can stand side by side.
    EXPECT_EQ("cp850", readFile(dir / "all/caf\xC3\xA9.txt"));
    EXPECT_EQ("utf8", readFile(dir / "all/caf\xC3\xA9/x.txt"));
}
