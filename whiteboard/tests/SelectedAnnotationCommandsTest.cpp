// The selected-object layer's object commands, Flash playback and object
// menus: what each command does to the selection, the undo step it makes,
// and what the host is asked and told.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "FoliosetNotifier.h"
#include "ITempFileManager.h"
#include "SelectedAnnotationCommandsTestSupport.h"

namespace {

class SelectedCommandsTest : public SelectedCommandsFixture<CRecordingNextLayer>
{
protected:
    // The objects become the pointer's set, which the layer acts on.
    void SelectFor(POINTER_ID pointer, std::vector<CSelectable*> objects)
    {
        // An object belongs to one set at a time: start from nothing selected.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        // The set must exist before the next line can look up its ID. That lookup uses the first
        // object, so the list passed in must not be empty.
        Select(pointer, objects);
        layer->ActFor(pointer, controller->FindSelectionSetID(IdOf(objects[0])));
    }
    // A file of the size in the test's folder.
    COrvelFilePath File(const char* name, qint64 size)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the length matters to the tests, so the content is filler. The file object is
        // closed when the function returns, so the full size is on disk before a layer looks at
        // it.
        file.write(QByteArray(int(size), 'x'));
        return COrvelFilePath(CAtlString(path.toStdWString().c_str()));
    }
    CComPtr<CFilePicture> PlacePicture(RectF bounds, COrvelFilePath file)
    {
        return PlaceAs(new CFilePicture(bounds, file));
    }

    QTemporaryDir folder;
};

} // namespace

// --- Pictures ---------------------------------------------------------------------------------

TEST_F(SelectedCommandsTest, OnlyPicturesAboveTheThresholdAreOfferedAndADecliningHostChangesNothing)
{
    // Exactly 1310720 bytes is not above the threshold, one byte more is. The text shows that
    // other kinds of object are passed over and not offered to the host.
    CComPtr<CFilePicture> small = PlacePicture(RectF(10, 10, 50, 50), File("small.png", 1310720));
    CComPtr<CFilePicture> large = PlacePicture(RectF(100, 10, 50, 50), File("large.png", 1310721));
    CComPtr<CSelectable> note = Place(RectF(200, 10, 50, 50), ANNOTATION_TEXT);
    SelectFor(kMouse, {small, large, note});
    const unsigned records = Undo()->GetUndoCount();

    layer->ModifyCompressImage();

    ASSERT_EQ(menus.offered.size(), 1u);
    EXPECT_EQ(menus.offered[0].GetFilePathString(), large->file.GetFilePathString());
    // The host declines, so there must be neither an undo step nor a change to the three selected
    // objects.
    EXPECT_EQ(Undo()->GetUndoCount(), records);
    EXPECT_EQ(controller->GetPageSelection(kMouse)->GetCount(), 3u);
}

TEST_F(SelectedCommandsTest, ACompressingHostGetsThePictureReplacedAndBothObjectsStaySelected)
{
    CPictureKindScope pictures;
    const COrvelFilePath smaller = File("smaller.png", 1000);
    CComPtr<CFilePicture> large = PlacePicture(RectF(100, 10, 50, 50), File("large.png", 1310721));
    CComPtr<CSelectable> note = Place(RectF(200, 10, 50, 50), ANNOTATION_TEXT);
    SelectFor(kMouse, {large, note});
    menuTools->lastReceived = kMouse;
    menus.compresses = true;
    menus.compressedFiles = {smaller};

    layer->ModifyCompressImage();

    EXPECT_FALSE(model->IsInForegroundList(IdOf(large)));
    // The new picture and the text are the mouse's selection again.
    CAtlArray<ANNOTATION_ID> ids;
    controller->GetPageSelection(kMouse)->GetSelection(ids);
    ASSERT_EQ(ids.GetCount(), 2u);
    // The order of the IDs after the replacement is not relied on: whichever is not the text is
    // the new picture.
    const ANNOTATION_ID replaced = ids[0] == IdOf(note) ? ids[1] : ids[0];
    EXPECT_TRUE(SelectedBy(kMouse, note));
    CComPtr<IAnnotation4Base> picture = model->FindInMasterList(replaced);
    ASSERT_NE(dynamic_cast<CElementPicture*>(picture.p), nullptr);
    EXPECT_EQ(dynamic_cast<CElementPicture*>(picture.p)->reference,
              std::string(smaller.GetFilePathStringA_UTF8().GetString()));
    EXPECT_TRUE(model->IsInForegroundList(replaced));
    // The new picture has a new ID, so the layer must also have taken up the set that now holds
    // it; otherwise its next command would act on an outdated set.
    EXPECT_EQ(layer->GetSelectionID(kMouse), controller->FindSelectionSetID(replaced));
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(114));
}

