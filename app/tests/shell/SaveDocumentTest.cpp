#include "CurrentDocumentTestSupport.h"

#include "AnnotationKinds.h"
#include "AutoExportData.h"
#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "IGroupModel.h"
#include "IGroupListModel.h"
#include "ArchiveEntryTestSupport.h"
#include "CrashRecoveryFolders.h"
#include "ExternalDataFactory.h"
#include "FoliosetDocument.h"
#include "GlobalFileSaveErrorInfo.h"
#include "ICrashRecovery.h"
#include "PipeWatch.h"
#include "AnnProp.h"
#include "OVPageSorterModel.h"
#include "OVPageSorterListView.h"
#include "QMimeDataUtils.h"
#include "WhiteBoardView.h"
#include "WhiteBoardViewCommands.h"
#include "ZipArchive.h"

#include <QAction>
#include <QDirIterator>
#include <QUrl>
#include <QMimeData>
#include <QDropEvent>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// A picture of noise, which no compression makes smaller: side by side
// pixels of three bytes each.
QImage NoisePicture(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, noise() & 0xFFFFFFu);
    return picture;
}

const QString kUnsaved = "Do you want to save the changes to Untitled?";

const QString kInUse = "The file %1 is in use by another program, so it cannot be replaced. \nYour lesson has not "
                       "been saved. Close the file in the other program, or save your lesson under a different name.";
const QString kChanged = "The file %1 has been changed by another program since you opened or last saved it. "
                         "\nDo you want to replace it with your lesson?";

QString filter90()
{
    return MimeUtils::getFileFilterString({eQvk90File}, false);
}

