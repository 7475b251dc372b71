/*
 * Sends hand-built Qt drag and drop events to a whiteboard view and checks what reaches the page,
 * the data converter, the undo record and the user. The fixture keeps one payload, which enter()
 * and drop() wrap in an event at (30, 40); a test changes the payload or a switch on its services
 * first and then sends the event. Results are read from recorded strings, the page's drag calls
 * and the converter's calls. Both lists grow during a test unless it clears them, so comparing a
 * whole list also checks the order of the calls. The last tests turn to drags that start in the
 * view and to what pointers and pages may do.
 */
#include "WhiteBoardViewContentSupport.h"

#include "FileAccessOverride.h"
#include "FoliosetNotifier.h"
#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "IFlashAnnotation.h"
#include "PipeWatch.h"
#include "SDBitmap.h"
#include "UncopyableFileTestSupport.h"
#include "UnixWinEmul.h"
#include "annotationstraightline.h"
#include "ziphelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

// A Flash object that records when it is asked for a still picture of its
// movie and when for the live movie again.
class CStillMovie : public CoAnnotationStraightLine, public IFlashAnnotation
{
public:
    explicit CStillMovie(ITempFileManager* files) : CoAnnotationStraightLine(files) {}

    // Answers for the Flash interface itself and leaves other identifiers to the line object. The
    // cast has to name IFlashAnnotation, because out is untyped and the caller will use the
    // pointer as that base; AddRef gives the caller the reference that COM expects it to release.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IFlashAnnotation) {
            *out = static_cast<IFlashAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        return CoAnnotationStraightLine::QueryInterface(riid, out);
    }
    // Counting is handed to the line object, so one count serves both interfaces, whichever of
    // them a caller holds.
    ULONG AddRef() override { return CoAnnotationStraightLine::AddRef(); }
    ULONG Release() override { return CoAnnotationStraightLine::Release(); }
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }
    // The number is ignored; the selected flag alone changes the entry, so the log shows whether
    // the view took this movie for a selected one.
    void DisplayBitmap(float, bool selected) override { log.push_back(selected ? "still selected" : "still"); }
    void HideBitmap() override { log.push_back("live"); }

    std::vector<std::string> log;
    // Filled in by placeMovie() once the page has given an id; -1 until then.
    ANNOTATION_ID placedAs = -1;
};

class WhiteBoardViewDragDropTest : public ContentViewTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the lines below already use what it sets up, and placeLine() needs
        // its page when the converter runs.
        ContentViewTest::SetUp();
        file = folder.path() + QStringLiteral("/picture.png");
        // The unnamed QFile creates the file on opening and closes it at the end of the statement.
        // The file stays empty, which is enough for a path that has to exist.
        QFile(file).open(QIODevice::WriteOnly);
        data.setUrls({QUrl::fromLocalFile(file)});
        // Replaces the real conversion: when the converter is asked to add, one line is placed and
        // its id handed back. A drop that gets that far therefore shows as one more object in
        // foreground().
        converter.add = [this](CAtlArray<ANNOTATION_ID>& ids) { ids.Add(placeLine()); };
    }

    // Calls the view directly and returns the event so that its answer can be read. The fixture
    // owns the event and the next drop() destroys it, so a pointer from an earlier call must not
    // be used after a later one.
    QDropEvent* drop(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        event.reset(new QDropEvent(QPointF(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                                   modifiers));
        view->dropEvent(event.get());
        return event.get();
    }

    // The event ends with the call, so its answer is copied out as a bool.
    bool enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QDragEnterEvent entering(QPoint(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        // Starting from not accepted, a true result can come only from the view having accepted
        // the drag.
        entering.setAccepted(false);
        view->dragEnterEvent(&entering);
        return entering.isAccepted();
    }

    std::vector<std::string>& pageCalls() { return services->page()->drags; }

    // A Flash object on the page; the page keeps it alive.
    CStillMovie* placeMovie()
    {
        CStillMovie* movie = new CStillMovie(document->GetTempFileManager());
        CComPtr<IAnnotation4Base> held;
        // Attach adopts the pointer without an AddRef, so held releases it once at the end of the
        // method. The bare pointer returned is good only as long as the page holds a reference of
        // its own.
        held.Attach(movie);
        // The rectangle lies clear of the point (30, 40) that enter() and drop() use, so the
        // movies are tested with a drag over the page rather than over themselves.
        held->put_RawPosition(RectF(100, 100, 200, 150));
        movie->placedAs = place(held);
        return movie;
    }

    // A theme package of the gallery.
    QString themeItem()
    {
        const QString build = folder.path() + QStringLiteral("/theme-build");
        QDir().mkpath(build);
        QFile metadata(build + QStringLiteral("/metadata.xml"));
        EXPECT_TRUE(metadata.open(QIODevice::WriteOnly));
        metadata.write("<lom><lom:format>application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme"
                       "</lom:format></lom>");
        // QFile buffers what is written. Without closing it first, the zip could pick up a
        // metadata.xml that is still empty.
        metadata.close();
        const QString path = folder.path() + QStringLiteral("/Ocean.galleryitem");
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath::CreateDirectoryPath(CAtlString(build)),
                                                COrvelFilePath(CAtlString(path))));
        return path;
    }

    QTemporaryDir folder;
    QString file;
    // The events hold a pointer to this payload and do not own it. It is declared before the event
    // member, so it is destroyed after it.
    QMimeData data;
    std::unique_ptr<QDropEvent> event;
};