TEST_F(SelectedCommandsTest, TheMenuRecordTellsStillAndCompressiblePictures)
{
    CComPtr<CFilePicture> small = PlacePicture(RectF(10, 10, 50, 50), File("small.png", 1310720));
    CComPtr<CFilePicture> large = PlacePicture(RectF(100, 10, 50, 50), File("large.png", 1310721));
    CComPtr<CSelectable> note = Place(RectF(200, 10, 50, 50), ANNOTATION_TEXT);
    struct Fields {
        bool single, still, compressible;
    };
    Fields seen{};
    menus.onContextMenu = [&](tagCONTEXT_MENU_SETTINGS& s) {
        seen = {s.singleStillPicture != 0, s.hasStillPicture != 0, s.pictureCompressible != 0};
    };
    struct Case {
        const char* name;
        std::vector<CSelectable*> objects;
        Fields expected;
    };
    // The single flag needs a picture selected alone, while the other two look through the whole
    // selection. Small and large together are therefore not single but still compressible, as one
    // picture above the threshold is enough.
    const Case cases[] = {
        {"large alone", {large}, {true, true, true}},
        {"small alone", {small}, {true, true, false}},
        {"text and small", {note, small}, {false, true, false}},
        {"small and large", {small, large}, {false, true, true}},
        {"text alone", {note}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectFor(kMouse, c.objects);
        // Cleared for every row, so values from the previous menu cannot pass for this one's if no
        // menu is opened.
        seen = {};
        layer->InvokeRightClickMenu(CPoint(20, 20));
        EXPECT_EQ(seen.single, c.expected.single);
        EXPECT_EQ(seen.still, c.expected.still);
        EXPECT_EQ(seen.compressible, c.expected.compressible);
    }
}

TEST_F(SelectedCommandsTest, TransparencyNeedsAFileBasedObjectAndAnsweringHost)
{
    CComPtr<CSelectable> note = Place(RectF(200, 10, 50, 50), ANNOTATION_TEXT);
    menuTools->lastPointer = kMouse;
    SelectFor(kMouse, {note});
    // False means that the command does not apply to the selection. The cases below return true
    // even when nothing changes, because a picture was there to work on.
    EXPECT_FALSE(layer->ModifyImageBackgroundTransparency());
    EXPECT_TRUE(menus.transparencyAsked.empty());

    CComPtr<CFilePicture> picture = PlacePicture(RectF(10, 10, 50, 50), File("photo.png", 100));
    SelectFor(kMouse, {picture});
    const unsigned records = Undo()->GetUndoCount();
    // A copy that cannot be made, and a dialog the user cancels: both handled, nothing changed.
    picture->copies = false;
    // The copy is made before the host is asked. When it fails the host is not reached, hence the
    // empty list here and a single entry after the second call.
    EXPECT_TRUE(layer->ModifyImageBackgroundTransparency());
    EXPECT_TRUE(menus.transparencyAsked.empty());
    picture->copies = true;
    EXPECT_TRUE(layer->ModifyImageBackgroundTransparency());
    ASSERT_EQ(menus.transparencyAsked.size(), 1u);
    EXPECT_EQ(Undo()->GetUndoCount(), records);
    EXPECT_TRUE(SelectedBy(kMouse, picture));

    // The host's new file replaces the picture, which is selected in its stead.
    CPictureKindScope pictures;
    const COrvelFilePath clear = File("clear.png", 100);
    // The host keeps the address of this local path, so the path has to stay alive until the
    // command has run.
    menus.transparentFile = &clear;
    EXPECT_TRUE(layer->ModifyImageBackgroundTransparency());
    EXPECT_FALSE(model->IsInForegroundList(IdOf(picture)));
    // The text was placed first and has index 0, so the replacement is looked for at index 1.
    CComPtr<IAnnotation4Base> replaced = model->GetForegroundAnnotationByIndex(1);
    ASSERT_NE(dynamic_cast<CElementPicture*>(replaced.p), nullptr);
    EXPECT_TRUE(controller->GetAllUsersPageSelection()->IsSelected(IdOf(replaced)));
    EXPECT_EQ(layer->GetSelectionID(kMouse), controller->FindSelectionSetID(IdOf(replaced)));
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(36));
}