// Runs act each time the event loop turns while a save's busy cursor is up
// and ready() allows, as a timer or another program at work during the save
// would; from its start until stop().
class WhileSaving
{
public:
    WhileSaving(std::function<bool()> ready, std::function<void()> act)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [ready, act] {
            if (QApplication::overrideCursor() && ready())
                act();
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

class SaveDocumentTest : public CurrentDocumentTest
{
protected:
    // The window's lesson as the document library's own class.
    CFoliosetDocument* currentLesson() { return dynamic_cast<CFoliosetDocument*>(window->GetCurrentDocument()); }

    // A new lesson in the window, whose working folder lies on the disk:
    // that folder, empty when it lies elsewhere.
    template <class Disk>
    QString newLessonOn(const Disk& disk)
    {
        window->SlotNewDocument();
        const QString folder = QString(document().GetWorkingDirectory().GetDirectoryPathString());
        return folder.startsWith(disk.base() + "/") ? folder : QString();
    }

    // Inserts the picture files into the shown page as Insert Picture does,
    // through the window's whiteboard view, with the object kinds and the
    // converter of outside data the program installs at its start.
    void insertPictures(const QStringList& files)
    {
        RegisterBuiltInAnnotationKinds();
        ExternalDataFactory::InstallDocumentServices();
        CWhiteBoardViewCommands commands(static_cast<CWhiteBoardView*>(window->whiteboardView()));
        commands.OnInsertImageFiles(files);
    }

    // A saved file opened in a document of its own, beside the window's.
    static HRESULT openApart(const QString& file, boost::shared_ptr<CFoliosetDocument>& opened)
    {
        opened.reset(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        return opened->OpenFile(COrvelFilePath(CAtlString(file)), nullptr, false);
    }
};

TEST_F(SaveDocumentTest, SaveAsAppendsTheExtensionUnlessTheNameEndsInItExactly)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"plain", "plain.folioset"},
        {"notes.txt", "notes.txt.folioset"},
        {"SHOUT.FOLIOSET", "SHOUT.FOLIOSET.folioset"},
        {"exact.folioset", "exact.folioset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        answerFileDialog(work + "/" + c.first);
        ASSERT_TRUE(window->SlotSaveAsDocument());
        EXPECT_EQ(work + "/" + c.second, currentPath());
        EXPECT_TRUE(QFile::exists(work + "/" + c.second));
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveDocumentTest, AnAppendedNameThatExistsIsReplacedOnlyWhenTheUserAgrees)
{
    QFile existing(work + "/taken.folioset");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    answers = {"No"};
    answerFileDialog(work + "/taken");
    EXPECT_FALSE(window->SlotSaveAsDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("taken.folioset already exists.\nDo you want to replace it?", shown[0].text);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ("keep me", existing.readAll());
    existing.close();
    EXPECT_TRUE(currentPath().isEmpty());

    answers = {"Yes"};
    answerFileDialog(work + "/taken");
    EXPECT_TRUE(window->SlotSaveAsDocument());
    EXPECT_EQ(work + "/taken.folioset", currentPath());
}

TEST_F(SaveDocumentTest, TheOlderFormatIsUsedOnlyAfterYesAndStaysForTheNextSave)
{
    const QString question = "This Folioset file may contain features that are not compatible with older versions "
                             "of the software.\nAre you sure you want to save the document in the older format?";
    answers = {"No"};
    answerFileDialog(work + "/native", filter90());
    ASSERT_TRUE(window->SlotSaveAsDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(question, shown[0].text);
    EXPECT_EQ(work + "/native.folioset", currentPath());
    EXPECT_EQ(XSAVE_NORMAL, document().GetShouldSaveFormat());

    answers = {"Yes"};
    answerFileDialog(work + "/older", filter90());
    ASSERT_TRUE(window->SlotSaveAsDocument());
    EXPECT_EQ(work + "/older.qvk", currentPath());
    EXPECT_EQ(XSAVE_LEGACY_9, document().GetShouldSaveFormat());
    const qint64 size = QFileInfo(work + "/older.qvk").size();
    EXPECT_GT(size, 0);

    // Save writes the same file in the same format, without a dialog.
    shown.clear();
    change();
    EXPECT_TRUE(window->SlotSaveDocument());
    EXPECT_NE(size, QFileInfo(work + "/older.qvk").size()) << "the added page was written";
    EXPECT_EQ(XSAVE_LEGACY_9, document().GetShouldSaveFormat());
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveDocumentTest, FailedWritesAreReportedByWhetherTheFolderCanBeWritten)
{
    // A folder in place of the file: the folder is writable, the write fails.
    QDir().mkpath(work + "/blocked.folioset");
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/blocked.folioset"))));
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/absent/x.folioset"))));
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ("Unable to save the file.", shown[0].text);
    EXPECT_EQ("Could not save the specified file. \nMake sure that you have permissions to write to the folder.",
              shown[1].text);
    EXPECT_TRUE(currentPath().isEmpty());
    EXPECT_TRUE(window->whiteboardView()->isEnabled());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// A timer changes the lesson while Save As writes it (the progress lets the
// timer in) and the recovery writer's write comes due: the file holds the
// lesson as the save took it, the lesson stays unsaved for the change, and
// its recovery copy holds the change and is offered after a crash.
TEST_F(SaveDocumentTest, AChangeDuringASaveKeepsTheLessonUnsavedAndItsRecoveryCopyCurrent)
{
    change();
    const unsigned taken = pages();
    CFoliosetDocument* lesson = currentLesson();
    ASSERT_NE(nullptr, lesson);
    bool touched = false;
    WhileSaving touching([&touched] { return !touched; },
                         [&] {
                             touched = true;
                             change();
                             lesson->WritePendingRecoveryChanges();
                         });
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    touching.stop();
    ASSERT_TRUE(touched) << "the timer came during the save";

    const QString saved = work + "/lesson.folioset";
    EXPECT_EQ(saved, currentPath());
    EXPECT_TRUE(document().IsDirty()) << "the page added meanwhile is not in the file";
    boost::shared_ptr<CFoliosetDocument> reopened;
    ASSERT_EQ(S_OK, openApart(saved, reopened));
    EXPECT_EQ(taken, reopened->GetPageListModel()->GetNumberOfPages());
    EXPECT_EQ(0u, reopened->GetUnreadablePageCount());

    ASSERT_EQ(taken + 1, pages());
    const QString added = QString::fromWCharArray(document().GetPageListModel()->GetIDFromIndex(taken).GetString());
    const QString folder = QString::fromWCharArray(lesson->GetWorkingDirectory().GetDirectoryPathString().GetString());
    EXPECT_TRUE(QFile::exists(folder + "/" + added));
    EXPECT_TRUE(ReadAll(folder + "/imsmanifest.xml").contains(added.toUtf8()));
    EXPECT_FALSE(EntryOf(saved, L"imsmanifest.xml").contains(added.toUtf8()));
    EXPECT_FALSE(lesson->GetWorkingDirectory().CreateFilePath(kUnchangedMarkName).FileExists())
        << "a crash now offers the recovery copy";
    EXPECT_FALSE(lesson->WritePendingRecoveryChanges()) << "nothing is left to write";
}

// The progress closing after the file is written lets a timer in once more:
// a change then is not in the file either.
TEST_F(SaveDocumentTest, AChangeAsTheSavesProgressClosesKeepsTheLessonUnsaved)
{
    change();
    CFoliosetDocument* lesson = currentLesson();
    ASSERT_NE(nullptr, lesson);
    bool touched = false;
    WhileSaving touching([&] { return !touched && !lesson->IsSaving() && lesson->HasFileBeenSaved(); },
                         [&] {
                             touched = true;
                             change();
                         });
    const QString saved = saveFixture("lesson.folioset");
    touching.stop();
    ASSERT_TRUE(touched) << "the timer came as the progress closed";
    EXPECT_TRUE(document().IsDirty());
    boost::shared_ptr<CFoliosetDocument> reopened;
    ASSERT_EQ(S_OK, openApart(saved, reopened));
    EXPECT_EQ(pages() - 1, reopened->GetPageListModel()->GetNumberOfPages());
}

// Something that knows nothing of saves keeps writing over a file of the
// lesson's working folder while it is saved: the save, tried twice, keeps
// no file cut short and says why.
TEST_F(SaveDocumentTest, AFileWrittenOverWhileTheLessonIsSavedFailsTheSaveWithItsCause)
{
    change();
    CFoliosetDocument* lesson = currentLesson();
    ASSERT_NE(nullptr, lesson);
    const QString settings =
        QString::fromWCharArray(lesson->GetWorkingDirectory().CreateFilePath(L"settings.xml").GetFilePathString().GetString());
    WhileSaving writing([] { return true; },
                        [&settings] {
                            QFile file(settings);
                            if (file.open(QIODevice::Append))
                                file.write("<!-- another -->");
                        });
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/lesson.folioset"))));
    writing.stop();
    EXPECT_FALSE(QFile::exists(work + "/lesson.folioset"));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ("Could not save the specified file: a file of the lesson was changed while it was being saved, so the "
              "written file was not kept. \nYour lesson has not been saved. Try again.",
              shown[0].text);
    EXPECT_TRUE(document().IsDirty());
}

// A small disk of its own (a tmpfs, which needs the right to mount; the test
// is skipped without it) that is filled up or made read-only under a saved
// lesson.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = run("mount -t tmpfs -o size=2m tmpfs " + folder);
    }
    ~SmallDisk()
    {
        // Lazily: the window may still hold the saved file's lock.
        if (m_mounted)
            run("umount -l " + m_folder);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly() { return run("mount -o remount,ro " + m_folder); }
    // Writes a filler file until the disk is full, then gives back room
    // bytes of it.
    void fill(qint64 room = 0)
    {
        const QString path = m_folder + "/filler";
        {
            QFile filler(path);
            if (!filler.open(QIODevice::WriteOnly))
                return;
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        if (room > 0)
            QFile::resize(path, std::max<qint64>(0, QFileInfo(path).size() - room));
    }

private:
    static bool run(const QString& command)
    {
        return std::system((command + " 2>/dev/null").toLocal8Bit().constData()) == 0;
    }
    QString m_folder;
    bool m_mounted = false;
};

TEST_F(SaveDocumentTest, AFullOrReadOnlyDiskFailsTheSaveKeepsTheChangesAndTheEarlierFile)
{
    SmallDisk disk(work + "/disk");
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    const QString path = work + "/disk/lesson.folioset";
    answerFileDialog(path);
    ASSERT_TRUE(window->SlotSaveAsDocument());
    const QByteArray saved = ReadAll(path);
    ASSERT_FALSE(saved.isEmpty());

    disk.fill();
    change();
    shown.clear();
    EXPECT_FALSE(window->SlotSaveDocument());
    ASSERT_FALSE(shown.empty()) << "the failure is reported";
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_TRUE(document().IsDirty());
    EXPECT_EQ(saved, ReadAll(path)) << "the earlier file is intact";
    EXPECT_EQ(QStringList({"filler", "lesson.folioset"}), QDir(work + "/disk").entryList(QDir::Files, QDir::Name))
        << "no half-written file is left beside it";

    // A read-only disk (a second one: the first holds the lesson's lock open)
    // with an earlier copy of the lesson on it.
    SmallDisk readOnly(work + "/rodisk");
    ASSERT_TRUE(readOnly.mounted());
    const QString copy = work + "/rodisk/lesson.folioset";
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(readOnly.makeReadOnly());
    shown.clear();
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(copy))));
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(document().IsDirty());
    EXPECT_EQ(saved, ReadAll(copy));
    EXPECT_TRUE(window->whiteboardView()->isEnabled());
}

// The working folders on a small disk of their own while it lives, as when
// the state folder lies on a small file system.
class SmallStateDisk : public SmallDisk
{
public:
    explicit SmallStateDisk(const QString& folder) : SmallDisk(folder), m_base(folder)
    {
        SetCrashRecoveryBasePath(COrvelDirectoryPath(CAtlString(folder)));
    }
    ~SmallStateDisk() { SetCrashRecoveryBasePath(COrvelDirectoryPath()); }
    const QString& base() const { return m_base; }

private:
    QString m_base;
};

namespace {

const QString kRecoveryCopyFull =
    "The copy of your lesson that is kept in case the program ends unexpectedly cannot be updated: there is no "
    "room left on its disk. \nYour work is not protected until you save it.";

// The lesson's page files, by their names in the file.
QStringList PagesIn(const QString& lesson)
{
    QStringList pages;
    CZipArchive archive;
    archive.Open(lesson.toStdString(), CZipArchive::zipOpenReadOnly);
    for (WORD i = 0; i < archive.GetCount(); ++i) {
        const QString name = QString::fromStdWString(archive.GetEntryName(i));
        if (name.startsWith("page") && name.endsWith(".svg"))
            pages << name;
    }
    return pages;
}

int Count(const std::vector<ShownBox>& shown, const QString& text)
{
    int count = 0;
    for (const ShownBox& box : shown)
        count += box.text == text ? 1 : 0;
    return count;
}

} // namespace

TEST_F(SaveDocumentTest, AFullDiskUnderTheWorkingFoldersIsToldOnceAndStopsNoSaveToADiskWithRoom)
{
    // The working folders on a small disk of their own, as when the state
    // folder lies on a full file system; the lessons go elsewhere.
    SmallStateDisk state(work + "/state");
    if (!state.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    const QString folder = newLessonOn(state);
    ASSERT_FALSE(folder.isEmpty());
    change();
    EXPECT_TRUE(shown.empty());

    state.fill();
    change();
    change();
    EXPECT_EQ(1, Count(shown, kRecoveryCopyFull)) << "told once, while the copy stays behind";
    const unsigned drawn = pages();

    // Save As to another folder with room, then Save onto that lesson.
    answerFileDialog(work + "/lesson.folioset");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    EXPECT_EQ(int(drawn), PagesIn(work + "/lesson.folioset").size());
    change();
    ASSERT_TRUE(window->SlotSaveDocument());
    EXPECT_EQ(int(drawn) + 1, PagesIn(work + "/lesson.folioset").size());
    EXPECT_EQ(QStringList({"lesson.folioset"}),
              QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name)
                  .filter("lesson"))
        << "nothing of the saves is left beside the lesson";
    EXPECT_EQ(1u, shown.size()) << shown.back().text.toStdString();

    // Room again: the copy follows; full again: told again.
    QFile::remove(work + "/state/filler");
    change();
    EXPECT_EQ(1, Count(shown, kRecoveryCopyFull));
    state.fill();
    change();
    EXPECT_EQ(2, Count(shown, kRecoveryCopyFull));
}

// Insert Picture while the disk of the working folders has room for one
// picture and not for a second: the second is not on the page, the teacher
// is told why, and nothing of it stays in the working folder.
TEST_F(SaveDocumentTest, APictureThatTheWorkingFoldersDiskHasNoRoomForIsToldAndLeavesNothing)
{
    SmallStateDisk state(work + "/state");
    if (!state.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    const QString folder = newLessonOn(state);
    ASSERT_FALSE(folder.isEmpty());
    const QString first = work + "/first.png", second = work + "/second.png";
    ASSERT_TRUE(NoisePicture(620).save(first));
    ASSERT_TRUE(NoisePicture(621).save(second));
    auto pictures = [this] {
        INotePageModel* page = window->GetCurrentPageModel();
        unsigned count = 0;
        for (unsigned i = 0; page && i < page->GetForegroundAnnotationCount(); ++i)
            count += page->GetForegroundAnnotationByIndex(i)->GetAnnotationType() == ANNOTATION_RASTERIMAGE ? 1 : 0;
        return count;
    };
    auto copies = [&folder] {
        QStringList found;
        for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
            const QFileInfo file(files.next());
            if (file.suffix() == "png" && file.fileName() != "preview.png")
                found << file.fileName() + " " + QString::number(file.size());
        }
        return found;
    };
    insertPictures({first});
    ASSERT_EQ(1u, pictures());
    EXPECT_TRUE(shown.empty());
    const QStringList kept = copies();
    ASSERT_EQ(QStringList({"first.png " + QString::number(QFileInfo(first).size())}), kept);

    insertPictures({second});
    EXPECT_EQ(1u, pictures()) << "the second picture is not on the page";
    EXPECT_EQ(1, Count(shown, "1 file(s) could not be inserted, for there is no room left on the disk that holds "
                              "the open lesson: second.png. \nFree some space, then insert again."));
    EXPECT_EQ(kept, copies()) << "no part of the second picture stays in the working folder";
}

// Insert Picture of three files, the second a pipe: the other two are on
// the page, the pipe is named and was never opened, and nothing of it is in
// the working folder (its open once waited for a writer, and then left an
// empty picture file behind).
TEST_F(SaveDocumentTest, APipeAmongPicturesInsertedIsNamedAndLeavesNothingInTheWorkingFolder)
{
    const QString first = work + "/a.png", pipe = work + "/b.png", last = work + "/c.png";
    ASSERT_TRUE(NoisePicture(8).save(first));
    ASSERT_TRUE(NoisePicture(9).save(last));
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    insertPictures({first, pipe, last});
    EXPECT_FALSE(watch.OpenedToRead());
    INotePageModel* page = window->GetCurrentPageModel();
    ASSERT_TRUE(page);
    unsigned pictures = 0;
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i)
        pictures += page->GetForegroundAnnotationByIndex(i)->GetAnnotationType() == ANNOTATION_RASTERIMAGE ? 1 : 0;
    EXPECT_EQ(2u, pictures);
    EXPECT_EQ(1, Count(shown, "1 file(s) could not be inserted, for they are not files but pipes or devices: b.png."));
    const QString folder = QString(document().GetWorkingDirectory().GetDirectoryPathString());
    for (QDirIterator files(folder, QDir::Files | QDir::System, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(QFileInfo(files.next()).fileName().startsWith("b")) << files.filePath().toStdString();
}

// Three files, the second a text file named as a picture, inserted with
// Insert Picture, dropped on the page or dropped on a row of the page
// sorter: the two pictures come in, the one no picture can be read from
// comes in as a link to its attachment between them, and no copy of it
// stays among the lesson's pictures.
TEST_F(SaveDocumentTest, AFileNamedAsAPictureThatHoldsNoneBecomesALinkOnEveryRoute)
{
    const QString first = work + "/a.png", broken = work + "/broken.png", last = work + "/c.png";
    ASSERT_TRUE(NoisePicture(8).save(first));
    WriteAll(broken, "no picture, only words");
    ASSERT_TRUE(NoisePicture(9).save(last));
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(broken), QUrl::fromLocalFile(last)});
    const struct {
        const char* route;
        std::function<void()> take;
    } routes[] = {
        {"Insert Picture", [&] { insertPictures({first, broken, last}); }},
        {"a drop on the page",
         [&] {
             // What the drag loop does over the page: enter, move, drop.
             QWidget* page = static_cast<CWhiteBoardView*>(window->whiteboardView())->viewport();
             QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page, &enter);
             QDragMoveEvent move(QPoint(30, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page, &move);
             QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page, &drop);
         }},
        {"a drop on a row of the page sorter",
         [&] {
             OVPageSorterListView sorter(nullptr);
             emit sorter.currentDocumentChanged(window->currentDocument());
             OVPageSorterModel* rows = sorter.sorterModel();
             rows->setData(rows->index(0, 0), QPointF(30, 40), OVPageSorterModel::DropPointRole);
             rows->dropMimeData(&dropped, Qt::CopyAction, 0, 0, QModelIndex());
         }},
    };
    RegisterBuiltInAnnotationKinds();
    ExternalDataFactory::InstallDocumentServices();
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        answers = {"No"};
        window->SlotNewDocument();
        shown.clear();
        r.take();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().text.toStdString());
        const QString folder = QString(document().GetWorkingDirectory().GetDirectoryPathString());
        EXPECT_EQ(ReadAll(broken), ReadAll(folder + "/attachments/broken.png"));
        for (QDirIterator files(folder + "/images", QDir::Files); files.hasNext();)
            EXPECT_FALSE(QFileInfo(files.next()).fileName().startsWith("broken")) << files.filePath().toStdString();
        // On the page, or on a page each as the sorter takes them.
        std::vector<CComPtr<IAnnotation4Base>> objects;
        CAtlArray<PAGE_ID> pages;
        document().GetGroupListModel()->GetAllGroups()->GetPageIDs(pages);
        for (size_t p = 0; p < pages.GetCount(); ++p) {
            const boost::shared_ptr<INotePageModel> page = document().GetPageListModel()->GetPageModel(pages[p]);
            for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i)
                objects.push_back(page->GetForegroundAnnotationByIndex(i));
        }
        EXPECT_EQ(3u, objects.size());
        if (objects.size() != 3)
            continue;
        for (unsigned i : {0u, 2u})
            EXPECT_EQ(ANNOTATION_RASTERIMAGE, objects[i]->GetAnnotationType()) << i;
        CStringProp link(PROPID_LINK);
        objects[1]->GetProperty(&link);
        EXPECT_EQ("file://attachments/broken.png", QString(link.m_value).toStdString());
    }
}

