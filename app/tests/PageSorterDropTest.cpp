/*
 * Checks dragging from and dropping onto the page sorter's rows by calling the model's drag and
 * drop methods directly, with no mouse involved. A fake external data factory notes its calls and
 * values in a log that the tests read, and a result set in that log makes the converter fail. The
 * factory is global, so it is set before the list is made and cleared once the list is gone.
 */
#include "AppTestEnvironment.h"
#include "FakeExternalData.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <algorithm>
#include <memory>

namespace {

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
        list.reset(new OVPageSorterListView(nullptr));
        document = NewDocument(3);
        ASSERT_TRUE(document);
        // The document is handed over through the view's own signal, so the model is filled by the
        // view's connections and not by the test.
        emit list->currentDocumentChanged(document);
    }
    void TearDown() override
    {
        list.reset();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    }

    OVPageSorterModel* rows() { return list->sorterModel(); }
    bool called(const char* call) { return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end(); }
    // dropMimeData has no parameter for a position, so the point is stored on the row first, under
    // its own role. In the other order the drop would not find it.
    bool drop(int row, const QPointF& point)
    {
        rows()->setData(rows()->index(row, 0), point, OVPageSorterModel::DropPointRole);
        QMimeData data;
        data.setText(QStringLiteral("words"));
        return rows()->dropMimeData(&data, Qt::CopyAction, row, 0, QModelIndex());
    }

    ExternalDataLog log;
    std::unique_ptr<OVPageSorterListView> list;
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
    // A null result for two rows means no drag: Qt's item views start none without data.
    std::unique_ptr<QMimeData> two(rows()->mimeData({rows()->index(0, 0), rows()->index(1, 0)}));
    EXPECT_FALSE(two);
}

TEST_F(PageSorterDropTest, ADropGoesToTheConverterAtTheRowAndItsPoint)
{
    EXPECT_TRUE(drop(2, QPointF(120, 340)));
    EXPECT_TRUE(called("add to page list"));
    EXPECT_EQ(tagUNDOREDOTYPE(17), log.sorterType);
    // The row arrives as the page index unshifted: dropped on row 2, logged as 2.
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
    // The converter's result is back to success and the log is empty, so the refusal below can
    // only come from the absent factory.
    log.initializeResult = S_OK;
    log.calls.clear();
    EXPECT_FALSE(drop(1, QPointF(10, 10)));
    EXPECT_TRUE(log.calls.empty());
}

} // namespace
