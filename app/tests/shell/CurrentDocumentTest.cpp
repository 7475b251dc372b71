#include "CurrentDocumentTestSupport.h"

#include "AnnotationKinds.h"
#include "DocumentUtils.h"
#include "FileAccessOverride.h"
#include "FoliosetContext.h"
#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "IWhiteboardPage3.h"
#include "ToolManager.h"
#include "ToolTypes.h"
#include "WhiteBoardView.h"
#include "ziphelper.h"
#include "OVSidePageDockWidget.h"
#include "PipeWatch.h"

#include "ZipArchive.h"

#include <QAction>
#include <QElapsedTimer>
#include <QToolButton>
#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <utility>

#include <sys/stat.h>

namespace {

const QString kCantOpen = "Can't open the file. \nIf it was created with a newer version of Folioset software, try "
                          "saving it as a version %1 document.";

// A container of one deflated page entry that states, in its 64-bit size
// fields, that it unpacks to stated bytes; it holds stored bytes of data
// (stated is at most a thousand times as much, so that the entry is not
// refused as out of all proportion, only as too large).
void WriteEntryStating(const QString& path, quint64 stated, int stored)
{
    QByteArray bytes;
    auto put = [&bytes](quint64 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    const QByteArray name("page0.svg");
    auto sizes = [&] {
        put(1, 2); // the 64-bit sizes
        put(16, 2);
        put(stated, 8);
        put(quint64(stored), 8);
    };
    // The entry's local header, or its record in the central directory.
    auto header = [&](bool centralRecord) {
        put(centralRecord ? 0x02014b50 : 0x04034b50, 4);
        if (centralRecord)
            put(45, 2); // made by
        put(45, 2);
        put(0, 2);
        put(8, 2);
        put(0, 4);
        put(0, 4);
        put(0xFFFFFFFFu, 4);
        put(0xFFFFFFFFu, 4);
        put(quint64(name.size()), 2);
        put(20, 2);
        if (centralRecord) {
            // No comment, disk 0, no attributes, the entry at offset 0.
            put(0, 2);
            put(0, 2);
            put(0, 2);
            put(0, 4);
            put(0, 4);
        }
        bytes.append(name);
        sizes();
    };
    header(false);
    bytes.append(QByteArray(stored, '\0'));
    const quint64 central = quint64(bytes.size());
    header(true);
    const quint64 end = quint64(bytes.size());
    put(0x06054b50, 4);
    put(0, 2);
    put(0, 2);
    put(1, 2);
    put(1, 2);
    put(end - central, 4);
    put(central, 4);
    put(0, 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(qint64(bytes.size()), file.write(bytes));
}

OVCommandArgs ArgumentsNaming(const QString& lesson);

} // namespace

TEST_F(CurrentDocumentTest, ALessonIsMadeSavedAndReopenedWithItsPages)
{
    change();
    ASSERT_EQ(2u, pages());
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveDocument());
    const QString path = work + "/lesson.folioset";
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(path, currentPath());
    EXPECT_FALSE(document().IsDirty());
    EXPECT_EQ("lesson - Orvel Folioset", window->windowTitle());
    EXPECT_EQ(QStringList{path}, recentFiles());
    EXPECT_EQ(1, view.committed);

    window->SlotNewDocument();
    EXPECT_TRUE(currentPath().isEmpty());
    EXPECT_EQ(1u, pages());
    EXPECT_TRUE(shown.empty()) << "nothing unsaved, nothing asked";

    ASSERT_TRUE(window->OpenDocument(path));
    EXPECT_EQ(path, currentPath());
    EXPECT_EQ(2u, pages());
    EXPECT_EQ(window->currentDocument(), DocumentUtils::getCurrentFoliosetDocument());
    EXPECT_FALSE(lockableFromChild(path)) << "the opened file stays locked";

    // The file that is current already opens nothing and says nothing.
    const IFoliosetDocumentPtr before = window->currentDocument();
    EXPECT_FALSE(window->OpenDocument(path));
    EXPECT_EQ(before, window->currentDocument());
    EXPECT_TRUE(shown.empty());
}

TEST_F(CurrentDocumentTest, AFailedOpenKeepsThePreviousDocumentAndItsLock)
{
    const QString kept = saveFixture("kept.folioset");
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(kept));
    const IFoliosetDocumentPtr previous = window->currentDocument();
    QFile junk(work + "/junk.folioset");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a container");
    junk.close();
    // The converter runs but leaves something that does not unpack: the
    // library's general failure, which is no cancel.
    makeConverter("interchangeconverter", "printf garbage > \"$2\"");
    QFile(work + "/board.iwb").open(QIODevice::WriteOnly);

    struct Case {
        QString file;
        QString message;
    };
    const std::vector<Case> cases = {
        {work + "/missing.folioset", "The file " + work + "/missing.folioset cannot be found."},
        {junk.fileName(), "The file " + junk.fileName() + " is no Folioset lesson: what it holds is of another kind."},
        {work + "/board.iwb", kCantOpen.arg(OVAppInfo::applicationVersion())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        shown.clear();
        EXPECT_FALSE(window->OpenDocument(c.file));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
        EXPECT_EQ(c.message, shown[0].text);
        EXPECT_EQ(previous, window->currentDocument());
        EXPECT_FALSE(lockableFromChild(kept));
        EXPECT_TRUE(window->isEnabled() && window->whiteboardView()->isEnabled());
    }

    // A converter that fails says so first; the window's own warning follows.
    makeConverter("interchangeconverter", "exit 3");
    shown.clear();
    EXPECT_FALSE(window->OpenDocument(work + "/board.iwb"));
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ("Folioset was unable to convert some files.  The IWB File Converter failed.", shown[0].text);
    EXPECT_EQ(QMessageBox::Warning, shown[1].icon);
    EXPECT_EQ(kCantOpen.arg(OVAppInfo::applicationVersion()), shown[1].text);
    EXPECT_EQ(previous, window->currentDocument());
}

// Whichever way the teacher asks for a file that goes through a converter,
// a conversion that fails is told by the converter, then by the window, and
// the lesson on the board stays.
TEST_F(CurrentDocumentTest, AFailedConversionIsToldByTheConverterThenByTheWindowOnEveryRoute)
{
    const QString kept = saveFixture("kept.folioset");
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(kept));
    QFile(work + "/board.iwb").open(QIODevice::WriteOnly);
    QFile(work + "/old.qvk").open(QIODevice::WriteOnly);