namespace {

// The files a page file names in its folder or container: every
// xlink:href that is neither an address nor a place in the page.
QStringList FilesNamedBy(const QByteArray& page)
{
    QStringList files;
    const QRegularExpression href("xlink:href=\"([^\"]*)\"");
    for (QRegularExpressionMatchIterator it = href.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
        const QString named = it.next().captured(1);
        if (!named.isEmpty() && !named.startsWith('#') && !named.contains(':'))
            files << named;
    }
    return files;
}

} // namespace

// A photograph-like picture on a page, and every lesson the program writes
// of it (the teacher's file, the timed copy, the copy the .iwb export
// converts and the package it becomes) and the working folder a kill
// recovers from: each holds every file its pages name, and the one picture
// they name is the photograph.
TEST_F(SaveDocumentTest, EveryLessonWrittenHoldsTheFilesItsPagesName)
{
    const QString photo = work + "/photo.png";
    const QImage picture = NoisePicture(800);
    ASSERT_TRUE(picture.save(photo));
    insertPictures({photo});
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    change();
    document().SetAutoExportType(AEXP_DOCUMENT);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/copy.folioset")));
    window->AutoExport();
    change();
    // The real converter, handed the copy the export makes, which is kept.
    makeConverter("interchangeconverter", "cp \"$1\" '" + work + "/handed.folioset' && exec '" +
                                              INTERCHANGECONVERTER + "' \"$1\" \"$2\"");
    answerFileDialog(work + "/board");
    window->SlotOnFileExportCFF();
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().text.toStdString());

    // The files named, each read where the pages stand (empty when absent).
    const auto holdsWhatItNames = [&picture](const QStringList& named, const std::function<QByteArray(QString)>& read) {
        const QStringList pictures = named.filter(QRegularExpression("^images/"));
        ASSERT_EQ(1, pictures.size()) << named.join(' ').toStdString();
        for (const QString& file : named)
            EXPECT_FALSE(read(file).isEmpty()) << file.toStdString();
        EXPECT_TRUE(QImage::fromData(read(pictures[0])).convertToFormat(picture.format()) == picture)
            << pictures[0].toStdString() << " is not the photograph";
    };
    // The pages of a lesson, and the content file of the package.
    const QRegularExpression pageFile("^page\\d+\\.svg$|^[^/]+\\.xml$");
    for (const QString& lesson : {work + "/lesson.folioset", work + "/copy.folioset", work + "/handed.folioset",
                                  work + "/board.iwb"}) {
        SCOPED_TRACE(lesson.toStdString());
        CZipArchive archive;
        archive.Open(lesson.toStdString(), CZipArchive::zipOpenReadOnly);
        ASSERT_FALSE(archive.IsClosed());
        QStringList named;
        for (WORD i = 0; i < archive.GetCount(); ++i)
            if (pageFile.match(QString::fromStdWString(archive.GetEntryName(i))).hasMatch())
                named += FilesNamedBy(EntryOf(lesson, archive.GetEntryName(i).c_str()));
        holdsWhatItNames(named, [&lesson](const QString& file) { return EntryOf(lesson, file.toStdWString().c_str()); });
    }
    SCOPED_TRACE("the working folder");
    const QDir folder(QString(document().GetWorkingDirectory().GetDirectoryPathString()));
    QStringList named;
    for (const QString& page : folder.entryList({"page*.svg"}, QDir::Files))
        named += FilesNamedBy(ReadAll(folder.filePath(page)));
    holdsWhatItNames(named, [&folder](const QString& file) { return ReadAll(folder.filePath(file)); });
}

