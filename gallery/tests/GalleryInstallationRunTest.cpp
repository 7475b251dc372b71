// Installing, updating and removing catalogue collections in a personal
// target that already holds the user's own items, from a local folder and
// from a loopback web source, with progress events, cancellation and the
// target's gzip copy.
#include "../../platform/tests/SettingsSandbox.h"

#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "GalleryInstallation.h"
#include "GalleryInstallationItem.h"
#include "GalleryInstalledManifest.h"
#include "Preference.h"
#include "QtGalleryThreadBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <functional>

namespace {

// One observer call, copied so it can be examined after the run. The text is held as its own
// string because nothing promises that the caller's pointer outlives the callback.
struct Event {
    int code;
    std::wstring text;
    int percent;
    int overall;
};

// Keeps the events in the order they arrive and goes on collecting across runs. A test that
// compares a whole sequence therefore clears the events just before the Run it is about.
class EventLog : public IGalleryInstallationObserver
{
public:
    int32_t InstallationProgress(eGalleryInstallationProgress code, CGalleryInstallationItem*, const wchar_t* text,
                                 int percent, int overall) override
    {
        // A null text is stored as an empty string, since a std::wstring must not be built from a
        // null pointer.
        events.push_back({int(code), text ? text : L"", percent, overall});
        // The event is stored before the hook sees it, and the hook runs inside the observer call.
        // A test can thus act in the middle of Run, as the cancelling test does. The reference
        // points into the vector and holds only until the next event is added.
        if (onEvent)
            onEvent(events.back());
        return 0;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Event& e : events)
            codes.push_back(e.code);
        return codes;
    }
    // Each comparison adds 1 or 0, so a code that never came gives 0.
    int Count(int code) const
    {
        int n = 0;
        for (const Event& e : events)
            n += e.code == code;
        return n;
    }
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
};

// Unpacks a whole file through zlib. A file that cannot be opened gives "(none)", which keeps it
// apart from one that unpacks to nothing. A read error ends the loop just as the end of the file
// does, leaving the bytes read so far. zlib hands on a file without a gzip header unchanged.
std::string Gunzip(const QString& path)
{
    gzFile in = gzopen(path.toUtf8().constData(), "rb");
    if (!in)
        return "(none)";
    std::string out;
    char block[4096];
    int got = 0;
    while ((got = gzread(in, block, sizeof block)) > 0)
        out.append(block, size_t(got));
    gzclose(in);
    return out;
}

// French packs wanted while it lives; none afterwards.
struct FrenchWanted {
    // The language list is static and so shared by every item in the process, whichever
    // installation it belongs to.
    FrenchWanted()
    {
        CAtlArray<CAtlString> targets;
        targets.Add(L"fr");
        CGalleryInstallationItem::SetTargetLanguageList(targets);
    }
    // Running this in a destructor empties the list even when a failed ASSERT leaves the test
    // early. Otherwise the French setting would carry over into the tests that follow.
    ~FrenchWanted()
    {
        CAtlArray<CAtlString> none;
        CGalleryInstallationItem::SetTargetLanguageList(none);
    }
};

