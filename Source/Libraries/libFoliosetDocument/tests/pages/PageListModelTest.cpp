#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "DocumentTestSupport.h"
#include "ILoadSaveProgressNotify.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "PageListModel.h"
#include "QuestionAttributes.h"
#include "QuestionTestObjects.h"
#include "StudentRecord.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

// Keeps the reported indices in call order, so a test can check which pages were reported as well
// as how many. Every call returns 0.
class CRecordingProgress : public ILoadSaveProgressNotify
{
public:
    int OnPageFinished(unsigned index) override
    {
        finished.push_back(index);
        return 0;
    }
    std::vector<unsigned> finished;
};

// A page controller that loads through the model and can be told to fail.
class CLoadingController : public CFakePageController
{
public:
    explicit CLoadingController(const boost::shared_ptr<CNotePageModel>& model) : m_model(model) {}
    // Does the real load first and then returns the configured result. With result set to E_FAIL
    // the model is therefore filled although the caller sees a failure.
    HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form) override
    {
        ++loads;
        EXPECT_EQ(m_model->ReadPageFromTemplateInfo(form), S_OK);
        return result;
    }

    // Counts every call, failing ones included, so a test can tell that an update reached the same
    // controller as the first load.
    int loads = 0;
    HRESULT result = S_OK;

private:
    boost::shared_ptr<CNotePageModel> m_model;
};

// An object whose write fails after it opened its element.
class CBrokenObject : public CPageObject
{
public:
    CBrokenObject() : CPageObject(ANNOTATION_SHAPE) {}
    // Leaves its element open on purpose: whoever saves the page has to drop the partial output,
    // or the surrounding document would no longer be well formed.
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("broken");
        return E_FAIL;
    }
};

// A question choice whose element carried a metadata resource id.
class CLoadedChoice : public CPageObject
{
public:
    CLoadedChoice() : CPageObject(ANNOTATION_QUESTIONCHOICE) {}
    // Answers only when the request is a string property with the id PROPID_LOADEDGUID. Any other
    // request goes to the base class, so the object otherwise behaves as a normal question choice.
    HRESULT GetProperty(CAnnProp* property) override
    {
        CStringProp* text = dynamic_cast<CStringProp*>(property);
        if (text != nullptr && property->GetPropertyID() == PROPID_LOADEDGUID) {
            text->m_value = L"res.1";
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
};

std::vector<std::string> Ids(const CAtlArray<PAGE_ID>& pages)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < pages.GetCount(); ++i)
        ids.push_back(Narrow(pages[i]));
    return ids;
}

class PageListTest : public ::testing::Test
{
protected:
    // The environment has to be set up before the document is constructed. Calling
    // EnsureEnvironment inside the initializer of folderPath achieves this, because folderPath is
    // declared ahead of document.
    PageListTest()
        : folderPath(CAtlString(EnsureEnvironment(folder).c_str())), document(folderPath), pages(&document)
    {
    }

    static std::wstring EnsureEnvironment(QTemporaryDir& dir)
    {
        EnsureDocumentTestEnvironment();
        return dir.path().toStdWString();
    }

    // The crash-recovery writer's part: a page counts as taken once its file
    // exists.
    void WriteFile(const wchar_t* name)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so the next existence check already sees it.
        std::ofstream(folderPath.CreateFilePath(name).GetFilePathStringA_UTF8().GetString()) << "<svg/>";
    }

    // Adds first and writes second, because AddPage picks the file name. The index is where the
    // page goes in the list and has no influence on that name.
    PAGE_ID AddAndWrite(unsigned index = CPageListModel::kEnd)
    {
        const PAGE_ID page = pages.AddPage(index);
        WriteFile(page.GetString());
        return page;
    }

    // A new group at the end holding the pages, and the aggregate rebuilt.
    void Group(const std::vector<PAGE_ID>& members)
    {
        // AddPage on the list puts a page in no group. Tests that rely on the display order have
        // to call this after adding their pages.
        boost::shared_ptr<IGroupListModel> groups = document.GetGroupListModel();
        boost::shared_ptr<IGroupModel> group = groups->GetGroup(groups->AddGroup(CPageListModel::kEnd));
        for (const PAGE_ID& page : members)
            group->AddPage(page, CPageListModel::kEnd);
        groups->RefreshAllGroups();
    }

    // The array starts with a stale entry, so a comparison with the result also proves that
    // GetPageIDs empties the array before filling it.
    std::vector<std::string> Order()
    {
        CAtlArray<PAGE_ID> ids;
        ids.Add(L"stale");
        pages.GetPageIDs(ids);
        return Ids(ids);
    }

    boost::shared_ptr<CTemplateInfo> Form(const wchar_t* source = L"", const wchar_t* guid = L"")
    {
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(nullptr));
        form->m_PageId = source;
        form->m_strPageGuid = guid;
        form->m_strTitle = L"From file";
        return form;
    }

    // The page argument works both ways: it goes in as the wanted id, where empty means no wish,
    // and comes back as the id the list really used. Callers must go on with the returned id. The
    // helper expects S_OK, so tests of failing loads call the model directly.
    PAGE_ID AddForm(const boost::shared_ptr<CTemplateInfo>& form, PAGE_ID page = PAGE_ID(),
                    unsigned index = CPageListModel::kEnd, bool newIdentity = false)
    {
        EXPECT_EQ(S_OK, pages.AddPageFromTemplateInfo(index, form, page, newIdentity, true));
        return page;
    }

    // The order of these members matters. Each one is built from the one before it, and
    // destruction runs backwards, so the list goes before the document it points to and the folder
    // is removed last.
    QTemporaryDir folder;
    COrvelDirectoryPath folderPath;
    CTestDocument document;
    CPageListModel pages;
};

}  // namespace

