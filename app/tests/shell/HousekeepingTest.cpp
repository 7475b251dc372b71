#include "AppTestEnvironment.h"
#include "AppController.h"
#include "CrashRecoveryFolders.h"
#include "FakeIPCChannel.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetDocument.h"
#include "HoldingChildTestSupport.h"
#include "InstanceFile.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "UnixWinEmul.h"
#include "applauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QNetworkProxy>

#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString qs(const COrvelDirectoryPath& path)
{
    const CAtlString text = path.GetDirectoryPathString();
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

class HousekeepingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
        QDir(AppTestEnvironment::root() + "/state").removeRecursively();
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            boxTexts << box.text();
            // Seen: neither hidden with an unshown window nor minimised.
            boxesSeen << ((!box.parentWidget() || box.parentWidget()->isVisible()) &&
                          !(box.windowState() & Qt::WindowMinimized));
            if (answerYes && box.button(QMessageBox::Yes))
                box.button(QMessageBox::Yes)->click();
        });
    }

    void TearDown() override
    {
        SetAfxMessageBoxHook(AfxMessageBoxHook());
        SetCrashRecoveryDocumentOpener(CrashRecoveryDocumentOpener());
    }

    std::unique_ptr<CMainWindow> makeWindow()
    {
        return std::unique_ptr<CMainWindow>(new CMainWindow(nullptr, args));
    }

    void writeInstanceFile(const QByteArray& text)
    {
        QFile file(tmp + "/folioset.pid");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray instanceFile() const
    {
        QFile file(tmp + "/folioset.pid");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QByteArray line(qint64 pid) { return QByteArray::number(pid) + '\n'; }

    // A process id that named a process which has ended.
    static pid_t endedProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    // Another run of the program as the instance file sees it: a process
    // that registered itself there, without a window of its own.
    std::unique_ptr<CHoldingChild> otherRun()
    {
        const QString file = tmp + "/folioset.pid";
        return std::unique_ptr<CHoldingChild>(
            new CHoldingChild([file] { return CInstanceFile(file).append(::getpid()); }));
    }

    static void touch(const QString& path, int hoursSinceAccess)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        struct timeval times[2];
        times[0].tv_sec = std::time(nullptr) - hoursSinceAccess * 3600;
        times[0].tv_usec = 0;
        times[1] = times[0];
        ASSERT_EQ(0, ::utimes(QFile::encodeName(path).constData(), times));
    }

    // Recovery opens a new, empty lesson of the name given, noting the folder.
    static void openEmptyLessonsNoting(QStringList& opened)
    {
        SetCrashRecoveryDocumentOpener([&opened](const COrvelDirectoryPath& folder, const CAtlString& name,
                                                 IDocumentParent* parent, const COrvelDirectoryPath&,
                                                 const COrvelFilePath&, const COrvelFilePath&) {
            opened << qs(folder);
            boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
                name, parent, COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
            document->InitializeNewEmptyFolioset();
            return IFoliosetDocumentPtr(document);
        });
    }

    void makeRecoveryFolder(const QString& name, int pages, int hoursSinceWritten = 0)
    {
        const QString folder = recoveryBase + "/" + name;
        QDir().mkpath(folder);
        touch(folder + "/imsmanifest.xml", hoursSinceWritten);
        for (int i = 0; i < pages; ++i)
            touch(folder + QString("/page%1.svg").arg(i), hoursSinceWritten);
    }

    const QString tmp = AppTestEnvironment::userTemporaryFolder();
    const QString appFolder = tmp + "/Orvel Technologies/Orvel Folioset";
    const QString recoveryBase =
        AppTestEnvironment::root() + "/state/Orvel Technologies/Orvel Folioset/FoliosetCrashRecovery";
    QStringList boxTexts;
    QList<bool> boxesSeen;
    bool answerYes = false;

    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
};

} // namespace