// A good lesson opened while the disk of the working folders has too little
// room for it, none at all, or is read-only: the open fails and says why
// (not that the lesson is damaged or holds none), naming the folder the
// lesson would be unpacked into, and the lesson open before stays.
TEST_F(SaveDocumentTest, ALessonTheWorkingFolderCannotTakeIsToldWhyAndNotCalledDamaged)
{
    const QString picture = work + "/noise.png";
    ASSERT_TRUE(NoisePicture(620).save(picture));
    insertPictures({picture});
    const QString lesson = saveFixture("good.folioset");
    ASSERT_GT(QFileInfo(lesson).size(), 1000 << 10);
    SmallStateDisk state(work + "/state");
    if (!state.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    ASSERT_FALSE(newLessonOn(state).isEmpty());
    const IFoliosetDocumentPtr previous = window->currentDocument();
    const QString opening = "^The file " + QRegularExpression::escape(lesson) + " cannot be opened: ";
    const QString folder = QRegularExpression::escape(work + "/state");
    struct Case {
        const char* what;
        std::function<bool()> prepare;
        QString message;
    };
    const std::vector<Case> cases = {
        {"room for the folder, not for the lesson", [&] { state.fill(200 << 10); return true; },
         opening + "there is no room left on the disk that holds the folder it is unpacked into \\(" + folder +
             "/Folioset\\d+\\)\\. \nFree some space, then open it again\\.$"},
        {"no room at all", [&] { state.fill(); return true; },
         opening + "there is no room left on the disk that holds the folder it is unpacked into \\(" + folder +
             "(/Folioset\\d+)?\\)\\. \nFree some space, then open it again\\.$"},
        {"read-only", [&] { return state.makeReadOnly(); },
         opening + "the folder it is unpacked into \\(" + folder +
             "\\) cannot be written: Read-only file system\\.$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(work + "/state/filler");
        ASSERT_TRUE(c.prepare());
        shown.clear();
        EXPECT_FALSE(window->OpenDocument(lesson));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
        EXPECT_TRUE(QRegularExpression(c.message).match(shown[0].text).hasMatch()) << shown[0].text.toStdString();
        EXPECT_EQ(previous, window->currentDocument());
    }
    // Nor can a new lesson be had on the read-only disk: told why, and the
    // lesson open stays.
    shown.clear();
    window->SlotNewDocument();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(("Unable to create a new Folioset file: the folder of its working copy (" + work +
               "/state) cannot be written: Read-only file system.")
                  .toStdString(),
              shown[0].text.toStdString());
    EXPECT_EQ(previous, window->currentDocument());
}

// The working folders' place lies on a read-only disk where it was never
// made (a fresh state folder): a new lesson and an open both tell the
// disk's answer for the first folder that could not be made, not that the
// next one has no parent; and a start that could make no lesson says why
// and names none in the title.
TEST_F(SaveDocumentTest, WhereTheWorkingFoldersCannotBeMadeTheDisksAnswerIsTold)
{
    // A lesson other than the one open, which is opened again without a read.
    const QString lesson = work + "/other.folioset";
    ASSERT_TRUE(QFile::copy(saveFixture("good.folioset"), lesson));
    SmallDisk disk(work + "/state");
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    ASSERT_TRUE(disk.makeReadOnly());
    // The state folder on that disk, as the program places its folders in it.
    const QString base = work + "/state/Orvel Technologies/Orvel Folioset/FoliosetCrashRecovery";
    CMainWindow::setStateFolderForTesting(COrvelDirectoryPath(CAtlString(work + "/state")));
    SetCrashRecoveryBasePath(COrvelDirectoryPath(CAtlString(base)));
    struct RestoreBase {
        ~RestoreBase()
        {
            CMainWindow::setStateFolderForTesting(COrvelDirectoryPath());
            SetCrashRecoveryBasePath(COrvelDirectoryPath());
        }
    } restoreBase;
    const QString newLesson =
        "Unable to create a new Folioset file: the folder of its working copy (" + base +
        ") cannot be written: Read-only file system.";
    const IFoliosetDocumentPtr previous = window->currentDocument();
    shown.clear();
    window->SlotNewDocument();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(newLesson.toStdString(), shown[0].text.toStdString());
    EXPECT_EQ(previous, window->currentDocument());

    shown.clear();
    EXPECT_FALSE(window->OpenDocument(lesson));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(("The file " + lesson + " cannot be opened: the folder it is unpacked into (" + base +
               ") cannot be written: Read-only file system.")
                  .toStdString(),
              shown[0].text.toStdString());
    EXPECT_EQ(previous, window->currentDocument());

    // A start in that state.
    window.reset();
    AppTestEnvironment::resetForNewWindow();
    shown.clear();
    window.reset(new CMainWindow(nullptr, args));
    window->setDocumentCommandsView(&view);
    EXPECT_EQ(nullptr, window->currentDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(newLesson.toStdString(), shown[0].text.toStdString());
    QCoreApplication::processEvents();
    EXPECT_EQ("Orvel Folioset", window->windowTitle().toStdString());
    EXPECT_FALSE(QFileInfo::exists(work + "/state/Orvel Technologies"));
}

TEST_F(SaveDocumentTest, AWrittenFileThatDoesNotReadBackIsReportedAsSuch)
{
    const QString path = work + "/checked.folioset";
    CFoliosetDocument::SetWrittenArchiveHook([](const COrvelFilePath& zip) { QFile::remove(QString(zip.GetFilePathString())); });
    struct RestoreHook {
        ~RestoreHook() { CFoliosetDocument::SetWrittenArchiveHook(CFoliosetDocument::WrittenArchiveHook()); }
    } restoreHook;
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(path))));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Could not save the specified file: the written file could not be checked, so it was not kept. "
              "\nYour lesson has not been saved. Try again, or save it to another folder.",
              shown[0].text);
    EXPECT_FALSE(QFile::exists(path));
}