// Gives each test a saved personal target in "mine", two packages in "source" and a new, unopened
// installation. There is no catalogue yet: a test writes its own and then opens, sets actions by
// catalogue id, and calls Run.
class Installation : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so root already exists when Path uses
    // it for mine.
    Installation() : home(root.path()), mine(Path("mine"), L"Mine")
    {
        EnsureGuiApplication();
        // The user's own item, which no install or removal may touch.
        mine.AddItem(mine.top, L"user-note", L"Note", L"note.galleryitem");
        mine.Save();
        // Read only after Save, so these are the stored bytes with which every later check
        // compares.
        userBytes = ReadBytes(mine.Content(L"note.galleryitem"));
        QDir().mkpath(Path("source"));
        MakePack(L"Rivers", "rivers.gallery");
        MakePack(L"Hills", "hills.gallery");
        // EXPECT and not ASSERT, because ASSERT returns from the function and GoogleTest does not
        // allow that in a constructor.
        EXPECT_EQ(S_OK, CGalleryInstallation::CreateInstance(&installation));
        // The observer is set on this one instance. A test that creates another installation and
        // wants its events has to set the log again.
        installation->SetObserver(&log);
    }
    // The body runs before any member is destroyed, so the installation goes while its observer
    // and the target folder still exist. It is also reached after a test has called DeleteInstance
    // itself, so the call has to cope with the pointer which that left behind.
    ~Installation() override { CGalleryInstallation::DeleteInstance(&installation); }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }
    // Builds a package folder under "packs" and saves it again as one archive in "source". For
    // Rivers that gives packs/Rivers with the item "item-Rivers", and source/rivers.gallery. A
    // failed ASSERT here leaves only this helper, not the test.
    void MakePack(const wchar_t* name, const char* file)
    {
        SavedPackage pack(Path(QStringLiteral("packs/") + QString::fromWCharArray(name)), name);
        pack.AddItem(pack.top, (std::wstring(L"item-") + name).c_str(), name, L"item.galleryitem");
        pack.Save();
        ASSERT_EQ(S_OK, pack.manifest()->SaveAs((Path("source/") + file).toStdWString().c_str(), false));
    }
    // Replaces any earlier catalogue in the source folder. Opening reads it, so it has to be
    // written before OpenLocal.
    void WriteCatalogue(const std::string& categories)
    {
        PutFile(Path("source/gallery_categories.xml"), ("<catalogue><categories>" + categories +
                                                         "</categories></catalogue>")
                                                            .c_str());
    }
    // The id serves as the English title too. All arguments go in unescaped, which lets files and
    // extra carry markup. An empty files text gives a collection with nothing to fetch.
    static std::string Entry(const char* id, const char* files, const char* extra = "")
    {
        return std::string("<c id=\"") + id + "\" version=\"1\"><title><t language=\"en\">" + id +
               "</t></title><files>" + files + "</files>" + extra + "</c>";
    }
    // Pairs the identifier under which the target will record the collection with the file name to
    // fetch from the source. The identifier differs from the catalogue id: "Rivers" here, "rivers"
    // in Entry.
    static std::string File(const char* collection, const char* name, const char* version = "1")
    {
        return std::string("<f id=\"http://example.org/") + collection + "\" version=\"" + version + "\">" + name +
               "</f>";
    }
    // An installation can be opened once. To read the catalogue again the tests call Reopen, or
    // create a new instance.
    HRESULT OpenLocal()
    {
        return installation->Open(COrvelDirectoryPath(CAtlString(mine.folder)), CAtlString(Path("source")), false);
    }
    // Works on the items of the latest catalogue read, so the tests choose their actions anew
    // after each Reopen. An unknown id records a failure and changes nothing, but the calling test
    // goes on.
    void Act(const wchar_t* id, eGalleryInstallationAction action)
    {
        CGalleryInstallationItem* item = installation->GetByIdentifier(id);
        ASSERT_NE(nullptr, item);
        item->SetAction(action);
    }
    // The collections the target now has records of.
    std::vector<std::wstring> Installed()
    {
        CGalleryInstalledManifestMap map;
        installation->GetManifest()->GetInstalledManifests(map);
        std::vector<std::wstring> ids;
        // Looks for these two identifiers and no others, and lists them in this fixed order.
        // Expected lists must name Rivers before Hills, whatever the order of installation.
        for (const wchar_t* id : {L"http://example.org/Rivers", L"http://example.org/Hills"})
            if (map[id])
                ids.push_back(id);
        return ids;
    }
    // Checks the content file byte for byte and the entry in the description apart from each
    // other, since either could be lost without the other.
    void ExpectUsersItemSurvived()
    {
        EXPECT_EQ(userBytes, ReadBytes(mine.Content(L"note.galleryitem")));
        // A separate tree opened from the disk shows what was really saved, not what the
        // installation or mine still holds in memory.
        TestTree reread((mine.folder + "/imsmanifest.xml").toStdWString().c_str());
        ASSERT_EQ(S_OK,
                  reread.manifest->Open((mine.folder + "/imsmanifest.xml").toStdWString().c_str(), nullptr, false));
        EXPECT_NE(std::wstring::npos, DescribeTree(reread.manifest).find(L"user-note"))
            << DescribeTree(reread.manifest);
    }

    // Declared first because home and mine take their paths from it. It is destroyed last, so the
    // folder is removed after everything that uses it.
    QTemporaryDir root;
    ScopedHome home;
    SettingsSandbox sandbox;
    SavedPackage mine;
    std::string userBytes;
    EventLog log;
    // Owned by the fixture. It must be null before CreateInstance fills it, so a test that wants
    // another one calls DeleteInstance first.
    CGalleryInstallation* installation = nullptr;
};

} // namespace