TEST_F(HousekeepingTest, FirstRunRegistersItselfAndGetsFolderOne)
{
    QString folder;
    {
        auto window = makeWindow();
        EXPECT_EQ(line(::getpid()), instanceFile());
        folder = qs(window->temporaryDirectory());
        EXPECT_EQ(appFolder + "/TempFiles(1)", folder);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(folder, qs(COrvelDirectoryPath::GetTempFileDirectoryPath()));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The run's line stays after it ends.
    EXPECT_EQ(line(::getpid()), instanceFile());
}

TEST_F(HousekeepingTest, NoLiveRunClearsTheFileAndOldFolders)
{
    // Ended runs, a word, an empty line and numbers that name process
    // groups rather than one run: none of them is a live run.
    writeInstanceFile(line(endedProcess()) + "word\n\n-1\n0\n");
    QDir().mkpath(appFolder + "/TempFiles(1)/inner");
    QDir().mkpath(appFolder + "/TempFiles(3)");
    QDir().mkpath(appFolder + "/TempFiles");
    QDir().mkpath(appFolder + "/Keep");

    auto window = makeWindow();
    EXPECT_EQ(line(::getpid()), instanceFile());
    EXPECT_EQ(appFolder + "/TempFiles(1)", qs(window->temporaryDirectory()));
    EXPECT_FALSE(QFileInfo::exists(appFolder + "/TempFiles(1)/inner"));
    EXPECT_FALSE(QFileInfo::exists(appFolder + "/TempFiles(3)"));
    EXPECT_FALSE(QFileInfo::exists(appFolder + "/TempFiles"));
    EXPECT_TRUE(QFileInfo::exists(appFolder + "/Keep"));
}

TEST_F(HousekeepingTest, LiveRunKeepsEverythingAndTakesTheNextFreeNumber)
{
    auto other = otherRun();
    QDir().mkpath(appFolder + "/TempFiles(1)");
    QDir().mkpath(appFolder + "/TempFiles(3)");
    touch(tmp + "/FSK7.png", 25 * 24);
    makeRecoveryFolder("Folioset", 2);

    auto window = makeWindow();
    EXPECT_EQ(line(other->Pid()) + line(::getpid()), instanceFile());
    EXPECT_EQ(appFolder + "/TempFiles(2)", qs(window->temporaryDirectory()));
    EXPECT_TRUE(QFileInfo::exists(appFolder + "/TempFiles(1)"));
    EXPECT_TRUE(QFileInfo::exists(appFolder + "/TempFiles(3)"));
    EXPECT_TRUE(QFileInfo::exists(tmp + "/FSK7.png"));
    EXPECT_TRUE(boxTexts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(recoveryBase + "/Folioset"));
}

TEST_F(HousekeepingTest, OldLooseFilesGoByDaysSinceLastAccess)
{
    struct Case
    {
        const char* file;
        int hours;
        bool kept;
    } cases[] = {
        {"/FSK7.png", 23, true},
        {"/FSK8.png", 25, false},
        {"/fsk9.png", 30, false},
        {"/FSK1.bmp", 25, false},
        {"/FSK2.jpg", 25, false},
        {"/FSK3.qvk", 25, false},
        {"/old.galleryitem", 48, false},
        {"/new.galleryitem", 2, true},
        {"/other.png", 100, true},
        {"/Orvel Technologies/Vovoze/TempFiles/marker.dat", 25, false},
        {"/Orvel Technologies/Vovoze/TempFiles/fresh.dat", 1, true},
    };
    QDir().mkpath(tmp + "/Orvel Technologies/Vovoze/TempFiles");
    for (const Case& c : cases)
        touch(tmp + c.file, c.hours);

    auto window = makeWindow();
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, QFileInfo::exists(tmp + c.file)) << c.file;
}

TEST_F(HousekeepingTest, InstanceFileStaysLockedUntilTheFolderIsClaimed)
{
    auto window = makeWindow();
    const QByteArray path = QFile::encodeName(tmp + "/folioset.pid");
    auto lockedByOthers = [&] {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return locked;
    };
    EXPECT_FALSE(lockedByOthers());
    window->IsOtherInstanceRunning();
    EXPECT_TRUE(lockedByOthers());
    window->addPid();
    EXPECT_TRUE(lockedByOthers());
    // A folder another run claimed a moment ago is passed over.
    QDir().mkpath(appFolder + "/TempFiles(2)");
    window->createTemporaryDirectory();
    EXPECT_FALSE(lockedByOthers());
    EXPECT_EQ(appFolder + "/TempFiles(3)", qs(window->temporaryDirectory()));
    QDir(appFolder + "/TempFiles(3)").removeRecursively();
}