    enum Route { Import, Open, Recent, CommandLine };
    struct Case {
        const char* route;
        Route how;
        QString file;
        QString converter; // the program in the tools folder; none when empty
        QString body;
        QString said;
    };
    const QString failed = "Folioset was unable to convert some files.  The %1 failed.";
    const std::vector<Case> cases = {
        {"File > Import", Import, work + "/board.iwb", "interchangeconverter", "exit 3",
         failed.arg("IWB File Converter")},
        {"File > Open", Open, work + "/old.qvk", "legacyconverter", "exit 0", failed.arg("Legacy Folioset File Converter")},
        {"the recent files", Recent, work + "/board.iwb", QString(), QString(),
         "Folioset was unable to convert some files.  The IWB File Converter is missing from the Folioset install "
         "folder."},
        {"the command line", CommandLine, work + "/old.qvk", "legacyconverter", "exit 2",
         failed.arg("Legacy Folioset File Converter")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        QDir(tools).removeRecursively();
        QDir().mkpath(tools);
        if (!c.converter.isEmpty())
            makeConverter(c.converter, c.body);
        shown.clear();
        IFoliosetDocumentPtr previous = window->currentDocument();
        switch (c.how) {
        case Import:
            answerFileDialog(c.file);
            window->importAction()->trigger();
            break;
        case Open:
            answerFileDialog(c.file);
            window->openAction()->trigger();
            break;
        case Recent:
            QSettings().setValue(FoliosetSettings::RecentFileListKey, QStringList{c.file});
            window->UpdateRecentFileList();
            window->recentFileAction(0)->trigger();
            break;
        case CommandLine: {
            window.reset();
            AppTestEnvironment::resetForNewWindow();
            window.reset(new CMainWindow(nullptr, ArgumentsNaming(c.file)));
            window->setDocumentCommandsView(&view);
            previous = window->currentDocument();
            // The start's work runs whole within one pass of the loop.
            QElapsedTimer waited;
            waited.start();
            while (shown.empty() && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            break;
        }
        }
        // Each box as its icon and its text, in the order they came.
        std::vector<std::string> boxes;
        for (const ShownBox& box : shown)
            boxes.push_back(std::string(box.icon == QMessageBox::Critical  ? "critical: "
                                        : box.icon == QMessageBox::Warning ? "warning: "
                                                                           : "other: ") +
                            box.text.toStdString());
        const std::vector<std::string> expected = {
            "critical: " + c.said.toStdString(),
            "warning: " + kCantOpen.arg(OVAppInfo::applicationVersion()).toStdString()};
        EXPECT_EQ(expected, boxes);
        EXPECT_EQ(previous, window->currentDocument());
    }
}

// Lesson files that hold nothing, or no lesson, are told what is true of
// each; an empty one opens as a new lesson under its name, and says so.
TEST_F(CurrentDocumentTest, ALessonFileThatHoldsNoLessonIsToldWhatItIs)
{
    const QString kept = saveFixture("kept.folioset");
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(kept));
    const IFoliosetDocumentPtr previous = window->currentDocument();

    QFile cut(work + "/cut.folioset");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(kept);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    cut.write(whole.readAll().left(int(whole.size() / 2)));
    cut.close();
    QFile sparse(work + "/sparse.folioset");
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(2LL << 30));
    sparse.close();
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(work + "/picture.png", "PNG"));
    ASSERT_TRUE(QFile::rename(work + "/picture.png", work + "/picture.folioset"));
    QFile(work + "/readme.txt").open(QIODevice::WriteOnly);
    {
        CZipArchive other;
        other.Open((work + "/other.folioset").toStdString(), CZipArchive::zipCreate);
        other.AddNewFile((work + "/readme.txt").toStdString(), L"readme.txt");
        other.Close();
    }
    // Past the most an archive may unpack to, told in its own unit.
    WriteEntryStating(work + "/huge.folioset", CZipArchive::kDefaultExtractionLimit + (1ULL << 30), 6 << 20);
    struct Case {
        QString file;
        QString message;
    };
    const std::vector<Case> cases = {
        {work + "/cut.folioset", "The file " + work + "/cut.folioset is damaged: it is cut short, or its contents "
                                                       "do not unpack."},
        {work + "/sparse.folioset",
         "The file " + work + "/sparse.folioset is no Folioset lesson: what it holds is of another kind."},
        {work + "/picture.folioset",
         "The file " + work + "/picture.folioset is no Folioset lesson: what it holds is of another kind."},
        {work + "/other.folioset", "The file " + work + "/other.folioset holds no lesson: it has neither a list of "
                                                         "pages nor any page."},
        {work + "/huge.folioset",
         "The file " + work + "/huge.folioset cannot be opened: unpacked, it would take more than 4 GB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        shown.clear();
        EXPECT_FALSE(window->OpenDocument(c.file));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
        EXPECT_EQ(c.message.toStdString(), shown[0].text.toStdString());
        EXPECT_EQ(previous, window->currentDocument());
    }
    QFile::remove(work + "/sparse.folioset");

    const QString empty = work + "/empty.folioset";
    QFile(empty).open(QIODevice::WriteOnly);
    shown.clear();
    ASSERT_TRUE(window->OpenDocument(empty));
    EXPECT_EQ(empty, currentPath());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Information, shown[0].icon);
    EXPECT_EQ("The file " + empty + " is empty: it holds no lesson. It opens as a new lesson, which Save writes "
                                    "into it.",
              shown[0].text);
}

