/*
 * Checks the life of a flash object apart from user input: ids, starting state, interfaces,
 * properties, hooking up, and what destruction leaves behind. The fixture hands out objects
 * without a container, and a test that needs one calls CreateFlashPlugin before HookUpControls.
 * Container calls land in the shared log, whose order shows the sequence of pausing, unhooking and
 * deleting. The test of the install notice uses the plain CoAnnotationFlash and changes
 * process-wide state, which it sets up itself.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

#include "AnnotationFactory.h"
#include "AnnotationTestSupport.h"
#include "FakeFlashPlayerTestSupport.h"
#include "FlashCtrl.h"
#include "GeometryTestSupport.h"
#include "IAnnotationResource.h"
#include "PointFilter.h"
#include "FlashObjectTestSupport.h"
#include "annotationflash.h"
#include "annotationhelper.h"
#include "utf8utils.h"

using namespace flashobject;

namespace {

// The ids are written out as numbers, so a changed id in the object makes these tests fail instead
// of following along.
const PROPERTYID kInteractive = 15;
const PROPERTYID kFileToken = 37;
const PROPERTYID kFilePath = 39;
const PROPERTYID kAboutPath = 41;
const PROPERTYID kHelpPath = 42;
const PROPERTYID kPlaying = 43;
const PROPERTYID kDirty = 47;

// Both overloads ignore the request. What matters to the tests is that a sink is registered,
// because HookUpControls resumes the movie only when there is one.
class CRedrawCounter : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long) override {}
    void RequestRedraw(tagRECT) override {}
};

// Counts the player-install notices and the version each was asked for.
class CNoticeResource : public CRecordingResource
{
public:
    void DrawFlashInstallationDialog(int version) override { notices.push_back(version); }
    std::vector<int> notices;
};

class FlashObjectTest : public ::testing::Test
{
protected:
    FlashObjectTest() : log(std::make_shared<std::vector<std::string>>()) { EnsureGuiApplication(); }

    // Attach adopts the first reference, so the returned object has a count of exactly one. The
    // tests that compare the results of Release depend on this.
    CComPtr<CTestedFlash> NewFlash(ANNOTATION_TYPE type = ANNOTATION_FLASH)
    {
        CComPtr<CTestedFlash> object;
        object.Attach(new CTestedFlash(log, type));
        return object;
    }
    // Matches whole entries, so "hookup /tmp/movie.swf" must include the path.
    size_t Count(const std::string& entry) const { return size_t(std::count(log->begin(), log->end(), entry)); }

    std::shared_ptr<std::vector<std::string>> log;
};

} // namespace

// Movies and videos draw their ids from the same counter, so a video made between two movies takes
// the number between theirs.
TEST_F(FlashObjectTest, ObjectsMadeInTurnHaveConsecutiveBridgeIds)
{
    CComPtr<CTestedFlash> first = NewFlash();
    CComPtr<CTestedFlash> second = NewFlash(ANNOTATION_VIDEO);
    CComPtr<CTestedFlash> third = NewFlash();
    EXPECT_EQ(second->GetEnhancedFlashID(), first->GetEnhancedFlashID() + 1);
    EXPECT_EQ(third->GetEnhancedFlashID(), second->GetEnhancedFlashID() + 1);
    // Each stages drops in a folder of its own.
    EXPECT_FALSE(first->GetStagingFolder().IsEqualPath(second->GetStagingFolder()));
    // Find answers a position, or -1 when the text is absent, so 0 also counts as found.
    EXPECT_EQ(first->GetStagingFolder().GetDirectoryPathString().Find(L"FlashTemp") >= 0, true);
}

// The 64 x 64 stage is what an object reports until a movie file has been measured, and -1 marks a
// listener slot that isn't connected.
TEST_F(FlashObjectTest, StartsWithItsDocumentedState)
{
    CComPtr<CTestedFlash> object = NewFlash(ANNOTATION_VIDEO);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_VIDEO);
    EXPECT_EQ(object->GetMovieSize().cx, 64);
    EXPECT_EQ(object->GetMovieSize().cy, 64);
    EXPECT_TRUE(object->GetResourceFolderName() == CAtlString(L"resources"));
    EXPECT_FLOAT_EQ(object->GetBarOffset(), 5.0f);
    EXPECT_FALSE(object->IsDirty());
    EXPECT_FALSE(object->IsTransparent());
    EXPECT_FALSE(object->IsHookedUp());
    EXPECT_EQ(object->GetContainer(), nullptr);
    for (int connection : object->GetListenerConnections())
        EXPECT_EQ(connection, -1);
    // Two filters, the averaging one first.
    ASSERT_TRUE(object->GetPointFilterChain());
    EXPECT_TRUE(dynamic_cast<CMovingExpAverageFilter*>(object->GetPointFilterChain()->GetStartFilter().get()));
    EXPECT_TRUE(dynamic_cast<CCollinearFilter*>(object->GetPointFilterChain()->GetEndFilter().get()));
}

// The object has several interface bases, each of which may sit at its own address, so an answer
// is compared with the pointer cast to that very base. IID_IUnknown is expected to give the
// IAnnotation4Base address, the same one as for UUID_IAnnotation4Base.
TEST_F(FlashObjectTest, AnswersItsInterfacesAndRefusesOthers)
{
    CComPtr<CTestedFlash> object = NewFlash();
    struct {
        const IID* iid;
        void* expected;
    } cases[] = {
        {&IID_IUnknown, static_cast<IAnnotation4Base*>(object.p)},
        {&UUID_IAnnotation4Base, static_cast<IAnnotation4Base*>(object.p)},
        {&UUID_IAnnotation4ActiveContent, static_cast<IAnnotation4ActiveContent*>(object.p)},
        {&UUID_IFileBasedAnnotation, static_cast<IFileBasedAnnotation*>(object.p)},
        {&UUID_IFlashAnnotation, static_cast<IFlashAnnotation*>(object.p)},
        {&UUID_IDropTargetAnnotation, static_cast<IDropTargetAnnotation*>(object.p)},
    };
    for (const auto& c : cases) {
        void* answer = nullptr;
        EXPECT_EQ(object->QueryInterface(*c.iid, &answer), S_OK);
        EXPECT_EQ(answer, c.expected);
        // Each answer holds a reference of its own.
        object->AddRef();
        // The count is 1 for the smart pointer and 1 for the answer. AddRef makes it 3 and the
        // first Release reports 2; the second gives back the answer's reference, so the next case
        // starts from 1 again.
        EXPECT_EQ(object->Release(), 2u);
        EXPECT_EQ(object->Release(), 1u);
    }
    // Starts as a non-null value, so the check below proves that a refusal writes null to the
    // output.
    void* answer = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(object->QueryInterface(UUID_IAnnotation4Table, &answer), HRESULT(0x80004002));
    EXPECT_EQ(answer, nullptr);
}

TEST_F(FlashObjectTest, TheFactoryMakesMoviesAndVideos)
{
    // Has to come before the factory is asked; both types are then made by the same class.
    CoAnnotationFlash::RegisterWithFactory();
    for (ANNOTATION_TYPE type : {ANNOTATION_FLASH, ANNOTATION_VIDEO}) {
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(type, nullptr);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetAnnotationType(), type);
        EXPECT_TRUE(dynamic_cast<CoAnnotationFlash*>(object.p));
    }
}

TEST_F(FlashObjectTest, PropertiesOfTheMovie)
{
    CComPtr<CTestedFlash> object = NewFlash();

    CStringProp token(kFileToken);
    // Without a movie, asking for the token is an error.
    EXPECT_EQ(object->GetProperty(&token), HRESULT(0x80070057));

    object->SetMovie(L"/work/doc/flash/movie.swf", L"flash/movie.swf");
    EXPECT_EQ(object->GetProperty(&token), S_OK);
    EXPECT_TRUE(token.m_value == CAtlString(L"flash/movie.swf"));
    CStringProp path(kFilePath);
    EXPECT_EQ(object->GetProperty(&path), S_OK);
    EXPECT_TRUE(path.m_value == CAtlString(L"/work/doc/flash/movie.swf"));

    CStringProp about(kAboutPath);
    // A missing About reference is not an error: the call succeeds and leaves the caller's value
    // alone. A caller therefore can't tell from the result whether a path was written.
    about.m_value = L"untouched";
    EXPECT_EQ(object->GetProperty(&about), S_OK);
    EXPECT_TRUE(about.m_value == CAtlString(L"untouched"));
    object->SetReferences("help/index.html", "about.html");
    CStringProp help(kHelpPath);
    EXPECT_EQ(object->GetProperty(&help), S_OK);
    // References are resolved against the folder of the movie file, not the document:
    // /work/doc/flash plus help/index.html.
    EXPECT_TRUE(help.m_value == CAtlString(L"/work/doc/flash/help/index.html"));
    EXPECT_EQ(object->GetProperty(&about), S_OK);
    EXPECT_TRUE(about.m_value == CAtlString(L"/work/doc/flash/about.html"));

    CBoolProp interactive(kInteractive);
    EXPECT_EQ(object->GetProperty(&interactive), S_OK);
    EXPECT_TRUE(interactive.m_value);
    EXPECT_EQ(object->PutProperty(CBoolProp(kInteractive, false)), S_OK);

    object->CreateFlashPlugin();
    CBoolProp playing(kPlaying);
    EXPECT_EQ(object->GetProperty(&playing), S_OK);
    EXPECT_TRUE(playing.m_value);
    // The playing state is asked of the container on each read, so a change there shows at once
    // without the object being told.
    object->container->playing = false;
    EXPECT_EQ(object->GetProperty(&playing), S_OK);
    EXPECT_FALSE(playing.m_value);
}

// With persistence off, writing the flag still returns S_OK but has no effect. SetDirtyToFalse is
// the separate way to clear it.
TEST_F(FlashObjectTest, TheDirtyFlagIsWrittenOnlyWhilePersistenceIsOn)
{
    struct {
        bool persistence;
        bool written;
        bool expected;
    } cases[] = {{true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        // A new object for each case, so a flag set by one can't show up in the next.
        CComPtr<CTestedFlash> object = NewFlash();
        object->SetPersistence(c.persistence);
        EXPECT_EQ(object->PutProperty(CBoolProp(kDirty, c.written)), S_OK);
        EXPECT_EQ(object->IsDirty(), c.expected);
        CBoolProp dirty(kDirty);
        EXPECT_EQ(object->GetProperty(&dirty), S_OK);
        EXPECT_EQ(dirty.m_value, c.expected);
    }
    CComPtr<CTestedFlash> object = NewFlash();
    object->PutProperty(CBoolProp(kDirty, true));
    object->SetDirtyToFalse();
    EXPECT_FALSE(object->IsDirty());
}

// Binding and resuming are separate steps. A further call on a bound object doesn't bind again but
// still resumes it if a redraw sink has been registered meanwhile, which is why the third call
// gives one "resume" and no second "hookup".
TEST_F(FlashObjectTest, HookingUpTwiceBindsTheContainerOnce)
{
    CComPtr<CTestedFlash> object = NewFlash();
    object->SetMovie(L"/tmp/movie.swf", L"movie.swf");
    object->CreateFlashPlugin();
    object->HookUpControls(nullptr);
    object->HookUpControls(nullptr);
    EXPECT_EQ(Count("hookup /tmp/movie.swf"), 1u);
    EXPECT_EQ(Count("listeners added"), 1u);
    // Without a page to redraw it the movie is not resumed.
    EXPECT_EQ(Count("resume"), 0u);
    EXPECT_TRUE(object->IsHookedUp());

    CRedrawCounter page;
    object->RegisterAppRequest(&page);
    object->HookUpControls(nullptr);
    EXPECT_EQ(Count("hookup /tmp/movie.swf"), 1u);
    EXPECT_EQ(Count("resume"), 1u);

    // After an unhook the next hook-up binds again.
    log->clear();
    object->UnhookControls();
    // The movie is paused while it is still bound, and the listeners go last.
    EXPECT_EQ(*log, (std::vector<std::string>{"pause", "unhook", "listeners removed"}));
    EXPECT_FALSE(object->IsHookedUp());
    object->HookUpControls(nullptr);
    EXPECT_EQ(Count("hookup /tmp/movie.swf"), 1u);
    EXPECT_EQ(Count("listeners added"), 1u);
}

// A refusal stops the hook-up before listeners are added or the movie is resumed, so nothing has
// to be undone. The same container is used for the second try.
TEST_F(FlashObjectTest, ARefusedHookUpLeavesTheObjectUnhookedUntilTheNextTry)
{
    CComPtr<CTestedFlash> object = NewFlash();
    object->CreateFlashPlugin();
    CRedrawCounter page;
    object->RegisterAppRequest(&page);
    object->container->refuse = true;
    EXPECT_FALSE(object->HookUpControlsResult(nullptr));
    EXPECT_FALSE(object->IsHookedUp());
    EXPECT_EQ(Count("listeners added"), 0u);
    EXPECT_EQ(Count("resume"), 0u);

    object->container->refuse = false;
    EXPECT_TRUE(object->HookUpControlsResult(nullptr));
    EXPECT_TRUE(object->IsHookedUp());
    EXPECT_EQ(Count("listeners added"), 1u);
    EXPECT_EQ(Count("resume"), 1u);
}

// The object holds a plain pointer to the sink, here a local variable, so it has to be dropped
// when the object leaves the page.
TEST_F(FlashObjectTest, LeavingThePageForgetsTheRedrawSink)
{
    CComPtr<CTestedFlash> object = NewFlash();
    CRedrawCounter page;
    object->RegisterAppRequest(&page);
    EXPECT_EQ(object->GetRedrawAdvisor(), &page);
    object->GoingOutOfScope();
    EXPECT_EQ(object->GetRedrawAdvisor(), nullptr);
}

TEST_F(FlashObjectTest, PausingAndRefreshingForwardToTheContainer)
{
    CComPtr<CTestedFlash> object = NewFlash();
    // Without a container nothing is forwarded and nothing fails.
    object->PauseFlashControls();
    object->UpdateFlashBitmap();
    object->OnVisibleDocumentChanged(CRect(0, 0, 10, 10));
    EXPECT_TRUE(log->empty());

    object->CreateFlashPlugin();
    object->PauseFlashControls();
    object->UpdateFlashBitmap();
    object->OnVisibleDocumentChanged(CRect(0, 0, 300, 10));
    // The first "pause" is from PauseFlashControls. UpdateFlashBitmap refreshes by pausing and
    // resuming, which gives the next two entries, and the last one records the width of the
    // visible area.
    EXPECT_EQ(*log, (std::vector<std::string>{"pause", "pause", "resume", "visible 300"}));
}

TEST_F(FlashObjectTest, DestructionUnhooksThenInvalidatesAndDeletesTheContainer)
{
    {
        CComPtr<CTestedFlash> object = NewFlash();
        object->CreateFlashPlugin();
        object->HookUpControls(nullptr);
        // Clears the entries made by hooking up. The smart pointer releases the object at the
        // closing brace, so what follows is the work of destruction alone.
        log->clear();
    }
    // The listeners are the object's own business by then; the container is
    // paused and unbound before it learns its parent is gone.
    EXPECT_EQ(*log, (std::vector<std::string>{"pause", "unhook", "parent invalid", "deleted"}));
}

// Without a movie the output is left as it was, so a caller must not read it as an answer.
TEST_F(FlashObjectTest, TheTempDirIsTheMovieFolder)
{
    CComPtr<CTestedFlash> object = NewFlash();
    COrvelDirectoryPath folder(L"/unchanged");
    object->getTempDir(&folder);
    EXPECT_TRUE(folder.GetDirectoryPathString() == CAtlString(L"/unchanged"));
    object->SetMovie(L"/work/doc/flash/movie.swf", L"flash/movie.swf");
    object->getTempDir(&folder);
    EXPECT_TRUE(folder.IsEqualPath(COrvelDirectoryPath(L"/work/doc/flash")));
    EXPECT_EQ(object->CreateCopyOfTempFile(nullptr), HRESULT(0x80004001));
}

// The flag is static and shared by the objects of the process. The first failed creation shows the
// notice and clears it, so the second stays quiet though it fails in the same way.
TEST_F(FlashObjectTest, WithoutAPlayerTheInstallNoticeIsShownOncePerProcess)
{
    ScopedFakeFlashHome home; // no player installed there
    // The global services are replaced for this test and put back at the end, so later tests find
    // them as they were.
    boost::shared_ptr<IAnnotationResource> saved = pAnnotationResource_G;
    boost::shared_ptr<CNoticeResource> resource(new CNoticeResource());
    pAnnotationResource_G = resource;
    // Set explicitly, because an earlier test may already have used up the notice.
    CoAnnotationFlash::m_bShowFlashUpgradeMsg = true;

    for (int i = 0; i < 2; ++i) {
        CComPtr<CoAnnotationFlash> object;
        object.Attach(new CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
        EXPECT_EQ(object->CreateFlashPlugin(), E_FAIL);
        // The placeholder stands in, so forwarding still works.
        ASSERT_NE(object->GetContainer(), nullptr);
        EXPECT_EQ(object->GetContainer()->InstalledFlashVersion(), 0);
        object->PauseFlashControls();
    }
    // One element with the value 0, not an empty list: one notice, asked for with version 0.
    EXPECT_EQ(resource->notices, std::vector<int>{0});
    EXPECT_FALSE(CoAnnotationFlash::m_bShowFlashUpgradeMsg);

    // With no services the flag still clears.
    pAnnotationResource_G.reset();
    CoAnnotationFlash::m_bShowFlashUpgradeMsg = true;
    CComPtr<CoAnnotationFlash> object;
    object.Attach(new CoAnnotationFlash(nullptr, ANNOTATION_VIDEO));
    object->DisplayUpgradeFlashMsg(9);
    EXPECT_FALSE(CoAnnotationFlash::m_bShowFlashUpgradeMsg);
    pAnnotationResource_G = saved;
}

// The returned pointer owns a reference: object and flash make 2, AddRef makes 3, and Release
// reports 2. Null, or an annotation that isn't a flash object, gives an empty pointer and no
// error.
TEST_F(FlashObjectTest, TheToolboxHandsOutTheFlashInterfaceHeld)
{
    CComPtr<CTestedFlash> object = NewFlash();
    {
        CComPtr<IFlashAnnotation> flash = CAnnotationManipulator::MakeFlash(static_cast<IAnnotation4Base*>(object.p));
        EXPECT_EQ(flash.p, static_cast<IFlashAnnotation*>(object.p));
        object->AddRef();
        EXPECT_EQ(object->Release(), 2u);
    }
    EXPECT_FALSE(CAnnotationManipulator::MakeFlash(nullptr));
    CComPtr<IAnnotation4Base> other;
    other.Attach(new CFakeAnnotation(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::MakeFlash(other));
}

// The folders are created by hand because nothing was dropped. A nested folder with a file shows
// that removal goes below the top level, and the neighbour's folder shows that it stays within the
// object's own.
TEST_F(FlashObjectTest, TheStagingFolderGoesWithItsObject)
{
    QString kept;
    QString other;
    CComPtr<CTestedFlash> neighbour = NewFlash();
    other = QString::fromStdWString(std::wstring(neighbour->GetStagingFolder().GetDirectoryPathString().GetString()));
    ASSERT_TRUE(QDir().mkpath(other));
    {
        CComPtr<CTestedFlash> object = NewFlash();
        kept = QString::fromStdWString(std::wstring(object->GetStagingFolder().GetDirectoryPathString().GetString()));
        ASSERT_TRUE(QDir().mkpath(kept + "/inner"));
        // Declared after the object and so destroyed before it, which closes the file before the
        // object removes its folder.
        QFile file(kept + "/inner/dropped.png");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(other));
    // Other running programs share the temporary folder and count their
    // objects from the same start: the name must tell the programs apart.
    EXPECT_TRUE(QFileInfo(other).fileName().startsWith(QString::number(getpid()) + "-")) << other.toStdString();
    QDir(other).removeRecursively();
}