TEST_F(HousekeepingTest, AcceptedRecoveryOpensTheFirstFolderOnly)
{
    makeRecoveryFolder("Folioset", 2);
    makeRecoveryFolder("Folioset1", 3, 1);  // written before the other: offered later
    makeRecoveryFolder("Folioset7", 0);  // not recoverable: removed
    makeRecoveryFolder("Other", 2);      // not a document's folder: left alone
    answerYes = true;
    QStringList opened;
    CAtlString givenName;
    IFoliosetDocumentPtr recovered;
    SetCrashRecoveryDocumentOpener([&](const COrvelDirectoryPath& folder, const CAtlString& name,
                                       IDocumentParent* parent, const COrvelDirectoryPath&, const COrvelFilePath&,
                                       const COrvelFilePath&) {
        opened << qs(folder);
        givenName = name;
        boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
            name, parent, COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
        document->InitializeNewEmptyFolioset();
        recovered = document;
        return recovered;
    });

    auto window = makeWindow();
    ASSERT_EQ(1, boxTexts.size());
    // One lesson is recovered at a start; the question says that another waits.
    EXPECT_EQ("Orvel Folioset found crash recovery data that might allow you to retrieve some of your lost work. "
              "\nWould you like to try to recover the lost file(s)?\n\n1 more lesson(s) will be offered at the next "
              "starts of Orvel Folioset, one at each start.",
              boxTexts[0]);
    EXPECT_EQ(QList<bool>{true}, boxesSeen) << "the question is asked where it is seen";
    EXPECT_EQ(QStringList{recoveryBase + "/Folioset"}, opened);
    EXPECT_TRUE(givenName == CAtlString(L"Untitled"));
    EXPECT_EQ(recovered, window->currentDocument());
    EXPECT_TRUE(QFileInfo::exists(recoveryBase + "/Folioset1"));
    EXPECT_FALSE(QFileInfo::exists(recoveryBase + "/Folioset7"));
    EXPECT_TRUE(QFileInfo::exists(recoveryBase + "/Other"));
}

// A recovered lesson that names more pages than a lesson opens with says so,
// as the open of a lesson file does, and that the pages left out are kept.
TEST_F(HousekeepingTest, ARecoveredLessonOfMorePagesThanItOpensWithSaysSo)
{
    QString page;
    {
        boost::shared_ptr<CFoliosetDocument> source =
            CreateFoliosetDocument(L"Untitled", nullptr, COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
        ASSERT_EQ(S_OK, source->InitializeNewEmptyFolioset());
        ASSERT_EQ(S_OK, source->WriteAllRecoveryPages(false));
        QFile written(qs(source->GetWorkingDirectory()) + "/page0.svg");
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        page = QString::fromUtf8(written.readAll());
    }
    makeRecoveryFolder("Folioset", 0);
    for (int i = 0; i < 3; ++i) {
        QFile file(recoveryBase + QString("/Folioset/page%1.svg").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
    }
    answerYes = true;
    boost::shared_ptr<CFoliosetDocument> recovered;
    // The recovery opener's steps, with a cap of two pages.
    SetCrashRecoveryDocumentOpener([&](const COrvelDirectoryPath& folder, const CAtlString& name,
                                       IDocumentParent* parent, const COrvelDirectoryPath& extra,
                                       const COrvelFilePath& player, const COrvelFilePath& skin) {
        recovered = CreateFoliosetDocument(folder, extra, name, parent, player, skin, -1);
        recovered->SetMostPages(2);
        EXPECT_EQ(S_OK, recovered->ProcessUnzippedFolder(folder, nullptr, nullptr));
        recovered->SetRecovered(true);
        return IFoliosetDocumentPtr(recovered);
    });
    auto window = makeWindow();
    ASSERT_TRUE(recovered);
    EXPECT_EQ(IFoliosetDocumentPtr(recovered), window->currentDocument());
    EXPECT_EQ(2u, recovered->GetPageListModel()->GetNumberOfPages());
    ASSERT_EQ(2, boxTexts.size()) << boxTexts.join("|").toStdString();
    EXPECT_EQ("The recovered lesson lists more pages than can be opened. It opens with its first 2 pages; 1 more are "
              "left out.\nThe pages left out are kept as they are, and saved with the lesson.",
              boxTexts[1].toStdString());
}

TEST_F(HousekeepingTest, LessonsLeftInTheOldTemporaryPlaceAreOfferedFromTheStateFolder)
{
    const QString old = appFolder + "/FoliosetCrashRecovery/Folioset";
    QDir().mkpath(old);
    touch(old + "/imsmanifest.xml", 0);
    touch(old + "/page0.svg", 0);
    answerYes = true;
    QStringList opened;
    openEmptyLessonsNoting(opened);
    auto window = makeWindow();
    EXPECT_EQ(1, boxTexts.size());
    EXPECT_EQ(QStringList{recoveryBase + "/Folioset"}, opened);
    EXPECT_TRUE(QFileInfo::exists(recoveryBase + "/Folioset/page0.svg"));
    EXPECT_FALSE(QFileInfo::exists(old)) << "moved, not offered from the old place again";
}

TEST_F(HousekeepingTest, DeclinedOrFailedRecoveryStartsWithANewDocument)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "recovery fails" : "declined");
        makeRecoveryFolder("Folioset", 2);
        answerYes = yes;
        int opens = 0;
        SetCrashRecoveryDocumentOpener([&](const COrvelDirectoryPath&, const CAtlString&, IDocumentParent*,
                                           const COrvelDirectoryPath&, const COrvelFilePath&,
                                           const COrvelFilePath&) {
            ++opens;
            return IFoliosetDocumentPtr();
        });
        auto window = makeWindow();
        EXPECT_EQ(yes ? 1 : 0, opens);
        ASSERT_TRUE(window->currentDocument());
        EXPECT_FALSE(window->currentDocument()->IsRecoveredFile());
        // Declining gives up the folder offered; a failed
        // recovery sets the folder aside with a message, out of the next
        // start's way, as it was found.
        EXPECT_FALSE(QFileInfo::exists(recoveryBase + "/Folioset/page1.svg"));
        EXPECT_EQ(yes, QFileInfo::exists(recoveryBase + " set aside/Folioset/page1.svg"));
        EXPECT_EQ(yes, boxTexts.filter("could not be recovered").size() == 1) << boxTexts.join("|").toStdString();
        EXPECT_TRUE(QFileInfo(recoveryBase).isDir());
        boxTexts.clear();
        window.reset();
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
    }
}

