/*
 * Checks what the page controller does around its changes: response metadata dropped and recorded
 * again, vote ids given to choices, locked objects kept on clearing, and selections looked up by
 * pointer and by input. These tests share a controller and model on a test document whose response
 * graph is CHookRdf, which logs its calls, while listeners log page events in a second list, so
 * the order between the two logs cannot be seen. The last test reloads a page from a form and
 * builds a complete document, because the reload goes through the page list controller.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IDocumentParent.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "PageObjectProperties.h"
#include "TemplateInfo.h"

namespace {

// A response graph that writes down when a page's metadata goes and comes.
class CHookRdf : public CFakeRdf
{
public:
    void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>&, const boost::shared_ptr<INotePageModel>&) override
    {
        calls.push_back("delete");
    }
    int addPageRdf(const boost::shared_ptr<INotePageModel>&, boost::shared_ptr<INotePageController> controller,
                   bool a, bool b) override
    {
        // Either flag marks the entry, so a test expecting a plain "add" also requires both flags
        // to be false.
        calls.push_back(std::string("add") + (a || b ? " flagged" : ""));
        by = controller;
        return 1;
    }

    std::vector<std::string> calls;
    // The controller named in the latest add call.
    boost::shared_ptr<INotePageController> by;
};

// A choice that keeps its vote id (8-bit text of property 106).
class CChoiceObject : public CPageObject
{
public:
    CChoiceObject() : CPageObject(ANNOTATION_CHOICE) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Answers the vote id from the field below and leaves other properties to the base;
        // StoreProperty is the matching writer, so the controller reads back what it stored.
        if (property->GetPropertyID() == PageObjects::PROPID_RESPONSEID) {
            PropAs<CStringAProp>(property)->m_value = vote;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.GetPropertyID() == PageObjects::PROPID_RESPONSEID) {
            vote = PropAs<CStringAProp>(property)->m_value;
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }
    // Empty until a vote id is given, which is how a fresh choice differs from one that brings its
    // own.
    CAtlStringA vote;
};

class PageControllerHooksTest : public ::testing::Test
{
protected:
    PageControllerHooksTest()
    {
        EnsureDocumentTestEnvironment();
        // Set before a test places its first object, as placing already makes calls on the
        // response graph.
        document.rdf = rdf;
        CFoliosetNotifier* notifier = document.GetNotifier();
        notifier->PageRdfDeleted.addEventListener([this](PAGE_ID) { events.push_back("rdf deleted"); },
                                                  ListenerPriority::Normal);
        notifier->AnnotationsRemoved.addEventListener(
            [this](PAGE_ID, CAtlArray<ANNOTATION_ID>& ids) {
                std::string line = "removed";
                for (size_t i = 0; i < ids.GetCount(); ++i)
                    line += " " + std::to_string(ids[i]);
                events.push_back(line);
            },
            ListenerPriority::Normal);
        notifier->PageCleared.addEventListener([this](PAGE_ID) { events.push_back("cleared"); },
                                               ListenerPriority::Normal);
    }

    ANNOTATION_ID Place(ANNOTATION_TYPE type = ANNOTATION_SHAPE, LONG lockFlags = 0)
    {
        CComPtr<CPageObject> object = MakeObject(type);
        // Holds a reference for the life of the fixture, so the object survives being taken off
        // the page.
        kept.push_back(object);
        // The lock is set before the object enters the page.
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockFlags));
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    CTestDocument document;
    boost::shared_ptr<CHookRdf> rdf{new CHookRdf()};
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> kept;
    std::vector<std::string> events;
};

TEST_F(PageControllerHooksTest, ThePagesResponseMetadataIsDroppedAndRecordedAroundEachChange)
{
    const ANNOTATION_ID id = Place();
    // One placement gives one drop followed by one record.
    EXPECT_EQ(rdf->calls, (std::vector<std::string>{"delete", "add"}));
    EXPECT_EQ(rdf->by, boost::static_pointer_cast<INotePageController>(controller));

    rdf->calls.clear();
    // An unknown id is refused before the metadata is touched, for adding and removing alike, so
    // the log stays empty.
    EXPECT_EQ(controller->AddToForeground(4242, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), E_FAIL);
    controller->RemoveFromForeground(4242, POINTER_ID(-1));
    EXPECT_TRUE(rdf->calls.empty());

    controller->RemoveFromForeground(id, POINTER_ID(-1));
    EXPECT_EQ(rdf->calls, (std::vector<std::string>{"delete", "add"}));
}

TEST_F(PageControllerHooksTest, AChoiceEnteringThePageKeepsItsVoteIdOrGetsAFreshOne)
{
    CComPtr<CChoiceObject> fresh, keeping, other;
    fresh.Attach(new CChoiceObject());
    keeping.Attach(new CChoiceObject());
    other.Attach(new CChoiceObject());
    keeping->vote = "kept-id";
    // The list holds raw pointers; the three CComPtr variables keep the choices alive.
    for (CChoiceObject* choice : {fresh.p, keeping.p, other.p})
        EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(choice, true), CNotePageModel::kOnTop, nullptr,
                                    POINTER_ID(-1)), S_OK);
    // The id brought along survives, while the two choices without one must not end up sharing an
    // id.
    EXPECT_EQ(std::string(keeping->vote.GetString()), "kept-id");
    EXPECT_FALSE(fresh->vote.IsEmpty());
    EXPECT_NE(std::string(fresh->vote.GetString()), std::string(other->vote.GetString()));
}

TEST_F(PageControllerHooksTest, ClearingKeepsLockedObjectsUnlessThePageIsATitlePage)
{
    struct Case {
        int kind;
        bool keepsLocked;
    };
    // The kind that keeps nothing comes last, because the check after the loop needs the page it
    // leaves empty.
    for (const Case& c : {Case{CTallixPageAttr::OrdinaryPage, true}, Case{CTallixPageAttr::QuestionPage, true},
                          Case{0, false}}) {
        SCOPED_TRACE(c.kind);
        // Model and controller are replaced together, since a controller works on the model it was
        // built with.
        model.reset(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
        controller.reset(new CNotePageController(&document, model));
        // The locked object is placed between the others, so the removed list has to skip over an
        // id.
        const ANNOTATION_ID a = Place(), locked = Place(ANNOTATION_SHAPE, 30), b = Place();
        model->GetTallixPageAttr()->m_nKind = c.kind;
        // Drops what was logged so far, so that the exact list below holds only the clearing.
        events.clear();

        controller->ClearAllExceptTemplateAndLocked();

        // Locked objects taken off a title page are not listed as removed.
        EXPECT_EQ(events, (std::vector<std::string>{"rdf deleted",
                                                    "removed " + std::to_string(a) + " " + std::to_string(b),
                                                    "cleared"}));
        // The events are the same for the three kinds; only the stack shows whether the locked
        // object stayed.
        EXPECT_EQ(StackOf(*model), c.keepsLocked ? std::vector<ANNOTATION_ID>{locked} : std::vector<ANNOTATION_ID>{});
    }
    events.clear();
    controller->ClearAllExceptTemplateAndLocked();  // an empty page: nothing at all
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControllerHooksTest, InputLookupsMakeInertSetsAndListKeysInOrder)
{
    const ANNOTATION_ID a = Place(), b = Place();
    // Pointer 2 comes before pointer 1 on purpose of the check below: the keys have to be listed
    // as 1, 2, 7, by value and not by time of use.
    controller->AddSelection(a, POINTER_ID(2), -1, false);
    controller->AddSelection(b, POINTER_ID(1), -1, false);
    controller->GetPageSelection(POINTER_ID(7));  // made and kept, empty

    CAtlArray<POINTER_ID> pointers;
    controller->GetPerPointerSelectionBinPointerIDs(pointers);
    EXPECT_EQ(Ids(pointers), (std::vector<ANNOTATION_ID>{1, 2, 7}));

    const INPUT_ID input = controller->GetInputId(POINTER_ID(2));
    EXPECT_EQ(controller->FindSelectionInputIDOfPointer(POINTER_ID(2)), input);
    // Asking for the input of a pointer without a selection gives -1.
    EXPECT_EQ(controller->FindSelectionInputIDOfPointer(POINTER_ID(9)), -1);
    // Without a tool manager every pointer selects through input 0.
    const CSelectionSets::IdSet sets = controller->FindSelectionSets(input);
    // Both pointers select through the same input, so one lookup finds both sets.
    EXPECT_EQ(sets, (CSelectionSets::IdSet{controller->FindSelectionSetID(a), controller->FindSelectionSetID(b)}));
    EXPECT_TRUE(controller->FindSelectionSets(0x0405).empty());

    // An input without a set gets an inert one, kept for the next call.
    boost::shared_ptr<CNotePageSelection> unknown = controller->GetPageSelectionOfInput(0x0405);
    EXPECT_EQ(unknown, controller->GetPageSelectionOfInput(0x0405));
    // An inert set ignores additions: the count stays 0 even for an object that is on the page.
    unknown->AddSelection(a, -1);
    EXPECT_EQ(unknown->GetCount(), 0u);
    EXPECT_EQ(unknown->GetPointerID(), -1);

    CAtlArray<INPUT_ID> inputs;
    controller->GetPerInputSelectionBinInputIDs(inputs);
    // Input 0 and the inert one kept for 0x0405.
    EXPECT_EQ(inputs.GetCount(), 2u);
    // Index 0 is the shared input, which pointer 1 also leads to.
    EXPECT_EQ(controller->GetInputSelectionAt(0), controller->GetPageSelectionByInputType(POINTER_ID(1)));

    // Out of range: a new inert set each time, never kept.
    boost::shared_ptr<CNotePageSelection> beyond = controller->GetSelectionSetAt(2);
    EXPECT_NE(beyond, controller->GetSelectionSetAt(2));
    EXPECT_NE(controller->GetInputSelectionAt(5), controller->GetInputSelectionAt(5));
    // Sets 0 and 1 hold a and b, so index 2 used above is the first one out of range.
    EXPECT_TRUE(controller->GetSelectionSetAt(0)->IsSelected(a));
    EXPECT_TRUE(controller->GetSelectionSetAt(1)->IsSelected(b));
}

using CPlainParent = CAgreeingParent;

class PageReloadTest : public TempRootFixture
{
};

TEST_F(PageReloadTest, ReloadingAPageFromAFormClearsItFirst)
{
    CPlainParent parent;
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    // The first page of the first group, which a new empty folioset already has.
    const PAGE_ID page = groups->GetGroup(groups->GetGroupFromIndex(0))->GetIDFromIndex(0);
    boost::shared_ptr<CNotePageController> controller =
        boost::dynamic_pointer_cast<CNotePageController>(document->GetPageListModel()->GetPageController(page));
    ASSERT_TRUE(controller);
    CComPtr<CPageObject> object = MakeObject(ANNOTATION_SHAPE);
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    std::vector<std::string> order;
    // Subscribed after the object was placed, so the list holds only what the reload causes.
    document->GetNotifier()->PageCleared += [&order](PAGE_ID) { order.push_back("cleared"); };
    document->GetNotifier()->InvalidateThumbnail += [&order](PAGE_ID) { order.push_back("thumbnail"); };

    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document->GetTempFileManager()));
    boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController())
        ->UpdatePageFromTemplateInfo(page, form);

    // Guards the two index reads below. Later events may follow, but clearing has to come first
    // and the thumbnail second.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "cleared");
    EXPECT_EQ(order[1], "thumbnail");
    EXPECT_FALSE(controller->GetModel()->IsInForegroundList(id));
}

}  // namespace