// The lesson holds a picture larger than the room left on the disk: the
// write fails for want of room, whether the room left is next to none or
// more than any part the save measures, and the message says so.
TEST_F(SaveDocumentTest, ASaveToAFullDiskSaysThereIsNoRoom)
{
    SmallDisk disk(work + "/full");
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    const QString picture = work + "/noise.png";
    ASSERT_TRUE(NoisePicture(620).save(picture));
    insertPictures({picture});
    ASSERT_TRUE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/lesson.folioset"))));
    ASSERT_GT(QFileInfo(work + "/lesson.folioset").size(), 1100 << 10) << "the picture is in the lesson";
    for (const qint64 room : {qint64(0), qint64(200) << 10, qint64(1) << 20}) {
        SCOPED_TRACE(room);
        disk.fill(room);
        shown.clear();
        EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/full/lesson.folioset"))));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ("Could not save the specified file: there is not enough room on the disk. \nFree some space, or "
                  "save the file to another disk.",
                  shown[0].text);
        EXPECT_EQ(QStringList({"filler"}), QDir(work + "/full").entryList(QDir::AllEntries | QDir::Hidden |
                                                                           QDir::NoDotAndDotDot))
            << "nothing of the save is left on the disk";
        QFile::remove(work + "/full/filler");
    }
}

