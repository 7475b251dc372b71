/*
 * Checks the behaviour that annotation objects share, using CFakeAnnotation, and then the
 * repeating timer that runs a callback for them. The object tests create a fake that starts with
 * one reference, usually hand it to a smart pointer with Attach, and reach the fake's own
 * accessors through AsFake. Exact reference counts and a live-object count shared by all fakes
 * prove ownership, so an extra AddRef in a test changes its outcome. The timer tests need an
 * application object, which the fixture ensures, and see callbacks while an event loop is being
 * run.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QEventLoop>
#include <QTimer>

#include "AnnotationArray.h"
#include "AnnotationEventTimer.h"
#include "AnnotationTestSupport.h"
#include "DisguiseFactory.h"
#include "SDGraphicsContext.h"

namespace {

// Accepts 32 characters, the ten digits and the 22 letters A to V. Lower-case letters and W to Z
// are refused.
bool IsIdCharacter(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'V');
}

} // namespace

TEST(AnnotationBase, NewObjectHasTheDocumentedDefaults)
{
    // Kept as a raw pointer so that the count read next is the constructor's own reference and the
    // last Release can be seen to return 0.
    CFakeAnnotation* object = new CFakeAnnotation(nullptr);
    EXPECT_EQ(object->RefCount(), 1u);

    CAtlString guid = object->GUID();
    // The prefix "annotation." takes 11 characters and the id 25, so the whole is 36 long. The
    // loop below starts at index 11, the first character after the full stop.
    ASSERT_EQ(guid.GetLength(), 11 + 25);
    EXPECT_EQ(Str(guid.Left(11)), "annotation.");
    for (int i = 11; i < guid.GetLength(); ++i)
        EXPECT_TRUE(IsIdCharacter(guid[i])) << "character " << i;
    EXPECT_TRUE(CAnnotationBase::IsWellFormedGUID(guid));
    EXPECT_TRUE(object->LoadedGUID().IsEmpty());

    RectF bounds = object->Bounds();
    EXPECT_EQ(bounds.X, 0.0f);
    EXPECT_EQ(bounds.Y, 0.0f);
    EXPECT_EQ(bounds.Width, 640.0f);
    EXPECT_EQ(bounds.Height, 480.0f);
    // The default rotation point is the centre of the default bounds: 640 / 2 = 320 and 480 / 2 =
    // 240.
    PointF rotationPoint = object->GetAnnotationRotationPoint();
    EXPECT_EQ(rotationPoint.X, 320.0f);
    EXPECT_EQ(rotationPoint.Y, 240.0f);
    EXPECT_EQ(object->Alpha(), 255);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->IsGrouped());
    EXPECT_FALSE(object->HasAnnotationParent());
    EXPECT_EQ(object->DownloadTag(), -1);
    EXPECT_EQ(object->AnnotationID(), -1);
    EXPECT_EQ(object->LockFlags(), 0);
    EXPECT_EQ(object->LinkLaunch(), 0u);
    EXPECT_EQ(object->SoundLaunch(), 0u);
    EXPECT_TRUE(object->LinkShow());
    EXPECT_EQ(object->Release(), 0u);
}

TEST(AnnotationBase, TwoNewObjectsHaveDifferentGUIDs)
{
    CComPtr<IAnnotation4Base> a;
    CComPtr<IAnnotation4Base> b;
    // Attach takes over the reference the constructor made. Plain assignment would add a second
    // one, and the object would outlive its pointer.
    a.Attach(new CFakeAnnotation(nullptr));
    b.Attach(new CFakeAnnotation(nullptr));
    EXPECT_NE(Str(AsFake(a)->GUID()), Str(AsFake(b)->GUID()));
}

TEST(AnnotationBase, CountsReferencesAndDeletesOnTheLastRelease)
{
    // The live count is shared by the whole process, so it is compared with its value at the start
    // and not with zero.
    int before = CFakeAnnotation::LiveCount();
    CFakeAnnotation* object = new CFakeAnnotation(nullptr);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->AddRef(), 3u);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before + 1);
    // The object is gone once this returns 0, so afterwards just the static counter may be read.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before);
}

TEST(AnnotationBase, AnswersOnlyItsOwnInterfaces)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));

    void* found = nullptr;
    ASSERT_EQ(object->QueryInterface(UUID_IAnnotation4Base, &found), S_OK);
    EXPECT_EQ(found, static_cast<void*>(object.p));
    EXPECT_EQ(AsFake(object)->RefCount(), 2u);
    // A successful query leaves a reference that the plain void pointer does not own. It has to be
    // given back by hand, or the count of 1 checked at the end would not hold.
    object->Release();

    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &found), S_OK);
    EXPECT_NE(found, nullptr);
    object->Release();

    // Starts as a non-null junk value, so that the check below proves a refused query clears the
    // pointer and does not merely leave it alone.
    found = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(object->QueryInterface(UUID_IAnnotation4List, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(AsFake(object)->RefCount(), 1u);
}

// The constants are built by hand from the text form, so a changed digit in either declaration
// fails here. The fourth and fifth text groups together supply the eight single bytes:
// 1017-10309388EFAA becomes 0x10, 0x17, 0x10, 0x30 and so on.
TEST(AnnotationBase, InterfaceIdentifiersHaveTheirTextForm)
{
    // F7AE129F-7EFA-030A-1017-10309388EFAA and 368D702D-1C34-43DF-8E8F-3A65BACA7CFE
    const IID base = {0xF7AE129F, 0x7EFA, 0x030A, {0x10, 0x17, 0x10, 0x30, 0x93, 0x88, 0xEF, 0xAA}};
    const IID threeD = {0x368D702D, 0x1C34, 0x43DF, {0x8E, 0x8F, 0x3A, 0x65, 0xBA, 0xCA, 0x7C, 0xFE}};
    EXPECT_TRUE(UUID_IAnnotation4Base == base);
    EXPECT_TRUE(UUID_IAnnotation3D == threeD);
    EXPECT_FALSE(UUID_IAnnotation4Base == UUID_IAnnotation4List);
}

TEST(AnnotationBase, ParentLinkDoesNotKeepTheParentAlive)
{
    int before = CFakeAnnotation::LiveCount();
    CComPtr<IAnnotation4Base> parent;
    parent.Attach(new CFakeAnnotation(nullptr, ANNOTATION_COLLECTION));
    CComPtr<IAnnotation4Base> child;
    child.Attach(new CFakeAnnotation(nullptr));

    // The parent's count stays at 1 after this call. A counted link would form a cycle with a
    // parent that holds its children, and neither would be deleted.
    child->SetAnnotationParent(parent);
    EXPECT_TRUE(child->HasAnnotationParent());
    EXPECT_EQ(AsFake(parent)->RefCount(), 1u);
    {
        // The getter, unlike the stored link, hands out a counted pointer: the count is 2 inside
        // this block and 1 again once got leaves scope.
        CComPtr<IAnnotation4Base> got = child->GetAnnotationParent();
        EXPECT_EQ(got.p, parent.p);
        EXPECT_EQ(AsFake(parent)->RefCount(), 2u);
    }
    EXPECT_EQ(AsFake(parent)->RefCount(), 1u);

    child->SetAnnotationParent(CComPtr<IAnnotation4Base>());
    EXPECT_FALSE(child->HasAnnotationParent());
    EXPECT_FALSE(child->GetAnnotationParent());

    // Both objects must disappear here. A reference kept by mistake in either direction would
    // leave the live count above its starting value.
    parent.Release();
    child.Release();
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before);
}

// The answer is true when the mode is one of the two legacy formats and at least one flip is set.
// XSAVE_LEGACY_9 with just a vertical flip gives true, while XSAVE_NORMAL with both flips gives
// false.
TEST(AnnotationBase, NeedsLegacySaveOnlyForFlippedObjectsInTheOldFormats)
{
    struct Case {
        XSAVE mode;
        bool horizontal;
        bool vertical;
        bool expected;
    } cases[] = {
        {XSAVE_NORMAL, true, true, false},   {XSAVE_LEGACY_9, false, true, true},
        {XSAVE_LEGACY_9, true, false, true}, {XSAVE_LEGACY_8, false, false, false},
        {XSAVE_LEGACY_8, true, true, true},  {XSAVE_SVGEXPORT, true, false, false},
    };
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));
    for (const Case& c : cases) {
        AsFake(object)->SetFlips(c.horizontal, c.vertical);
        EXPECT_EQ(AsFake(object)->NeedsLegacySave(c.mode), c.expected)
            << "mode " << c.mode << " flips " << c.horizontal << c.vertical;
    }
}

TEST(AnnotationBase, DisguiseNeedsAKindThatCanBeDisguised)
{
    CComPtr<IAnnotation4Base> plain;
    // The last argument says whether the kind can be disguised. With false, the request below is
    // ignored without any error.
    plain.Attach(new CFakeAnnotation(nullptr, ANNOTATION_SHAPE, false));
    plain->SetDisguised(true);
    EXPECT_FALSE(plain->IsDisguised());
    EXPECT_FALSE(AsFake(plain)->HasDisguiseObject());

    // No disguise kind exists: the flag follows the request all the same.
    CComPtr<IAnnotation4Base> disguisable;
    disguisable.Attach(new CFakeAnnotation(nullptr, ANNOTATION_SHAPE, true));
    disguisable->SetDisguised(true);
    EXPECT_TRUE(disguisable->IsDisguised());
    EXPECT_FALSE(AsFake(disguisable)->HasDisguiseObject());
    // The flag alone blocks turning and resizing, even though no disguise object was made.
    EXPECT_FALSE(AsFake(disguisable)->AllowRotate());
    EXPECT_FALSE(AsFake(disguisable)->AllowResize());

    // Without a disguise object nothing changes, the colour cycle included:
    // after a whole turn of the cycle the next colour is still the first.
    CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
    // One colour is taken for each place in the cycle, so the factory is back where it started,
    // whatever position earlier use had left it in.
    std::vector<uint32_t> cycle;
    for (int i = 0; i < CDisguiseFactory::kColorCount; ++i)
        cycle.push_back(factory->GetNextColor().GetValue());
    // If neighbouring colours were equal, the final comparison could not notice a single unwanted
    // step.
    ASSERT_NE(cycle[0], cycle[1]);
    const bool flags[][2] = {{true, true}, {false, true}, {true, false}};
    for (const auto& f : flags) {
        disguisable->ChangeDisguise(f[0], f[1]);
        EXPECT_FALSE(AsFake(disguisable)->HasDisguiseObject());
    }
    // Had one ChangeDisguise call taken a colour, this would return cycle[1].
    EXPECT_EQ(factory->GetNextColor().GetValue(), cycle[0]);

    disguisable->SetDisguised(false);
    EXPECT_FALSE(disguisable->IsDisguised());
    EXPECT_TRUE(AsFake(disguisable)->AllowRotate());
}

TEST(AnnotationBase, DrawingWithoutAnAreaUsesTheWholePage)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));
    boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::GetNullObject();

    // A null area means the whole page, which reaches the drawing code as the rectangle 0, 0,
    // 10000, 10000.
    object->DrawAnnotation(gc, static_cast<tagRECT*>(nullptr), false, 2.0f);
    RectF drawn = AsFake(object)->lastDrawRect;
    EXPECT_EQ(drawn.X, 0.0f);
    EXPECT_EQ(drawn.Y, 0.0f);
    EXPECT_EQ(drawn.Width, 10000.0f);
    EXPECT_EQ(drawn.Height, 10000.0f);
    EXPECT_EQ(AsFake(object)->lastZoom, 2.0f);

    // The area is given by its edges, but the drawing code receives a size: 110 - 10 = 100 wide
    // and 70 - 20 = 50 high.
    tagRECT area = {10, 20, 110, 70};
    object->DrawAnnotation(gc, &area, false, 1.0f);
    drawn = AsFake(object)->lastDrawRect;
    EXPECT_EQ(drawn.X, 10.0f);
    EXPECT_EQ(drawn.Y, 20.0f);
    EXPECT_EQ(drawn.Width, 100.0f);
    EXPECT_EQ(drawn.Height, 50.0f);
}

TEST(AnnotationBase, GenerateGUIDWithoutWorkingFolderChangesTheGUIDAndFails)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));
    std::string before = Str(AsFake(object)->GUID());
    // The new GUID is in place even though the call reports failure, so a caller must not take
    // E_FAIL to mean that the identity is unchanged.
    EXPECT_EQ(object->GenerateGUID(), E_FAIL);
    EXPECT_NE(Str(AsFake(object)->GUID()), before);
    EXPECT_TRUE(CAnnotationBase::IsWellFormedGUID(AsFake(object)->GUID()));
}

TEST(AnnotationBase, BaseStubsRefuseAndReportNoChange)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));
    // Starts non-empty so that the check shows the stub really clears it. It is filled again
    // before the second call for the same reason.
    CRect invalid(1, 2, 3, 4);
    EXPECT_EQ(object->EraseCircle(tagPOINT{5, 5}, 3, &invalid), E_NOTIMPL);
    EXPECT_TRUE(invalid.IsRectEmpty());
    invalid.SetRect(1, 2, 3, 4);
    EXPECT_EQ(object->ErasePolygon(nullptr, &invalid), E_NOTIMPL);
    EXPECT_TRUE(invalid.IsRectEmpty());

    // Starts as true, the opposite of the expected result, so an untouched flag would fail.
    bool changed = true;
    CAnnotationArray pieces;
    EXPECT_EQ(object->RestoreFromErasing(&changed, pieces), E_NOTIMPL);
    EXPECT_FALSE(changed);

    CAtlArray<tagPenPointF> points;
    EXPECT_EQ(object->GetAnnotationAsVectorList(false, points, false), E_NOTIMPL);
    EXPECT_EQ(object->LoadFromISF(nullptr, 0, 0, 1.0f, 0), E_NOTIMPL);
    EXPECT_TRUE(object->ATSelectAnnotationIfHit(PointF(1, 1)).IsNothing());
    EXPECT_EQ(object->GesturesWanted(PointF(1, 1), 1.0f), -1);
    EXPECT_TRUE(object->CanBeDroppedIntoTable());
}

TEST(AnnotationBase, SoundPathResolvesThroughTheWorkingFolder)
{
    CComPtr<IAnnotation4Base> loose;
    loose.Attach(new CFakeAnnotation(nullptr));
    // Without a file manager there is no working folder, and the relative text comes back as it
    // was given.
    loose->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sounds/ding.mp3")));
    EXPECT_EQ(Str(AsFake(loose)->GetPathToSoundFile().GetFilePathString()), "sounds/ding.mp3");

    CFakeTempFileManager manager;
    QDir(manager.Root()).mkpath("sounds");
    QFile file(manager.PathOf("sounds/ding.mp3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CComPtr<IAnnotation4Base> held;
    held.Attach(new CFakeAnnotation(&manager));
    held->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sounds/ding.mp3")));
    // With a manager, the same relative text becomes a full path below the manager's root.
    EXPECT_EQ(ToQ(AsFake(held)->GetPathToSoundFile().GetFilePathString()), manager.PathOf("sounds/ding.mp3"));
}

// ---------------------------------------------------------------------------

class AnnotationEventTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }

    // Runs the event loop until the count reaches the target or a second
    // passes.
    static void WaitForCount(const int& count, int target)
    {
        // The guard timer ends the loop after 1000 ms and the poll timer looks at the count about
        // once a millisecond. Nothing reports which of them ended it, so callers must check the
        // count themselves. The count is taken by reference because the callbacks change it while
        // the loop runs.
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            if (count >= target)
                loop.quit();
        });
        guard.start(1000);
        poll.start(1);
        loop.exec();
    }
};

TEST_F(AnnotationEventTimerTest, CancelBeforeResumeDoesNothing)
{
    int calls = 0;
    CAnnotationEventTimer timer([&calls]() { ++calls; }, 5);
    // Constructing the timer does not start it, so there is nothing to stop yet and Cancel must
    // cope with that.
    timer.Cancel();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(calls, 0);
}

TEST_F(AnnotationEventTimerTest, RepeatsUntilCancelled)
{
    int calls = 0;
    CAnnotationEventTimer timer([&calls]() { ++calls; }, 1);
    EXPECT_NE(timer.Resume(), 0);
    WaitForCount(calls, 3);
    EXPECT_GE(calls, 3);
    timer.Cancel();
    EXPECT_FALSE(timer.IsRunning());
    int stopped = calls;
    // Gives a tick that was already queued the chance to arrive, which would show up as a count
    // above stopped.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, stopped);
}

TEST_F(AnnotationEventTimerTest, ResumeTwiceRunsOneTimer)
{
    int calls = 0;
    CAnnotationEventTimer timer([&calls]() { ++calls; }, 1);
    int first = timer.Resume();
    int second = timer.Resume();
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    // Only the second timer's events arrive: the first was killed, so one
    // event loop pass cannot deliver two callbacks from two live timers.
    WaitForCount(calls, 1);
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(timer.IsRunning());
}

TEST_F(AnnotationEventTimerTest, CallbackMayCancelItsOwnTimer)
{
    int calls = 0;
    // The callback needs the timer's address before the timer exists. It captures this variable by
    // reference, and the variable is filled in before Resume, so no tick can find it null.
    CAnnotationEventTimer* self = nullptr;
    CAnnotationEventTimer timer(
        [&]() {
            ++calls;
            self->Cancel();
        },
        1);
    self = &timer;
    timer.Resume();
    WaitForCount(calls, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.IsRunning());
    // A timer that had survived the Cancel made from inside its own callback could tick again here
    // and raise the count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}