TEST_F(Installation, ALocalSourceInstallsUpdatesAndRemovesKeepingTheUsersItems)
{
    // The order of the entries matters: GetAt(0) is rivers and GetAt(1) is hills in the checks
    // below.
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str()) +
                   Entry("hills", File("Hills", "hills.gallery").c_str()));
    ASSERT_EQ(S_OK, OpenLocal());
    // Opening reports progress too, which is why the log is cleared before the run.
    EXPECT_EQ((std::vector<int>{4, 4}), log.Codes());
    EXPECT_EQ(100, log.events[1].percent);
    ASSERT_EQ(2u, installation->GetCount());
    EXPECT_FALSE(installation->GetAt(0)->GetIsInstalled());

    Act(L"rivers", GIA_INSTALL);
    log.events.clear();
    EXPECT_EQ(S_OK, installation->Run());
    // Local: one step per file, so fetching and installing share it.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 8}), log.Codes());
    // One chosen item with one file makes a single step, so the overall share is already complete
    // at the fourth event, before the closing 8.
    EXPECT_EQ(100, log.events[3].overall);
    EXPECT_EQ(S_OK, installation->GetAt(0)->GetStatus());
    EXPECT_TRUE(installation->GetAt(0)->GetFinished());
    // The item that was not chosen answers S_FALSE, which is no failure code. SUCCEEDED alone
    // would not tell it from the installed one.
    EXPECT_EQ(S_FALSE, installation->GetAt(1)->GetStatus());
    EXPECT_EQ(std::vector<std::wstring>{L"http://example.org/Rivers"}, Installed());
    EXPECT_TRUE(QFile::exists(Path("source/rivers.gallery"))) << "a local source's file is not deleted";
    ExpectUsersItemSurvived();
    // The target's gzip copy holds the saved manifest.
    EXPECT_EQ(ReadBytes(mine.folder + "/imsmanifest.xml"), Gunzip(mine.folder + "/imsmanifest.xml.gz"));

    // Read again: the collection is current, so an update fetches nothing
    // for it but still looks at its language packs.
    ASSERT_EQ(S_OK, installation->Reopen());
    // This was false before the run. Reopen works it out afresh from the records in the target.
    EXPECT_TRUE(installation->GetByIdentifier(L"rivers")->GetIsInstalled());
    Act(L"rivers", GIA_UPDATE);
    log.events.clear();
    // S_FALSE tells that the run ended without a failure but installed nothing. The closing event
    // is still sent.
    EXPECT_EQ(S_FALSE, installation->Run());
    EXPECT_EQ(std::vector<int>{8}, log.Codes());

    ASSERT_EQ(S_OK, installation->Reopen());
    Act(L"rivers", GIA_REMOVE);
    log.events.clear();
    EXPECT_EQ(S_OK, installation->Run());
    EXPECT_EQ((std::vector<int>{3, 3, 3}), log.Codes());
    // The removal names the recorded identifier, not the catalogue id by which the item was
    // chosen.
    EXPECT_EQ(L"http://example.org/Rivers", log.events[2].text);
    EXPECT_TRUE(Installed().empty());
    ExpectUsersItemSurvived();
}