TEST_F(PageListTest, NewPagesTakeTheFirstPageFileNameNotYetUsed)
{
    EXPECT_EQ("page0.svg", Narrow(AddAndWrite()));
    // A file without a page also blocks its name: page0 is a page and page1 is a file, so the next
    // page becomes page2. It goes in at index 0, ahead of page0.
    WriteFile(L"page1.svg");
    EXPECT_EQ("page2.svg", Narrow(AddAndWrite(0)));
    // An index past the end appends: 99 in a list of two pages puts page3 last.
    EXPECT_EQ("page3.svg", Narrow(AddAndWrite(99)));
    EXPECT_EQ((std::vector<std::string>{"page2.svg", "page0.svg", "page3.svg"}), Order());
    // Before its file is written a new page's id is still taken.
    EXPECT_EQ("page4.svg", Narrow(pages.AddPage(CPageListModel::kEnd)));
    EXPECT_EQ("page5.svg", Narrow(pages.AddPage(CPageListModel::kEnd)));
    EXPECT_EQ(5u, pages.GetNumberOfPages());
    EXPECT_TRUE(pages.VerifyPageIDUniqueness());

    boost::shared_ptr<INotePageModel> first = pages.GetPageModel(0u);
    ASSERT_TRUE(first != nullptr);
    EXPECT_EQ("page2.svg", Narrow(first->GetUniquePageID()));
    EXPECT_FALSE(first->GetPageName().IsEmpty());
    EXPECT_TRUE(pages.GetPageFromGuid(first->getPageGuid()) == first);
}

// The hour is written on the twelve-hour clock without a leading zero, while the minute keeps two
// digits: 9 and 7 give 9:07 AM, and 21 and 30 give 9:30 PM.
TEST_F(PageListTest, TheDefaultNameIsTheShortDateAndTheTime)
{
    SYSTEMTIME when = {};
    when.wYear = 2026;
    when.wMonth = 3;
    when.wDay = 5;
    when.wHour = 9;
    when.wMinute = 7;
    EXPECT_EQ("Mar 5-9:07 AM", Narrow(CPageListModel::GenerateDefaultPageName(&when)));
    when.wHour = 21;
    when.wMinute = 30;
    EXPECT_EQ("Mar 5-9:30 PM", Narrow(CPageListModel::GenerateDefaultPageName(&when)));
}

TEST_F(PageListTest, TheIdOfAPageFromAFileForm)
{
    AddAndWrite();  // page0.svg
    WriteFile(L"page3.svg");
    // The source name is kept while no page of the list has it, file or not.
    EXPECT_EQ("page3.svg", Narrow(AddForm(Form(L"page3.svg"))));
    // Taken: the first name that is neither a file nor a page.
    WriteFile(L"page1.svg");
    // page0 and page3 are pages, and page1 now exists as a file, so the first name free in both
    // respects is page2.
    EXPECT_EQ("page2.svg", Narrow(AddForm(Form(L"page3.svg"))));
    // Names that are no plain page file name never become one; each page
    // gets the next free name.
    const wchar_t* names[] = {L"../page9.svg", L"page9.svg/../../x", L"page123456.svg", L"Page9.svg", L"page.svg"};
    // No files are written here, so the pages themselves block the names: page0 to page3 are
    // taken, and the five forms get page4 to page8. Each goes in at index 0, which leaves page8 in
    // front and makes eight pages with the three from before.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ("page" + std::to_string(4 + i) + ".svg", Narrow(AddForm(Form(names[i]), PAGE_ID(), 0)))
            << Narrow(names[i]);
    EXPECT_EQ(8u, pages.GetNumberOfPages());
    EXPECT_EQ("page8.svg", Narrow(pages.GetIDFromIndex(0)));
}