// A pipe named as the lesson is not waited on, nor opened as a blank lesson;
// a lesson the user may not read is told as such, with the system's reason,
// and not first announced as a read-only copy. The lesson open stays.
TEST_F(CurrentDocumentTest, ALessonThatIsNoFileOrCannotBeReadIsToldWhy)
{
    const QString kept = saveFixture("kept.folioset");
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(kept));
    const IFoliosetDocumentPtr previous = window->currentDocument();
    const QString pipe = work + "/pipe.folioset";
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    shown.clear();
    EXPECT_FALSE(window->OpenDocument(pipe));
    EXPECT_FALSE(watch.OpenedToRead());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_EQ("The file " + pipe + " cannot be opened: it is not a file but a folder, a pipe or a device.",
              shown[0].text);
    EXPECT_EQ(previous, window->currentDocument());

    const QString closed = work + "/closed.folioset";
    ASSERT_TRUE(QFile::copy(kept, closed));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(closed).constData(), 0));
    shown.clear();
    bool opened = true;
    {
        WithoutFileAccessOverride rights;
        if (!rights.Active())
            GTEST_SKIP() << "the right to read every file could not be given up";
        opened = window->OpenDocument(closed);
    }
    EXPECT_FALSE(opened);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_EQ("The file " + closed + " cannot be read: Permission denied.", shown[0].text);
    EXPECT_EQ(previous, window->currentDocument());
}

TEST_F(CurrentDocumentTest, ALessonWithAnUnreadablePageOpensWithAWarningAndTheFileUnchanged)
{
    change();
    const QString lesson = saveFixture("damaged.folioset");
    window->SlotNewDocument();
    const QString broken = work + "/page0.svg";
    QFile page(broken);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<svg><g class=\"foreground\"><polyline");
    page.close();
    ASSERT_TRUE(CZipHelper::ReplaceFileInArchive(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(broken))));
    QFile file(lesson);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_TRUE(shown[0].text.startsWith("Some pages of this file could not be read")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QRegularExpression("\\(page [12]\\)"))) << "the page is named";
    EXPECT_EQ(2u, pages()) << "the unreadable page keeps its place, empty";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(before, file.readAll());
}

// A lesson holding its manifest twice, the second empty (a damaged file),
// opens with its pages and says that it is damaged.
TEST_F(CurrentDocumentTest, ALessonHoldingAPartTwiceOpensWithAWarningThatItIsDamaged)
{
    change();
    const QString lesson = saveFixture("twice.folioset");
    window->SlotNewDocument();
    const QString empty = work + "/empty.xml";
    QFile(empty).open(QIODevice::WriteOnly);
    {
        // The zip kit adds no second entry of a name: it goes in under a name
        // one letter off, changed in the archive's bytes afterwards.
        CZipArchive archive;
        archive.Open(lesson.toStdString(), CZipArchive::zipOpen);
        archive.AddNewFile(empty.toStdString(), L"imsmanifest.xmQ");
        archive.Close();
    }
    QFile file(lesson);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("imsmanifest.xmQ", "imsmanifest.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_TRUE(shown[0].text.startsWith("This file is damaged")) << shown[0].text.toStdString();
    EXPECT_EQ(2u, pages());
}

TEST_F(CurrentDocumentTest, ALongListOfUnreadablePagesIsCutShortInTheWarning)
{
    const QString lesson = saveFixture("holes.folioset");
    window->SlotNewDocument();
    // The manifest names 25 pages; the lesson holds only the first.
    QByteArray entries;
    for (int i = 0; i < 25; ++i)
        entries += "<file href=\"page" + QByteArray::number(i) + ".svg\"/>";
    const QString manifest = work + "/imsmanifest.xml";
    QFile file(manifest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><manifest><organizations/><resources><resource identifier=\"pages\">" +
               entries + "</resource></resources></manifest>");
    file.close();
    ASSERT_TRUE(CZipHelper::ReplaceFileInArchive(COrvelFilePath(CAtlString(lesson)), L"imsmanifest.xml",
                                                 COrvelFilePath(CAtlString(manifest))));
    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    EXPECT_EQ(25u, pages());
    ASSERT_EQ(1u, shown.size());
    EXPECT_TRUE(shown[0].text.contains("(pages 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "
                                       "21, and 4 more)"))
        << shown[0].text.toStdString();
}

// Groups nested thousands deep (made elsewhere) open, show, save and open
// again: reading, drawing and writing them once took minutes.
TEST_F(CurrentDocumentTest, ALessonWithGroupsNestedFiveThousandDeepOpensShowsAndSaves)
{
    // As the program registers them at start: groups and strokes are built, not kept.
    RegisterBuiltInAnnotationKinds();
    change();
    const QString lesson = saveFixture("deep.folioset");
    window->SlotNewDocument();
    QByteArray nested;
    for (int i = 0; i < 5000; ++i)
        nested += "<g class=\"group\">";
    nested += "<polyline points=\"10,10 50,50 90,20\" stroke=\"#ff0000\" stroke-width=\"3\"/>";
    for (int i = 0; i < 5000; ++i)
        nested += "</g>";
    const QString deep = work + "/page0.svg";
    QFile page(deep);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<?xml version=\"1.0\"?><svg width=\"1024\" height=\"768\"><g class=\"foreground\">" + nested +
               "</g></svg>");
    page.close();
    ASSERT_TRUE(CZipHelper::ReplaceFileInArchive(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(deep))));

    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text.toStdString());
    EXPECT_EQ(2u, pages());
    window->show();
    EXPECT_FALSE(window->whiteboardView()->grab().isNull());
    document().SetDirty(true);
    ASSERT_TRUE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(lesson))));
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(lesson));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(2u, pages());
}

