// The foreground layer's drags over the real drag-and-drop layer: what a
// held press drags on its first move, copies and cloners, and gallery sounds
// dropped on objects.
#include <algorithm>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationPointerData.h"
#include "ForegroundLayerTestSupport.h"
#include "DragStepsTestSupport.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "ziphelper.h"

namespace {

// The tests press its centre, (100 + 80/2, 100 + 60/2) = (140, 130). Boxes placed at x 300 have
// the same size, so their centre is at x 340.
const RectF kBox(100, 100, 80, 60);
const uint32_t kShift = 0x4;
const uint32_t kCopy = 0x100;
const FSK_DRAG_TYPE kSoundItem = FSK_DRAG_TYPE(8);

// Adds what the drag tests read back: the dragged ids, properties of objects known just by id, and
// the current drop target.
class ForegroundDragTest : public ForegroundFixture
{
protected:
    std::vector<ANNOTATION_ID> Dragged()
    {
        std::vector<ANNOTATION_ID> ids;
        CAtlArray<ANNOTATION_ID>* dragged = host.dragDrop->GetIDsOfDraggedAnnotations();
        for (size_t i = 0; dragged && i < dragged->GetCount(); ++i)
            ids.push_back((*dragged)[i]);
        // Sorted so that tests can compare whole lists without depending on the order in which the
        // drag collected its objects. Expected lists with two ids have to be sorted as well.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Wraps one contact in a list and sends it through the multi-point entry, so it can travel
    // past this layer to the next one. Tests use it when the drag-and-drop layer itself must
    // receive the moves and the release.
    HRESULT Chain(Contact contact)
    {
        WhiteboardPage::ContactList list;
        list.Add(contact);
        return layer->OnMultiPointContact(nullptr, list);
    }
    LONG LongOf(ANNOTATION_ID id, PROPERTYID property)
    {
        // Starts at -1 so that a property that was not filled in cannot be mistaken for 0, the
        // value the tests expect of an unlocked copy.
        CLongProp value(property, -1);
        model->FindInMasterList(id)->GetProperty(&value);
        return value.m_value;
    }
    tagPOINT P(int x, int y) { return tagPOINT{x, y}; }
    IAnnotation4Base* Target() { return layer->GetDropTarget().p; }
};

TEST_F(ForegroundDragTest, DragsStartOnObjectsButNotOnAreasThatTakeInput)
{
    CComPtr<CButtoned> body = Place(kBox);
    CComPtr<CButtoned> movie = Place(RectF(300, 100, 80, 60));
    movie->offersMovie = true;
    CComPtr<CButtoned> tool = Place(RectF(500, 100, 80, 60));
    tool->interactive = true;
    tool->workingArea = true;
    EXPECT_TRUE(layer->WantDragStart(P(140, 130), kPen));
    EXPECT_FALSE(layer->WantDragStart(P(340, 130), kPen));
    EXPECT_FALSE(layer->WantDragStart(P(540, 130), kPen));
    EXPECT_FALSE(layer->WantDragStart(P(700, 500), kPen));
    below->belowWantsDrag = true;
    // The same empty point gave false before, so over empty page the answer comes from the layer
    // below.
    EXPECT_TRUE(layer->WantDragStart(P(700, 500), POINTER_ID(-1)));

    Build(true);
    Place(RectF(100, 300, 80, 60), ANNOTATION_QUESTIONCHOICE);
    // Turned off again so that a true answer could come only from the object, not from the layer
    // below.
    below->belowWantsDrag = false;
    EXPECT_FALSE(layer->WantDragStart(P(140, 330), kPen)) << "students may not move this kind";
    EXPECT_EQ(Down(140, 330), S_OK) << "not held: selected at once";
    EXPECT_FALSE(layer->IsDragCandidate(kPen));
}

TEST_F(ForegroundDragTest, APlainDragMovesTheObjectAloneAndKeepsTheSelection)
{
    CComPtr<CButtoned> a = Place(kBox);
    CComPtr<CButtoned> b = Place(RectF(300, 100, 80, 60));
    Select(kPen, {a});
    ASSERT_EQ(Down(340, 130), S_OK);
    // The first move starts the drag and is taken with S_OK. The object dragged is the one under
    // the press, even though another one is selected.
    EXPECT_EQ(Move(345, 135), S_OK);
    EXPECT_EQ(Dragged(), std::vector<ANNOTATION_ID>{IdOf(b)});
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_FALSE(Selected(b));
    // Starting the drag also marks the object as worked on by this pointer, which is what makes
    // other pointers leave it alone.
    EXPECT_EQ(controller->GetPointerManipulatingAnnotation(AsBase(b)), kPen);
    EXPECT_TRUE(below->seen.empty()) << "the press is not replayed once the drag has started";
    EXPECT_EQ(Move(350, 140), E_FAIL) << "later moves go on to the drag";
    EXPECT_TRUE(below->seen.empty());
}

// A drag source outside the layers moves its new objects through the
// foreground layer's call-backs; a value that is not its pointer does nothing.
TEST_F(ForegroundDragTest, ADragSourceStartsMovesDropsAndCancelsThroughTheCallBacks)
{
    host.top = layer;
    CPageLayer::Context context;
    auto made = [] {
        CComPtr<CButtoned> object;
        object.Attach(new CButtoned(ANNOTATION_TYPE(3), RectF(100, 100, 30, 30)));
        CAnnotationArray objects;
        objects.Add(AsBase(object.p));
        return objects;
    };
    Contact press = At(110, 110, kPen, WhiteboardPage::ContactDown);
    WhiteboardPageLayers::ApplicationPointerData source;
    source.context = &context;
    // The source holds pointers, not values, so the context and the contact must live until the
    // last call. Later steps aim the contact pointer at a new contact before each call.
    source.contact = &press;

    CAnnotationArray first = made();
    // The value holds an int where a pointer source is expected, so the call must be ignored. The
    // same array is used again just below, this time with a real source.
    layer->annotDND_StartDragWithNewAnnotations(first, PointF(), boost::any(7));
    EXPECT_TRUE(host.dragDrop->GetDragContext(kPen).ids.IsEmpty()) << "not a pointer: nothing starts";
    layer->annotDND_StartDragWithNewAnnotations(first, PointF(), boost::any(source));
    ASSERT_EQ(host.dragDrop->GetDragContext(kPen).ids.GetCount(), 1u);
    const ANNOTATION_ID cancelled = host.dragDrop->GetDragContext(kPen).ids[0];
    // A wrong value must not cancel either: the running drag keeps its one object until the real
    // source asks.
    layer->annotDND_SourceCancel(boost::any(std::string("x")));
    EXPECT_EQ(host.dragDrop->GetDragContext(kPen).ids.GetCount(), 1u);
    layer->annotDND_SourceCancel(boost::any(source));
    EXPECT_TRUE(host.dragDrop->GetDragContext(kPen).ids.IsEmpty());
    EXPECT_TRUE(std::find(OnPage().begin(), OnPage().end(), cancelled) == OnPage().end());

    // A fresh object is needed because the first one went away with the cancelled drag.
    CAnnotationArray second = made();
    layer->annotDND_StartDragWithNewAnnotations(second, PointF(), boost::any(source));
    ASSERT_EQ(host.dragDrop->GetDragContext(kPen).ids.GetCount(), 1u);
    const ANNOTATION_ID dropped = host.dragDrop->GetDragContext(kPen).ids[0];
    // The move and the release use the same point, 100 right of and 50 below the press, so the
    // release adds no further movement.
    Contact moved = At(210, 160, kPen, WhiteboardPage::ContactMove);
    source.contact = &moved;
    layer->annotDND_SourceDrag(PointF(), boost::any(source));
    Contact lifted = At(210, 160, kPen, WhiteboardPage::ContactUp);
    source.contact = &lifted;
    layer->annotDND_SourceDrop(PointF(), boost::any(source));
    const std::vector<ANNOTATION_ID> page = OnPage();
    EXPECT_TRUE(std::find(page.begin(), page.end(), dropped) != page.end()) << "the dropped object is on the page";
    EXPECT_TRUE(host.dragDrop->GetDragContext(kPen).ids.IsEmpty());
}

// However few and large the moves, a dragged object keeps the pointer's whole
// way from the press: the move that starts the drag counts too.
TEST_F(ForegroundDragTest, ADraggedObjectFollowsThePointerFromThePressInAnySteps)
{
    // The fixture's layer is replaced by one whose next layer is the real drag-and-drop layer, so
    // moves passed on actually move the box. The host must then be told about the new top layer.
    layer.reset(new CForegroundLayer(nullptr, tools, &host, host.dragDrop, false));
    layer->SetDragDropLayer(host.dragDrop.get());
    host.top = layer;
    float top = 20;
    for (const DragSteps& c : kDragStepCases) {
        SCOPED_TRACE(c.name());
        CComPtr<CButtoned> box = Place(RectF(100, top, 80, 60));
        const PointF press(140, top + 30);
        Chain(At(press.X, press.Y, kPen, WhiteboardPage::ContactDown));
        for (int i = 1; i <= c.steps; ++i) {
            Chain(At(press.X + c.step * i, press.Y + 1.0f * i, kPen, WhiteboardPage::ContactMove));
            // Checked after every move, including the one that starts the drag. If that first step
            // were lost, the box would trail by one step from the start.
            EXPECT_FLOAT_EQ(box->Bounds().X, 100 + c.step * i) << "after move " << i;
            EXPECT_FLOAT_EQ(box->Bounds().Y, top + 1.0f * i) << "after move " << i;
        }
        // The release is 200 right of the press whatever the number of steps, so the box must end
        // at 100 + 200 = 300.
        Chain(At(press.X + 200, press.Y + c.steps, kPen, WhiteboardPage::ContactUp));
        EXPECT_FLOAT_EQ(box->Bounds().X, 300) << "released";
        EXPECT_FLOAT_EQ(box->Bounds().Y, top + c.steps) << "released";
        // The boxes are 60 high, so starting the next one 100 lower keeps its press point clear of
        // the place where this one started: the first covers y 20 to 80, the second begins at 120.
        top += 100;
    }
}

TEST_F(ForegroundDragTest, AShiftDragAddsTheObjectToTheSelectionAndDragsTheSet)
{
    CComPtr<CButtoned> a = Place(kBox);
    CComPtr<CButtoned> b = Place(RectF(300, 100, 80, 60));
    Select(kPen, {a});
    ASSERT_EQ(Down(340, 130, kPen, kShift), S_OK);
    // A Shift click would toggle at the release, but a drag cannot wait that long: the object
    // joins the set on the first move, and the set is then dragged as a whole.
    EXPECT_EQ(Move(345, 135, kPen, kShift), S_OK);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, b));
    std::vector<ANNOTATION_ID> both = {IdOf(a), IdOf(b)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Dragged(), both);
}