TEST_F(PageListTest, AnIdGivenByTheCallerIsUsedUnlessAPageHoldsIt)
{
    // The caller's id wins over the source name in the form: the page becomes page7, and page1
    // stays free.
    EXPECT_EQ("page7.svg", Narrow(AddForm(Form(L"page1.svg"), L"page7.svg")));
    // A live page's id would replace that page: a fresh one is chosen.
    const PAGE_ID second = AddForm(Form(), L"page7.svg");
    EXPECT_EQ("page0.svg", Narrow(second));
    // An id with a path in it is not accepted as a page file name. page0 is held by the second
    // page, so this one gets page1.
    EXPECT_EQ("page1.svg", Narrow(AddForm(Form(), L"../x.svg")));
    EXPECT_EQ((std::vector<std::string>{"page7.svg", "page0.svg", "page1.svg"}), Order());
    EXPECT_EQ("From file", Narrow(pages.GetPageModel(PAGE_ID(L"page7.svg"))->GetPageName()));
}

// A deleted page keeps its claim on its id. If the second form, which names the same source, were
// given page5, restoring the first page would bring two pages with one id.
TEST_F(PageListTest, ADeletedPagesIdStaysWithItForUndo)
{
    const PAGE_ID kept = AddForm(Form(L"page5.svg", L"page.KEPT"));
    boost::shared_ptr<INotePageModel> keptModel = pages.GetPageModel(kept);
    pages.DeletePage(kept);
    const PAGE_ID other = AddForm(Form(L"page5.svg", L"page.OTHER"));
    EXPECT_NE("page5.svg", Narrow(other));
    pages.RestoreExistingPage(kept, 0);
    EXPECT_TRUE(pages.GetPageModel(kept) == keptModel);
    EXPECT_TRUE(pages.GetPageFromGuid(L"page.KEPT") == keptModel);
}

// Deleting takes a page out of the order and out of the guid lookup, but its model and controller
// can still be reached by id. Undo depends on this, since restoring puts the same model back
// instead of loading the page again.
TEST_F(PageListTest, DeleteRestoreAndMoveKeepTheModelAndItsGuid)
{
    const PAGE_ID a = AddAndWrite(), b = AddAndWrite(), c = AddAndWrite();
    boost::shared_ptr<INotePageModel> model = pages.GetPageModel(b);
    const CAtlString guid = model->getPageGuid();

    pages.DeletePage(b);
    EXPECT_TRUE(pages.GetPageModel(b) == model);
    // Asking twice must give the same controller, even while the page is deleted.
    EXPECT_TRUE(pages.GetPageController(b) == pages.GetPageController(b));
    EXPECT_FALSE(pages.IsValidPageID(b));
    EXPECT_TRUE(pages.GetPageFromGuid(guid) == nullptr);
    EXPECT_EQ(CPageListModel::kEnd, pages.GetPageDisplayIndex(b));
    // Deleting an id the list does not hold changes nothing, so two pages remain.
    pages.DeletePage(L"page77.svg");
    EXPECT_EQ(2u, pages.GetNumberOfPages());

    pages.RestoreExistingPage(b, 1);
    EXPECT_EQ((std::vector<std::string>{"page0.svg", "page1.svg", "page2.svg"}), Order());
    EXPECT_TRUE(pages.IsValidPageID(b));
    EXPECT_TRUE(pages.GetPageFromGuid(guid) == model);

    // The target index counts positions after the page has been taken out: without page0 the list
    // is page1, page2, and index 2 is then its end.
    pages.MovePage(a, 2);
    EXPECT_EQ((std::vector<std::string>{"page1.svg", "page2.svg", "page0.svg"}), Order());
    // From page1, page2, page0 the deletion leaves page1, page0, and the restore appends page2.
    // Moving page1 to 5, past the end, puts it last.
    pages.DeletePage(c);
    pages.RestoreExistingPage(c, CPageListModel::kEnd);
    pages.MovePage(b, 5);
    EXPECT_EQ((std::vector<std::string>{"page0.svg", "page2.svg", "page1.svg"}), Order());
    EXPECT_TRUE(pages.GetPageFromGuid(guid) == model);
}