namespace {

// A small, valid PNG picture (one red pixel, stored: pictures are not deflated).
QByteArray OnePixelPng()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(CurrentDocumentTest, PicturesMissingOrDamagedInTheLessonAreLeftOutOnSaveAndSaidOnce)
{
    const QString lesson = saveFixture("pictures.folioset");
    window->SlotNewDocument();
    // The page names a picture the archive lacks and one whose entry fails
    // its check, beside a good one.
    const QString unpacked = work + "/unpacked";
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_TRUE(CZipHelper::GetSingleFileFromZip(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(unpacked + "/page0.svg")), false));
    QByteArray page = ReadAll(unpacked + "/page0.svg");
    QByteArray pictures;
    for (const char* name : {"missing", "damaged", "good"})
        pictures += QByteArray("<image x=\"10\" y=\"10\" width=\"50\" height=\"50\" xlink:href=\"images/") + name +
                    ".png\"/>";
    const int end = page.lastIndexOf("</svg>");
    ASSERT_GT(end, 0);
    page.insert(end, "<g class=\"foreground\">" + pictures + "</g>");
    WriteAll(unpacked + "/page0.svg", page);
    const QByteArray png = OnePixelPng();
    WriteAll(unpacked + "/good.png", png);
    WriteAll(unpacked + "/damaged.png", png);
    {
        CZipArchive archive;
        archive.Open(lesson.toStdString(), CZipArchive::zipOpen);
        archive.AddNewFile((unpacked + "/page0.svg").toStdString(), L"page0.svg");
        archive.AddNewFile((unpacked + "/good.png").toStdString(), L"images/good.png");
        archive.AddNewFile((unpacked + "/damaged.png").toStdString(), L"images/damaged.png");
        archive.Close();
    }
    // A byte of the damaged picture's entry data is changed: what it holds no
    // longer matches the entry's checksum.
    QByteArray zipBytes = ReadAll(lesson);
    const QByteArray name("images/damaged.png");
    int at = -1;
    for (int from = 0; (at = zipBytes.indexOf(name, from)) >= 0; from = at + 1)
        if (at >= 30 && zipBytes.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4))
            break;
    ASSERT_GT(at, 0) << "no local header of the damaged picture";
    const int extra = uchar(zipBytes[at - 2]) | (uchar(zipBytes[at - 1]) << 8);
    const int data = at + name.size() + extra;
    zipBytes[data + 2] = char(zipBytes[data + 2] ^ 0x5A);
    WriteAll(lesson, zipBytes);

    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    shown.clear();
    document().SetDirty(true);
    ASSERT_TRUE(window->SlotSaveDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_TRUE(shown[0].text.contains("images/missing.png")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("images/damaged.png")) << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains("images/good.png")) << shown[0].text.toStdString();

    // Saving again says nothing new; the good picture stays in the lesson.
    shown.clear();
    document().SetDirty(true);
    ASSERT_TRUE(window->SlotSaveDocument());
    EXPECT_TRUE(shown.empty());
    CZipArchive saved;
    saved.Open(lesson.toStdString(), CZipArchive::zipOpenReadOnly);
    std::vector<std::wstring> names;
    for (WORD i = 0; i < saved.GetCount(); ++i)
        names.push_back(saved.GetEntryName(i));
    saved.Close();
    EXPECT_NE(std::find(names.begin(), names.end(), L"images/good.png"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), L"images/damaged.png"), names.end());

    window->SlotNewDocument();
    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    EXPECT_EQ(lesson, currentPath());
}

TEST_F(CurrentDocumentTest, ALessonThatCannotBeOpenedOffersTheCopyAnInterruptedSaveLeftBesideIt)
{
    change();
    const QString good = saveFixture("good.folioset");
    window->SlotNewDocument();
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const QString lesson = work + "/broken.folioset";
    const QString copy = lesson + "." + QString::number(gone) + ".0.~fsksav";
    ASSERT_TRUE(QFile::rename(good, copy));
    WriteAll(lesson, "not a lesson at all");

    // Refused: nothing changes.
    shown.clear();
    answers = {"OK", "No"};
    EXPECT_FALSE(window->OpenDocument(lesson));
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(QMessageBox::Question, shown[1].icon);
    EXPECT_TRUE(shown[1].text.contains("broken (recovered).folioset")) << shown[1].text.toStdString();
    EXPECT_TRUE(QFile::exists(copy));

    // Taken: the copy opens under a name of its own; the lesson stays as it is.
    shown.clear();
    answers = {"OK", "Yes"};
    ASSERT_TRUE(window->OpenDocument(lesson));
    const QString recovered = work + "/broken (recovered).folioset";
    EXPECT_EQ(recovered, currentPath());
    EXPECT_EQ(2u, pages());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(QByteArray("not a lesson at all"), ReadAll(lesson));
}

TEST_F(CurrentDocumentTest, ContentThisVersionCannotShowIsSaidOnceOnOpeningAndKeptOnSaving)
{
    // With the kinds the program registers, what it cannot show is a known
    // object that does not read: a table without its grid.
    RegisterBuiltInAnnotationKinds();
    const QString lesson = saveFixture("kept.folioset");
    window->SlotNewDocument();
    const QString unpacked = work + "/kept";
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_TRUE(CZipHelper::GetSingleFileFromZip(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(unpacked + "/page0.svg")), false));
    QByteArray page = ReadAll(unpacked + "/page0.svg");
    const QByteArray broken = "<g class=\"table\" x=\"5\" y=\"5\"><rect width=\"40\"/></g>";
    page.insert(page.lastIndexOf("</svg>"), "<g class=\"foreground\">" + broken + "</g>");
    WriteAll(unpacked + "/page0.svg", page);
    ASSERT_TRUE(CZipHelper::ReplaceFileInArchive(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(unpacked + "/page0.svg"))));

    shown.clear();
    ASSERT_TRUE(window->OpenDocument(lesson));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Information, shown[0].icon);
    EXPECT_TRUE(shown[0].text.contains("cannot show")) << shown[0].text.toStdString();

    shown.clear();
    document().SetDirty(true);
    ASSERT_TRUE(window->SlotSaveDocument());
    EXPECT_TRUE(shown.empty());
    ASSERT_TRUE(CZipHelper::GetSingleFileFromZip(COrvelFilePath(CAtlString(lesson)), L"page0.svg",
                                                 COrvelFilePath(CAtlString(unpacked + "/saved.svg")), false));
    EXPECT_TRUE(ReadAll(unpacked + "/saved.svg").contains("<g class=\"table\" x=\"5\" y=\"5\"><rect width=\"40\""))
        << "kept through the save";
}

