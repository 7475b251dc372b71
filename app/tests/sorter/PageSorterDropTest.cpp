#include "AppTestEnvironment.h"
#include "FakeExternalData.h"
#include "FileAccessOverride.h"
#include "PipeWatch.h"
#include "UncopyableFileTestSupport.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMessageBox>
#include <QUrl>
#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <sys/stat.h>
#include <memory>

namespace {

// The list with the drop's source in the test's hands.
class DropList : public OVPageSorterListView
{
public:
    DropList() : OVPageSorterListView(nullptr) {}
    QObject* dragSource(const QDropEvent*) const override { return source; }
    using OVPageSorterListView::dragMoveEvent;
    using OVPageSorterListView::dropEvent;

    // A widget of this program, or null for another program.
    QObject* source = nullptr;
};

class PageSorterDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        log.folder = AppTestEnvironment::root() + "/sorterdrop";
        QDir(log.folder).removeRecursively();
        QDir().mkpath(log.folder);
        ExternalDataFactory::Set(boost::make_shared<CFakeExternalDataFactory>(log));
        list.reset(new DropList);
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setSpacing(5);
        list->resize(120, 900);
        QObject::connect(list.get(), &OVPageSorterListView::setDropOnSelf, [this] { ++dropsOnSelf; });
        document = NewDocument(3);
        ASSERT_TRUE(document);
        emit list->currentDocumentChanged(document);
    }
    void TearDown() override
    {
        list.reset();
        // A drag of the list made a fake provider the current one.
        releaseCurrentProvider();
    }

    OVPageSorterModel* rows() { return list->sorterModel(); }
    bool called(const char* call) { return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end(); }
    bool drop(int row, const QPointF& point)
    {
        rows()->setData(rows()->index(row, 0), point, OVPageSorterModel::DropPointRole);
        QMimeData data;
        data.setText(QStringLiteral("words"));
        return rows()->dropMimeData(&data, Qt::CopyAction, row, 0, QModelIndex());
    }

    // Drops the data at the point as the window system would; true when
    // the list took it.
    bool dropAt(const QPoint& at, const QMimeData& data, Qt::DropAction* action = nullptr)
    {
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        list->dropEvent(&event);
        if (action)
            *action = event.dropAction();
        return event.isAccepted();
    }
    QRect rect(int row) { return list->visualRect(rows()->index(row, 0)); }
    // Moves the drag to the point as the window system does, the move
    // starting as the last one ended; true when the list would take it.
    bool dragOver(const QPoint& at, const QMimeData& data, bool takenSoFar)
    {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(takenSoFar);
        list->dragMoveEvent(&event);
        return event.isAccepted();
    }

    ExternalDataLog log;
    std::unique_ptr<DropList> list;
    int dropsOnSelf = 0;
    IFoliosetDocumentPtr document;
};