// Two files dropped, one unreadable: the other is on the page, and the one
// left out is named once the drop has been answered.
TEST_F(WhiteBoardViewDragDropTest, AFileThatCannotBeCopiedIsNamedAndTheOthersAreAdded)
{
    const QString bad = folder.path() + QStringLiteral("/bad.png");
    ASSERT_TRUE(MakeUncopyableFile(bad));
    data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(bad)});
    QStringList shown;
    // The hook captures a local list by reference, so it has to be taken off before the test
    // returns. Nothing between here and its removal may be an ASSERT, which would leave the test
    // with the hook still set.
    SetAfxMessageBoxHook([&shown](QMessageBox& box) { shown << box.text(); });
    drop();
    EXPECT_TRUE(shown.isEmpty()) << "told once the drop has ended";
    // Runs what the drop has left waiting in the event loop; until then the list of messages is
    // still empty.
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_EQ(1u, foreground().size());
    ASSERT_EQ(1, shown.size());
    // The check includes the colon before the name, so bad.png is the only file listed there and
    // picture.png is not blamed along with it.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": bad.png."))) << shown[0].toStdString();
}

// Files dropped on the page, among them a pipe, a link to nothing, one gone
// since the drag began and one in a folder the user may not read: the good
// one is on the page, every other one is named, and the pipe was never
// opened, neither for the drag's picture nor for the drop.
TEST_F(WhiteBoardViewDragDropTest, EveryFileLeftOutOfADropIsNamed)
{
    const QString pipe = folder.path() + "/pipe.png", dangling = folder.path() + "/dangling.png",
                  gone = folder.path() + "/gone.png", locked = folder.path() + "/locked/locked.png";
    // Set up before the first drag event, so that an opening by enter() is noticed as well as one
    // by drop().
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    ASSERT_TRUE(QFile::link(folder.path() + "/nowhere.png", dangling));
    QFile(gone).open(QIODevice::WriteOnly);
    QDir().mkpath(folder.path() + "/locked");
    QFile(locked).open(QIODevice::WriteOnly);
    data.setUrls({QUrl::fromLocalFile(pipe)});
    EXPECT_TRUE(enter()) << "a drag of the pipe alone";
    data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(dangling),
                  QUrl::fromLocalFile(gone), QUrl::fromLocalFile(locked)});
    // Removed only after the payload names it, which gives the view an address that was good when
    // the drag was made.
    ASSERT_TRUE(QFile::remove(gone));
    // With mode 0 the folder cannot be searched, so an ordinary user cannot reach locked.png by
    // its path. The mode goes back to 0700 right after the drop, so that the temporary folder can
    // be removed at the end.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder.path() + "/locked").constData(), 0));
    QStringList shown;
    SetAfxMessageBoxHook([&shown](QMessageBox& box) { shown << box.text(); });
    bool asAUser = false;
    {
        // Covers the drop alone and ends with the block, which is why Active() is copied into a
        // variable that outlives it.
        WithoutFileAccessOverride rights;
        asAUser = rights.Active();
        drop();
    }
    ::chmod(QFile::encodeName(folder.path() + "/locked").constData(), 0700);
    EXPECT_TRUE(shown.isEmpty()) << "told once the drop has ended";
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_FALSE(watch.OpenedToRead());
    EXPECT_EQ(1u, foreground().size());
    // One pass of the converter serves the whole drop of five addresses, and picture.png is the
    // only name it is given.
    EXPECT_EQ(std::vector<std::string>({"initialize picture.png delegate", "download? helper", "add"}),
              converter.calls);
    // One message covers all the files left out, with the names grouped by reason: dangling.png
    // and gone.png share a sentence, the pipe has another.
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown[0].contains(QStringLiteral("not there any more (or are links to nothing): dangling.png, "
                                                 "gone.png.")))
        << shown[0].toStdString();
    // The pipe is named as what it is, as the open of a lesson names it.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 file(s) could not be inserted, for they are not files but pipes "
                                                 "or devices: pipe.png.")))
        << shown[0].toStdString();
    // A process that may override file access is not stopped by mode 0, and then locked.png is not
    // reported. Comparing with asAUser covers both cases, where a plain EXPECT_TRUE would depend
    // on who runs the test.
    EXPECT_EQ(asAUser, shown[0].contains(QStringLiteral("copied into the lesson: locked.png.")))
        << shown[0].toStdString();
}

