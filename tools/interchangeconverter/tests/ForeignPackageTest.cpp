// Packages made elsewhere: only a package's own entries come in, text keeps
// its blanks and character references, a default SVG namespace is SVG, and
// nesting too deep or nothing readable is refused with a message.
#include "ConverterProcess.h"
#include "ImportFixture.h"
#include "ZipTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Builds packages and bare content files in a temporary folder, imports them, and opens the saved
// lesson again to see what came in and what stayed out. Packages go through ParseZipFile or
// through the converter program itself; bare content files go through Parse, in most tests by way
// of Import. Objects and links are looked up by index, and the tests count on these following the
// order of the elements in the content. A refusal is checked by its result or exit code, by the
// exact reason, and by no lesson having been written.
QString ForeignPlainText(IAnnotation4Base* object)
{
    CStringProp text(27);
    // A missing object or a failed read gives an empty string, so the caller's check fails instead
    // of crashing.
    return object && SUCCEEDED(object->GetProperty(&text)) ? QString(text.m_value) : QString();
}

// Counts what the lesson really holds, so a file that was copied in but whose link was dropped
// still shows.
unsigned ForeignAttachments(SavedLesson& lesson)
{
    CAtlArray<tagATTACHMENT_ID> ids;
    lesson.document->GetAttachmentsModel()->GetAttachmentIDs(ids);
    return static_cast<unsigned>(ids.GetCount());
}

// The system's temporary folder is shared, so any other process that makes or removes such a
// folder between two calls changes the answer too.
QStringList WorkFolders()
{
    return QDir(QDir::tempPath()).entryList(QStringList() << "iwbfilter*", QDir::Dirs);
}

// Every group opened is closed again, so the depth is the only thing to object to. Each level adds
// 7 characters to open and 8 to close: a depth of 50000 makes about 750,000 characters, while a
// depth of 1 is an ordinary small document.
std::string Nested(int depth)
{
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "<svg:g>";
    for (int i = 0; i < depth; ++i)
        body += "</svg:g>";
    return Document(QString::fromStdString(body)).toStdString();
}

// Fixtures of this file's own: a suite's fixture must be one class.
class ForeignContent : public ImportContent
{
};

class ForeignPackage : public ImportContent
{
protected:
    // Zips the entries over the previous foreign.iwb and converts the result to lesson(). The
    // reason is filled in only when a caller asks for it, and is read before the importer goes out
    // of scope.
    int ConvertPackage(const std::vector<ziptest::Entry>& entries, QString* reason = nullptr)
    {
        const QString package = folder.filePath("foreign.iwb");
        ziptest::makeZip(package.toStdString(), entries);
        // A lesson left by an earlier call would make a refusal look as if it had written one.
        QFile::remove(lesson());
        CParseIWBFile importer(Path(package), Path(lesson()));
        const int result = importer.ParseZipFile();
        if (reason)
            *reason = QString::fromStdString(importer.GetFailureReason());
        return result;
    }
    QString lesson() const { return folder.filePath("foreign.folioset"); }
};

// The files beside the package really exist, so a reference resolved against the package's folder
// instead of its entries would find them and raise the counts below.
TEST_F(ForeignPackage, APackagesLinksAndImagesComeOnlyFromItsOwnEntries)
{
    // Beside the package, not in it: the user's own files.
    WriteFile(folder.filePath("beside.txt"), "the user's notes");
    QDir().mkpath(folder.filePath("images"));
    WritePicture(folder.filePath("images/secret.png"));
    const std::string content =
        Document("<svg:a xlink:href=\"inside.txt\"><svg:rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/></svg:a>"
                 "<svg:a xlink:href=\"beside.txt\"><svg:rect x=\"2\" y=\"2\" width=\"9\" height=\"9\"/></svg:a>"
                 "<svg:image xlink:href=\"images/secret.png\" x=\"1\" y=\"1\" width=\"8\" height=\"6\"/>")
            .toStdString();
    ASSERT_EQ(ConvertPackage({{"content.xml", content}, {"inside.txt", "packed notes"}}), 0);
    SavedLesson saved(lesson());
    ASSERT_TRUE(saved.opened);
    // Three elements go in and two come out: a rectangle stays even when its link is refused, but
    // an image without its picture is dropped.
    ASSERT_EQ(saved.Objects(0), 2u) << "the picture beside the package is not the package's";
    EXPECT_EQ(saved.Link(0, 0), QString("file://attachments/inside.txt"));
    EXPECT_EQ(saved.Link(0, 1), QString());
    EXPECT_EQ(ForeignAttachments(saved), 1u);
}