// The working folders lie on a small disk that turns read-only: writes
// there fail on a disk with room left. That is no full disk: nothing is
// put beside the lesson in their place, and neither the failed save nor
// the recovery copy falling behind says there is no room.
TEST_F(SaveDocumentTest, AFailedWriteOnADiskWithRoomLeftIsNotTakenForAFullDisk)
{
    SmallStateDisk state(work + "/state");
    if (!state.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    ASSERT_FALSE(newLessonOn(state).isEmpty());
    change();
    ASSERT_TRUE(state.makeReadOnly());
    shown.clear();
    change();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("The copy of your lesson that is kept in case the program ends unexpectedly cannot be updated. \nYour "
              "work is not protected until you save it.",
              shown[0].text);

    shown.clear();
    EXPECT_FALSE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(work + "/lesson.folioset"))));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Unable to save the file.", shown[0].text);
    EXPECT_FALSE(QFile::exists(work + "/lesson.folioset")) << "no lesson of pages staged in the working folder's place";
}

TEST_F(SaveDocumentTest, SaveRenewsTheLockOnTheWrittenFile)
{
    answerFileDialog(work + "/locked");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    const QString path = work + "/locked.folioset";
    EXPECT_FALSE(lockableFromChild(path));
    change();
    ASSERT_TRUE(window->SlotSaveDocument());
    EXPECT_FALSE(lockableFromChild(path));
    ASSERT_NE(nullptr, window->fileLock());

    // A new document frees the old file.
    window->SlotNewDocument();
    EXPECT_TRUE(lockableFromChild(path));
}