// --- Drags entering -----------------------------------------------------------------------

TEST_F(WhiteBoardViewDragDropTest, SupportedDataIsTakenAndCopiesWithControlOrACloner)
{
    EXPECT_TRUE(enter());
    EXPECT_TRUE(enter(Qt::ControlModifier));
    QDragMoveEvent moving(QPoint(31, 41), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    view->dragMoveEvent(&moving);
    // The number stays 3 for the same payload; Control is what adds the word copy, on entering and
    // again while moving.
    EXPECT_EQ(std::vector<std::string>({"enter 3", "enter 3 copy", "over 3 copy"}), pageCalls());

    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-unknown"), "x");
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    view->dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
    // Searching backwards from position 0 matches only at the start of an entry, so this counts
    // the two accepted drags and leaves out "over 3 copy". A third would mean that the refused
    // drag had reached the page.
    EXPECT_EQ(2u, std::count_if(pageCalls().begin(), pageCalls().end(),
                                [](const std::string& call) { return call.rfind("enter", 0) == 0; }));
}

TEST_F(WhiteBoardViewDragDropTest, PagesDraggedWithinThisProgramAreLeftToThePageSorter)
{
    // The fixture's payload already holds a picture address, which the view accepts. Clearing it
    // leaves the page format as the only thing to judge.
    data.clear();
    data.setData(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml"), "<pages/>");
    QWidget sorter;
    // Qt gives a drag a source widget only when it began in the same program, so a widget here
    // means an inner drag and null a foreign one.
    view->source = &sorter;
    EXPECT_FALSE(enter());
    EXPECT_TRUE(pageCalls().empty());

    // The same data from another program is taken.
    view->source = nullptr;
    EXPECT_TRUE(enter());
    EXPECT_EQ(std::vector<std::string>({"enter 1"}), pageCalls());
}

// Entering turns both movies into stills, and either ending, leaving or dropping, brings the live
// ones back. The second round shows that a finished drag leaves nothing behind that would keep the
// next one from starting with a still again.
TEST_F(WhiteBoardViewDragDropTest, FlashObjectsShowStillPicturesOnlyWhileADragPassesOver)
{
    CStillMovie* plain = placeMovie();
    CStillMovie* chosen = placeMovie();
    select({chosen->placedAs});

    enter();
    EXPECT_EQ(std::vector<std::string>({"still"}), plain->log);
    EXPECT_EQ(std::vector<std::string>({"still selected"}), chosen->log);
    QDragLeaveEvent leaving;
    view->dragLeaveEvent(&leaving);
    EXPECT_EQ(std::vector<std::string>({"still", "live"}), plain->log);

    enter();
    drop();
    EXPECT_EQ(std::vector<std::string>({"still", "live", "still", "live"}), plain->log);
    EXPECT_EQ(std::vector<std::string>({"still selected", "live", "still selected", "live"}), chosen->log);
}

TEST_F(WhiteBoardViewDragDropTest, DownloadUrlDragRemembersItsPreviewUntilLeave)
{
    // The part after p= is the preview's own address. It is this part alone, not the whole
    // address, that the view keeps as its text.
    data.setUrls({QUrl(QStringLiteral("http://store.example/get?insertinfolioset=1&d=no&p=http://store.example/p.png"))});
    EXPECT_TRUE(enter());
    EXPECT_TRUE(view->dragFlag());
    EXPECT_EQ(CAtlString(L"http://store.example/p.png"), view->dragText());
    // The converter is asked once, on entering, before there has been a drop.
    ASSERT_EQ(1u, converter.calls.size());
    EXPECT_EQ(0u, converter.calls[0].rfind("drag download http://store.example/get?", 0));

    QDragLeaveEvent leaving;
    view->dragLeaveEvent(&leaving);
    EXPECT_FALSE(view->dragFlag());
    // The text stays for a download that completes later.
    EXPECT_EQ(CAtlString(L"http://store.example/p.png"), view->dragText());
    EXPECT_EQ("leave", pageCalls().back());
}

// --- Drops ------------------------------------------------------------------------------------

TEST_F(WhiteBoardViewDragDropTest, DropFromAnotherProgramAlwaysCopiesAndSelectsTheNewObjects)
{
    // The page shifts the drop point by this amount: 30 + 5 = 35 and 40 + 5 = 45. The converter's
    // point below thus shows that the shifted place is used, not the raw one of the event.
    services->page()->dropShift = 5;
    enter();
    QDropEvent* e = drop();
    EXPECT_TRUE(e->isAccepted());
    // The event offers move as well as copy. Answering move would tell the other program that it
    // may remove its originals.
    EXPECT_EQ(Qt::CopyAction, e->dropAction());
    EXPECT_EQ(std::vector<std::string>({"initialize picture.png delegate", "download? helper", "add"}),
              converter.calls);
    EXPECT_EQ(35.0f, converter.point.X);
    EXPECT_EQ(45.0f, converter.point.Y);
    EXPECT_EQ(foreground(), selected());
    EXPECT_EQ(1u, selected().size());
    EXPECT_EQ(tagUNDOREDOTYPE(38), undo()->GetUndoType());
}

TEST_F(WhiteBoardViewDragDropTest, OwnObjectsMoveUnlessControlOrAClonerMakesCopies)
{
    // Makes the view take the drag for its own. The files in the payload then play no part in a
    // move, and the converter is not called.
    view->fromSelf = true;
    enter();
    QDropEvent* e = drop();
    EXPECT_EQ(Qt::MoveAction, e->dropAction());
    EXPECT_TRUE(e->isAccepted());
    EXPECT_EQ("move mine", pageCalls().back());
    EXPECT_TRUE(converter.calls.empty());

    drop(Qt::ControlModifier);
    EXPECT_EQ(Qt::CopyAction, event->dropAction());
    EXPECT_EQ(1u, foreground().size());

    // The page holds one object from the copy above; this cloner makes two, and the drop without
    // Control copies and makes three. The earlier selection is cleared first, so the cloner alone
    // decides between move and copy.
    const ANNOTATION_ID cloner = placeLine();
    object(cloner)->PutProperty(CBoolProp(PROPID_CLONER, true));
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    select({cloner});
    drop();
    EXPECT_EQ(Qt::CopyAction, event->dropAction());
    EXPECT_EQ(3u, foreground().size());
}

TEST_F(WhiteBoardViewDragDropTest, OnlyAddOnUrlsTagTheNewObjectsAndAnnounceTheDrop)
{
    std::vector<size_t> announced;
    document->GetNotifier()->DndDrop.addEventListener(
        [&](PAGE_ID, const POINTER_ID& pointer, const CPoint&, const CAtlArray<ANNOTATION_ID>& ids, bool) {
            EXPECT_EQ(0, pointer);
            announced.push_back(ids.GetCount());
        },
        ListenerPriority::Normal);
    // The file yields the object and the add-on address is written on it as a text, so two
    // addresses still make a single object.
    data.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("fssdk://addons/clock"))});
    drop();
    std::vector<ANNOTATION_ID> all = foreground();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(CAtlString(L"fssdk://addons/clock"), text(all[0], 173));
    EXPECT_EQ(std::vector<size_t>({1}), announced);

    // Here the add-on scheme stands in the middle of an ordinary address. It does not count: the
    // second object, all[1], gets no text and the list of announcements stays at one entry.
    data.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("http://example.org/fssdk://x"))});
    drop();
    all = foreground();
    ASSERT_EQ(2u, all.size());
    EXPECT_TRUE(text(all[1], 173).IsEmpty());
    EXPECT_EQ(1u, announced.size());
}