TEST_F(CurrentDocumentTest, ACancelledOpenSaysNothingAndKeepsTheDocument)
{
    const QString lesson = saveFixture("cancelled.folioset");
    window->SlotNewDocument();
    const IFoliosetDocumentPtr current = window->currentDocument();
    // Cancel as soon as the loading progress window turns the event loop.
    QTimer::singleShot(0, [this] {
        for (QProgressDialog* progress : window->findChildren<QProgressDialog*>())
            progress->cancel();
    });
    EXPECT_FALSE(window->OpenDocument(lesson));
    EXPECT_EQ(current, window->currentDocument());
    EXPECT_TRUE(shown.empty());
}

TEST_F(CurrentDocumentTest, ClosingTheWindowWhilePagesAreReadStopsTheReadingAndThenCloses)
{
    const QString lesson = saveFixture("closed.folioset");
    window->SlotNewDocument();
    window->show();
    const IFoliosetDocumentPtr current = window->currentDocument();
    bool reading = false;
    // The close comes while the pages are read (the loading progress turns
    // the event loop): it must not tear the window down under the reader.
    QTimer::singleShot(0, [&] {
        reading = !window->findChildren<QProgressDialog*>().isEmpty();
        window->close();
    });
    EXPECT_FALSE(window->OpenDocument(lesson)) << "the reading stops";
    EXPECT_TRUE(reading);
    EXPECT_EQ(current, window->currentDocument());
    EXPECT_TRUE(window->isVisible()) << "not while the pages are read";
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible()) << "but once the reading has returned";
    EXPECT_TRUE(shown.empty());
}

// A stroke drawn while a lesson is read: the reading's progress turns the
// event loop while the window is disabled. The stroke waits, and is drawn on
// the lesson's page once it shows, kept there and written to the working
// folder; none of it is lost.
TEST_F(CurrentDocumentTest, AStrokeDrawnWhileALessonIsReadIsDrawnOnItsPageOnceItShows)
{
    RegisterBuiltInAnnotationKinds();
    const QString lesson = saveFixture("drawn.folioset");
    window->resize(1280, 1024);
    window->show();
    QWidget* viewport = static_cast<CWhiteBoardView*>(window->whiteboardView())->viewport();
    // Straight to the page, and as the window system hands input over: to
    // the window that holds the page (its own, where it has one).
    QWidget* holder = viewport->nativeParentWidget();
    ASSERT_TRUE(holder && holder->windowHandle());
    const struct {
        const char* route;
        QObject* receiver;
        QWidget* frame;
    } routes[] = {{"to the page", viewport, viewport}, {"through the window", holder->windowHandle(), holder}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        window->SlotNewDocument();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pGlobalToolManager_G);
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
        auto post = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            const QPointF local = viewport->mapTo(route.frame->window(), at) -
                                  (route.frame == viewport ? viewport->mapTo(route.frame->window(), QPoint())
                                                           : route.frame->mapTo(route.frame->window(), QPoint()));
            QCoreApplication::postEvent(route.receiver, new QMouseEvent(type, local, local, viewport->mapToGlobal(at),
                                                                        button, buttons, Qt::NoModifier));
        };
        // In the queue before the reading starts, as a teacher's input is
        // that comes while the program is busy.
        post(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            post(QEvent::MouseMove, QPoint(100 + 10 * i, 100 + 4 * (i % 3)), Qt::NoButton, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton, Qt::NoButton);

        ASSERT_TRUE(window->OpenDocument(lesson));
        QCoreApplication::processEvents();
        EXPECT_EQ(lesson, currentPath());
        const PAGE_ID page = document().GetDocUIState()->GetCurrentPage();
        boost::shared_ptr<INotePageModel> model = document().GetPageListModel()->GetPageModel(page);
        ASSERT_TRUE(model);
        ASSERT_EQ(1u, model->GetForegroundAnnotationCount()) << "the stroke is on the lesson's page";
        EXPECT_TRUE(document().IsDirty());
        // Leaving the page writes it to the working folder.
        change();
        ASSERT_NE(page, document().GetDocUIState()->GetCurrentPage());
        EXPECT_EQ(1, ReadAll(QString(document().GetNameOfPageFile(page).GetFilePathString())).count("<polyline"))
            << "and in the working folder";
        answers = {"No"};
    }
}

namespace {

// The arguments of a start that names the lesson.
OVCommandArgs ArgumentsNaming(const QString& lesson)
{
    QByteArray file = lesson.toLocal8Bit();
    char name[] = "folioset";
    char welcome[] = "--nowelcomecenter";
    char* argv[] = {name, welcome, file.data(), nullptr};
    return OVCommandArgs(3, argv);
}

// The checkable action of that text and the toolbar button that shows it.
QToolButton* ToolbarButton(CMainWindow& window, const QString& text)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == text &&
            button->defaultAction()->isCheckable() && button->isVisible())
            return button;
    return nullptr;
}

// A press and release, or a drag, handed to the window as the window system
// hands them over: at once, to the window that holds the widget.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget* holder = widget.nativeParentWidget() ? widget.nativeParentWidget() : widget.window();
    const QPointF local = widget.mapTo(holder->window(), at) - holder->mapTo(holder->window(), QPoint());
    QMouseEvent event(type, local, local, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(holder->windowHandle(), &event);
}

} // namespace