TEST_F(ForegroundDragTest, ACopyDragOfTheSelectionDragsCopiesInOneCloneStepAndSelectsThem)
{
    // Through the chain down to the drag-and-drop layer, which puts the
    // copies down at the release.
    layer.reset(new CForegroundLayer(nullptr, tools, &host, host.dragDrop, false));
    layer->SetDragDropLayer(host.dragDrop.get());
    host.top = layer;
    CComPtr<CButtoned> a = Place(kBox);
    CComPtr<CButtoned> b = Place(RectF(300, 100, 80, 60));
    // One original is locked and the other is not, so the check for unlocked copies below has a
    // lock to find if it was carried over.
    SetLong(b, PROPID_LOCKFLAGS, 28);
    Select(kPen, {a, b});
    // Taken after the setup, so placing and selecting the objects does not count towards the
    // single step expected of the drag.
    const unsigned steps = Undo()->GetUndoCount();
    Chain(At(140, 130, kPen, WhiteboardPage::ContactDown, kCopy));
    Chain(At(145, 135, kPen, WhiteboardPage::ContactMove, kCopy));

    const std::vector<ANNOTATION_ID> copies = Dragged();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(std::find(copies.begin(), copies.end(), IdOf(a)) == copies.end());
    // The dragged ids are sorted, so equality here also means that the layer keeps its clones in
    // ascending order of id.
    EXPECT_EQ(layer->GetClones(kPen), copies);
    EXPECT_EQ(Undo()->GetUndoCount(), steps + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(22));
    for (ANNOTATION_ID copy : copies) {
        EXPECT_EQ(LongOf(copy, PROPID_LOCKFLAGS), 0) << "copies are unlocked";
        EXPECT_FALSE(CAnnotationManipulator::IsClonerAnnotation(model->FindInMasterList(copy)));
    }

    // The release puts the copies down, and they become the selection.
    Chain(At(400, 300, kPen, WhiteboardPage::ContactUp, kCopy));
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(Selected(b));
    for (ANNOTATION_ID copy : copies)
        EXPECT_TRUE(controller->GetPageSelection(kPen)->IsSelected(copy)) << copy;
    // The list of clones belongs to one drag. Once the copies are selected it must be empty, or
    // the next release would treat them as new again.
    EXPECT_TRUE(layer->GetClones(kPen).empty());
    // Two originals and two copies.
    EXPECT_EQ(OnPage().size(), 4u);
}