TEST_F(Installation, FailingFilesAndUnsafeNamesFailTheirItemsOnly)
{
    // The first file does not exist. The second name leads out of the source folder to a file that
    // does exist, so its refusal cannot come from a missing file. The good item stands last to
    // show that the run goes on after two failures.
    WriteCatalogue(Entry("missing", File("Gone", "gone.gallery").c_str()) +
                   Entry("escape", File("Evil", "../mine/imsmanifest.xml").c_str()) +
                   Entry("hills", File("Hills", "hills.gallery").c_str()));
    ASSERT_EQ(S_OK, OpenLocal());
    Act(L"missing", GIA_INSTALL);
    Act(L"escape", GIA_INSTALL);
    Act(L"hills", GIA_INSTALL);
    const std::string target = ReadBytes(mine.folder + "/imsmanifest.xml");
    EXPECT_EQ(S_FALSE, installation->Run()); // some succeeded, some failed
    EXPECT_TRUE(FAILED(installation->GetByIdentifier(L"missing")->GetStatus()));
    // The exact code matters here: the name itself is rejected as an argument. For the missing
    // file any failure will do.
    EXPECT_EQ(E_INVALIDARG, installation->GetByIdentifier(L"escape")->GetStatus());
    EXPECT_EQ(S_OK, installation->GetByIdentifier(L"hills")->GetStatus());
    // One such event for each of the two failed items, and none for the installed one.
    EXPECT_EQ(2, log.Count(7));
    EXPECT_EQ(std::vector<std::wstring>{L"http://example.org/Hills"}, Installed());
    ExpectUsersItemSurvived();
}

TEST_F(Installation, NothingChosenIsSFalseAndAnItemWithoutFilesReportsFullProgress)
{
    WriteCatalogue(Entry("hills", File("Hills", "hills.gallery").c_str()) + Entry("empty", ""));
    ASSERT_EQ(S_OK, OpenLocal());
    log.events.clear();
    // Without a chosen item the run is silent: not even the closing 8 is sent.
    EXPECT_EQ(S_FALSE, installation->Run());
    EXPECT_TRUE(log.events.empty());

    // The same S_FALSE, but now an item was chosen, and that alone is enough for the closing
    // event.
    Act(L"empty", GIA_INSTALL);
    EXPECT_EQ(S_FALSE, installation->Run());
    ASSERT_EQ(std::vector<int>{8}, log.Codes());
    EXPECT_EQ(100, log.events[0].overall); // no step to count: not a division by zero
}

TEST_F(Installation, AWebSourceIsFetchedFileByFileOrAllFirst)
{
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str()) +
                   Entry("hills", File("Hills", "hills.gallery").c_str()));
    const QString source = Path("source/");
    LoopbackHttpServer server([source](const LoopbackRequest& request) {
        // Cuts the five characters of "/kva/" and decodes the rest, so "/kva/rivers.gallery"
        // becomes "rivers.gallery". A target shorter than that gives an empty name.
        QFile file(source + QString::fromUtf8(QByteArray::fromPercentEncoding(request.target.mid(5))));
        // The prefix is tested before the file is opened, so a request that lost the base path of
        // the source gets a 404 even if the file exists.
        if (!request.target.startsWith("/kva/") || !file.open(QIODevice::ReadOnly))
            return LoopbackReply::Make(404, "no");
        return LoopbackReply::Make(200, file.readAll());
    });
    // Both passes work on the same target, so the second installs over the collections that the
    // first one left there.
    for (eGalleryInstallationSequencing sequencing : {GIS_FILE_BY_FILE, GIS_DOWNLOAD_FIRST}) {
        // CreateInstance refuses a pointer that is already occupied. The first pass drops the
        // fixture's instance here, the second that of the first pass.
        CGalleryInstallation::DeleteInstance(&installation);
        ASSERT_EQ(S_OK, CGalleryInstallation::CreateInstance(&installation));
        installation->SetObserver(&log);
        ASSERT_EQ(S_OK, installation->Open(COrvelDirectoryPath(CAtlString(mine.folder)),
                                           CAtlString(server.url("/kva").constData()), true));
        installation->SetSequencing(sequencing);
        Act(L"rivers", GIA_INSTALL);
        Act(L"hills", GIA_INSTALL);
        log.events.clear();
        EXPECT_EQ(S_OK, installation->Run()) << sequencing;
        EXPECT_EQ((std::vector<std::wstring>{L"http://example.org/Rivers", L"http://example.org/Hills"}),
                  Installed());
        // Two events for each file, as in the local run, times two files.
        EXPECT_EQ(4, log.Count(2)) << sequencing;
        // Language packs count a step each beyond the files' total: the
        // overall share stays at 100.
        int last = 0;
        // The overall share may stand still but must not fall from one event to the next. Events
        // with code 10 are left out of this rule.
        for (const Event& e : log.events) {
            if (e.code == 10)
                continue;
            EXPECT_LE(last, e.overall) << sequencing;
            last = e.overall;
        }
        EXPECT_EQ(100, last) << sequencing;
        // The enumerator is used as a number. With a value of 0 the closing 8 has to be the very
        // last event; with another value one more event follows it, so the 8 is looked for one
        // place earlier.
        EXPECT_EQ(8, log.events[log.events.size() - (sequencing ? 2 : 1)].code);
        // The downloads are gone from the download folder.
        EXPECT_TRUE(QDir(QString(installation->GetTempDir().GetDirectoryPathString()))
                        .entryList({QStringLiteral("*.gallery")}, QDir::Files)
                        .isEmpty());
        ExpectUsersItemSurvived();
    }
    // The path is copied out first, because the installation cannot be asked once it is deleted.
    // Deleting it is what removes the download folder.
    const QString downloads = QString(installation->GetTempDir().GetDirectoryPathString());
    CGalleryInstallation::DeleteInstance(&installation);
    EXPECT_FALSE(QFileInfo::exists(downloads));
}