// Looking up an id by index falls back to the last page when the index is too large, and gives an
// empty id for an empty list. Looking up a model by index does not fall back: index 2 with two
// pages gives null.
TEST_F(PageListTest, IndexLookupsAtAndPastTheEnd)
{
    EXPECT_TRUE(pages.GetIDFromIndex(0).IsEmpty());
    const PAGE_ID a = AddAndWrite(), b = AddAndWrite();
    EXPECT_EQ(a, pages.GetIDFromIndex(0));
    EXPECT_EQ(b, pages.GetIDFromIndex(2));
    EXPECT_EQ(b, pages.GetIDFromIndex(CPageListModel::kEnd));
    EXPECT_TRUE(pages.GetPageModel(2u) == nullptr);
    EXPECT_TRUE(pages.GetPageModel(PAGE_ID()) == nullptr);
    EXPECT_TRUE(pages.GetPageModel(PAGE_ID(L"page9.svg")) == nullptr);
    EXPECT_TRUE(pages.GetPageController(PAGE_ID()) == nullptr);
    EXPECT_TRUE(pages.GetPageFromGuid(L"nothing") == nullptr);
}

TEST_F(PageListTest, AnUnreadablePageFileBecomesAnEmptyCorruptPage)
{
    const PAGE_ID a = AddAndWrite(), b = AddAndWrite();
    boost::shared_ptr<INotePageModel> before = pages.GetPageModel(a);
    // The replacement counts as done even though the file holds no usable page. A new model takes
    // over the id and the position, and its name marks the page as corrupt.
    EXPECT_TRUE(pages.ReplacePage(a));
    EXPECT_TRUE(pages.GetPageModel(a) != before);
    EXPECT_EQ("Corrupt???", Narrow(pages.GetPageModel(a)->GetPageName()));
    // An id that is not in the list yet is appended instead of being refused, and the guid of its
    // empty page can be looked up like any other.
    EXPECT_TRUE(pages.ReplacePage(L"page8.svg"));
    EXPECT_EQ((std::vector<std::string>{Narrow(a), Narrow(b), "page8.svg"}), Order());
    EXPECT_TRUE(pages.GetPageFromGuid(pages.GetPageModel(PAGE_ID(L"page8.svg"))->getPageGuid()) != nullptr);
}

TEST_F(PageListTest, ANewIdentityTakesANewGuidAndTheThemeOfThePageAtTheInsertionPlace)
{
    const PAGE_ID themed = AddAndWrite();
    const PAGE_ID plain = AddAndWrite();
    // The theme is taken from a neighbour in the display order, so the pages must be grouped
    // before the first insertion.
    Group({themed, plain});
    boost::shared_ptr<CFoliosetTheme> theme(new CFoliosetTheme(L"theme1", &document));
    document.themes->themes[L"theme1"] = theme;
    EXPECT_TRUE(pages.GetPageModel(themed)->SetPageTheme(theme));

    boost::shared_ptr<CTemplateInfo> form = Form(L"", L"page.OLD");
    const PAGE_ID copy = AddForm(form, PAGE_ID(), 0, true);
    boost::shared_ptr<INotePageModel> model = pages.GetPageModel(copy);
    EXPECT_NE("page.OLD", Narrow(model->getPageGuid()));
    // The new guid is also written back into the form, so a caller that still holds the form sees
    // the page's real identity. The resource table files the old guid under the new one, which
    // keeps the origin of the copy known.
    EXPECT_TRUE(form->m_strPageGuid == model->getPageGuid());
    EXPECT_EQ(L"page.OLD", document.rdf->pageResources[model->getPageGuid().GetString()]);
    EXPECT_EQ("theme1", Narrow(model->GetThemeID()));
    EXPECT_EQ(0u, pages.GetPageDisplayIndex(copy));

    // The page at index 2 has no theme; without the flag the form rules.
    const PAGE_ID beforePlain = AddForm(Form(), PAGE_ID(), 2, true);
    EXPECT_TRUE(pages.GetPageModel(beforePlain)->GetThemeID().IsEmpty());
    EXPECT_EQ(2u, pages.GetPageDisplayIndex(beforePlain));
    // Past the end the last page of the display order counts.
    EXPECT_TRUE(pages.GetPageModel(AddForm(Form(), PAGE_ID(), 7, true))->GetThemeID().IsEmpty());
    // Index 0 now holds the themed copy. Without the flag the new page still takes no theme from
    // it and keeps the guid given in its form.
    EXPECT_TRUE(pages.GetPageModel(AddForm(Form(L"", L"page.KEEP"), PAGE_ID(), 0))->GetThemeID().IsEmpty());
    EXPECT_TRUE(pages.GetPageFromGuid(L"page.KEEP") != nullptr);
    EXPECT_FALSE(plain.IsEmpty());
}