// --- Mirroring, spelling, dialogs, cloners ------------------------------------------------------

TEST_F(SelectedCommandsTest, MirroringIsOneFlipStepAndNothingOnAnEmptySelection)
{
    const unsigned records = Undo()->GetUndoCount();
    // Succeeds with nothing selected, but makes no undo step, so the user is not left with one
    // that changes nothing.
    EXPECT_EQ(layer->MirrorSelectedItems(PROPERTYID(50)), S_OK);
    EXPECT_EQ(Undo()->GetUndoCount(), records);

    CComPtr<CSelectable> a = Place(kBox);
    SelectFor(kPen, {a});
    layer->MirrorSelectedItems(PROPERTYID(50));
    ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(13));
}

TEST_F(SelectedCommandsTest, SpellingEmptiesTheSelectionOnlyWhenItHoldsText)
{
    CComPtr<CSelectable> box = Place(kBox);
    SelectFor(kPen, {box});
    // The host is called even without any text, with an empty list, and the box stays selected.
    EXPECT_EQ(layer->OnCheckSpelling(), S_OK);
    ASSERT_EQ(menus.spelled.size(), 1u);
    EXPECT_TRUE(menus.spelled[0].empty());
    EXPECT_TRUE(SelectedBy(kPen, box));

    CComPtr<CSelectable> note = Place(RectF(300, 100, 80, 40), ANNOTATION_TEXT);
    SelectFor(kFinger, {box, note});
    // Just the text is passed on, yet the whole selection is emptied, the box included. The first
    // call, without text, shows that it is the text that causes this.
    layer->OnCheckSpelling();
    ASSERT_EQ(menus.spelled.size(), 2u);
    EXPECT_EQ(menus.spelled[1], std::vector<ANNOTATION_ID>{IdOf(note)});
    EXPECT_EQ(controller->GetPageSelection(kFinger)->GetCount(), 0u);
}

TEST_F(SelectedCommandsTest, ThePropertiesDialogGetsTheSelectedObjectsInSelectionOrder)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 40));
    SelectFor(kPen, {b, a});
    EXPECT_EQ(layer->InvokePropertyDlg(), 5);
    CAtlArray<ANNOTATION_ID> ids;
    // The expected order is read from the selection itself, not taken from the order b, a given
    // above, so the check holds however the set sorts its members.
    controller->GetPageSelection(kPen)->GetSelection(ids);
    ASSERT_EQ(ids.GetCount(), 2u);
    EXPECT_EQ(menus.propertyObjects, (std::vector<IAnnotation4Base*>{model->FindInMasterList(ids[0]).p,
                                                                      model->FindInMasterList(ids[1]).p}));
}