TEST_F(Installation, CancellingEndsUnfinishedItemsAndSavesTheTarget)
{
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str()) +
                   Entry("hills", File("Hills", "hills.gallery").c_str()));
    ASSERT_EQ(S_OK, OpenLocal());
    Act(L"rivers", GIA_INSTALL);
    Act(L"hills", GIA_INSTALL);
    // Cancels from inside Run at the moment the first file reaches 100 percent. By then rivers is
    // complete and hills is not, which gives one item of each kind.
    log.onEvent = [this](const Event& e) {
        if (e.code == 2 && e.percent == 100)
            installation->Cancel();
    };
    // The run as a whole answers E_ABORT even though one of its items succeeded.
    EXPECT_EQ(E_ABORT, installation->Run());
    EXPECT_EQ(S_OK, installation->GetByIdentifier(L"rivers")->GetStatus());
    EXPECT_EQ(E_ABORT, installation->GetByIdentifier(L"hills")->GetStatus());
    // A cancelled item counts as finished, so code waiting for every item to finish does not wait
    // for one that was never installed.
    EXPECT_TRUE(installation->GetByIdentifier(L"hills")->GetFinished());
    EXPECT_EQ(0, log.Count(8));
    // The description and its compressed copy agree, so the cancelled run still wrote both.
    EXPECT_EQ(ReadBytes(mine.folder + "/imsmanifest.xml"), Gunzip(mine.folder + "/imsmanifest.xml.gz"));
    ExpectUsersItemSurvived();
    // Reading the catalogue again clears the cancel.
    log.onEvent = nullptr;
    // The hook had to go first: hills reaches 100 percent in the next run too, and would cancel it
    // again.
    ASSERT_EQ(S_OK, installation->Reopen());
    Act(L"hills", GIA_INSTALL);
    EXPECT_EQ(S_OK, installation->Run());
}