TEST_F(PageSorterDropTest, RowsDragOnePageAtATimeAndTakeDrops)
{
    const Qt::ItemFlags flags = rows()->flags(rows()->index(1, 0));
    EXPECT_TRUE(flags & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(flags & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(flags & Qt::ItemIsEditable);
    EXPECT_EQ(Qt::CopyAction | Qt::MoveAction, rows()->supportedDropActions());
    EXPECT_TRUE(rows()->mimeTypes().contains(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml")));

    std::unique_ptr<QMimeData> one(rows()->mimeData({rows()->index(1, 0)}));
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->hasFormat(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml")));
    std::unique_ptr<QMimeData> two(rows()->mimeData({rows()->index(0, 0), rows()->index(1, 0)}));
    EXPECT_FALSE(two);
}

TEST_F(PageSorterDropTest, ADropGoesToTheConverterAtTheRowAndItsPoint)
{
    EXPECT_TRUE(drop(2, QPointF(120, 340)));
    EXPECT_TRUE(called("add to page list"));
    EXPECT_EQ(tagUNDOREDOTYPE(17), log.sorterType);
    EXPECT_EQ(2, log.sorterIndex);
    EXPECT_FLOAT_EQ(120.f, log.point.X);
    EXPECT_FLOAT_EQ(340.f, log.point.Y);
}

TEST_F(PageSorterDropTest, DataTheConverterCannotTakeIsNoDrop)
{
    log.initializeResult = E_FAIL;
    EXPECT_FALSE(drop(1, QPointF(10, 10))) << "the source must not think its data was taken";
    EXPECT_TRUE(called("initialize runner"));
    EXPECT_FALSE(called("add to page list"));

    // Without a converter at all, nothing is taken either.
    ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    log.initializeResult = S_OK;
    log.calls.clear();
    EXPECT_FALSE(drop(1, QPointF(10, 10)));
    EXPECT_TRUE(log.calls.empty());
}

// Two pictures dropped on a row, one unreadable: the other is added, and the
// one left out is named.
TEST_F(PageSorterDropTest, AFileThatCannotBeCopiedIsNamedAndTheOthersAreAdded)
{
    const QString good = log.folder + "/good.png", bad = log.folder + "/bad.png";
    QFile(good).open(QIODevice::WriteOnly);
    ASSERT_TRUE(MakeUncopyableFile(bad));
    log.answerTheCopy = true;
    QStringList shown;
    SetAfxMessageBoxHook([&shown](QMessageBox& box) { shown << box.text(); });
    rows()->setData(rows()->index(1, 0), QPointF(10, 10), OVPageSorterModel::DropPointRole);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad)});
    const bool taken = rows()->dropMimeData(&data, Qt::CopyAction, 1, 0, QModelIndex());
    EXPECT_TRUE(shown.isEmpty()) << "told once the drop has ended";
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_TRUE(taken);
    EXPECT_TRUE(called("add to page list"));
    ASSERT_EQ(1, log.stagedFiles.size());
    EXPECT_EQ(QStringLiteral("good.png"), QFileInfo(log.stagedFiles[0]).fileName());
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": bad.png."))) << shown[0].toStdString();
}

// Pictures dropped on a row, among them a pipe, a link to nothing, one gone
// since the drag began and one in a folder the user may not read: the good
// one is added, each of the others is named, and the pipe was never opened.
TEST_F(PageSorterDropTest, EveryFileLeftOutOfADropOnARowIsNamed)
{
    const QString good = log.folder + "/good.png", pipe = log.folder + "/pipe.png",
                  dangling = log.folder + "/dangling.png", gone = log.folder + "/gone.png",
                  locked = log.folder + "/locked/locked.png";
    QFile(good).open(QIODevice::WriteOnly);
    QFile(gone).open(QIODevice::WriteOnly);
    QDir().mkpath(log.folder + "/locked");
    QFile(locked).open(QIODevice::WriteOnly);
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    ASSERT_TRUE(QFile::link(log.folder + "/nowhere.png", dangling));
    log.answerTheCopy = true;
    QStringList shown;
    SetAfxMessageBoxHook([&shown](QMessageBox& box) { shown << box.text(); });
    rows()->setData(rows()->index(1, 0), QPointF(10, 10), OVPageSorterModel::DropPointRole);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(dangling),
                  QUrl::fromLocalFile(gone), QUrl::fromLocalFile(locked)});
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(log.folder + "/locked").constData(), 0));
    bool taken = false;
    bool asAUser = false;
    {
        WithoutFileAccessOverride rights;
        asAUser = rights.Active();
        taken = rows()->dropMimeData(&data, Qt::CopyAction, 1, 0, QModelIndex());
    }
    ::chmod(QFile::encodeName(log.folder + "/locked").constData(), 0700);
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_TRUE(taken);
    EXPECT_FALSE(watch.OpenedToRead());
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown[0].contains(QStringLiteral("not there any more (or are links to nothing): dangling.png, "
                                                 "gone.png.")))
        << shown[0].toStdString();
    // The pipe is named as what it is, as the open of a lesson names it.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 file(s) could not be inserted, for they are not files but pipes "
                                                 "or devices: pipe.png.")))
        << shown[0].toStdString();
    EXPECT_EQ(asAUser, shown[0].contains(QStringLiteral("copied into the lesson: locked.png.")))
        << shown[0].toStdString();
    ASSERT_EQ(1, log.stagedFiles.size()) << "nothing of the pipe is staged";
    EXPECT_EQ(QStringLiteral("good.png"), QFileInfo(log.stagedFiles[0]).fileName());
}