// A failed load is reported to the caller, but the page stays in the list with its id and
// controller, so a later update can fill it.
TEST_F(PageListTest, LoadingGoesThroughThePageControllerAndAFailedLoadStillAddsThePage)
{
    std::vector<boost::shared_ptr<CLoadingController>> made;
    // The factory runs inside the call that adds the page. It keeps a second reference to each
    // controller in made, and sets the failure before the first load takes place.
    pages.SetControllerFactory([&made](IFoliosetDocument*, const boost::shared_ptr<CNotePageModel>& model) {
        made.push_back(boost::shared_ptr<CLoadingController>(new CLoadingController(model)));
        made.back()->result = E_FAIL;
        return made.back();
    });
    PAGE_ID page;
    EXPECT_EQ(E_FAIL, pages.AddPageFromTemplateInfo(CPageListModel::kEnd, Form(), page, false, false));
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ(1, made[0]->loads);
    EXPECT_TRUE(pages.IsValidPageID(page));
    EXPECT_TRUE(pages.GetPageController(page) == made[0]);

    boost::shared_ptr<CTemplateInfo> update = Form();
    update->m_strTitle = L"Updated";
    made[0]->result = S_OK;
    // The update uses the controller made for the page earlier, so its load count goes from 1 to
    // 2.
    EXPECT_EQ(S_OK, pages.UpdatePageFromTemplateInfo(update, page));
    EXPECT_EQ(2, made[0]->loads);
    EXPECT_EQ("Updated", Narrow(pages.GetPageModel(page)->GetPageName()));
}

// Adding a page also files the metadata resource id of each choice object under that object's
// guid. The plain shape has a guid too but leaves no entry, so the map holds one pair.
TEST_F(PageListTest, ChoiceObjectsFileTheirResourceIds)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    CComPtr<CLoadedChoice> choice;
    choice.Attach(new CLoadedChoice());
    choice->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"annotation.C")));
    CComPtr<CPageObject> other = MakeObject(ANNOTATION_SHAPE);
    other->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"annotation.S")));
    form->m_Annotations.Add(AsBase(choice));
    form->m_Annotations.Add(AsBase(other));
    AddForm(form);
    EXPECT_EQ((std::map<std::wstring, std::wstring>{{L"annotation.C", L"res.1"}}), document.rdf->objectResources);
}

// The new guid is added to the lookup beside the old one, and both lead to the same model, so a
// reference that still carries the old guid resolves.
TEST_F(PageListTest, SetNewPageGuidLeavesTheOldGuidFindable)
{
    const PAGE_ID page = AddAndWrite();
    boost::shared_ptr<INotePageModel> model = pages.GetPageModel(page);
    const CAtlString old = model->getPageGuid();
    pages.SetNewPageGuid(L"page.NEW", page);
    EXPECT_EQ("page.NEW", Narrow(model->getPageGuid()));
    EXPECT_TRUE(pages.GetPageFromGuid(L"page.NEW") == model);
    EXPECT_TRUE(pages.GetPageFromGuid(old) == model);
}