TEST_F(Installation, OpeningFailuresAndTheBackgroundWorkers)
{
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::CreateInstance(nullptr));
    // The refused call gets a copy of the pointer, so the fixture's own instance stays as it is
    // whatever the call does.
    CGalleryInstallation* occupied = installation;
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::CreateInstance(&occupied));

    // No catalogue at the source.
    EXPECT_TRUE(FAILED(OpenLocal()));
    // Even a failed attempt uses up the instance. That is why each case below starts with a new
    // one.
    EXPECT_EQ(E_FAIL, OpenLocal()) << "a second Open of the same installation";

    struct Case {
        const char* xml;
        HRESULT result;
    };
    // Well-formed XML without categories and text that is no XML at all are told apart by their
    // result codes.
    const Case cases[] = {{"<catalogue/>", E_FAIL}, {"not xml <", E_INVALIDARG}};
    for (const Case& c : cases) {
        CGalleryInstallation::DeleteInstance(&installation);
        ASSERT_EQ(S_OK, CGalleryInstallation::CreateInstance(&installation));
        PutFile(Path("source/gallery_categories.xml"), c.xml);
        EXPECT_EQ(c.result, installation->Open(COrvelDirectoryPath(CAtlString(mine.folder)),
                                               CAtlString(Path("source")), true))
            << c.xml;
    }

    CGalleryInstallation::DeleteInstance(&installation);
    ASSERT_EQ(S_OK, CGalleryInstallation::CreateInstance(&installation));
    WriteCatalogue(Entry("hills", File("Hills", "hills.gallery").c_str()));
    CQtGalleryThreadBase* opener = nullptr;
    // The worker comes back through the last argument, which holds null beforehand, and the test
    // has to delete it.
    ASSERT_EQ(S_OK, installation->CreateOpenInBackgroundThread(COrvelDirectoryPath(CAtlString(mine.folder)),
                                                               CAtlString(Path("source")), true, &opener));
    opener->Start(false);
    // Join has to come before the exit code is read and before Act, because the items are filled
    // in on the worker's thread.
    opener->Join();
    EXPECT_EQ(S_OK, opener->GetExitCode());
    delete opener;
    Act(L"hills", GIA_INSTALL);
    CQtGalleryThreadBase* runner = nullptr;
    // The second worker runs with the action chosen between the two threads, on the catalogue that
    // the first one read.
    ASSERT_EQ(S_OK, installation->CreateRunInBackgroundThread(&runner));
    runner->Start(false);
    runner->Join();
    EXPECT_EQ(S_OK, runner->GetExitCode());
    delete runner;
    EXPECT_EQ(std::vector<std::wstring>{L"http://example.org/Hills"}, Installed());
}

TEST(InstallationGzip, ACopyRoundTripsAndAMissingFileMakesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/imsmanifest.xml";
    std::string bytes;
    // 40000 bytes make Gunzip go round its 4096-byte block ten times, the last one only partly
    // filled. The letters run from a to w, so there is no zero byte to end the C string given to
    // PutFile.
    for (int i = 0; i < 40000; ++i)
        bytes += char('a' + i % 23);
    PutFile(path, bytes.c_str());
    // An older copy already stands there. If it were kept, Gunzip would return "stale".
    PutFile(path + ".gz", "stale");
    EXPECT_TRUE(dogzip(PathOf(path)));
    EXPECT_EQ(bytes, Gunzip(path + ".gz"));

    // The missing source must be noticed before the target is created, or an empty copy would be
    // left.
    EXPECT_FALSE(dogzip(PathOf(folder.path() + "/missing.xml")));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/missing.xml.gz"));
}

TEST(InstallationDefaults, BasesAndRemoveOnReboot)
{
    EXPECT_EQ(CAtlString(L"Gallery Data Files"), CGalleryInstallation::GetDefaultBase(3));
    // "Gallery Data Files" is 18 characters long, so this compares the end of the path and leaves
    // the folders before it open.
    EXPECT_TRUE(CGalleryInstallation::GetDefaultBase(1).Right(18) == CAtlString(L"Gallery Data Files"));
    EXPECT_TRUE(CGalleryInstallation::IsBaseUrl(CGalleryInstallation::GetDefaultBase(2)));
    // 0 is answered like 2, with the same URL.
    EXPECT_EQ(CGalleryInstallation::GetDefaultBase(2), CGalleryInstallation::GetDefaultBase(0));
    EXPECT_EQ(E_NOTIMPL, CGalleryInstallation::RemoveOnReboot(CAtlString(L"/tmp/x")));
    EXPECT_EQ(E_NOTIMPL, CGalleryInstallation::UndoRemoveOnReboot(COrvelDirectoryPath(CAtlString(L"/tmp"))));
}

