// A choice that leaves its question page keeps its response data while a
// copy of it stays on another page of the lesson, however that page came
// to hold the copy or stopped holding it: the document finds the copies by
// their GUID.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AssessmentVocabulary.h"
#include "AutoUndoCommand.h"
#include "DataControllerHelper.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "IAnnotation4List.h"
#include "IFoliosetRdf.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "PageRecords.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "rdfgraph.h"

namespace {

typedef DataControllerHelper H;

const tagUNDOREDOTYPE kDeletePages = tagUNDOREDOTYPE(50);

// The new text is measured first and then moved with its size kept, because put_RawPosition takes
// two corners. A text 50 wide and 20 high placed at 100, 140 gets the corners 100, 140 and 150,
// 160.
CComPtr<IAnnotation4Base> Text(const wchar_t* words, float x, float y)
{
    CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotation(words, nullptr, nullptr, 800, 600, true);
    RectF r;
    object->get_RawPosition(&r);
    object->put_RawPosition(x, y, x + r.Width, y + r.Height, true);
    return object;
}

class CopiedQuestionPartTest : public TempRootFixture
{
public:
    // The cases of the table below reach the fixture from their lambdas.
    boost::shared_ptr<CNotePageController> Controller(const PAGE_ID& page)
    {
        // The cast gives a null pointer if the page has no controller of this class, and the
        // callers use the result directly, so the id must belong to a page of the current lesson.
        return boost::dynamic_pointer_cast<CNotePageController>(
            lesson->GetPageListController()->GetPageController(page));
    }

    // The object has to enter the master list first, since that call returns the id by which the
    // foreground refers to it.
    ANNOTATION_ID Add(const PAGE_ID& page, const CComPtr<IAnnotation4Base>& object)
    {
        boost::shared_ptr<CNotePageController> controller = Controller(page);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // A lesson of two pages, a choice question with two answers on the first.
    void MakeLesson()
    {
        // Replaces the lesson of the previous table row, so no object, page or response data
        // carries over between rows.
        lesson = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        ASSERT_EQ(lesson->InitializeNewEmptyFolioset(), S_OK);
        const tagGROUPID group = lesson->GetGroupListModel()->GetGroupFromIndex(0);
        first = lesson->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0);
        second = lesson->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        ASSERT_EQ(Controller(first)->CreateQuestion("<question format='choice' labelstyle='upper-alpha' "
                                                    "plaintext='Which one?' correct='1'><choice label='1' "
                                                    "plaintext='this one'/><choice label='2' plaintext='that "
                                                    "one'/></question>",
                                                    static_cast<const CFontInfo*>(nullptr), false),
                  S_OK);
        CComPtr<IAnnotation4Base> question;
        CAnnotationArray parts, others;
        lesson->GetPageListModel()->GetPageModel(first)->GetQuestionParts(question, parts, others);
        // The vector belongs to the fixture and this function runs once per row; without clearing,
        // the second row would find four entries instead of two.
        choices.clear();
        for (size_t i = 0; i < parts.GetCount(); ++i)
            choices.push_back(GuidOf(parts[i]));
    }

    // A choice has response data if the graph has at least one assessment role for its GUID. The
    // graph is fetched on each call because the lesson may have been replaced by a reopened one.
    bool HasResponseData(const CAtlString& guid)
    {
        boost::shared_ptr<Tallix::RDF::Graph> graph = lesson->GetRdf()->GetRdfGraph();
        return !H::findTriples(graph, H::makeResource(Tallix::StringBuffer(guid)), RDF_PREDICATE_ASSESSMENTROLE)
                    .empty();
    }

    // An object of the choice's GUID on the second page.
    CComPtr<IAnnotation4Base> Copy()
    {
        // An ordinary text object that shares nothing with the choice but its words and GUID; the
        // GUID is what makes it count as a copy. MakeLesson must have filled the list of choices
        // before.
        CComPtr<IAnnotation4Base> copy = Text(L"this one", 100, 100);
        copy->PutProperty(CStringProp(PROPID_GUID, choices[0]));
        return copy;
    }

    void DeleteSecondPage()
    {
        // Lives until the function returns, so the whole deletion happens within this command. The
        // row that calls Undo relies on that.
        CAutoUndoCommand command(lesson.get(), kDeletePages, POINTER_ID(-1), 0);
        CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
        boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord);
        record->page = second;
        // Fills in the group of the record, and has to run while the page is still in its group.
        lesson->GetPageListController()->PageIsInGroup(second, record->group);
        records.Add(record);
        lesson->GetPageListController()->DeleteMultiplePages(records);
    }

