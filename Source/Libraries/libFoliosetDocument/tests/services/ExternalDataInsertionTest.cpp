/*
 * Checks how pasted, dropped or gathered data enters a lesson document through
 * CExternalDataConverter: objects onto a page, page forms as new pages, and whole lesson files
 * with their groups. The fixture builds a four page document, and its Converter method sends
 * objects through the provider's own XML and a fake clipboard, so tests start from the form in
 * which copied data arrives. Results are read back from the page and group models, the notifier's
 * events and the undo count. Page indexes count from zero and shift as pages go in, so tests that
 * insert pages remember page identifiers where they need the same page later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "ExternalDataConverter.h"
#include "ExternalDataProvider.h"
#include "ExternalDataTestSupport.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "QuestionUtilities.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"
#include "UndoRedoManager.h"
#include "xmlannotation.h"

namespace {

// Handed to the sorter and group view drops. The tests count undo steps and take them back, but
// don't look at the type.
const tagUNDOREDOTYPE kDropType = tagUNDOREDOTYPE(17);

// Narrows the text through the system's code page, which is fine for identifiers and the plain
// English titles used here. Characters outside that code page would be lost.
std::string S(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// A rectangle object as the object XML reader makes it.
CComPtr<IAnnotation4Base> Drawn(RectF bounds, const wchar_t* name = L"")
{
    // to_string writes a float with six decimals, so a height of 90.7f reaches the XML as
    // 90.699997.
    const std::string xml = "<rect x=\"" + std::to_string(bounds.X) + "\" y=\"" + std::to_string(bounds.Y) +
                            "\" width=\"" + std::to_string(bounds.Width) + "\" height=\"" +
                            std::to_string(bounds.Height) + "\" stroke-width=\"1\"/>";
    CComPtr<IAnnotation4Base> object;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // object may therefore still be null below, and both later steps test it.
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
    // Sets the bounds again from the floats themselves, so the position doesn't depend on the
    // decimals in the XML. The call takes edges, not a size: x 20 with width 200 gives a right
    // edge of 220.
    if (object)
        object->put_RawPosition(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height, true);
    // An object without a name gets no comment property at all, and a page form made from it is
    // then titled "Untitled".
    if (*name && object)
        object->PutProperty(CStringProp(PROPID_COMMENT, name));
    return object;
}

// A new document of one group of four pages, and converters set up from
// own object data as a paste or drop brings it.
class ExternalDataInsertionTest : public NewDocumentFixture
{
protected:
    ExternalDataInsertionTest()
    {
        // A new document already has one page in its group, so three more make the four that the
        // page counts below rely on.
        for (int i = 0; i < 3; ++i)
            pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        // Notes each announcement as the page and the object's identifier, in order of arrival, so
        // a test can check where objects went and in which order they were reported.
        document->GetNotifier()->UserAnnotationCreated += [this](PAGE_ID page, ANNOTATION_ID id) {
            created.push_back(S(page) + " " + std::to_string(id));
        };
    }

    // Looks the index up afresh on each call, so after an insertion the same index can give a
    // different page.
    PAGE_ID PageAt(unsigned index) { return document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(index); }
    unsigned PageCount() { return document->GetGroupListModel()->GetGroup(group)->GetNumberOfPages(); }
    boost::shared_ptr<INotePageModel> Model(const PAGE_ID& page) { return document->GetPageListModel()->GetPageModel(page); }

    // A converter holding the objects as own data copied from a page.
    std::unique_ptr<CExternalDataConverter> Converter(const CAnnotationArray& objects)
    {
        // The objects are turned into XML and later read back, so what lands on a page is a new
        // object and not the one the test made. Tests find it by the identifiers the converter
        // reports.
        CExternalDataProvider provider(objects, POINTER_ID(-1));
        ClipboardContent content;
        content.ownXml = provider.GetAnnotationXMLFromMyself().GetString();
        // Kept in the fixture because the converter is given its bare address and outlives this
        // function. A further call frees the earlier clipboard, so a test finishes with one
        // converter before it asks for the next.
        clipboard.reset(new CTableClipboard(content));
        std::unique_ptr<CExternalDataConverter> converter(new CExternalDataConverter(false, 0, 0));
        CAnnotationArray unused;
        // Again EXPECT because the function returns a value, so a failed setup is reported but the
        // test goes on with the converter.
        EXPECT_EQ(converter->InitializeToTempFileManager(document->GetTempFileManager(), clipboard.get(), &runner,
                                                         nullptr, unused, false),
                  S_OK);
        return converter;
    }

    // The identifiers come in the order in which the page model holds the objects, so comparing
    // whole lists checks the order as well.
    std::vector<ANNOTATION_ID> Foreground(const PAGE_ID& page)
    {
        CAnnotationArray objects;
        Model(page)->GetAnnotationArray(objects);
        std::vector<ANNOTATION_ID> ids;
        for (size_t i = 0; i < objects.GetCount(); ++i)
            ids.push_back(IdOf(objects[i]));
        return ids;
    }

    std::unique_ptr<CTableClipboard> clipboard;
    CScriptedFileConverter runner;
    std::vector<std::string> created;
};

TEST_F(ExternalDataInsertionTest, PastedObjectsLandOnThePageInOrderAndAreAnnounced)
{
    CAnnotationArray objects;
    objects.Add(Drawn(RectF(10, 10, 40, 30)));
    objects.Add(Drawn(RectF(100, 50, 60, 20)));
    std::unique_ptr<CExternalDataConverter> converter = Converter(objects);
    CAtlArray<ANNOTATION_ID> added;
    // The 2 is an index within the named group, so the objects belong on its third page.
    EXPECT_EQ(converter->AddExternalDataToPage(PointF(0, 0), document, 2, false, false, added, group, false, false,
                                               false, false),
              S_OK);
    ASSERT_EQ(added.GetCount(), 2u);
    EXPECT_EQ(Foreground(PageAt(2)), (std::vector<ANNOTATION_ID>{added[0], added[1]}));
    // One announcement per object, for the right page and in the order in which they were pasted.
    EXPECT_EQ(created, (std::vector<std::string>{S(PageAt(2)) + " " + std::to_string(added[0]),
                                                 S(PageAt(2)) + " " + std::to_string(added[1])}));
    EXPECT_EQ(PageCount(), 4u) << "no page added";

    CAtlArray<ANNOTATION_ID> none;
    // Index 0 would be valid in the real group, so the unknown group alone has to cause the
    // refusal. Nothing may be added to the caller's array in that case.
    EXPECT_EQ(converter->AddExternalDataToPage(PointF(0, 0), document, 0, false, false, none, L"group-none", false,
                                               false, false, false),
              E_INVALIDARG)
        << "no such page";
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ExternalDataInsertionTest, FollowingTheZoomScalesObjectsThatFitThePage)
{
    // Set once on the document and so in force for all the rows; what differs between them is
    // whether the call asks to follow it.
    document->GetDocUIState()->SetGlobalZoomRatio(200);
    // In the first row 400 is divided by the zoom of 200 percent and gives 200. The last object is
    // 900 wide and keeps its size even though the zoom is followed.
    const struct {
        RectF dropped;
        bool followZoom;
        float width;
    } cases[] = {
        {RectF(0, 0, 400, 100), true, 200},  // halved at twice the size
        {RectF(0, 0, 400, 100), false, 400}, // the zoom is not followed
        {RectF(0, 0, 900, 100), true, 900},  // reaches the page's width: not scaled
    };
    for (const auto& c : cases) {
        CAnnotationArray objects;
        objects.Add(Drawn(c.dropped));
        std::unique_ptr<CExternalDataConverter> converter = Converter(objects);
        CAtlArray<ANNOTATION_ID> added;
        ASSERT_EQ(converter->AddExternalDataToPage(PointF(0, 0), document, 1, false, false, added, group, false,
                                                   false, false, c.followZoom),
                  S_OK);
        ASSERT_EQ(added.GetCount(), 1u);
        // Reads the width from the object stored on the page, not from the one the test dropped,
        // which never reaches the document itself.
        EXPECT_FLOAT_EQ(PositionOf(Model(PageAt(1))->FindInMasterList(added[0])).Width, c.width)
            << c.dropped.Width << (c.followZoom ? " following" : "");
    }
}

TEST_F(ExternalDataInsertionTest, AQuestionIsRefusedOnAQuestionPageAndTheRestIsAdded)
{
    // Marks the page as a question page directly in its attributes; that is enough for the
    // converter to refuse a question there, and no question has to be on it.
    Model(PageAt(1))->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    CAnnotationArray objects;
    objects.Add(CQuestionUtilities::CreateQuestionAnnotation(L"1.", 56, L"Which?", 684, "choice", "upper-alpha", "1",
                                                             "5", "", "", L"exact", nullptr, nullptr));
    objects.Add(Drawn(RectF(10, 10, 40, 30)));
    // Makes sure the helper really made an object of type 14, since the check after the paste
    // rests on that type.
    ASSERT_EQ(objects[0]->GetAnnotationType(), ANNOTATION_TYPE(14));
    std::unique_ptr<CExternalDataConverter> converter = Converter(objects);
    CAtlArray<ANNOTATION_ID> added;
    // Taken before the paste, so the test makes no assumption about what the page already holds.
    const std::vector<ANNOTATION_ID> before = Foreground(PageAt(1));
    // The call reports an error although the rectangle was added. A caller that looks at the
    // result alone would miss that the page has changed.
    EXPECT_EQ(converter->AddExternalDataToPage(PointF(0, 0), document, 1, false, false, added, group, false, false,
                                               false, false),
              static_cast<HRESULT>(0x80070006L));
    ASSERT_EQ(added.GetCount(), 1u);
    std::vector<ANNOTATION_ID> expected = before;
    expected.push_back(added[0]);
    EXPECT_EQ(Foreground(PageAt(1)), expected);
    // One object was added out of two; this shows it was the rectangle and not the question.
    EXPECT_NE(Model(PageAt(1))->FindInMasterList(added[0])->GetAnnotationType(), ANNOTATION_TYPE(14));

    // On another page the question is taken.
    std::unique_ptr<CExternalDataConverter> again = Converter(objects);
    CAtlArray<ANNOTATION_ID> both;
    EXPECT_EQ(again->AddExternalDataToPage(PointF(0, 0), document, 3, false, false, both, group, false, false, false,
                                           false),
              S_OK);
    EXPECT_EQ(both.GetCount(), 2u);
}

TEST_F(ExternalDataInsertionTest, APasteIntoTheWholeDocumentReportsObjectsAndTheirIdentifiersBeforeAndAfter)
{
    Model(PageAt(3))->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    CAnnotationArray objects;
    // The rectangle comes first so that its identifiers stand at index 0 in both lists compared at
    // the end.
    objects.Add(Drawn(RectF(10, 10, 40, 30)));
    objects.Add(CQuestionUtilities::CreateQuestionAnnotation(L"1.", 56, L"Which?", 684, "choice", "upper-alpha", "1",
                                                             "5", "", "", L"exact", nullptr, nullptr));
    std::unique_ptr<CExternalDataConverter> converter = Converter(objects);
    CAtlArray<ANNOTATION_ID> added;
    CAnnotationArray addedObjects;
    // This overload takes no group and reports the objects as well as their identifiers. The
    // single true in its last four arguments asks for new GUIDs. The refused question doesn't turn
    // the result into an error, unlike in the call that names a group.
    EXPECT_EQ(converter->AddExternalDataToPage(PointF(0, 0), document, 3, false, false, added, addedObjects, false,
                                               false, true, false),
              S_OK)
        << "a refused question is no error here";
    ASSERT_EQ(added.GetCount(), 1u);
    ASSERT_EQ(addedObjects.GetCount(), 1u);
    EXPECT_EQ(IdOf(addedObjects[0]), added[0]);
    CAtlArray<CAtlString> before, after;
    converter->GetAnnIDBeforeConvert(before);
    converter->GetAnnIDAfterConver(after);
    // The lists can differ in length: two identifiers before, one after. An index therefore pairs
    // the same object in both only ahead of the first refused one.
    ASSERT_EQ(before.GetCount(), 2u) << "the refused question's identifier is among those before";
    ASSERT_EQ(after.GetCount(), 1u);
    EXPECT_EQ(S(after[0]), S(GuidOf(addedObjects[0])));
    EXPECT_NE(S(after[0]), S(before[0])) << "new GUIDs were asked for";

}

TEST_F(ExternalDataInsertionTest, ObjectsBecomePageFormsFittedToThePageWidth)
{
    CAnnotationArray objects;
    objects.Add(Drawn(RectF(100, 40, 1600, 300)));
    objects.Add(Drawn(RectF(20, 30, 200, 90.7f), L"Map"));
    CTemplateInfoArray forms;
    // The document goes on owning the temporary file manager, so the shared pointer gets a deleter
    // that does nothing. With the default one the manager would be deleted while still in use.
    EXPECT_TRUE(ConvertAnnotationsToTemplates(
        boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), [](ITempFileManager*) {}), objects,
        forms));
    ASSERT_EQ(forms.GetCount(), 2u);
    // The first object is 1600 wide, twice the page's 800, so it is halved to 800 x 150 and moved
    // to the corner. The second fits and stays in place. Its bottom edge is 30 + 90.7 = 120.7, and
    // the page height drops the fraction and becomes 120.
    const struct {
        RectF position;
        const char* title;
        int height;
    } expected[] = {{RectF(0, 0, 800, 150), "Untitled", 150}, {RectF(20, 30, 200, 90.7f), "Map", 120}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(forms[i]->m_Annotations.GetCount(), 1u);
        const RectF r = PositionOf(forms[i]->m_Annotations[0]);
        EXPECT_FLOAT_EQ(r.X, expected[i].position.X) << i;
        EXPECT_FLOAT_EQ(r.Y, expected[i].position.Y) << i;
        EXPECT_FLOAT_EQ(r.Width, expected[i].position.Width) << i;
        EXPECT_FLOAT_EQ(r.Height, expected[i].position.Height) << i;
        EXPECT_EQ(S(forms[i]->m_strTitle), expected[i].title) << i;
        EXPECT_EQ(forms[i]->m_nPageHeight, expected[i].height) << i;
    }
    CTemplateInfoArray none;
    // An empty list counts as success, and no file manager is needed for it.
    EXPECT_TRUE(ConvertAnnotationsToTemplates(nullptr, CAnnotationArray(), none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ExternalDataInsertionTest, OwnObjectsDroppedOnTheSorterGoOnThePageInOneUndoStep)
{
    CAnnotationArray objects;
    objects.Add(Drawn(RectF(10, 10, 40, 30)));
    objects.Add(Drawn(RectF(100, 50, 60, 20)));
    std::unique_ptr<CExternalDataConverter> converter = Converter(objects);
    ASSERT_TRUE(converter->IsOwnData());
    // The count is compared with its value just before the drop, because building the fixture may
    // have left steps of its own.
    const unsigned undoBefore = document->GetUndoRedoManager()->GetUndoCount();
    EXPECT_EQ(converter->AddExternalDataToSidePageSorter(kDropType, PointF(0, 0), document, group, 2, false, false),
              S_OK);
    EXPECT_EQ(PageCount(), 4u);
    EXPECT_EQ(Foreground(PageAt(2)).size(), 2u);
    EXPECT_EQ(document->GetUndoRedoManager()->GetUndoCount(), undoBefore + 1) << "one undo step";
    // A single undo has to remove both objects; if each had its own step, one would still be on
    // the page.
    document->GetUndoRedoManager()->Undo();
    EXPECT_TRUE(Foreground(PageAt(2)).empty());
}

TEST_F(ExternalDataInsertionTest, PageFormsDroppedOnTheSorterBecomePagesInOneUndoStep)
{
    // Built from no objects, so nothing but the forms added as pending pages below can reach the
    // document.
    std::unique_ptr<CExternalDataConverter> converter = Converter(CAnnotationArray());
    CAnnotationArray objects;
    objects.Add(Drawn(RectF(10, 10, 40, 30), L"First"));
    objects.Add(Drawn(RectF(100, 50, 60, 20), L"Second"));
    CTemplateInfoArray forms;
    ConvertAnnotationsToTemplates(
        boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), [](ITempFileManager*) {}), objects, forms);
    for (size_t i = 0; i < forms.GetCount(); ++i)
        converter->AddPendingPage(forms[i]);
    // Kept by identifier, because the two pages go in ahead of it and move it from index 2 to
    // index 4.
    const PAGE_ID third = PageAt(2);
    const unsigned undoBefore = document->GetUndoRedoManager()->GetUndoCount();
    EXPECT_EQ(converter->AddExternalDataToSidePageSorter(kDropType, PointF(0, 0), document, group, 2, false, false),
              S_OK);
    ASSERT_EQ(PageCount(), 6u);
    EXPECT_EQ(PageAt(4), third) << "the pages go in before the page at the index";
    // Each form has one object and becomes a page of its own, so the two new pages at 2 and 3 hold
    // one object each.
    EXPECT_EQ(Foreground(PageAt(2)).size(), 1u);
    EXPECT_EQ(Foreground(PageAt(3)).size(), 1u);
    EXPECT_EQ(document->GetUndoRedoManager()->GetUndoCount(), undoBefore + 1) << "one undo step";
    document->GetUndoRedoManager()->Undo();
    EXPECT_EQ(PageCount(), 4u);
}

TEST_F(ExternalDataInsertionTest, PagesDroppedOnAGroupViewGoInAtTheIndexOrTheEndInOneUndoStep)
{
    // The second row uses 4, one past the last index of the four pages, which means the end and is
    // not an error.
    const struct {
        int index;
        unsigned firstNew;
    } cases[] = {{1, 1}, {4, 4}};
    for (const auto& c : cases) {
        std::unique_ptr<CExternalDataConverter> converter = Converter(CAnnotationArray());
        CAnnotationArray objects;
        objects.Add(Drawn(RectF(10, 10, 40, 30), L"Dropped"));
        CTemplateInfoArray forms;
        ConvertAnnotationsToTemplates(
            boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), [](ITempFileManager*) {}), objects,
            forms);
        converter->AddPendingPage(forms[0]);
        const unsigned undoBefore = document->GetUndoRedoManager()->GetUndoCount();
        EXPECT_EQ(converter->AddExternalDataToGroupView(kDropType, document, group, c.index, false, false), S_OK);
        ASSERT_EQ(PageCount(), 5u) << c.index;
        EXPECT_EQ(Foreground(PageAt(c.firstNew)).size(), 1u) << c.index;
        EXPECT_EQ(document->GetUndoRedoManager()->GetUndoCount(), undoBefore + 1) << c.index;
        // Also brings the document back to four pages, so that the next row starts from the same
        // state and its index 4 is again the end.
        document->GetUndoRedoManager()->Undo();
        EXPECT_EQ(PageCount(), 4u) << c.index;
    }
}

TEST_F(ExternalDataInsertionTest, ABackgroundFormChangesThePageButAddsNoneAndNothingAtTheEnd)
{
    // Index 4 is past the last page. A form with pages would be appended there, but a background
    // needs an existing page to change, so the call answers false.
    const struct {
        int index;
        bool added;
    } cases[] = {{1, true}, {4, false}};
    for (const auto& c : cases) {
        std::unique_ptr<CExternalDataConverter> converter = Converter(CAnnotationArray());
        boost::shared_ptr<CTemplateInfo> background(new CTemplateInfo(document->GetTempFileManager()));
        // This flag turns the form from a page to be inserted into a background for the page at
        // the index. That is why the page count stays at four in both rows.
        background->m_bBackgroundItem = true;
        background->m_pProtectedRepeatingPattern = Drawn(RectF(0, 0, 800, 600));
        converter->AddPendingPage(background);
        CTemplateInfoArray none;
        EXPECT_EQ(converter->AddPagesAndGroupsToDocument(document, group, c.index, none, false, false, true), c.added)
            << c.index;
        EXPECT_EQ(PageCount(), 4u) << c.index;
    }
}

TEST_F(ExternalDataInsertionTest, ALessonWithGroupsBringsItsGroupsAndReplacesANewDocumentsEmptyPage)
{
    const QString lesson = root.path() + "/Lesson.folioset";
    {
        // Lives in its own block, so the document that wrote the lesson file is gone before a
        // converter reads it.
        boost::shared_ptr<CFoliosetDocument> source(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        ASSERT_EQ(source->InitializeNewEmptyFolioset(), S_OK);
        boost::shared_ptr<IGroupListModel> groups = source->GetGroupListModel();
        groups->GetGroup(groups->GetGroupFromIndex(0))->SetTitle(L"Numbers");
        // Gives the first group a second page, while Shapes gets one. The differing counts let the
        // checks at the end tell the two groups apart.
        source->GetPageListController()->AddPageWithGroup(groups->GetGroupFromIndex(0), 0xFFFFFFFFu, false);
        const tagGROUPID second = source->GetGroupListController()->AddGroup(L"Shapes", 0xFFFFFFFFu);
        source->GetPageListController()->AddPageWithGroup(second, 0xFFFFFFFFu, false);
        source->SetManifestDirty(true);
        ASSERT_EQ(source->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
    }
    // The empty page of a fresh document disappears together with its group, so two titles remain.
    // A document with real pages keeps its group, and the lesson's groups follow it.
    const struct {
        bool fresh;              // a new document of one empty page, or the four pages of the fixture
        std::vector<std::wstring> titles; // the groups afterwards
    } cases[] = {
        {true, {L"Numbers", L"Shapes"}},
        {false, {L"Group1", L"Numbers", L"Shapes"}},
    };
    for (const auto& c : cases) {
        // The second row works on the fixture's document itself; the first replaces this pointer
        // with a new document and leaves the fixture's untouched.
        boost::shared_ptr<CFoliosetDocument> target = document;
        if (c.fresh) {
            target.reset(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
            ASSERT_EQ(target->InitializeNewEmptyFolioset(), S_OK);
        }
        std::unique_ptr<CExternalDataConverter> made = ConverterOverFiles(*target, {lesson}, runner);
        CExternalDataConverter& converter = *made;
        // The 0 doesn't put the lesson's groups in front: in the second row Group1 is still the
        // first title.
        EXPECT_TRUE(converter.AddPages(target, 0, CAtlString(), false, true)) << c.fresh;
        boost::shared_ptr<IGroupListModel> groups = target->GetGroupListModel();
        CAtlArray<tagGROUPID> ids;
        groups->GetGroupIDs(ids);
        std::vector<std::wstring> titles;
        std::vector<unsigned> counts;
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            titles.push_back(groups->GetGroup(ids[i])->GetTitle().GetString());
            counts.push_back(groups->GetGroup(ids[i])->GetNumberOfPages());
        }
        EXPECT_EQ(titles, c.titles) << c.fresh;
        // Needed before the line below, where size() - 2 would wrap round to a huge index if fewer
        // than two groups came back.
        ASSERT_GE(counts.size(), 2u);
        // Counted from the end, because the lesson's two groups come last in both rows while the
        // number of groups ahead of them differs.
        EXPECT_EQ(counts[counts.size() - 2], 2u) << "Numbers keeps its two pages";
        EXPECT_EQ(counts.back(), 1u);
        if (!c.fresh) {
            EXPECT_EQ(counts[0], 4u) << "the document's own group stays as it was";
        }
    }
}

TEST_F(ExternalDataInsertionTest, TheThemeDesignPageIsReadAgainFromOnePageFormOnly)
{
    // The tests work on copies of this file, so that a conversion which consumes its source can't
    // touch the resource itself.
    const QString shipped =
        QString(FOLIOSET_TESTDATA_DIR) + "/../Source/Libraries/libFoliosetDocument/resources/Response/titlepage_blue.galleryitem";
    EXPECT_TRUE(Model(PageAt(2))->SetThemeDesignPageFlag(true));
    std::vector<std::string> redrawn;
    document->GetNotifier()->RefreshScreen += [&](PAGE_ID page, tagRECT r) {
        redrawn.push_back(S(page) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                          std::to_string(r.right) + "," + std::to_string(r.bottom));
    };
    // The first round offers one form and replaces the design page. The second offers two, and the
    // call then answers false and leaves the page alone.
    for (int forms = 1; forms <= 2; ++forms) {
        std::vector<QString> copies;
        for (int i = 0; i < forms; ++i) {
            copies.push_back(root.path() + QString("/Page%1.galleryitem").arg(i));
            // QFile::copy doesn't overwrite, and Page0.galleryitem may still be there from the
            // first round.
            QFile::remove(copies.back());
            ASSERT_TRUE(QFile::copy(shipped, copies.back()));
        }
        std::unique_ptr<CExternalDataConverter> converter = ConverterOverFiles(*document, copies, runner);
        CTemplateInfoArray none;
        EXPECT_EQ(converter->AddPagesAndGroupsToDocument(document, group, 2, none, false, false, true), forms == 1)
            << forms;
        EXPECT_EQ(PageCount(), 4u) << "the design page is replaced, nothing added";
    }
    // One entry over both rounds: the single form redraws the whole width and the greatest page
    // height, and the refused pair causes no redraw.
    EXPECT_EQ(redrawn, std::vector<std::string>{S(PageAt(2)) + " 0,0,800," +
                                                std::to_string(CTemplateInfo::kMaxPageHeight)});
}

} // namespace