TEST_F(Installation, ALanguagePackReachesTheInstalledCollectionThroughTheRepair)
{
    // The pack finds its target by the manifest id together with the item id. The two escapes are
    // the UTF-8 bytes of one accented letter. The second escape ends at the "r", which is no
    // hexadecimal digit.
    PutFile(Path("source/fr.xml"), "<i18n2 language=\"fr\"><manifest id=\"http://example.org/Rivers\" "
                                   "languagestringversion=\"2\"><item id=\"folder-Rivers\"><title>Rivi\xc3\xa8res"
                                   "</title></item></manifest></i18n2>");
    // The German file is named but never written. A run that tried to fetch it could not find it,
    // so S_OK also shows that unwanted languages are left alone.
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str(),
                         "<strings><s language=\"fr\">fr.xml</s><s language=\"de\">de.xml</s></strings>"));
    FrenchWanted french;
    ASSERT_EQ(S_OK, OpenLocal());
    Act(L"rivers", GIA_INSTALL);
    log.events.clear();
    EXPECT_EQ(S_OK, installation->Run());
    // The first five events are those of an install without packs. The 9, which names the
    // collection, and the 10 come on top.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 8, 9, 10}), log.Codes());
    EXPECT_EQ(L"http://example.org/Rivers", log.events[5].text);

    TestTree reread((mine.folder + "/imsmanifest.xml").toStdWString().c_str());
    ASSERT_EQ(S_OK, reread.manifest->Open((mine.folder + "/imsmanifest.xml").toStdWString().c_str(), nullptr, false));
    const CGalleryOrganization* rivers = reread.manifest->GetOrganizations()->GetByIdentifier(L"org-Rivers");
    ASSERT_NE(nullptr, rivers);
    // Read from the saved description, so the French title was written into the target and not
    // just shown by the open manifest.
    EXPECT_EQ(L"Rivi\u00e8res", WideOf(rivers->GetActivities()->GetAt(0)->GetMetadata()->GetTitle()->GetString(L"fr")));
    ExpectUsersItemSurvived();
    EXPECT_TRUE(QFile::exists(Path("source/fr.xml")));
}

TEST_F(Installation, ACollectionGoesToTheTeamContentRegisteredForItsDomain)
{
    SavedPackage team(Path("team"), L"Team");
    Describe(team.manifest(), L"http://school.example.org/team", nullptr);
    team.Save();
    SavedPackage unregistered(Path("other"), L"Other");
    Describe(unregistered.manifest(), L"http://other.example.org/team", nullptr);
    unregistered.Save();
    CGalleryManifestCollection* shared = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&shared));
    // The unregistered one is added first, so a search that simply took the first loaded manifest
    // would give the wrong answer.
    shared->Add(unregistered.manifest());
    shared->Add(team.manifest());
    // Both globals point at objects of this test and have to be reset before those go.
    g_pgmcCollections = shared;
    g_pgmPersonalManifest = mine.manifest();
    // Each domain has its own key below TeamContent, and the value holds the path of that team's
    // description. The match is made through this path, so the manifest must be registered and
    // loaded.
    auto registerTeam = [](const wchar_t* domain, const QString& manifest) {
        WritePreferenceString(PREFERENCE_SCOPE_SYSTEM,
                              CAtlString(CGallery::PreferencesPath) + L"\\TeamContent\\" + domain, L"ImsManifestXml",
                              CAtlString(manifest), CGallery::PreferenceFile);
    };
    registerTeam(L"SCHOOL.example.org", team.folder + "/imsmanifest.xml");
    registerTeam(L"gone.example.org", Path("gone/imsmanifest.xml"));

    struct Case {
        const wchar_t* identifier;
        CGalleryManifest* expected;
        const char* why;
    };
    // Only the first case reaches the team content. In the other five the personal manifest is the
    // answer, never null.
    const Case cases[] = {
        {L"http://school.example.org/maps", team.manifest(), "registered, case aside"},
        {L"http://other.example.org/maps", mine.manifest(), "a loaded manifest of the domain, but not registered"},
        {L"http://gone.example.org/maps", mine.manifest(), "registered, its manifest not loaded"},
        {L"maps", mine.manifest(), "no domain"},
        {L"", mine.manifest(), "empty"},
        {nullptr, mine.manifest(), "null"},
    };
    // EXPECT lets the loop finish and the globals be reset. An ASSERT would return early and leave
    // them pointing at destroyed packages.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CGalleryInstallation::GetDefaultInstallationManifest(c.identifier)) << c.why;
    g_pgmcCollections = nullptr;
    g_pgmPersonalManifest = nullptr;
    CGalleryManifestCollection::DeleteInstance(&shared);
}