    void SaveAndOpenAgain()
    {
        const QString file = root.path() + "/copied.folioset";
        lesson->SetManifestDirty(true);
        ASSERT_EQ(lesson->SaveToFoliosetFile(W(file), nullptr, true, false), S_OK);
        // The old document is released before the file is opened, so whatever is found afterwards
        // was read from the file.
        lesson.reset();
        lesson = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        ASSERT_EQ(lesson->OpenFile(W(file), nullptr, true), S_OK);
        ASSERT_EQ(lesson->GetPageListModel()->GetNumberOfPages(), 2u);
        // The page ids are read again from the reopened document, as the later steps look up pages
        // by them.
        first = lesson->GetPageListModel()->GetIDFromIndex(0);
        second = lesson->GetPageListModel()->GetIDFromIndex(1);
    }

    CAgreeingParent parent;
    boost::shared_ptr<CFoliosetDocument> lesson;
    // Valid for the current lesson only; MakeLesson and SaveAndOpenAgain both set them anew.
    PAGE_ID first, second;
    // GUIDs of the two answers, kept as text rather than as object pointers so that they can still
    // find the choices after the lesson has been reopened.
    std::vector<CAtlString> choices;
};

TEST_F(CopiedQuestionPartTest, AChoiceTakenOffItsPageKeepsItsDataWhileAnotherPageHoldsACopy)
{
    const struct {
        const char* how;
        std::function<void(CopiedQuestionPartTest&)> hold;
        bool kept;
    } cases[] = {
        {"no copy", [](CopiedQuestionPartTest&) {}, false},
        {"a copy on the other page", [](CopiedQuestionPartTest& t) { t.Add(t.second, t.Copy()); }, true},
        {"a copy inside a group on the other page",
         [](CopiedQuestionPartTest& t) {
             // The copy is nested one level down and is not itself an object in the page's
             // foreground, so a search through the top level alone would overlook it.
             CComPtr<IAnnotation4List> group = CreateCollectionObject(t.lesson->GetTempFileManager());
             ASSERT_TRUE(group);
             group->InsertAnnotation(t.Copy(), -1);
             group->InsertAnnotation(Text(L"beside it", 100, 140), -1);
             CComQIPtr<IAnnotation4Base, &UUID_IAnnotation4Base> object(group.p);
             t.Add(t.second, CComPtr<IAnnotation4Base>(object.p));
         },
         true},
        {"a copy on a page deleted since",
         [](CopiedQuestionPartTest& t) {
             t.Add(t.second, t.Copy());
             t.DeleteSecondPage();
         },
         false},
        {"a copy on a deleted page that undo brought back",
         [](CopiedQuestionPartTest& t) {
             // The same steps as in the row before, followed by an undo. The page count is checked
             // so that a failed undo is not mistaken for a lost copy.
             t.Add(t.second, t.Copy());
             t.DeleteSecondPage();
             t.lesson->GetUndoRedoManager()->Undo();
             ASSERT_EQ(t.lesson->GetPageListModel()->GetNumberOfPages(), 2u);
         },
         true},
        {"a copy replaced on its page by another object",
         [](CopiedQuestionPartTest& t) {
             // The substitute has a GUID of its own, so once it takes the copy's place the second
             // page no longer holds the choice.
             const ANNOTATION_ID id = t.Add(t.second, t.Copy());
             ASSERT_EQ(t.Controller(t.second)->SubstituteAnnotation(id, Text(L"another", 100, 100)), S_OK);
         },
         false},
        {"a copy in the lesson saved and opened again",
         [](CopiedQuestionPartTest& t) {
             t.Add(t.second, t.Copy());
             t.SaveAndOpenAgain();
         },
         true},
    };
    for (const auto& c : cases) {
        MakeLesson();
        // A failed ASSERT in MakeLesson leaves only that function, not this test, so the count is
        // checked here before the entries are used.
        ASSERT_EQ(choices.size(), 2u);
        c.hold(*this);
        // Both choices must still have their data once the row is set up; only then can a loss
        // seen below be put down to the removal.
        ASSERT_TRUE(HasResponseData(choices[0])) << c.how;
        ASSERT_TRUE(HasResponseData(choices[1])) << c.how;

        boost::shared_ptr<INotePageModel> page = lesson->GetPageListModel()->GetPageModel(first);
        // Looked up by GUID for each row, since after reopening the choice is a different object
        // from the one MakeLesson created.
        CComPtr<IAnnotation4Base> choice = page->AnnotationForGUID(choices[0]);
        ASSERT_TRUE(choice) << c.how;
        // The step under test: the choice leaves its question page, and the document has to decide
        // whether its response data goes too.
        Controller(first)->RemoveFromForeground(IdOf(choice), POINTER_ID(-1));

        EXPECT_EQ(HasResponseData(choices[0]), c.kept) << c.how;
        // The other choice stays on its page, with its data.
        EXPECT_TRUE(HasResponseData(choices[1])) << c.how;
    }
}

} // namespace