TEST_F(ForegroundDragTest, AClonerStaysAndAnUnlockedCopyThatIsNoClonerIsDragged)
{
    CComPtr<CButtoned> cloner = Place(kBox);
    cloner->PutProperty(CBoolProp(PROPID_CLONER, true));
    // Lock 30 keeps an ordinary object from being dragged, so the drag that follows shows that
    // being a cloner is considered before the lock.
    SetLong(cloner, PROPID_LOCKFLAGS, 30);
    ASSERT_EQ(Down(140, 130), S_OK);
    EXPECT_EQ(Move(150, 140), S_OK);
    const std::vector<ANNOTATION_ID> copies = Dragged();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], IdOf(cloner));
    // During the drag the copy can be found in the master list but is not on the page yet, so the
    // page still holds the cloner alone.
    EXPECT_EQ(OnPage(), std::vector<ANNOTATION_ID>{IdOf(cloner)});
    EXPECT_FALSE(CAnnotationManipulator::IsClonerAnnotation(model->FindInMasterList(copies[0])));
    EXPECT_EQ(LongOf(copies[0], PROPID_LOCKFLAGS), 0);
    EXPECT_TRUE(CAnnotationManipulator::IsClonerAnnotation(AsBase(cloner)));
    EXPECT_EQ(cloner->Bounds().X, kBox.X);
    EXPECT_TRUE(host.dragDrop->GetFinishUndoOnDrop()) << "the drag closes the step this drag opened";
}