TEST_F(SaveDocumentTest, BeforeReplacingTheDocumentTheUserIsAskedAboutChanges)
{
    change();
    const IFoliosetDocumentPtr dirty = window->currentDocument();

    answers = {"Cancel"};
    window->SlotNewDocument();
    EXPECT_EQ(dirty, window->currentDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Information, shown[0].icon);
    EXPECT_EQ(kUnsaved, shown[0].text);
    EXPECT_EQ(1, view.finished);

    // Yes, then a cancelled Save As: the old document stays.
    answers = {"Yes"};
    answerFileDialog(QString());
    window->SlotNewDocument();
    EXPECT_EQ(dirty, window->currentDocument());

    answers = {"No"};
    window->SlotNewDocument();
    EXPECT_NE(dirty, window->currentDocument());
    EXPECT_FALSE(document().IsDirty());
}

// Replacing the document takes the selection tool through its action, so
// that the toolbar shows it too.
TEST_F(SaveDocumentTest, ReplacingTheDocumentChecksTheSelectToolOnTheToolbar)
{
    auto action = [&](const QString& text) -> QAction* {
        for (QAction* each : window->findChildren<QAction*>())
            if (each->text() == text && each->isCheckable())
                return each;
        return nullptr;
    };
    QAction* select = action("Select");
    QAction* pen = action("Pen");
    ASSERT_TRUE(select && pen);
    pen->trigger();
    ASSERT_TRUE(pen->isChecked());

    window->SlotNewDocument();
    EXPECT_TRUE(select->isChecked());
    EXPECT_FALSE(pen->isChecked());
}

TEST_F(SaveDocumentTest, QuittingStaysOpenUnlessTheChangesAreSavedOrGivenUp)
{
    EXPECT_EQ(0, window->saveDocBeforeExit()) << "nothing unsaved, nothing asked";
    EXPECT_TRUE(shown.empty());
    change();

    answers = {"Cancel"};
    EXPECT_EQ(-1, window->saveDocBeforeExit());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Question, shown[0].icon);
    EXPECT_EQ(kUnsaved, shown[0].text);

    // Yes and a cancelled Save As would lose the changes: stay open.
    answers = {"Yes"};
    answerFileDialog(QString());
    EXPECT_EQ(-1, window->saveDocBeforeExit());

    answers = {"Yes"};
    answerFileDialog(work + "/atexit");
    EXPECT_EQ(0, window->saveDocBeforeExit());
    EXPECT_TRUE(QFile::exists(work + "/atexit.folioset"));

    change();
    answers = {"No"};
    EXPECT_EQ(0, window->saveDocBeforeExit());
}

TEST_F(SaveDocumentTest, ARecoveredDocumentIsUnsavedAndSaveAsksForANameBeforeWritingItsOldFile)
{
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    const QString old = work + "/lesson.folioset";
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes(old);
    ASSERT_FALSE(before.isEmpty());

    // Recovered after a crash, with nothing changed since.
    const boost::shared_ptr<CFoliosetDocument> recovered =
        boost::dynamic_pointer_cast<CFoliosetDocument>(window->currentDocument());
    ASSERT_TRUE(recovered);
    recovered->SetRecovered(true);
    ASSERT_FALSE(document().IsDirty());
    shown.clear();
    answers = {"Cancel"};
    EXPECT_EQ(-1, window->saveDocBeforeExit()) << "a recovered document counts as unsaved";
    EXPECT_EQ(1u, shown.size());

    // Save asks for a name; cancelled, nothing is written.
    answerFileDialog(QString());
    EXPECT_FALSE(window->SlotSaveDocument());
    EXPECT_EQ(before, bytes(old));
    EXPECT_TRUE(document().IsRecoveredFile());

    // Named, it goes there, and the old file stays as it was.
    answerFileDialog(work + "/renamed");
    EXPECT_TRUE(window->SlotSaveDocument());
    EXPECT_TRUE(QFile::exists(work + "/renamed.folioset"));
    EXPECT_EQ(before, bytes(old));
    EXPECT_FALSE(document().IsRecoveredFile());
}

TEST_F(SaveDocumentTest, SaveAsOntoALessonAnotherProgramHoldsIsRefusedAndTheWorkStaysOpenUnsaved)
{
    const QString taken = work + "/taken.folioset";
    WriteAll(taken, "another program's lesson");
    change();
    {
        OtherProgramHolding other(taken);
        ASSERT_TRUE(other.taken());
        answers = {"Yes"}; // to "taken.folioset already exists ... replace it?"
        answerFileDialog(work + "/taken");
        EXPECT_FALSE(window->SlotSaveAsDocument());
        ASSERT_EQ(2u, shown.size());
        EXPECT_EQ(QMessageBox::Warning, shown[1].icon);
        EXPECT_EQ(kInUse.arg("taken.folioset"), shown[1].text);
        EXPECT_EQ("another program's lesson", ReadAll(taken));
        EXPECT_TRUE(currentPath().isEmpty());
        EXPECT_TRUE(document().IsDirty());
        window->UpdateCurrentFile(); // as the refresh timer does
        EXPECT_TRUE(window->windowTitle().startsWith("Untitled *")) << window->windowTitle().toStdString();
        EXPECT_TRUE(window->whiteboardView()->isEnabled());
    }

    // Nobody holds it now: the same Save As replaces it, and the lesson
    // holds the file.
    shown.clear();
    answers = {"Yes"};
    answerFileDialog(work + "/taken");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    EXPECT_EQ(taken, currentPath());
    EXPECT_TRUE(ReadAll(taken).startsWith("PK"));
    EXPECT_FALSE(lockableFromChild(taken));

    // Its own file it replaces again; a Save As elsewhere takes the lock along.
    change();
    shown.clear();
    answers = {"Yes"};
    answerFileDialog(work + "/taken");
    EXPECT_TRUE(window->SlotSaveAsDocument());
    EXPECT_EQ(1u, shown.size()) << "only the question about replacing";
    answerFileDialog(work + "/moved");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    EXPECT_TRUE(lockableFromChild(taken));
    EXPECT_FALSE(lockableFromChild(work + "/moved.folioset"));
}