TEST_F(WhiteBoardViewDragDropTest, ThemeDesignModeRefusesDocumentsAndDownloadsAreNotAccepted)
{
    services->themeMode = true;
    const QString lesson = folder.path() + QStringLiteral("/lesson.folioset");
    QFile(lesson).open(QIODevice::WriteOnly);
    data.setUrls({QUrl::fromLocalFile(lesson)});
    QDropEvent* e = drop();
    EXPECT_FALSE(e->isAccepted());
    // No enter() came before this drop, so removing the feedback is the page's only entry.
    EXPECT_EQ(std::vector<std::string>({"remove feedback"}), pageCalls());
    EXPECT_TRUE(converter.calls.empty());

    // The mode is switched off again, so that the refusal that follows can come only from the
    // download.
    services->themeMode = false;
    data.setUrls({QUrl::fromLocalFile(file)});
    converter.startsDownload = true;
    e = drop();
    EXPECT_FALSE(e->isAccepted());
    EXPECT_TRUE(foreground().empty());
}

TEST_F(WhiteBoardViewDragDropTest, ThemeDesignModeRefusesThemeItems)
{
    data.setUrls({QUrl::fromLocalFile(themeItem())});
    // The drag enters while theme design mode is still off and is taken. The mode changes before
    // the drop, so the drop has to look at it again and cannot rely on the answer given on
    // entering.
    enter();
    ASSERT_EQ(std::vector<std::string>({"enter 10"}), pageCalls());
    services->themeMode = true;
    QDropEvent* e = drop();
    EXPECT_FALSE(e->isAccepted());
    EXPECT_EQ("remove feedback", pageCalls().back());
    EXPECT_TRUE(converter.calls.empty());
    EXPECT_TRUE(foreground().empty());
}