// While it lives, copies made through the object factory come out as test
// objects of the compass's type (the program's compass has parts of its own
// that a plain press would miss); the program's kind comes back afterwards.
struct CCompassKind {
    // The old state is read in the initializer, before the body removes the kind. Read any later,
    // it would be false and the built-in kind would not come back.
    CCompassKind() : registered(CAnnotationFactory::IsKindRegistered(ANNOTATION_TYPE(34)))
    {
        CAnnotationFactory::UnregisterKind(ANNOTATION_TYPE(34));
        CAnnotationFactory::RegisterKind(ANNOTATION_TYPE(34), [](ITempFileManager*) -> IAnnotation4Base* {
            return new CButtoned(ANNOTATION_TYPE(34), RectF(0, 0, 10, 10));
        });
    }
    ~CCompassKind()
    {
        // The test's kind has to go first to make room. The built-in kinds are registered again
        // only if this one was there at the start.
        CAnnotationFactory::UnregisterKind(ANNOTATION_TYPE(34));
        if (registered)
            RegisterBuiltInAnnotationKinds();
    }
    bool registered;
};

TEST_F(ForegroundDragTest, ACopyOfACompassClonerTakesThePenColour)
{
    // Must exist before the move, which is when the copy is made. Being declared first, it is also
    // destroyed last, after the local pointers to the objects.
    CCompassKind kind;
    CComPtr<CButtoned> compass = Place(kBox, ANNOTATION_TYPE(34));
    compass->PutProperty(CBoolProp(PROPID_CLONER, true));
    // The cloner has a colour of its own that differs from the pen's, so the final value can have
    // come only from the pen and not from copying.
    compass->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00FF00u));
    tools->penColour = 0x123456u;
    ASSERT_EQ(Down(140, 130), S_OK);
    EXPECT_EQ(Move(150, 140), S_OK);
    const std::vector<ANNOTATION_ID> copies = Dragged();
    ASSERT_EQ(copies.size(), 1u);
    CComPtr<IAnnotation4Base> copy = model->FindInMasterList(copies[0]);
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_TYPE(34));
    CColorProp colour(PROPID_LINECOLOR);
    copy->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x123456u);
}