TEST_F(ForeignContent, ABareContentFileReadsOnlyPlainFilesInsideItsFolder)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    WriteFile(outside.filePath("secret.txt"), "secret");
    WriteFile(folder.filePath("notes.txt"), "lesson notes");
    QDir().mkpath(folder.filePath(".ssh"));
    WriteFile(folder.filePath(".ssh/id_rsa"), "key");
    WriteFile(folder.filePath(".profile"), "hidden");
    // The link's own name is plain and lies inside the folder; only its resolved target shows that
    // it leads out.
    ASSERT_EQ(::symlink(outside.filePath("secret.txt").toUtf8().constData(),
                        folder.filePath("link.txt").toUtf8().constData()),
              0);
    // Here the folder on the way is the link, so away/secret.txt holds no ".." and still ends up
    // outside.
    ASSERT_EQ(::symlink(outside.path().toUtf8().constData(), folder.filePath("away").toUtf8().constData()), 0);
    // This target stays inside the content file's folder but lies below a hidden one, so the names
    // on the resolved path count as well as the name in the content.
    ASSERT_EQ(::symlink(folder.filePath(".ssh/id_rsa").toUtf8().constData(),
                        folder.filePath("key.txt").toUtf8().constData()),
              0);
    // A folder beside the content file's whose name begins with that
    // folder's name: outside it all the same.
    QTemporaryDir twin(folder.path() + "-twin-XXXXXX");
    ASSERT_TRUE(twin.isValid());
    // Makes sure the twin does test this: comparing bare prefixes, without a separator at the end,
    // would take /tmp/x-twin-ab for something inside /tmp/x.
    ASSERT_TRUE(twin.path().startsWith(folder.path()));
    WriteFile(twin.filePath("secret.txt"), "secret");
    ASSERT_EQ(::symlink(twin.filePath("secret.txt").toUtf8().constData(),
                        folder.filePath("twin.txt").toUtf8().constData()),
              0);
    // Only the first may come in. The checks below rely on that order: index 0 is expected to have
    // a link, and indexes 1 to 6 none.
    const char* hrefs[] = {"notes.txt", "link.txt", "away/secret.txt", ".ssh/id_rsa", ".profile", "key.txt", "twin.txt"};
    const unsigned count = sizeof(hrefs) / sizeof(hrefs[0]);
    QString body;
    // Each link wraps an image of pic.png, which is there to be read, so every object survives and
    // object i belongs to hrefs[i] even when its link is refused.
    for (const char* href : hrefs)
        body += QString("<svg:a xlink:href=\"%1\">").arg(href) + Image(href) + "</svg:a>";
    SavedLesson saved(Import(body));
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), count);
    EXPECT_EQ(saved.Link(0, 0), QString("file://attachments/notes.txt")) << "a plain file beside it comes in";
    for (unsigned i = 1; i < count; ++i)
        EXPECT_EQ(saved.Link(0, i), QString()) << "link " << hrefs[i];
    EXPECT_EQ(ForeignAttachments(saved), 1u);
}