TEST_F(PageListTest, WritingPagesWholeOrOne)
{
    const PAGE_ID a = AddAndWrite(), b = AddAndWrite(), c = AddAndWrite();
    CComPtr<CBrokenObject> broken;
    broken.Attach(new CBrokenObject());
    boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(pages.GetPageModel(b));
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(broken), true), CNotePageModel::kOnTop), S_OK);

    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    // Saving with an empty page id writes the pages as sibling elements, so the caller has to
    // supply the root element around them.
    writer->startElement("Whiteboard");
    CRecordingProgress progress;
    // One broken page makes the whole call return E_FAIL, but does not stop it: the pages after it
    // are still written, and progress is reported for the broken page at index 1 as well.
    EXPECT_EQ(E_FAIL, pages.SaveToXML(writer, PAGE_ID(), XSAVE_LEGACY_9, &progress));
    writer->endElement("Whiteboard");
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), progress.finished);
    // The broken page is left out whole; the others stand complete.
    const std::string text = writer->get_output().GetString();
    TiXmlDocument document;
    document.Parse(text.c_str());
    // The broken object left an element open, so a clean parse shows that its page's partial
    // output did not reach the writer.
    ASSERT_FALSE(document.Error()) << text;
    int svgs = 0;
    for (TiXmlElement* page = document.RootElement()->FirstChildElement(); page; page = page->NextSiblingElement()) {
        EXPECT_EQ(std::string("svg"), page->ValueStr());
        ++svgs;
    }
    EXPECT_EQ(2, svgs);

    CComPtr<IORVELXMLWriter> one;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&one);
    CRecordingProgress each;
    // Saving one page produces a document of its own, starting with the XML declaration. Progress
    // still runs over the whole list, so three indices arrive although one page is written.
    EXPECT_EQ(S_OK, pages.SaveToXML(one, c, XSAVE_NORMAL, &each));
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), each.finished);
    const std::string page = one->get_output().GetString();
    EXPECT_EQ(0u, page.find("<?xml"));
    EXPECT_NE(std::string::npos, page.find(Narrow(pages.GetPageModel(c)->getPageGuid())));
    EXPECT_EQ(std::string::npos, page.find(Narrow(pages.GetPageModel(a)->getPageGuid())));

    CComPtr<IORVELXMLWriter> none;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&none);
    // An unknown id counts as success and writes nothing, not even the declaration. The progress
    // receiver may be null.
    EXPECT_EQ(S_OK, pages.SaveToXML(none, L"page42.svg", XSAVE_NORMAL, nullptr));
    EXPECT_EQ("", std::string(none->get_output().GetString()));
}

TEST_F(PageListTest, QuizQueriesFollowTheDisplayOrder)
{
    const int kinds[] = {CTallixPageAttr::QuestionPage, CTallixPageAttr::QuizCoverPage,
                         CTallixPageAttr::QuestionPage, CTallixPageAttr::OrdinaryPage,
                         CTallixPageAttr::QuestionPage, CTallixPageAttr::QuizCoverPage,
                         CTallixPageAttr::QuestionPage};
    std::vector<PAGE_ID> ids;
    for (int kind : kinds) {
        ids.push_back(AddAndWrite());
        pages.GetPageModel(ids.back())->GetTallixPageAttr()->m_nKind = kind;
    }
    // The quiz queries walk the display order, so the pages need a group before anything is asked.
    Group(ids);
    CAtlArray<PAGE_ID> found;
    // The quiz of page1 runs up to the next cover page, page5. With false only the question pages
    // in between are returned; with true the ordinary page3 comes along.
    pages.GetQuestionsForCoverPage(ids[1], found, false);
    EXPECT_EQ((std::vector<std::string>{"page2.svg", "page4.svg"}), Ids(found));
    found.RemoveAll();
    pages.GetQuestionsForCoverPage(ids[1], found, true);
    EXPECT_EQ((std::vector<std::string>{"page2.svg", "page3.svg", "page4.svg"}), Ids(found));
    found.RemoveAll();
    pages.GetQuestionsForCoverPage(ids[5], found, false);
    EXPECT_EQ((std::vector<std::string>{"page6.svg"}), Ids(found));

    // The search goes backwards from the question: from page4 past page3 and page2 to the cover
    // page1. A cover page is its own answer, and page0 has no cover page ahead of it.
    EXPECT_EQ(ids[1], pages.GetCoverPageForQuestion(ids[4]));
    EXPECT_EQ(ids[5], pages.GetCoverPageForQuestion(ids[5]));
    EXPECT_TRUE(pages.GetCoverPageForQuestion(ids[0]).IsEmpty());
    found.RemoveAll();
    pages.GetQuestionsWithNoCoverPage(found);
    EXPECT_EQ((std::vector<std::string>{"page0.svg"}), Ids(found));
    found.RemoveAll();
    // FindQuizCoverPages appends to the array it is given, unlike GetPageIDs, so a caller that
    // wants a fresh result has to empty the array first.
    found.Add(L"kept");
    pages.FindQuizCoverPages(found);
    EXPECT_EQ((std::vector<std::string>{"kept", "page1.svg", "page5.svg"}), Ids(found));
}

