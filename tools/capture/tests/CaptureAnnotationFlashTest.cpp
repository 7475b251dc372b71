/*
 * Tests how a movie object on a page passes pointer input to its player, answers hit tests,
 * converts points and handles dropped files. CTestedCaptureFlash replaces the player with a
 * logging container and opens the fields the tests must set, so no real player is needed. Page
 * points become movie points by subtracting the object's origin and multiplying by the zoom. The
 * object covers x 100 to 300 and y 100 to 250, with a 400 x 300 movie, and the drop tests add a
 * temporary folder for the staged files.
 */
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationFlash.h"
#include "FlashCtrl.h"
#include "FlashObjectTestSupport.h"

namespace {

using flashobject::CLoggingContainer;

// The literal is unsigned and too large for a signed 32-bit HRESULT, hence the cast. OnDragDrop
// returns this value whether or not it staged the files, so the tests must also look at the
// waiting list and the folder.
const HRESULT kNoDropTarget = static_cast<HRESULT>(0x8000000A);

// The capture's movie object with a logging container and its fields open.
class CTestedCaptureFlash : public capture::CoAnnotationFlash
{
public:
    explicit CTestedCaptureFlash(std::shared_ptr<std::vector<std::string>> log)
        : capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH)
    {
        // The plain pointer keeps the concrete type of the object that m_pFlash refers to, so
        // tests can read its calls and set noScale.
        container = new CLoggingContainer(this, log);
        m_pFlash = container;
    }
    void SetBorderAndBar(bool border, bool bar)
    {
        m_bShowBorder = border;
        m_bShowTitleBar = bar;
    }
    void SetSelectionAnnounced(float barHeight)
    {
        m_bSelectionAnnounced = true;
        m_fBarHeight = barHeight;
    }
    void SetMovieSize(int width, int height) { m_movieSize = CSize(width, height); }
    // Sets the type and the flag that it is known together. Without a call to this the object
    // behaves as one whose movie has announced nothing.
    void SetDrop(const CAtlString& type) { m_dropType = type, m_bDropTypeKnown = true; }
    void SetStaging(const QString& path) { m_stagingFolder = COrvelDirectoryPath(CAtlString(path.toStdWString().c_str())); }
    void TrackChanges(bool on) { m_bPersistenceEnabled = on; }
    CLoggingContainer* container;
};

class CaptureFlashTest : public ::testing::Test
{
protected:
    CaptureFlashTest() : log(std::make_shared<std::vector<std::string>>())
    {
        EnsureGuiApplication();
        flash.Attach(new CTestedCaptureFlash(log));
        flash->put_RawPosition(100, 100, 300, 250, true);
        flash->SetMovieSize(400, 300);
        // Drops anything the set-up above may have logged, so a test can compare the complete list
        // with its own calls.
        calls().clear();
    }
    std::vector<std::string>& calls() { return flash->container->calls; }

    std::shared_ptr<std::vector<std::string>> log;
    CComPtr<CTestedCaptureFlash> flash;
};