TEST_F(WhiteBoardViewDragDropTest, ContainersTakeDropsOrHandOwnObjectsBackToTheMove)
{
    services->page()->container = true;
    services->page()->containerAnswer = S_OK;
    QDropEvent* e = drop();
    // When the container takes the files the action is move, although the data is not the view's
    // own; the same drop on a plain page answers copy.
    EXPECT_EQ(Qt::MoveAction, e->dropAction());
    EXPECT_EQ("container files", pageCalls().back());
    // The data becomes gallery files in the scratch folder, drawn with the
    // gallery's placeholder picture once the gallery's displays give one.
    COrvelDirectoryPath scratch = COrvelDirectoryPath::GetORVELDirectoryPath();
    scratch.AddDirectoryToPath(CAtlString(L"FSKScratch"));
    const std::string folderCall = "folder " + QString(scratch.GetDirectoryPathString()).toStdString();
    ASSERT_FALSE(converter.calls.empty());
    EXPECT_EQ(folderCall + " no image", converter.calls[0]);
    // These resources are static and would outlive the test. They are set for one drop and reset
    // right after it, before the next ASSERT could end the test early.
    CGallery::DisplayResources.reset(new CGalleryDisplayResources);
    CGallery::DisplayResources->m_converterImage.reset(new SDBitmap(8, 8));
    // Emptied so that calls[0] belongs to the second drop and not to the one without a picture.
    converter.calls.clear();
    drop();
    CGallery::DisplayResources.reset();
    ASSERT_FALSE(converter.calls.empty());
    EXPECT_EQ(folderCall + " image", converter.calls[0]);

    // A container that fails passes the view's own objects on to the ordinary move, and the last
    // recalculation recorded for the page is then true.
    services->page()->containerAnswer = E_FAIL;
    view->fromSelf = true;
    e = drop();
    EXPECT_EQ(Qt::MoveAction, e->dropAction());
    EXPECT_EQ("move mine", pageCalls().back());
    ASSERT_FALSE(services->page()->recalculations.empty());
    EXPECT_TRUE(services->page()->recalculations.back());
}