TEST_F(PageListTest, QuizzesEndAtGroupBoundariesOnlyWhenAskedAndCoverPagesAtTheirGroup)
{
    const int kinds[] = {CTallixPageAttr::QuizCoverPage, CTallixPageAttr::OrdinaryPage,
                         CTallixPageAttr::QuestionPage, CTallixPageAttr::QuizCoverPage};
    std::vector<PAGE_ID> ids;
    for (int kind : kinds) {
        ids.push_back(AddAndWrite());
        pages.GetPageModel(ids.back())->GetTallixPageAttr()->m_nKind = kind;
    }
    // Display order: group of page1, group of page0 and page3, group of page2.
    Group({ids[1]});
    Group({ids[0], ids[3]});
    Group({ids[2]});
    CAtlArray<PAGE_ID> found;
    // With true the quiz of page3 ends with its group, which holds nothing after it. With false it
    // runs on into the next group and finds page2.
    pages.GetQuestionsForCoverPage(ids[3], found, true);
    EXPECT_TRUE(Ids(found).empty());
    pages.GetQuestionsForCoverPage(ids[3], found, false);
    EXPECT_EQ((std::vector<std::string>{"page2.svg"}), Ids(found));
    // The question's own group starts without a cover page.
    EXPECT_TRUE(pages.GetCoverPageForQuestion(ids[2]).IsEmpty());
    EXPECT_EQ(ids[0], pages.GetCoverPageForQuestion(ids[0]));
    found.RemoveAll();
    pages.GetQuestionsWithNoCoverPage(found);
    EXPECT_EQ((std::vector<std::string>{"page2.svg"}), Ids(found));
    // A page in no group is not in the display order.
    EXPECT_TRUE(pages.GetCoverPageForQuestion(AddAndWrite()).IsEmpty());
}

TEST_F(PageListTest, DeletedPagesDoNotCountForLinks)
{
    const PAGE_ID target = AddAndWrite(), linking = AddAndWrite();
    CComPtr<CPageObject> link = MakeObject(ANNOTATION_SHAPE);
    link->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"page://") + target));
    boost::shared_ptr<CNotePageModel> model =
        boost::dynamic_pointer_cast<CNotePageModel>(pages.GetPageModel(linking));
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(link), true), CNotePageModel::kOnTop), S_OK);
    // Makes sure the model itself sees the link, so that the later negative answer can only come
    // from the deletion of the linking page.
    ASSERT_TRUE(model->IsPageLinkOnPage(target));
    EXPECT_TRUE(pages.IsPageLinkInDocument(target));
    pages.DeletePage(linking);
    EXPECT_FALSE(pages.IsPageLinkInDocument(target));
}

// A working folder in which every page file name is taken.
class CFullDocument : public CTestDocument
{
public:
    explicit CFullDocument(const COrvelFilePath& taken) : m_taken(taken) {}
    // An empty id is how the document says that it has no unused name left to offer.
    PAGE_ID GetNextUniquePageID() override { return PAGE_ID(); }
    // Whatever id is asked for, the answer is the same file. Once that file exists, each page name
    // looks as if it had been written already.
    COrvelFilePath GetNameOfPageFile(const PAGE_ID&) override { return m_taken; }

private:
    COrvelFilePath m_taken;
};

TEST_F(PageListTest, WithEveryPageFileNameTakenNothingIsAdded)
{
    // The file must really exist, since a name counts as taken by the presence of its file.
    WriteFile(L"taken.svg");
    CFullDocument full(folderPath.CreateFilePath(L"taken.svg"));
    CPageListModel list(&full);
    EXPECT_TRUE(list.AddPage(CPageListModel::kEnd).IsEmpty());
    PAGE_ID page;
    // With no name to give, the call fails before anything is added: the id stays empty and the
    // list keeps its zero pages.
    EXPECT_EQ(E_FAIL, list.AddPageFromTemplateInfo(CPageListModel::kEnd, Form(), page, false, false));
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_EQ(0u, list.GetNumberOfPages());
    // A free source name is still usable.
    EXPECT_EQ(S_OK, list.AddPageFromTemplateInfo(CPageListModel::kEnd, Form(L"page3.svg"), page, false, false));
    // A source name only has to be unused by the pages of the list, so page3 is accepted although
    // the document reports an existing file for it.
    EXPECT_EQ("page3.svg", Narrow(page));
}