// Three lessons wait, left by different runs: the question says how many
// more there are, and each following start offers one, as it says.
TEST_F(HousekeepingTest, LessonsWaitingAreOfferedOneAtEachStartAsTheQuestionSays)
{
    makeRecoveryFolder("Folioset", 2);
    makeRecoveryFolder("Folioset1", 1, 1);
    makeRecoveryFolder("Folioset2", 3, 30);
    answerYes = true;
    QStringList opened;
    openEmptyLessonsNoting(opened);
    const QString question = "Orvel Folioset found crash recovery data that might allow you to retrieve some of your "
                             "lost work. \nWould you like to try to recover the lost file(s)?";
    const QStringList expected = {
        question + "\n\n2 more lesson(s) will be offered at the next starts of Orvel Folioset, one at each start.",
        question + "\n\n1 more lesson(s) will be offered at the next starts of Orvel Folioset, one at each start.",
        question};
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        auto window = makeWindow();
        ASSERT_EQ(1, boxTexts.size());
        EXPECT_EQ(expected[start], boxTexts[0]);
        ASSERT_EQ(start + 1, opened.size());
        // The recovered lesson is closed with the run: its folder goes.
        window.reset();
        QDir(opened.last()).removeRecursively();
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
        boxTexts.clear();
    }
    EXPECT_EQ(QStringList({recoveryBase + "/Folioset", recoveryBase + "/Folioset1", recoveryBase + "/Folioset2"}),
              opened);
    makeWindow();
    EXPECT_TRUE(boxTexts.isEmpty()) << "nothing is left to offer";
}

// Two programs ended together, both with work: a No gives up only the lesson
// it was asked about; the other is offered at the next start.
TEST_F(HousekeepingTest, DeclinedRecoveryGivesUpOnlyTheLessonOffered)
{
    makeRecoveryFolder("Folioset", 2);
    makeRecoveryFolder("Folioset1", 3, 1);
    QStringList opened;
    openEmptyLessonsNoting(opened);
    auto window = makeWindow();
    EXPECT_EQ(1, boxTexts.size());
    EXPECT_TRUE(opened.isEmpty());
    // The new lesson may take the name again; the pages given up are gone.
    EXPECT_FALSE(QFileInfo::exists(recoveryBase + "/Folioset/page1.svg"));
    EXPECT_TRUE(QFileInfo::exists(recoveryBase + "/Folioset1/page2.svg"));
    window.reset();

    // The next start, with no run left.
    QDir(tmp).removeRecursively();
    QDir().mkpath(tmp);
    boxTexts.clear();
    answerYes = true;
    window = makeWindow();
    EXPECT_EQ(1, boxTexts.size());
    EXPECT_EQ(QStringList{recoveryBase + "/Folioset1"}, opened);
}