TEST_F(ForeignContent, AContentFileBelowAHiddenFolderStillGetsThePlainFilesBesideIt)
{
    // Where a user's own programs keep their files: only the names below
    // the content file's folder are the lesson's.
    const QString kept = folder.filePath(".local/share/lessons");
    ASSERT_TRUE(QDir().mkpath(kept));
    WritePicture(kept + "/pic.png");
    WriteFile(kept + "/notes.txt", "lesson notes");
    const QString xml = kept + "/content.xml";
    WriteFile(xml, Document("<svg:a xlink:href=\"notes.txt\">" + Image("linked") + "</svg:a>").toUtf8());
    const QString lesson = folder.filePath("lesson.folioset");
    // Import always writes content.xml directly into the fixture's folder, so this test drives the
    // importer itself.
    CParseIWBFile importer(Path(xml), Path(lesson));
    ASSERT_EQ(importer.Parse(Path(xml)), 0);
    SavedLesson saved(lesson);
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 1u) << "the picture beside the content file";
    EXPECT_EQ(saved.Link(0, 0), QString("file://attachments/notes.txt"));
    EXPECT_EQ(ForeignAttachments(saved), 1u);
}

// Notes whether anyone opens what the path names (a pipe or a folder) while
// it watches: the kernel reports every open, however short, so a reader
// that should never have come shows every time. A reader blocked in the
// open of a pipe is let go at once (a writer comes and goes), so that it
// shows as a failure, not a hang.
class OpenWatch
{
public:
    explicit OpenWatch(const QString& path) : m_path(QFile::encodeName(path).toStdString())
    {
        // Without IN_NONBLOCK the read in stop() would wait forever when nobody had opened the
        // path.
        m_notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The watch is in place before the constructor returns, so opens made after that are
        // queued by the kernel until stop() reads them.
        m_watching = m_notify >= 0 && ::inotify_add_watch(m_notify, m_path.c_str(), IN_OPEN) >= 0;
        struct stat info {};
        // Only opening a pipe can block a reader until a writer comes, so other targets need no
        // thread.
        if (::stat(m_path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
            return;
        m_thread = std::thread([this] {
            while (!m_stop) {
                // With O_NONBLOCK, opening a pipe for writing fails at once while nobody has it
                // open for reading. These attempts therefore leave no open event of their own
                // unless a reader is there, which is the failure being looked for.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // Also covers a test that returns early from a failed ASSERT: destroying a thread that is
    // still joinable would end the whole program. A second stop() does no harm, as the thread is
    // already joined and the earlier answer is kept.
    ~OpenWatch()
    {
        stop();
        if (m_notify >= 0)
            ::close(m_notify);
    }
    bool watching() const { return m_watching; }
    // Whether anyone opened it.
    bool stop()
    {
        // The thread is ended first, so that none of its opens can come after the events have been
        // read.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // The buffer is read as inotify_event records, so it must be aligned like one.
        alignas(struct inotify_event) char events[4096];
        // Reads until the queue is empty, when the non-blocking read returns -1. Without a valid
        // descriptor the loop is skipped.
        while (m_notify >= 0) {
            const ssize_t got = ::read(m_notify, events, sizeof events);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
                m_opened = m_opened || (event->mask & IN_OPEN);
                // Records vary in length: a fixed header of 16 bytes, then len bytes of name. A
                // header followed by 16 bytes of name moves on by 32. For a watched folder,
                // opening something inside it is reported as well.
                at += ssize_t(sizeof(struct inotify_event) + event->len);
            }
        }
        return m_opened;
    }

private:
    const std::string m_path;
    int m_notify = -1;
    bool m_watching = false;
    bool m_opened = false;
    // Written by the test's thread while the watching thread reads it, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// What a link beside the content file leads to must be a plain file: a pipe,
// a folder or a device there is refused before anything opens it.
TEST_F(ForeignContent, ALinkToAPipeAFolderOrADeviceBesideTheContentFileIsNeverOpened)
{
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString shelf = folder.filePath("shelf");
    ASSERT_TRUE(QDir().mkpath(shelf));
    struct Case {
        const char* what;
        QString target;
    };
    std::vector<Case> cases = {{"a pipe", pipe}, {"a folder", shelf}};
    // A device node of its own (the null device's numbers), where the user
    // may make one: opens of the system's own come from everywhere.
    const QString device = folder.filePath("device");
    // Making a device node usually takes special rights, so a failure here leaves the case out
    // instead of failing the test.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({"a device", device});
    else
        std::printf("no device node may be made here: the device case is left out\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = folder.filePath("notes.txt");
        // Removes the link of the previous case, not what it points to; otherwise symlink would
        // fail because the name exists.
        QFile::remove(link);
        ASSERT_EQ(::symlink(c.target.toUtf8().constData(), link.toUtf8().constData()), 0);
        WriteFile(folder.filePath("plain.txt"), "lesson notes");
        // The content names the target twice, once through the link notes.txt and once by its own
        // name, so both ways to it are covered.
        const QString named = QFileInfo(c.target).fileName();
        OpenWatch watch(c.target);
        // With no working watch, the check that nothing was opened would pass without proving
        // anything.
        ASSERT_TRUE(watch.watching());
        const QString lesson = Import("<svg:a xlink:href=\"notes.txt\">" + Image("linked") + "</svg:a>" +
                                      "<svg:a xlink:href=\"" + named + "\">" + Image("named") + "</svg:a>" +
                                      "<svg:a xlink:href=\"plain.txt\">" + Image("plain") + "</svg:a>");
        // Must come after the import, since stop() reports only the opens up to that moment.
        EXPECT_FALSE(watch.stop()) << "opened for reading";
        SavedLesson saved(lesson);
        ASSERT_TRUE(saved.opened);
        ASSERT_EQ(saved.Objects(0), 3u);
        EXPECT_EQ(saved.Link(0, 0), QString());
        EXPECT_EQ(saved.Link(0, 1), QString());
        EXPECT_EQ(saved.Link(0, 2), QString("file://attachments/plain.txt")) << "what follows still comes in";
    }
}

TEST_F(ForeignContent, TextKeepsItsLeadingBlanksAndCharacterReferences)
{
    // The blanks sit at the borders between runs: "Hello " before the bold part and " after"
    // behind it. Trimming each run would give "Helloboldafter".
    SavedLesson lesson(Import("<svg:text x=\"10\" y=\"20\" font-size=\"24\">Hello <svg:tspan font-weight=\"bold\">"
                              "bold</svg:tspan> after caf&#233; &#x4E2D;</svg:text>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 1u);
    const QString plain = ForeignPlainText(lesson.Object(0, 0));
    // The two references, one decimal and one hexadecimal, are expected as the UTF-8 bytes C3 A9
    // for U+00E9 (233) and E4 B8 AD for U+4E2D.
    EXPECT_TRUE(plain.contains(QString::fromUtf8("Hello bold after caf\xC3\xA9 \xE4\xB8\xAD"))) << plain.toStdString();
}

TEST_F(ForeignContent, ElementsAreKnownByTheirNamespaceWhateverTheirPrefix)
{
    // Four elements, one of each kind, which is where the 4 expected below comes from.
    const QString objects = "<rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/><text x=\"10\" y=\"40\">words</text>"
                            "<image xlink:href=\"pic.png\" x=\"10\" y=\"20\" width=\"40\" height=\"30\"/>"
                            "<polyline points=\"0,0 5,5 9,0\" stroke=\"#ff0000\"/>";
    QString prefixed = objects;
    // Only element names change; the xlink:href attribute keeps its prefix. "<text" does not match
    // inside "</text", so the closing tag needs its own replacement.
    prefixed.replace("<rect", "<s:rect").replace("<text", "<s:text").replace("</text", "</s:text");
    prefixed.replace("<image", "<s:image").replace("<polyline", "<s:polyline");
    // In the last case svg:rect looks right by name but belongs to another namespace, so the page
    // stays empty. The import still succeeds, because s:svg itself is SVG.
    const struct {
        const char* label;
        QString document;
        unsigned objects;
    } cases[] = {
        {"default namespace",
         "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewbox=\"0 0 800 600\">" + objects + "</svg>",
         4},
        {"a prefix of its own",
         "<?xml version=\"1.0\"?><iwb xmlns:s=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><s:svg viewbox=\"0 0 800 600\">" + prefixed + "</s:svg></iwb>",
         4},
        {"svg: bound to another namespace",
         "<?xml version=\"1.0\"?><iwb xmlns:svg=\"http://example.org/not-svg\" xmlns:s=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><s:svg><svg:rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"
         "</s:svg></iwb>",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString xml = folder.filePath("content.xml");
        WriteFile(xml, c.document.toUtf8());
        const QString lesson = folder.filePath("namespaces.folioset");
        QFile::remove(lesson);
        CParseIWBFile importer(Path(xml), Path(lesson));
        ASSERT_EQ(importer.Parse(Path(xml)), 0);
        SavedLesson saved(lesson);
        ASSERT_TRUE(saved.opened);
        EXPECT_EQ(saved.Objects(0), c.objects);
    }
}

TEST_F(ForeignContent, AFileWithNothingReadableFailsAndWritesNothing)
{
    const QString xml = folder.filePath("content.xml");
    // Nothing here declares the SVG namespace, so neither the page nor the rectangle is
    // recognised, however familiar the names.
    WriteFile(xml, "<?xml version=\"1.0\"?><iwb><page><rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/></page></iwb>");
    const QString lesson = folder.filePath("nothing.folioset");
    CParseIWBFile importer(Path(xml), Path(lesson));
    EXPECT_EQ(importer.Parse(Path(xml)), static_cast<int>(E_FAIL));
    EXPECT_FALSE(QFile::exists(lesson));
    EXPECT_EQ(importer.GetFailureReason(), "the file holds nothing this converter can read");
}

TEST_F(ForeignPackage, DeepNestingIsRefusedAndLeavesNoWorkFolder)
{
    // Folders left by other runs may already be there, so the comparison is with this list and not
    // with an empty one.
    const QStringList before = WorkFolders();
    QString reason;
    EXPECT_LT(ConvertPackage({{"content.xml", Nested(50000)}}, &reason), 0);
    EXPECT_EQ(reason, QString("elements are nested too deeply"));
    EXPECT_FALSE(QFile::exists(lesson()));
    EXPECT_EQ(WorkFolders(), before);
}

TEST_F(ForeignPackage, TheProgramNamesTheFileAndTheReasonOfARefusal)
{
    const QString deep = folder.filePath("deep.iwb");
    ziptest::makeZip(deep.toStdString(), {{"content.xml", Nested(50000)}});
    const QString empty = folder.filePath("empty.iwb");
    ziptest::makeZip(empty.toStdString(), {{"content.xml", "<?xml version=\"1.0\"?><other/>"}});
    const QString noContent = folder.filePath("nocontent.iwb");
    ziptest::makeZip(noContent.toStdString(), {{"images/pic.png", "not a page"}});
    const QString outside = folder.filePath("outside.iwb");
    // The content itself is readable, so only the entry that climbs out of the package can cause
    // the refusal.
    ziptest::makeZip(outside.toStdString(), {{"content.xml", Nested(1)}, {"../escaped.txt", "outside"}});
    const struct {
        QString package;
        const char* reason;
    } cases[] = {{deep, "elements are nested too deeply"},
                 {empty, "the file holds nothing this converter can read"},
                 {noContent, "the package holds no content file"},
                 {outside, "the package is damaged or names a file outside itself"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {c.package, lesson()});
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, 0);
        // The captured output is compared whole, so any extra line would fail the test too.
        EXPECT_EQ(QString::fromUtf8(run.output), c.package + ": " + c.reason + ".  Unable to continue.\n");
        EXPECT_FALSE(QFile::exists(lesson()));
    }
}

} // namespace