TEST_F(PageSorterDropTest, OutsideDataDroppedOnARowGoesOntoItsPageAtThePointInPageCoordinates)
{
    QMimeData words;
    words.setText(QStringLiteral("words"));
    const QPoint at = list->getThumbnailRect(rows()->index(2, 0)).center();
    const QPointF expected = list->convertToDocCoordinates(at, rows()->index(2, 0));
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(dropAt(at, words, &action));
    EXPECT_EQ(Qt::CopyAction, action) << "from another program";
    EXPECT_EQ(1, dropsOnSelf);
    EXPECT_EQ(2, log.sorterIndex);
    EXPECT_FLOAT_EQ(float(expected.x()), log.point.X);
    EXPECT_FLOAT_EQ(float(expected.y()), log.point.Y);
    EXPECT_GT(expected.x(), 300) << "the thumbnail's middle is the page's middle";

    // Between rows, outside data is no drop at all.
    log.calls.clear();
    EXPECT_FALSE(dropAt(QPoint(rect(0).right() + 10, 300), words));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(1, dropsOnSelf);

    // Data the converter cannot take leaves the drop unaccepted.
    log.initializeResult = E_FAIL;
    EXPECT_FALSE(dropAt(at, words));
}

// Outside data lands only on a row: a drag of it shows over a row that the
// list takes it, and between or below the rows that it does not, since a
// drop there adds nothing. Pages are taken below the last row too: they go
// after it.
TEST_F(PageSorterDropTest, ADragShowsThatOutsideDataBelowTheRowsIsNotTaken)
{
    QMimeData words;
    words.setText(QStringLiteral("words"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(log.folder + "/a.png")});
    QMimeData pages;
    pages.setData(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml"), QByteArray("<svg/>"));
    const QPoint onRow = rect(2).center();
    const QPoint below(rect(2).center().x(), rect(2).bottom() + 40);
    const QPoint between(rect(0).right() + 10, 300);
    for (const QMimeData* data : {&words, &files}) {
        SCOPED_TRACE(data->formats().join(' ').toStdString());
        EXPECT_TRUE(dragOver(onRow, *data, true));
        EXPECT_FALSE(dragOver(below, *data, true)) << "below the last row";
        EXPECT_FALSE(dragOver(between, *data, true)) << "beside the rows";
        EXPECT_TRUE(dragOver(onRow, *data, false)) << "back on a row";
        EXPECT_FALSE(dropAt(below, *data));
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(dragOver(below, pages, false));
}

TEST_F(PageSorterDropTest, PagesFromElsewhereGoAfterTheRowBeforeTheOnePointedAt)
{
    QMimeData pages;
    pages.setData(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml"), QByteArray("<svg/>"));
    QWidget otherWindow;
    list->source = &otherWindow;
    struct Case {
        QPoint at;
        int index;
    } cases[] = {
        {rect(0).center(), -1},
        {rect(2).center(), 1},
        // Below the last row: after the last row.
        {QPoint(rect(2).center().x(), rect(2).bottom() + 40), 2},
    };
    for (const Case& c : cases) {
        log.sorterIndex = 99;
        Qt::DropAction action = Qt::IgnoreAction;
        EXPECT_TRUE(dropAt(c.at, pages, &action));
        EXPECT_EQ(c.index, log.sorterIndex) << "at " << c.at.x() << "," << c.at.y();
        EXPECT_EQ(Qt::MoveAction, action) << "from a widget of this program";
    }
}

} // namespace