TEST_F(ForegroundDragTest, MovesThatCannotDragAreTakenWithoutMovingAnything)
{
    CComPtr<CButtoned> a = Place(kBox);
    Select(kPen, {a});
    // On empty page the move empties the pointer's selection.
    EXPECT_TRUE(layer->StartDrag(nullptr, At(700, 500, kPen, WhiteboardPage::ContactMove)));
    EXPECT_FALSE(Selected(a));
    // Another pointer works on the object.
    controller->SetAnnotationIsBeingManipulated(kPen2, AsBase(a));
    ASSERT_EQ(Down(140, 130), S_OK);
    // The press is held as usual and the mark is noticed on the move. S_OK takes the move, so it
    // is not passed on and the press is not replayed below.
    EXPECT_EQ(Move(150, 140), S_OK);
    EXPECT_TRUE(Dragged().empty());
    EXPECT_TRUE(below->seen.empty());
}

// A gallery item holding one sound.
COrvelFilePath MakeSoundItem(QTemporaryDir& dir, const char* name, bool withSound)
{
    QDir folder(dir.path());
    folder.mkpath(QStringLiteral("item/sounds"));
    // The sounds folder exists in both cases. Without a sound it stays empty and the item holds
    // just a text file beside it, so the search has to look for the file and not the folder.
    QFile sound(dir.path() + (withSound ? QStringLiteral("/item/sounds/ring.mp3") : QStringLiteral("/item/x.txt")));
    sound.open(QIODevice::WriteOnly);
    sound.write("ID3");
    // Closed before zipping so that the bytes are on disk when the folder is read.
    sound.close();
    // The archive goes beside the item folder and not into it, so it cannot become part of its own
    // contents.
    const QString zip = dir.path() + "/" + name;
    CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString((dir.path() + "/item").toStdWString().c_str())),
                                COrvelFilePath(CAtlString(zip.toStdWString().c_str())));
    return COrvelFilePath(CAtlString(zip.toStdWString().c_str()));
}