TEST_F(SaveDocumentTest, SaveOnALessonWhoseFileAnotherProgramReplacedRefusesOrAsksFirst)
{
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    const QString path = work + "/lesson.folioset";
    // Another program puts a lesson of its own in the file's place.
    WriteAll(work + "/theirs.tmp", "their lesson");
    ASSERT_EQ(0, ::rename(QFile::encodeName(work + "/theirs.tmp").constData(), QFile::encodeName(path).constData()));
    change();
    shown.clear();
    {
        // While it holds that file, quitting with Yes to saving keeps the
        // program open, with the reason.
        OtherProgramHolding other(path);
        ASSERT_TRUE(other.taken());
        answers = {"Yes"};
        EXPECT_EQ(-1, window->saveDocBeforeExit());
        ASSERT_EQ(2u, shown.size());
        EXPECT_EQ(kInUse.arg("lesson.folioset"), shown[1].text);
        EXPECT_EQ("their lesson", ReadAll(path));
        EXPECT_TRUE(document().IsDirty());
    }

    // Let go, the teacher is asked before that file is replaced.
    shown.clear();
    answers = {"No"};
    EXPECT_FALSE(window->SlotSaveDocument());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_EQ(kChanged.arg("lesson.folioset"), shown[0].text);
    // Return or Escape must not replace the other program's work.
    EXPECT_EQ("No", shown[0].defaultButton);
    EXPECT_EQ("No", shown[0].escapeButton);
    EXPECT_EQ("their lesson", ReadAll(path));
    EXPECT_TRUE(document().IsDirty());

    shown.clear();
    answers = {"Yes"};
    EXPECT_TRUE(window->SlotSaveDocument());
    EXPECT_EQ(1u, shown.size());
    EXPECT_TRUE(ReadAll(path).startsWith("PK"));
    EXPECT_FALSE(document().IsDirty());
    EXPECT_FALSE(lockableFromChild(path));
    // The lesson's own again: the next Save asks nothing.
    change();
    shown.clear();
    EXPECT_TRUE(window->SlotSaveDocument());
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveDocumentTest, AFileOnlyTheWindowHoldsIsSavedOverAgain)
{
    // A recovered lesson written in the older format stays recovered: the
    // document takes no lock on the file, the window's own lock holds it.
    const boost::shared_ptr<CFoliosetDocument> recovered =
        boost::dynamic_pointer_cast<CFoliosetDocument>(window->currentDocument());
    ASSERT_TRUE(recovered);
    recovered->SetRecovered(true);
    answers = {"Yes"};
    answerFileDialog(work + "/older", filter90());
    ASSERT_TRUE(window->SlotSaveAsDocument());
    ASSERT_TRUE(document().IsRecoveredFile());
    const QString path = work + "/older.qvk";
    EXPECT_FALSE(lockableFromChild(path));

    // Save asks for a name again; the same file is this program's own.
    change();
    shown.clear();
    answers = {"Yes", "Yes"}; // the older format, and replacing the file
    answerFileDialog(work + "/older", filter90());
    EXPECT_TRUE(window->SlotSaveDocument());
    EXPECT_EQ(2u, shown.size());
    EXPECT_FALSE(document().IsDirty());
    EXPECT_FALSE(lockableFromChild(path));

    // A Save As that is refused (onto a file another program holds) leaves
    // the window holding its lesson's file again.
    const QString held = work + "/held.qvk";
    WriteAll(held, "their lesson");
    OtherProgramHolding other(held);
    ASSERT_TRUE(other.taken());
    change();
    shown.clear();
    answers = {"Yes", "Yes"}; // the older format, and replacing the file
    answerFileDialog(work + "/held", filter90());
    EXPECT_FALSE(window->SlotSaveAsDocument());
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(kInUse.arg("held.qvk"), shown[2].text);
    EXPECT_EQ(path, currentPath());
    EXPECT_FALSE(lockableFromChild(path)) << "the refused Save As let go of the lesson's file";
}

TEST_F(SaveDocumentTest, AWindowClosedOrQuitDuringASaveEndsOnceTheSaveIsDoneWithoutAsking)
{
    // The save's progress lets events in; a close that came then asked
    // about the unsaved lesson in the middle of writing it, and a Yes wrote
    // it again over the file being written.
    window->show();
    change();
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    saveFixture("closing.folioset");
    EXPECT_TRUE(shown.empty()) << "asked during the save: " << shown.front().text.toStdString();
    EXPECT_TRUE(window->isVisible()) << "closed before its save was done";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible()) << "the close did not follow the save";

    // Exit from the menu during a save ends the loop once the save is done.
    window->show();
    change();
    shown.clear();
    bool unsavedAfterSave = true;
    QTimer::singleShot(0, window.get(), [&] {
        QTimer::singleShot(0, window.get(), &CMainWindow::SlotBeforeQuit);
        saveFixture("quitting.folioset");
        unsavedAfterSave = document().IsDirty();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(10000);
    EXPECT_EQ(0, QCoreApplication::exec()) << "the quit did not follow the save";
    bound.stop();
    EXPECT_TRUE(shown.empty()) << "asked during the save: " << shown.front().text.toStdString();
    EXPECT_FALSE(unsavedAfterSave);
}