// --- Drags leaving ------------------------------------------------------------------------------

TEST_F(WhiteBoardViewDragDropTest, OnlyAMoveEndsDropOnSelf)
{
    CAnnotationArray objects;
    objects.Add(object(placeLine()));
    // dragEnd is the action with which the pretended desktop drag ends. The ignored drag and the
    // copy both leave the flag true, so the false after the third call is due to the move.
    view->dragEnd = Qt::IgnoreAction;
    EXPECT_EQ(DRAGANDDROPACTION_NONE, view->InvokeDragAndDrop(objects, 0));
    EXPECT_TRUE(view->dropOnSelf());
    view->dragEnd = Qt::CopyAction;
    view->InvokeDragAndDrop(objects, 0);
    EXPECT_TRUE(view->dropOnSelf());
    view->dragEnd = Qt::MoveAction;
    view->InvokeDragAndDrop(objects, 0);
    EXPECT_FALSE(view->dropOnSelf());
}

TEST_F(WhiteBoardViewDragDropTest, BoardPointerDrivesOneDesktopDragAtATime)
{
    EXPECT_TRUE(view->CanInitiateDragAndDrop(0, CPoint(10, 10)));
    EXPECT_FALSE(view->InOSDrag());
    // This is more than a question: for a board pointer a yes also switches InOSDrag() on, which
    // it did not do for pointer 0. From then on 0x0202 is refused, until SetInOSDrag(false) ends
    // the drag.
    EXPECT_TRUE(view->CanInitiateDragAndDrop(0x0201, CPoint(10, 10)));
    EXPECT_TRUE(view->InOSDrag());
    EXPECT_TRUE(view->ShouldSendMouseEvents(0x0201));
    EXPECT_FALSE(view->CanInitiateDragAndDrop(0x0202, CPoint(10, 10)));
    view->SetInOSDrag(false, "ended");
    EXPECT_TRUE(view->CanInitiateDragAndDrop(0x0202, CPoint(10, 10)));
}

TEST_F(WhiteBoardViewDragDropTest, PageWantsTheDragOnlyOffItself)
{
    const PAGE_ID mine = model->GetUniquePageID();
    EXPECT_TRUE(view->PageWantsDragForPointer(mine, 0, CPoint(-5, -5), nullptr));
    // The answer the page will give for the page under the point. The next two calls use the same
    // point (5, 5), so the page found there, its own or another, is what changes the result.
    services->page()->pageAtPoint = mine;
    EXPECT_FALSE(view->PageWantsDragForPointer(mine, 0, CPoint(5, 5), nullptr));
    services->page()->pageAtPoint = PAGE_ID(L"page9.svg");
    EXPECT_TRUE(view->PageWantsDragForPointer(mine, 0, CPoint(5, 5), nullptr));
}

} // namespace