TEST_F(CaptureFlashTest, PointerMessagesCarryTheTruncatedMoviePointPacked)
{
    // The page point (110, 120) at zoom 1.09 is (10.9, 21.8) in the movie:
    // cut to (10, 21), not rounded to (11, 22).
    flash->OnLButtonDown(1, tagPOINT{110, 120}, 1.09f);
    flash->OnLButtonUp(0, tagPOINT{110, 120}, 1.0f);
    flash->OnMouseMove(0, tagPOINT{150, 160}, 2.0f);
    flash->OnActivate(true, tagPOINT{100, 100}, 1.0f);
    flash->OnActivate(false, tagPOINT{101, 102}, 1.0f);
    // The vertical part sits in the high 16 bits and the horizontal part in the low 16. At zoom 2,
    // (150, 160) is (50 * 2, 60 * 2) = (100, 120), which packs to 0x780064. Activation logs its
    // message before "selected", with 2 for gaining and 0 for losing the focus.
    const std::vector<std::string> expected = {
        "message 0x201 1 0x15000A", "message 0x202 0 0x14000A", "message 0x200 0 0x780064",
        "message 0x6 2 0x0",        "selected",                 "message 0x6 0 0x20001",
        "unselected"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(capture::CoAnnotationFlash::PackFlashPoint(PointF(10.9f, 20.9f)), (20L << 16) | 10L);
}

TEST_F(CaptureFlashTest, OnlyPressesAndReleasesMarkAChangeTrackingObjectDirty)
{
    flash->TrackChanges(false);
    flash->OnMouseMove(0, tagPOINT{110, 120}, 1.0f);
    EXPECT_FALSE(flash->IsDirty());
    flash->OnLButtonDown(0, tagPOINT{110, 120}, 1.0f);
    EXPECT_FALSE(flash->IsDirty()) << "not tracking changes yet";
    // Tracking has to be on at the moment of the event: the press above left the object clean, the
    // release below marks it. Nothing here clears the mark, so the dirty case comes last.
    flash->TrackChanges(true);
    flash->OnLButtonUp(0, tagPOINT{110, 120}, 1.0f);
    EXPECT_TRUE(flash->IsDirty());
}

// The edges are half open: 100 belongs to the object, 300 and 250 do not. The title bar lies above
// the top edge, so at y 80 the body bit 0x80 cannot help, and 0x40 without 0x02 finds nothing.
TEST_F(CaptureFlashTest, BodyHitTestTable)
{
    struct Case {
        const char* what;
        bool border, bar, announced;
        PointF point;
        DWORD mask;
        capture::HITTEST expected;
    } cases[] = {
        {"inside, 0x400 asked", false, false, false, PointF(150, 150), 0x400 | 0x80, 0x400},
        {"inside, link asked", false, false, false, PointF(150, 150), 0x80, 2},
        {"inside, nothing asked", false, false, false, PointF(150, 150), 0x2, 1},
        {"left and top edges belong", false, false, false, PointF(100, 100), 0x80, 2},
        {"right edge does not", false, false, false, PointF(300, 150), 0x80, 1},
        {"bottom edge does not", false, false, false, PointF(150, 250), 0x80, 1},
        {"title bar with 0x40|0x02", true, true, false, PointF(150, 80), 0x42, 2},
        {"title bar needs both bits", true, true, false, PointF(150, 80), 0x40 | 0x80, 1},
        {"title bar needs the border", false, true, false, PointF(150, 80), 0x42, 1},
        // Above the top edge, below the bar: the body does not grow upward
        // by the bar's height, even while selected.
        {"just above the top", true, true, true, PointF(150, 98), 0x42 | 0x80, 1},
    };
    for (const Case& c : cases) {
        flash->SetBorderAndBar(c.border, c.bar);
        // The announcement is never taken back and all rows share one object, so a row that sets
        // it must stay at the end of the table.
        if (c.announced)
            flash->SetSelectionAnnounced(24.0f);
        EXPECT_EQ(flash->HitTestBody(c.point, 1.0f, c.mask), c.expected) << c.what;
    }
}

TEST_F(CaptureFlashTest, TheResizeHandleIsFoundWhereItIsUnrotated)
{
    PointF handle, rotation;
    RectF selection;
    // The handle is worked out before the rotation is set, so the later checks can use this same
    // point to show that turning the object does not move the place that is tested.
    flash->MakeResizeHandles(1.0f, handle, selection, rotation);
    flash->SetBorderAndBar(true, false);
    EXPECT_EQ(flash->HitTestResizeHandles(handle, 1.0f, 0x10), 0x10u);
    EXPECT_EQ(flash->HitTestResizeHandles(handle, 1.0f, 0x2), 1u) << "resize not asked";
    flash->put_Rotation(90.0f, nullptr);
    EXPECT_EQ(flash->HitTestResizeHandles(handle, 1.0f, 0x10), 0x10u) << "rotation not applied to the point";
    // A big object gets the click funnel: 28/zoom instead of 14/zoom.
    EXPECT_EQ(flash->HitTestResizeHandles(PointF(handle.X + 13.0f, handle.Y), 1.0f, 0x10), 0x10u);
    // An area 28 wide and centred on the handle reaches 14 to each side, so 13 hits and 15 misses.
    // With the smaller 14 it would reach only 7, and the point at 13 would already miss.
    EXPECT_EQ(flash->HitTestResizeHandles(PointF(handle.X + 15.0f, handle.Y), 1.0f, 0x10), 1u);
    flash->SetBorderAndBar(false, false);
    EXPECT_EQ(flash->HitTestResizeHandles(handle, 1.0f, 0x10), 1u) << "no border, no handle";
}

TEST_F(CaptureFlashTest, MoviePointsBecomePagePointsByThatBuildsRules)
{
    // Without scaling, a movie unit is a screen pixel, so the point is divided by the zoom: (100,
    // 50) at 2 gives (50, 25). The last argument adds the object's origin (100, 100), giving (150,
    // 125).
    flash->container->noScale = true;
    PointF p = flash->ConvertFlashPointToDocPoint(100, 50, 2.0f, false);
    EXPECT_FLOAT_EQ(p.X, 50.0f);
    EXPECT_FLOAT_EQ(p.Y, 25.0f);
    p = flash->ConvertFlashPointToDocPoint(100, 50, 2.0f, true);
    EXPECT_FLOAT_EQ(p.X, 150.0f);
    EXPECT_FLOAT_EQ(p.Y, 125.0f);
    // Scaled: a 400 x 300 stage shown 200 x 150.
    flash->container->noScale = false;
    // Here the ratio of shown size to movie size decides: 100 * 200 / 400 = 50 and 60 * 150 / 300
    // = 30. The zoom of 2 plays no part; dividing by it as well would give (25, 15).
    p = flash->ConvertFlashPointToDocPoint(100, 60, 2.0f, false);
    EXPECT_FLOAT_EQ(p.X, 50.0f);
    EXPECT_FLOAT_EQ(p.Y, 30.0f);
}

// Adds a staging folder inside a temporary directory that is deleted with the fixture. The path is
// only named, not created, so a test can tell whether a drop made the folder.
class CaptureFlashDropTest : public CaptureFlashTest
{
protected:
    CaptureFlashDropTest()
    {
        staging = folder.filePath("waiting");
        flash->SetStaging(staging);
    }
    // Writes a small file holding its own name. The local QFile closes when the function returns,
    // so the content is on disk before the caller drops the path.
    COrvelFilePath File(const char* name)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(name);
        return COrvelFilePath(CAtlString(folder.filePath(name).toStdWString().c_str()));
    }
    QTemporaryDir folder;
    QString staging;
};