// The lesson a start makes, in the first program and in one started while
// another runs: left untouched, its folder is marked as holding nothing new
// once its page is shown and written, so a crash leaves nothing to offer.
TEST_F(HousekeepingTest, AnUntouchedFirstLessonIsMarkedUnchanged)
{
    for (bool another : {false, true}) {
        SCOPED_TRACE(another ? "started while another runs" : "the only program");
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
        std::unique_ptr<CHoldingChild> other;
        if (another)
            other = otherRun();
        auto window = makeWindow();
        auto* lesson = dynamic_cast<CFoliosetDocument*>(window->currentDocument().get());
        ASSERT_TRUE(lesson);
        QCoreApplication::processEvents();
        lesson->WritePendingRecoveryChanges();
        EXPECT_TRUE(lesson->GetWorkingDirectory().CreateFilePath(kUnchangedMarkName).FileExists());
        EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join("|").toStdString();
    }
}

TEST_F(HousekeepingTest, DeleteCrashRecoveryFoldersRemovesEveryRecoveryFolder)
{
    auto window = makeWindow();
    const QString own = QFileInfo(qs(window->currentDocument()->GetWorkingDirectory())).fileName();
    makeRecoveryFolder("Folioset1", 2);
    makeRecoveryFolder("Folioset2", 1);
    makeRecoveryFolder("Other", 2);
    window->DeleteCrashRecoveryFolders();
    // The open document's own working folder is in use, not left by a crash.
    EXPECT_EQ((QStringList{own, "Other"}), QDir(recoveryBase).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
}

// A run lives while it holds its mark, not while its id names a process:
// a killed run stays an unreaped zombie for a while, and its id may be
// another process's by the next start. Either way the start offers what
// the killed run left.
TEST_F(HousekeepingTest, AKilledRunIsNoLiveRunWhileAZombieOrWhenItsIdIsTaken)
{
    for (bool zombie : {true, false}) {
        SCOPED_TRACE(zombie ? "the killed run is a zombie" : "its id is another process's");
        makeRecoveryFolder("Folioset", 2);
        // A process that never registered stands under the id of a line.
        auto killed = zombie ? otherRun() : std::unique_ptr<CHoldingChild>(new CHoldingChild([] { return true; }));
        if (zombie)
            killed->Kill();
        else
            writeInstanceFile(line(killed->Pid()));
        ASSERT_EQ(0, ::kill(killed->Pid(), 0)) << "the id still names a process";
        auto window = makeWindow();
        EXPECT_EQ(1, boxTexts.size()) << "the recovery question";
        EXPECT_EQ(line(::getpid()), instanceFile()) << "the file starts anew";
        window.reset();
        killed.reset();
        boxTexts.clear();
        QDir(recoveryBase).removeRecursively();
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
    }
    // A live run's mark is seen, whoever asks.
    auto live = otherRun();
    EXPECT_TRUE(CInstanceFile(tmp + "/folioset.pid").isOtherInstanceRunning());
    live.reset();
    EXPECT_FALSE(CInstanceFile(tmp + "/folioset.pid").isOtherInstanceRunning());
}

// This run's own line, marked or not, never names another run.
TEST_F(HousekeepingTest, ThisRunsOwnIdIsNoOtherRun)
{
    const QString file = tmp + "/folioset.pid";
    ASSERT_TRUE(CInstanceFile(file).append(::getpid()));
    EXPECT_EQ(line(::getpid()), instanceFile());
    EXPECT_FALSE(CInstanceFile(file).isOtherInstanceRunning()) << "marked";
    writeInstanceFile(QByteArray::number(::getpid()) + " unmarked\n");
    EXPECT_FALSE(CInstanceFile(file).isOtherInstanceRunning()) << "unmarked";
}

// A run the system refuses its mark (here: it has no descriptor left for
// it) is judged by its id: alive while its process runs, gone once it ended.
TEST_F(HousekeepingTest, ARunRefusedItsMarkLivesWhileItsProcessRuns)
{
    const QString file = tmp + "/folioset.pid";
    CHoldingChild refused([file] {
        CInstanceFile instance(file);
        struct rlimit limit;
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 64);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
        while (::open("/dev/null", O_RDONLY) >= 0) {
        }
        return instance.append(::getpid());
    });
    ASSERT_TRUE(refused.Taken());
    EXPECT_EQ(QByteArray::number(refused.Pid()) + " unmarked\n", instanceFile());
    EXPECT_TRUE(CInstanceFile(file).isOtherInstanceRunning());
    refused.Kill();
    EXPECT_FALSE(CInstanceFile(file).isOtherInstanceRunning()) << "a zombie is no run";
}