TEST_F(ForegroundDragTest, AGallerySoundHighlightsTheObjectUnderItAndAttachesWhenDropped)
{
    CComPtr<CButtoned> text = Place(kBox, ANNOTATION_TYPE(1));
    // Placing the object may repaint as well, so the list is emptied to leave just the highlight's
    // own repaint.
    repaints.clear();
    EXPECT_TRUE(layer->OnDragOver(kSoundItem, false, P(140, 130)));
    EXPECT_TRUE(Target() == AsBase(text).p);
    ASSERT_EQ(repaints.size(), 1u);
    // The rectangle is given by its edges: left 100, top 100, right 100 + 80 = 180, bottom 100 +
    // 60 = 160.
    EXPECT_EQ(repaints[0], CRect(100, 100, 180, 160));
    EXPECT_TRUE(layer->IsDropOnContainer(kSoundItem, P(140, 130)));
    EXPECT_FALSE(layer->IsDropOnContainer(FSK_DRAG_TYPE(1), P(140, 130)));

    // Off the object: repainted without the highlight.
    repaints.clear();
    layer->OnDragOver(kSoundItem, false, P(600, 500));
    EXPECT_TRUE(Target() == nullptr);
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0], CRect(100, 100, 180, 160));

    QTemporaryDir dir;
    COrvelFilePathArray files;
    files.Add(MakeSoundItem(dir, "bell.galleryitem", true));
    // The target was cleared when the drag left the object, so the drag has to come back over it
    // before the drop.
    layer->OnDragOver(kSoundItem, false, P(140, 130));
    // Shared with the listener, which outlives this body.
    auto changed = std::make_shared<std::vector<PROPERTYID>>();
    document->GetNotifier()->PropertyChanged.addEventListener(
        [changed](PAGE_ID, ANNOTATION_ID, const CAnnProp*, const CAnnProp* now, const POINTER_ID&) {
            changed->push_back(now->GetPropertyID());
        },
        ListenerPriority::Normal);
    EXPECT_EQ(layer->HandleDropOnContainer(kSoundItem, P(140, 130), files, false, kMouse), S_OK);
    CStringProp sound(PROPID_SOUND);
    text->GetProperty(&sound);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // value begins with the prefix. It shows that the sound went through the copying step and is
    // not a bare path from the item.
    EXPECT_EQ(Narrowed(sound.m_value).rfind("copied:", 0), 0u) << Narrowed(sound.m_value);
    // Told as any property change is, so the recovery copy takes it.
    EXPECT_EQ(*changed, std::vector<PROPERTYID>{PROPID_SOUND});
    EXPECT_TRUE(Target() == nullptr);
    // A drop that was used here must not reach the layer below as well, or the item would be
    // handled twice.
    EXPECT_EQ(below->drops, 0);
}

TEST_F(ForegroundDragTest, AnItemWithoutASoundLeavesTheObjectAndGoesOnDown)
{
    CComPtr<CButtoned> text = Place(kBox, ANNOTATION_TYPE(1));
    text->PutProperty(CStringProp(PROPID_SOUND, L"sounds/old.mp3"));
    QTemporaryDir dir;
    COrvelFilePathArray files;
    files.Add(MakeSoundItem(dir, "silent.galleryitem", false));
    layer->OnDragOver(kSoundItem, false, P(140, 130));
    // Read after the drag has set its highlight, so the one extra count below belongs to the drop
    // that takes the highlight away.
    const int invalidated = host.invalidated;
    EXPECT_EQ(layer->HandleDropOnContainer(kSoundItem, P(140, 130), files, false, kMouse), 6);
    CStringProp sound(PROPID_SOUND);
    text->GetProperty(&sound);
    // The old sound shows that a failed search changes nothing: the property is neither emptied
    // nor overwritten.
    EXPECT_EQ(Narrowed(sound.m_value), "sounds/old.mp3");
    EXPECT_TRUE(Target() == nullptr);
    EXPECT_EQ(host.invalidated, invalidated + 1);
    EXPECT_EQ(below->drops, 1);
}

TEST_F(ForegroundDragTest, OnlyUnlockedObjectsOfSomeKindsTakeSoundsAndLeavingClearsTheTarget)
{
    struct Case {
        ANNOTATION_TYPE type;
        LONG lock;
        FSK_DRAG_TYPE drag;
        bool target;
    };
    // The first four rows are kinds that take a sound. The rest break one condition each: a lock
    // on a kind that otherwise works, two kinds that take none, and a drag that is not a sound.
    const std::vector<Case> cases = {
        {ANNOTATION_TYPE(1), 0, kSoundItem, true},  {ANNOTATION_TYPE(2), 0, kSoundItem, true},
        {ANNOTATION_TYPE(6), 0, kSoundItem, true},  {ANNOTATION_TYPE(40), 0, kSoundItem, true},
        {ANNOTATION_TYPE(1), 30, kSoundItem, false}, {ANNOTATION_TYPE(15), 0, kSoundItem, false},
        {ANNOTATION_TYPE(8), 0, kSoundItem, false}, {ANNOTATION_TYPE(1), 0, FSK_DRAG_TYPE(1), false},
    };
    for (const Case& c : cases) {
        CComPtr<CButtoned> object = Place(kBox, c.type);
        SetLong(object, PROPID_LOCKFLAGS, c.lock);
        layer->OnDragOver(c.drag, false, P(140, 130));
        EXPECT_EQ(Target() != nullptr, c.target) << c.type << " " << c.lock << " " << c.drag;
        const int invalidated = host.invalidated;
        layer->OnDragLeave(false);
        EXPECT_TRUE(Target() == nullptr);
        // Leaving repaints only when there was a target to clear, so the refused rows must not add
        // to the count.
        EXPECT_EQ(host.invalidated, invalidated + (c.target ? 1 : 0));
    }
}