TEST_F(PageListTest, APageWrittenToItsFileReadsBackIntoAnotherList)
{
    const PAGE_ID page = AddAndWrite();
    boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(pages.GetPageModel(page));
    // The accented letter checks that a name beyond plain ASCII survives being written and read
    // back.
    EXPECT_TRUE(model->SetPageName(L"Lesson \u00e9"));
    EXPECT_TRUE(model->SetPageScript(L"puts 1"));
    EXPECT_TRUE(model->SetBackgroundColor(0x00FF00));
    CComPtr<IAnnotation4Base> shape;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<rect x=\"5\" y=\"6\" width=\"70\" height=\"80\" stroke=\"#000000\"/>", nullptr, &shape, false));
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(shape, true), CNotePageModel::kOnTop), S_OK);

    const COrvelFilePath file = folderPath.CreateFilePath(L"copy.svg");
    {
        CComPtr<IORVELXMLWriter> writer;
        ASSERT_EQ(S_OK, IORVELXMLWriter::CreateORVELXMLWriter(&writer, file));
        EXPECT_EQ(S_OK, pages.SaveToXML(writer, page, XSAVE_NORMAL, nullptr));
        // The writer must be closed before the file is read below, and the block releases it as
        // well, so that the complete text is on disk.
        EXPECT_EQ(S_OK, writer->Close());
    }
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(nullptr));
    ASSERT_EQ(S_OK, form->ReadPageFromSVGFile(file, false));
    CTestDocument other;
    CPageListModel copies(&other);
    // The id goes in as the caller's wish. The other list holds no pages, so it is free there.
    // Without a new identity the guid from the file is kept too.
    PAGE_ID copy = page;
    EXPECT_EQ(S_OK, copies.AddPageFromTemplateInfo(CPageListModel::kEnd, form, copy, false, false));
    boost::shared_ptr<INotePageModel> back = copies.GetPageModel(copy);
    ASSERT_TRUE(back != nullptr);
    EXPECT_TRUE(back->GetPageName() == model->GetPageName());
    EXPECT_EQ("puts 1", Narrow(back->GetPageScript()));
    EXPECT_EQ(0x00FF00u, back->GetBackgroundColor());
    EXPECT_TRUE(back->getPageGuid() == model->getPageGuid());
    EXPECT_EQ(1u, back->GetForegroundAnnotationCount());
    EXPECT_TRUE(copies.GetPageFromGuid(model->getPageGuid()) == back);
}

TEST_F(PageListTest, EachListedPageAddsItsQuestionAndAnswersAtItsOwnIndex)
{
    // Two question pages around an ordinary one; listed in reverse order.
    std::vector<PAGE_ID> ids{AddAndWrite(), AddAndWrite(), AddAndWrite()};
    // Attach takes over the reference that comes with the new object, so the helper owns it and
    // callers can pass the result of new directly.
    auto place = [this](const PAGE_ID& page, IAnnotation4Base* object) {
        CComPtr<IAnnotation4Base> held;
        held.Attach(object);
        boost::shared_ptr<INotePageModel> model = pages.GetPageModel(page);
        EXPECT_EQ(S_OK, model->AddToForeground(model->AddToMasterList(held, true), CNotePageModel::kOnTop));
    };
    // Indexed by page: the middle entry belongs to the ordinary page and is not used by the loop.
    const wchar_t* answers[] = {L"1", L"", L"2"};
    for (size_t i : {0u, 2u}) {
        place(ids[i], new CQuestionObject(ANNOTATION_QUESTION, "<q format='choice' correct='1'/>", L"1", L"Q"));
        CResponsePanel* panel = new CResponsePanel();
        panel->data = CAtlString(L"<r><bin><response id='a' rawanswer='") + answers[i] + L"'/></bin></r>";
        place(ids[i], panel);
    }
    CAtlArray<PAGE_ID> listed;
    listed.Add(ids[2]);
    listed.Add(ids[1]);
    listed.Add(ids[0]);
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    // An empty student id asks for all students. Both panels carry the response id a, so their
    // answers meet in one row.
    pages.MakeResultsTable(listed, CAtlString(), students, questions);
    EXPECT_EQ(2u, questions.GetCount());
    ASSERT_EQ(1u, students.GetCount());
    // The row has a slot for each listed page, not for each question: two questions, but three
    // slots. The list starts with the third page, so its answer 2 is in slot 0 and the first
    // page's answer 1 in slot 2.
    ASSERT_EQ(3u, students[0]->rawAnswers.GetCount());
    EXPECT_EQ("2", Narrow(students[0]->rawAnswers[0]));
    EXPECT_EQ("1", Narrow(students[0]->rawAnswers[2]));

    // One student asked for by id: another student's answers add no row.
    CAtlArray<boost::shared_ptr<tagSTUDENT>> none;
    pages.MakeResultsTable(listed, L"b", none, questions);
    EXPECT_EQ(0u, none.GetCount());
}