TEST_F(Installation, DownloadOnlyKeepsTheFetchedFilesAndInstallsNothing)
{
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str(),
                         "<strings><s language=\"fr\">fr.xml</s></strings>"));
    // An empty pack is enough here, because it is only fetched and never applied.
    PutFile(Path("source/fr.xml"), "<i18n2 language=\"fr\"/>");
    const QString source = Path("source/");
    LoopbackHttpServer server([source](const LoopbackRequest& request) {
        // This source sits at the root of the server, so only the leading slash is cut.
        QFile file(source + QString::fromUtf8(request.target.mid(1)));
        if (!file.open(QIODevice::ReadOnly))
            return LoopbackReply::Make(404, "no");
        return LoopbackReply::Make(200, file.readAll());
    });
    ASSERT_EQ(S_OK, installation->Open(COrvelDirectoryPath(CAtlString(mine.folder)),
                                       CAtlString(server.url("").constData()), true));
    FrenchWanted french;
    const QString kept = Path("kept");
    QDir().mkpath(kept);
    // Set after opening and before Run, with the folder already made.
    installation->SetDownloadOnly(COrvelDirectoryPath(CAtlString(kept)));
    EXPECT_TRUE(installation->GetIsDownloadOnly());
    Act(L"rivers", GIA_INSTALL);
    log.events.clear();
    EXPECT_EQ(S_OK, installation->Run());
    // No install starts; the file's success is still told.
    EXPECT_EQ(1, log.Count(2));
    EXPECT_EQ(100, std::find_if(log.events.begin(), log.events.end(), [](const Event& e) { return e.code == 2; })
                       ->percent);
    // The French pack is wanted and fetched, yet the event that ends the language pack test does
    // not come: nothing in the target has changed.
    EXPECT_EQ(0, log.Count(10));
    EXPECT_TRUE(Installed().empty());
    // The installation is deleted before the files are looked for, because its own download folder
    // goes with it. The kept files have to outlive that.
    CGalleryInstallation::DeleteInstance(&installation);
    EXPECT_EQ(ReadBytes(Path("source/rivers.gallery")), ReadBytes(kept + "/rivers.gallery"));
    EXPECT_TRUE(QFile::exists(kept + "/fr.xml"));
    ExpectUsersItemSurvived();
}

TEST_F(Installation, AMandatoryRemovalDropsTheRecordAndRepairsTheTarget)
{
    WriteCatalogue(Entry("rivers", File("Rivers", "rivers.gallery").c_str()));
    ASSERT_EQ(S_OK, OpenLocal());
    Act(L"rivers", GIA_INSTALL);
    ASSERT_EQ(S_OK, installation->Run());
    ASSERT_EQ(std::vector<std::wstring>{L"http://example.org/Rivers"}, Installed());

    // This second catalogue lies in the target's own uninstall folder, while the one at the source
    // still offers Rivers. Its removals name the collection by the recorded identifier. Reopen has
    // to run after it is written for the removal to take effect.
    PutFile(installation->GetManifest()->GetUninstallDirectoryPath().CreateFilePath(L"gallery_categories.xml")
                .GetFilePathString(),
            ("<catalogue><categories>" + Entry("hills", File("Hills", "hills.gallery").c_str()) +
             "</categories><mandatory><removals><r id=\"http://example.org/Rivers\"/></removals></mandatory>"
             "</catalogue>")
                .c_str());
    ASSERT_EQ(S_OK, installation->Reopen());
    log.events.clear();
    EXPECT_EQ(S_FALSE, installation->Run()); // nothing chosen
    // The removal needs no action from the user, so no item takes part and the single event is all
    // that tells of it.
    EXPECT_EQ(std::vector<int>{10}, log.Codes());
    // Only the record goes; the repair keeps what no record describes.
    EXPECT_TRUE(Installed().empty());
    ExpectUsersItemSurvived();
}