// Only the lock-in-place level holds an object where it is; the levels that
// let it move or rotate still let it be dragged.
TEST_F(ForegroundDragTest, OnlyAnObjectLockedInPlaceRefusesTheDrag)
{
    struct Case {
        LONG lock;
        bool drags;
    };
    // Only 30 refuses the drag. Levels 20 and 28 are locks too, so testing for a value other than
    // zero would be wrong here.
    const std::vector<Case> cases = {{0, true}, {20, true}, {28, true}, {30, false}};
    for (const Case& c : cases) {
        CComPtr<CButtoned> box = Place(kBox);
        SetLong(box, PROPID_LOCKFLAGS, c.lock);
        below->seen.clear();
        ASSERT_EQ(Down(140, 130), S_OK);
        EXPECT_EQ(Move(150, 140), c.drags ? S_OK : E_FAIL) << c.lock;
        EXPECT_EQ(Dragged(), c.drags ? std::vector<ANNOTATION_ID>{IdOf(box)} : std::vector<ANNOTATION_ID>())
            << c.lock;
        EXPECT_EQ(below->seen.size(), c.drags ? 0u : 1u) << "a refused drag replays the press; lock " << c.lock;
        // Only a drag that has started needs cancelling. The mark is cleared either way, so the
        // next row's press on the same spot starts from nothing.
        if (c.drags)
            host.dragDrop->CancelDragAndDrop(At(150, 140, kPen, WhiteboardPage::ContactUp));
        controller->ClearAnnotationBeingManipulated(kPen);
    }
}

TEST_F(ForegroundDragTest, ACopyDragOfAnUnselectedObjectAddsItAndDragsCopiesOfTheSet)
{
    CComPtr<CButtoned> a = Place(RectF(300, 100, 80, 60));
    CComPtr<CButtoned> b = Place(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(140, 130, kPen, kCopy), S_OK);
    // The first move does two things: it adds the pressed object to the pen's set, then copies the
    // set. That is why two copies are expected although one object was selected before.
    EXPECT_EQ(Move(145, 135, kPen, kCopy), S_OK);

    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, b)) << "the pressed object joins the selection";
    const std::vector<ANNOTATION_ID> copies = Dragged();
    ASSERT_EQ(copies.size(), 2u);
    for (ANNOTATION_ID original : {IdOf(a), IdOf(b)})
        EXPECT_TRUE(std::find(copies.begin(), copies.end(), original) == copies.end()) << "originals stay put";
    EXPECT_EQ(layer->GetClones(kPen), copies);
    EXPECT_TRUE(host.dragDrop->GetFinishUndoOnDrop()) << "the drag closes the step this drag opened";
}

TEST_F(ForegroundDragTest, AMoveOnAnObjectWhoseSetIsBeingManipulatedIsTakenAndDragsNothing)
{
    CComPtr<CButtoned> box = Place(kBox);
    Select(kPen2, {box});
    // Here the mark is on the selection set, while the earlier test marks the object itself.
    // Either one must be enough to stop another pointer's drag.
    controller->SetSelectionBeingManipulated(controller->FindSelectionSetID(IdOf(box)), kPen2);
    ASSERT_EQ(Down(140, 130), S_OK);
    EXPECT_EQ(Move(150, 140), S_OK);
    EXPECT_TRUE(Dragged().empty());
    EXPECT_TRUE(below->seen.empty());
    // The refused drag must not take the object over either: it stays in the set of the pointer
    // that is working on it.
    EXPECT_TRUE(SelectedBy(kPen2, box));
}

} // namespace