// A run that opened a web page and was killed: the browser it started lives
// on, and the middle process that waited for it never ran another program.
// Neither keeps the run's mark.
TEST_F(HousekeepingTest, ABrowserARunOpenedDoesNotKeepTheKilledRunAlive)
{
    const QString file = tmp + "/folioset.pid";
    const QString bin = tmp + "/bin";
    const QString started = tmp + "/browser.pid";
    QDir().mkpath(bin);
    {
        QFile script(bin + "/gnome-www-browser");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ > \"$BROWSER_PID_FILE.part\"\nmv \"$BROWSER_PID_FILE.part\" "
                     "\"$BROWSER_PID_FILE\"\nexec sleep 120\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        ::setenv("PATH", QFile::encodeName(bin + ":/usr/bin:/bin").constData(), 1);
        ::setenv("BROWSER_PID_FILE", QFile::encodeName(started).constData(), 1);
        if (!CInstanceFile(file).append(::getpid()))
            ::_exit(1);
        CAppLauncher::OpenGnomeBrowser(L"http://127.0.0.1/");
        ::_exit(0);
    }
    // Up to a minute for the browser to start, however loaded the machine.
    pid_t browser = 0;
    for (int i = 0; i < 6000 && browser == 0; ++i) {
        QFile pidFile(started);
        if (pidFile.open(QIODevice::ReadOnly))
            browser = pidFile.readAll().trimmed().toInt();
        else
            ::usleep(10000);
    }
    ASSERT_GT(browser, 0) << "the browser never started";
    EXPECT_TRUE(CInstanceFile(file).isOtherInstanceRunning()) << "the run lives";
    ::kill(run, SIGKILL);
    ::waitpid(run, nullptr, 0);
    EXPECT_EQ(0, ::kill(browser, 0)) << "the browser lives on";
    EXPECT_FALSE(CInstanceFile(file).isOtherInstanceRunning()) << "the killed run counts as alive";
    ::kill(browser, SIGKILL);
}

TEST(InstanceFileTest, UnreadableOrUnwritableFileCountsAsNoRun)
{
    CInstanceFile missingFolder(AppTestEnvironment::root() + "/no/such/folder/folioset.pid");
    EXPECT_FALSE(missingFolder.isOtherInstanceRunning());
    EXPECT_FALSE(missingFolder.append(::getpid()));
}

TEST_F(HousekeepingTest, WindowIsTheFoliosetEndpointWhileItLives)
{
    FakeIPCChannel channel;
    auto window = makeWindow();
    ASSERT_NE(nullptr, window->appController());
    EXPECT_EQ(window->appController(), channel.endpoint(FindWindow(L"FoliosetWndClass")));
    window.reset();
    EXPECT_EQ(nullptr, channel.endpoint(FindWindow(L"FoliosetWndClass")));
}

TEST_F(HousekeepingTest, DocumentsWorkWhereTheNextStartLooksForThem)
{
    QString working;
    {
        auto window = makeWindow();
        ASSERT_TRUE(window->currentDocument());
        working = qs(window->currentDocument()->GetWorkingDirectory());
        EXPECT_EQ(recoveryBase, QFileInfo(working).path());
    }
    EXPECT_FALSE(QFileInfo::exists(working));
    // A crashed run's folder survives the next run's clean-up.
    makeRecoveryFolder("Folioset", 2);
    writeInstanceFile(line(endedProcess()));
    auto window = makeWindow();
    EXPECT_EQ(1, boxTexts.size());
}