// A lesson named at the start: what the teacher does from the moment the
// window shows, before the lesson is open (a click on the pen in the toolbar,
// a stroke), is meant for that lesson. It waits and reaches it, with the pen;
// and while the messages about the read show, the window, the board's pens
// with it, still waits.
TEST_F(CurrentDocumentTest, InputFromTheWindowsFirstMomentReachesTheLessonNamedAtTheStart)
{
    RegisterBuiltInAnnotationKinds();
    // An empty file opens as a new lesson, told in a message after the read.
    const QString lesson = work + "/named.folioset";
    WriteAll(lesson, QByteArray());
    window.reset();
    AppTestEnvironment::resetForNewWindow();
    // The windows the offscreen platform shows take the keys from one
    // another as no window manager would: the tools stay as they are given.
    QSettings().setValue(FoliosetSettings::ClearToolsOnLostFocus, false);
    int messages = 0;
    int saveQuestions = 0;
    bool usableDuringMessage = false;
    SetAfxMessageBoxHook([&](QMessageBox& box) {
        if (box.text().startsWith("Do you want to save")) {
            ++saveQuestions;
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == QMessageBox::NoRole)
                    button->click();
            return;
        }
        ++messages;
        CWhiteBoardView* page = static_cast<CWhiteBoardView*>(window->whiteboardView());
        usableDuringMessage = usableDuringMessage || page->isEnabled();
    });
    window.reset(new CMainWindow(nullptr, ArgumentsNaming(lesson)));
    window->resize(1280, 1024);
    window->show();
    CWhiteBoardView* page = static_cast<CWhiteBoardView*>(window->whiteboardView());
    QToolButton* pen = ToolbarButton(*window, "Pen");
    ASSERT_NE(nullptr, pen);

    // Before the event loop has run the start's work.
    const QPoint middle = pen->rect().center();
    SendMouse(*pen, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    SendMouse(*pen, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    QWidget* viewport = page->viewport();
    SendMouse(*viewport, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        SendMouse(*viewport, QEvent::MouseMove, QPoint(100 + 10 * i, 100 + 4 * (i % 3)), Qt::NoButton,
                  Qt::LeftButton);
    SendMouse(*viewport, QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton, Qt::NoButton);

    QElapsedTimer waited;
    waited.start();
    while (currentPath() != lesson && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(lesson.toStdString(), currentPath().toStdString()) << "the named lesson did not open";
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(0, saveQuestions) << "the new lesson of the start was changed before the named one opened";
    EXPECT_EQ(1, messages);
    EXPECT_FALSE(usableDuringMessage) << "the window took input while the message about the read showed";
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "the click on the pen did not reach the lesson";
    const PAGE_ID current = document().GetDocUIState()->GetCurrentPage();
    boost::shared_ptr<INotePageModel> model = document().GetPageListModel()->GetPageModel(current);
    ASSERT_TRUE(model);
    EXPECT_EQ(1u, model->GetForegroundAnnotationCount()) << "the stroke is not on the lesson's page";
}

TEST_F(CurrentDocumentTest, OlderAndInterchangeFilesOpenThroughTheirConverters)
{
    const QString fixture = saveFixture("fixture.folioset");
    window->SlotNewDocument();
    makeConverter("legacyconverter", "cp '" + fixture + "' \"$2\"");
    makeConverter("interchangeconverter", "cp '" + fixture + "' \"$2\"");
    QFile(work + "/old.qvk").open(QIODevice::WriteOnly);
    QFile(work + "/board.iwb").open(QIODevice::WriteOnly);

    ASSERT_TRUE(window->OpenDocument(work + "/old.qvk"));
    EXPECT_EQ(XSAVE_LEGACY_9, document().GetShouldSaveFormat());
    EXPECT_EQ(work + "/old.qvk", currentPath());

    ASSERT_TRUE(window->OpenDocument(work + "/board.iwb"));
    EXPECT_TRUE(currentPath().isEmpty()) << "the next Save asks for a name";
    EXPECT_EQ(work + "/board.iwb", recentFiles().value(0));
    // Save first explains the conversion, then asks for a name.
    shown.clear();
    answerFileDialog(QString());
    EXPECT_FALSE(window->SlotSaveDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Information, shown[0].icon);
    EXPECT_EQ("The file you are trying to save must be converted from its old file format to the new Folioset "
              "file format.  Please specify a name for the converted file.",
              shown[0].text);
}

TEST_F(CurrentDocumentTest, PicturesAndContentFilesGoToTheCurrentPage)
{
    const IFoliosetDocumentPtr current = window->currentDocument();
    EXPECT_TRUE(window->OpenDocument(work + "/photo.png"));
    EXPECT_TRUE(window->OpenDocument(work + "/item.galleryitem"));
    EXPECT_TRUE(window->OpenDocument(work + "/set.gallery"));
    EXPECT_EQ(QStringList{work + "/photo.png"}, view.images);
    EXPECT_EQ((QStringList{work + "/item.galleryitem", work + "/set.gallery"}), view.contents);
    EXPECT_EQ(current, window->currentDocument());

    // A dirty document asks first; Cancel stops the insertion.
    change();
    answers = {"Cancel"};
    EXPECT_FALSE(window->OpenDocument(work + "/second.png"));
    EXPECT_EQ(1, view.images.size());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Do you want to save the changes to Untitled?", shown[0].text);
}

namespace {

// Runs the event loop until it has waited once for more events.
void LetTheEventLoopWait()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST_F(CurrentDocumentTest, TheTitleFollowsAnEditOnceTheEventLoopWaits)
{
    window->UpdateCurrentFile();
    EXPECT_EQ("Untitled - Orvel Folioset", window->windowTitle());
    change();
    ASSERT_TRUE(document().IsDirty());
    LetTheEventLoopWait();
    EXPECT_EQ("Untitled * - Orvel Folioset", window->windowTitle());
    document().SetDirty(false);
    LetTheEventLoopWait();
    EXPECT_EQ("Untitled - Orvel Folioset", window->windowTitle());
}

TEST_F(CurrentDocumentTest, TheRecentListKeepsTheLastFourNewestFirst)
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << saveFixture(QString("f%1.folioset").arg(i));
    window->SlotNewDocument();
    for (const QString& file : files) {
        ASSERT_TRUE(window->OpenDocument(file));
        window->UpdateCurrentFile();
    }
    EXPECT_EQ((QStringList{files[4], files[3], files[2], files[1]}), recentFiles());
    ASSERT_TRUE(window->OpenDocument(files[2]));
    window->UpdateCurrentFile();
    EXPECT_EQ((QStringList{files[2], files[4], files[3], files[1]}), recentFiles());

    // The menu shows what is stored; an entry opens its file.
    QSettings().setValue(FoliosetSettings::RecentFileListKey, QStringList{files[0], files[1]});
    window->UpdateRecentFileList();
    EXPECT_EQ("&1 f0.folioset", window->recentFileAction(0)->text());
    EXPECT_EQ("&2 f1.folioset", window->recentFileAction(1)->text());
    EXPECT_TRUE(window->recentFileAction(1)->isVisible());
    EXPECT_FALSE(window->recentFileAction(2)->isVisible());
    EXPECT_FALSE(window->recentFileAction(3)->isVisible());
    EXPECT_TRUE(window->recentFileSeparator()->isVisible());
    window->recentFileAction(1)->trigger();
    EXPECT_EQ(files[1], currentPath());

    QSettings().remove(FoliosetSettings::RecentFileListKey);
    window->UpdateRecentFileList();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(window->recentFileAction(i)->isVisible());
    EXPECT_FALSE(window->recentFileSeparator()->isVisible());
}

TEST_F(CurrentDocumentTest, OpenAndImportDialogsOpenTheChosenFile)
{
    const QString lesson = saveFixture("dialog.folioset");
    window->SlotNewDocument();
    answerFileDialog(lesson);
    window->openAction()->trigger();
    EXPECT_EQ(lesson, currentPath());
    EXPECT_EQ(work, OVAppInfo::getLastBrowsedDirectory());

    // Cancel opens nothing.
    const IFoliosetDocumentPtr current = window->currentDocument();
    answerFileDialog(QString());
    window->importAction()->trigger();
    EXPECT_EQ(current, window->currentDocument());
    EXPECT_TRUE(shown.empty());
}

// Reading and saving disable the view and the side dock, which takes the
// keyboard focus from the one that has it; once the work is done the keys
// go back: to the page of a lesson just opened, to their own widget after a
// save, and to the page when that widget went meanwhile.
TEST_F(CurrentDocumentTest, TheKeysGoBackToThePageOrTheirWidgetOnceTheWindowIsUsableAgain)
{
    window->show();
    const QString lesson = saveFixture("keys.folioset");
    QWidget* view = window->whiteboardView();
    // Where the keys go is the active window's business.
    auto activate = [this] {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    };
    ASSERT_TRUE(activate());
    // A widget of the side dock that takes the keys (through its focus
    // proxy, if it has one).
    QWidget* dockWidget = nullptr;
    for (QWidget* child : window->sideDock()->findChildren<QWidget*>())
        if (!dockWidget && (child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(window.get())) {
            child->setFocus(Qt::OtherFocusReason);
            dockWidget = window->focusWidget();
        }
    ASSERT_TRUE(dockWidget && window->sideDock()->isAncestorOf(dockWidget));

    struct Case {
        const char* work;
        QWidget* before;
        QWidget* after;
        std::function<void()> run;
    };
    const auto open = [&] {
        window->SlotNewDocument();
        ASSERT_TRUE(window->OpenDocument(lesson));
    };
    const auto save = [&] {
        change();
        ASSERT_TRUE(window->SlotSaveDocument());
    };
    const Case cases[] = {
        {"open", view, view, open},
        {"open", dockWidget, view, open},
        {"save", view, view, save},
        {"save", dockWidget, dockWidget, save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.work) + (c.before == view ? " from the page" : " from the dock"));
        ASSERT_TRUE(activate());
        c.before->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(c.before, QApplication::focusWidget());
        c.run();
        EXPECT_EQ(c.after, QApplication::focusWidget());
    }

    // The widget that had the keys is gone when the work ends.
    auto* gone = new QLineEdit(window->sideDock());
    gone->show();
    gone->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(gone, QApplication::focusWidget());
    window->updateReceiveMouseEvents(false);
    delete gone;
    window->updateReceiveMouseEvents(true);
    EXPECT_EQ(view, QApplication::focusWidget());
}

TEST_F(CurrentDocumentTest, EveryDocumentGetsTheWindowsZoom)
{
    QAction zoom(nullptr);
    zoom.setData(150);
    window->SlotUpdateZoom(&zoom);
    EXPECT_EQ(150, document().GetDocUIState()->GetGlobalZoomRatio());
    window->SlotNewDocument();
    EXPECT_EQ(150, document().GetDocUIState()->GetGlobalZoomRatio());
    // The argument is not used: the stored ratio is applied.
    document().GetDocUIState()->SetGlobalZoomRatio(75);
    window->updatePageZoomByRatio(200);
    EXPECT_EQ(150, document().GetDocUIState()->GetGlobalZoomRatio());
}

TEST_F(CurrentDocumentTest, TheSharedDocumentOutlivesTheSwapAndTheWindow)
{
    IFoliosetDocumentPtr held = DocumentUtils::getCurrentFoliosetDocument();
    ASSERT_EQ(window->GetCurrentDocument(), held.get());
    window->SlotNewDocument();
    EXPECT_NE(held, window->currentDocument());
    EXPECT_FALSE(held->GetFoliosetName().IsEmpty()) << "the old document is still usable";

    {
        CFoliosetContext context(held);
        EXPECT_EQ(held, context.m_pDocument);
        EXPECT_FALSE(context.m_pWhiteboardPage);
        EXPECT_FALSE(context.m_pPageModel);
        EXPECT_FALSE(context.m_pPageController);
        EXPECT_FALSE(context.m_bPageChangePending);
    }
    // The document knows the window as its parent: it goes first.
    held.reset();
    window.reset();
    EXPECT_FALSE(DocumentUtils::getCurrentFoliosetDocument());
}

namespace {

// What the window announced of its page changes, and the page surfaces the
// whiteboard view built for them. Connected after the view, so each
// announcement finds the surface that the view built for it.
struct PageAnnouncements
{
    explicit PageAnnouncements(CMainWindow& window)
        : m_view(qobject_cast<CWhiteBoardView*>(window.whiteboardView()))
    {
        QObject::connect(&window, &CMainWindow::CurrentPageChanged, &m_receiver, [this](PAGE_ID from, PAGE_ID to) {
            pages.emplace_back(from, to);
            const boost::shared_ptr<IWhiteboardPage3> surface = m_view ? m_view->currentPage() : nullptr;
            // A surface built anew leaves the one before it expired, even
            // when it takes its address.
            if (surface && (surfaces.empty() || surfaces.back().lock() != surface))
                surfaces.push_back(surface);
        });
    }

    void clear()
    {
        pages.clear();
        surfaces.clear();
    }

    std::vector<std::pair<PAGE_ID, PAGE_ID>> pages;
    std::vector<boost::weak_ptr<IWhiteboardPage3>> surfaces;

private:
    CWhiteBoardView* m_view;
    QObject m_receiver;
};

} // namespace

TEST_F(CurrentDocumentTest, EachPageChangeIsAnnouncedOnceAndItsPageBuiltOnce)
{
    change();
    ASSERT_EQ(2u, pages());
    IDocumentUIState& state = *document().GetDocUIState();
    state.ViewFirstPage();
    const PAGE_ID first = state.GetCurrentPage();
    PageAnnouncements announced(*window);

    state.ViewNextPage();
    const PAGE_ID second = state.GetCurrentPage();
    ASSERT_NE(first, second);
    ASSERT_EQ(1u, announced.pages.size()) << "a page change";
    EXPECT_EQ(first, announced.pages[0].first);
    EXPECT_EQ(second, announced.pages[0].second);
    EXPECT_EQ(1u, announced.surfaces.size());
    EXPECT_EQ(announced.surfaces.back().lock(), static_cast<CWhiteBoardView*>(window->whiteboardView())->currentPage());

    const QString path = saveFixture("twopages.folioset");
    // The new document's first page is made current through the window, on
    // the document still current: on its first page, that changes nothing.
    state.ViewFirstPage();
    announced.clear();
    window->SlotNewDocument();
    ASSERT_EQ(1u, announced.pages.size()) << "a new document";
    EXPECT_EQ(document().GetDocUIState()->GetCurrentPage(), announced.pages[0].second);
    EXPECT_EQ(1u, announced.surfaces.size());

    announced.clear();
    ASSERT_TRUE(window->OpenDocument(path));
    ASSERT_EQ(1u, announced.pages.size()) << "an opened document";
    EXPECT_EQ(document().GetDocUIState()->GetCurrentPage(), announced.pages[0].second);
    EXPECT_EQ(1u, announced.surfaces.size());
}

namespace {

// The paints of the view while it shows the lesson of that path, and how
// many had come when the window's title first named the lesson.
class LessonPaints : public QObject
{
public:
    LessonPaints(CMainWindow& window, const QString& path) : m_window(window), m_path(path)
    {
        m_view = static_cast<CWhiteBoardView*>(window.whiteboardView());
        window.installEventFilter(this);
        m_view->viewport()->installEventFilter(this);
    }
    ~LessonPaints() override
    {
        m_window.removeEventFilter(this);
        m_view->viewport()->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowTitleChange && whenNamed < 0 &&
            m_window.windowTitle().startsWith(QFileInfo(m_path).completeBaseName() + " "))
            whenNamed = paints;
        else if (watched == m_view->viewport() && event->type() == QEvent::Paint && ShowsTheLesson())
            ++paints;
        return false;
    }

    int paints = 0;
    int whenNamed = -1;

private:
    bool ShowsTheLesson() const
    {
        const boost::shared_ptr<CFoliosetContext>& context = m_view->currentContext();
        return context && context->m_pDocument && context->m_pWhiteboardPage &&
               QString(context->m_pDocument->GetFileName().GetFilePathString()) == m_path;
    }

    CMainWindow& m_window;
    const QString m_path;
    CWhiteBoardView* m_view;
};

} // namespace

// A teacher who draws as the window names a lesson meets its page painted
// and ready: it is painted before the title changes, once, and not again
// when the window turns usable after the read.
TEST_F(CurrentDocumentTest, TheTitleNamesALessonOnceItsPageIsPaintedAndThePageIsPaintedOnce)
{
    window->resize(1280, 1024);
    window->show();
    const QString path = saveFixture("shown.folioset");
    window->SlotNewDocument();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    LessonPaints painted(*window, path);
    ASSERT_TRUE(window->OpenDocument(path));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(1, painted.whenNamed) << "when the title named the lesson, its page had been painted so often";
    EXPECT_EQ(1, painted.paints) << "the lesson's page was painted so often";
}

// Another holder of the document (an add-on request, a script) may keep it
// past the window: its page changes then reach no window.
TEST_F(CurrentDocumentTest, ADocumentThatOutlivesTheWindowChangesPagesWithoutIt)
{
    change();
    IFoliosetDocumentPtr held = window->currentDocument();
    window.reset();
    held->GetDocUIState()->ViewFirstPage();
    held->GetDocUIState()->ViewNextPage();
    EXPECT_EQ(1, held->GetDocUIState()->GetCurrentPageIndex());
}