TEST_F(CaptureFlashDropTest, FilesDroppedOnANoneMovieAreStagedInTheEmptiedFolder)
{
    // Puts both a subfolder and a file in the way, since staging has to clear out either kind. The
    // exact list compared below would show a leftover of each.
    QDir().mkpath(staging + "/old");
    QFile old(staging + "/stale.txt");
    old.open(QIODevice::WriteOnly);
    old.close();
    flash->SetDrop(L"none");
    COrvelFilePathArray files;
    files.Add(File("a.png"));
    files.Add(File("b.txt"));
    EXPECT_EQ(flash->OnDragDrop(FSK_DRAG_TYPE(0), files, tagPOINT{150, 150}, 1.0f), kNoDropTarget);
    EXPECT_TRUE(flash->AreFilesWaiting());
    EXPECT_EQ(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"a.png", "b.txt"}));
    ASSERT_EQ(flash->GetWaitingFiles().GetCount(), 2u);
}

TEST_F(CaptureFlashDropTest, AFileThatCannotBeCopiedIsStillListed)
{
    // No drop type is set here, and the drop is still staged, just as with "none". The waiting
    // list is filled from the dropped paths and does not depend on the copy having worked.
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(CAtlString(folder.filePath("missing.png").toStdWString().c_str())));
    EXPECT_EQ(flash->OnDragDrop(FSK_DRAG_TYPE(0), files, tagPOINT{150, 150}, 1.0f), kNoDropTarget);
    ASSERT_EQ(flash->GetWaitingFiles().GetCount(), 1u);
    EXPECT_FALSE(QFile::exists(staging + "/missing.png"));
}

TEST_F(CaptureFlashDropTest, AnAnnouncedTypeGoesToTheMissingDropTarget)
{
    flash->SetDrop(L"image");
    COrvelFilePathArray files;
    files.Add(File("a.png"));
    EXPECT_EQ(flash->OnDragDrop(FSK_DRAG_TYPE(0), files, tagPOINT{150, 150}, 1.0f), kNoDropTarget);
    // With a type such as "image" the files are neither listed nor copied, and the staging folder
    // is not even created.
    EXPECT_FALSE(flash->AreFilesWaiting());
    EXPECT_FALSE(QDir(staging).exists());
}

TEST(CaptureFlashContainerTest, TheFakeContainerNeverClaimsAPlayer)
{
    // The container is made with 10, yet it denies that version as well as the lower and higher
    // ones.
    CFakeFlashContainer fake(nullptr, 10);
    for (int version : {0, 9, 10, 100})
        EXPECT_FALSE(fake.IsFlashInstalled(version)) << version;
}

TEST(CaptureFlashUpgradeTest, TheNoticeFlagIsClearedWithoutResourceServices)
{
    EnsureGuiApplication();
    auto log = std::make_shared<std::vector<std::string>>();
    CComPtr<CTestedCaptureFlash> flash;
    flash.Attach(new CTestedCaptureFlash(log));
    ::CoAnnotationFlash::m_bShowFlashUpgradeMsg = true;
    // The flag is static and lives in the global class, not the one in namespace capture, hence
    // the leading colons. Clearing it keeps the notice from being due again for every other movie
    // object.
    flash->DisplayUpgradeFlashMsg();
    EXPECT_FALSE(::CoAnnotationFlash::m_bShowFlashUpgradeMsg);
}

} // namespace