TEST_F(SelectedCommandsTest, InfiniteClonersAreLockedInPlaceAndLeftUnselected)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 40));
    SelectFor(kPen, {a, b});
    layer->DoInfiniteClone();
    for (CSelectable* object : {a.p, b.p}) {
        // Starts as false, so the true found below must have come from the object.
        CBoolProp cloner(PROPERTYID(6), false);
        EXPECT_EQ(object->GetProperty(&cloner), S_OK);
        EXPECT_TRUE(cloner.m_value);
        EXPECT_EQ(Long(object, PROPERTYID(5)), 30);
        EXPECT_FALSE(Selected(object));
    }
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(6));
}

TEST_F(SelectedCommandsTest, ATypedCharacterGoesIntoTheOneEditableObjectOrOnDownTheChain)
{
    CComPtr<CTypingTarget> target = PlaceAs(new CTypingTarget(kBox));
    SelectFor(kPen, {target});
    EXPECT_EQ(layer->CreateFromChar(tagPOINT{140, 130}, 'a', 0), S_OK);
    EXPECT_EQ(target->typed, std::vector<unsigned>{'a'});
    EXPECT_EQ(next->chars, 0);

    // Not editable now, or not alone: the next layer has the character.
    target->editable = false;
    layer->CreateFromChar(tagPOINT{140, 130}, 'b', 0);
    EXPECT_EQ(next->chars, 1);
    target->editable = true;
    // With a second object selected there is no single target for the character, even though the
    // first one is editable again.
    CComPtr<CSelectable> other = Place(RectF(300, 100, 80, 40));
    SelectFor(kPen, {target, other});
    layer->CreateFromChar(tagPOINT{140, 130}, 'c', 0);
    EXPECT_EQ(next->chars, 2);
    EXPECT_EQ(target->typed.size(), 1u);
}

// --- Flash playback ---------------------------------------------------------------------------

TEST_F(SelectedCommandsTest, PlaybackReachesMoviesAndTablesButNoOtherObject)
{
    CComPtr<CFlashObject> movie = PlaceAs(new CFlashObject(ANNOTATION_FLASH, kBox, false));
    CComPtr<CFlashObject> table = PlaceAs(new CFlashObject(ANNOTATION_TABLE, RectF(300, 100, 80, 40), true));
    CComPtr<CFlashObject> picture = PlaceAs(new CFlashObject(ANNOTATION_RASTERIMAGE, RectF(10, 10, 20, 20), false));
    picture->offersMovie = false;
    SelectFor(kPen, {movie, picture, table});

    // Each command sends its own number, 2 for play, 3 rewind, 4 step forward, 5 step back and 6
    // loop, so the recorded list shows order and completeness. The picture is selected as well but
    // offers no movie and is skipped without stopping the table after it.
    layer->DoFlashPlay();
    layer->DoFlashRewind();
    layer->DoFlashStepForward();
    layer->DoFlashStepBack();
    layer->DoFlashLoop();

    const std::vector<int> all{2, 3, 4, 5, 6};
    EXPECT_EQ(movie->commands, all);
    EXPECT_EQ(table->commands, all);
    EXPECT_TRUE(picture->commands.empty());
}

TEST_F(SelectedCommandsTest, PlayingAndLoopingAreAnsweredForOneMovieOnly)
{
    CComPtr<CFlashObject> a = PlaceAs(new CFlashObject(ANNOTATION_FLASH, kBox, false));
    CComPtr<CFlashObject> b = PlaceAs(new CFlashObject(ANNOTATION_FLASH, RectF(300, 100, 80, 40), false));
    CComPtr<CFlashObject> alone = PlaceAs(new CFlashObject(ANNOTATION_FLASH, RectF(10, 10, 80, 40), false));
    CComPtr<CFlashObject> table = PlaceAs(new CFlashObject(ANNOTATION_TABLE, RectF(10, 300, 80, 40), true));
    // All three movies are playing, so the false for the pair below comes from their number and
    // not from their state.
    a->playing = b->playing = alone->playing = alone->looping = true;
    SelectFor(kPen, {alone});
    EXPECT_TRUE(layer->FlashPlaying());
    EXPECT_TRUE(layer->FlashLooping());
    alone->looping = false;
    EXPECT_FALSE(layer->FlashLooping());
    SelectFor(kFinger, {a, b});
    EXPECT_FALSE(layer->FlashPlaying());
    // A table is no movie, though playback still reaches it.
    table->playing = true;
    SelectFor(kPen2, {table});
    EXPECT_FALSE(layer->FlashPlaying());
    layer->DoFlashPlay();
    EXPECT_EQ(table->commands, std::vector<int>{2});
}

TEST_F(SelectedCommandsTest, HelpAndAboutFilesMustExistInsideTheWorkingFolder)
{
    // A document with a working folder of its own.
    QTemporaryDir workingFolder;
    boost::shared_ptr<CFoliosetDocument> filed(
        new CFoliosetDocument(COrvelDirectoryPath(CAtlString(workingFolder.path().toStdWString().c_str()))));
    ASSERT_EQ(filed->Initialize(), S_OK);
    // The host's document is switched to this one, because the working folder is looked up through
    // it.
    menus.document = filed;
    ITempFileManager* working = filed->GetTempFileManager();
    ASSERT_NE(working, nullptr);
    // A movie answers with the full path of a file beside it, in the
    // working folder.
    auto inWorking = [working](const wchar_t* name) {
        return QString::fromStdWString(working->CreateAbsoluteFilePathFromToken(CAtlString(name))
                                           .GetFilePathString()
                                           .GetString());
    };
    // Creates missing folders first, as the nested file needs flash/x. A failed ASSERT leaves just
    // this lambda and not the test, which is one reason why the files' existence matters again
    // further down.
    auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("help");
    };
    const QString help = inWorking(L"help.html");
    const QString nested = inWorking(L"flash/x/help.html");
    write(help);
    write(nested);
    const COrvelFilePath outside = File("outside.html", 10);
    const QString outsideFile = QString::fromStdWString(outside.GetFilePathString().GetString());
    const QString root = QFileInfo(help).absolutePath();
    // Makes sure that the tokens really resolve into this folder; otherwise the rows meant to be
    // outside it would prove nothing.
    ASSERT_EQ(QDir(root), QDir(workingFolder.path()));
    // Through ".." and through a link, both to the existing file outside.
    const QString climbing = root + QLatin1Char('/') + QDir(root).relativeFilePath(outsideFile);
    const QString link = inWorking(L"link.html");
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outsideFile, link));
    // The target exists, so a refusal below is due to where it lies and not to a missing file.
    ASSERT_TRUE(QFileInfo::exists(climbing));
    CComPtr<CFlashObject> movie = PlaceAs(new CFlashObject(ANNOTATION_FLASH, kBox, false));
    SelectFor(kPen, {movie});

    struct Case {
        QString path;
        bool found;
    };
    // Two rows must be found, one directly in the folder and one in a subfolder. The last row is
    // the folder itself, which exists and is inside but is no file.
    const Case cases[] = {
        {help, true},
        {nested, true},
        {inWorking(L"missing.html"), false},
        {QString(), false},
        {outsideFile, false},
        {climbing, false},
        {link, false},
        {root, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CAtlString path(c.path.toStdWString().c_str());
        // Entry 42 answers for help and 41 for about. Both get the same path, so each row checks
        // that the two questions follow the same rules.
        movie->files[42] = path;
        movie->files[41] = path;
        EXPECT_EQ(layer->FlashHasHelp(), c.found);
        EXPECT_EQ(layer->FlashHasAbout(), c.found);
    }
    // A help file deleted since.
    movie->files[42] = CAtlString(help.toStdWString().c_str());
    QFile::remove(help);
    EXPECT_FALSE(layer->FlashHasHelp());
}
