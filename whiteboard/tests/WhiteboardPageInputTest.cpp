/*
 * Feeds mouse, board contact, key, character and tool events into a page and checks what reaches
 * the layers, the UI state and the parent. One fixture puts a recording layer into the initialised
 * chain; it logs what arrives and answers with results the test sets, so it can play a layer that
 * takes an event, refuses it or throws. The other fixture keeps the chain as built and taps on a
 * real table, so the outcome shows at the parent as a player or an opened link. The chain has to
 * exist before a recorder or a table can be added, so both fixtures call Initialize first.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "FoliosetNotifier.h"
#include "TextSpansLinux.h"
#include "WhiteboardPageTestSupport.h"
#include "annotationtable.h"

namespace {

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactState;

// The tests steer the chain through the recorder's result fields and its onContacts hook, then
// compare what it logged.
class PageInputTest : public ::testing::Test
{
protected:
    PageInputTest()
    {
        fixture.Initialize();
        // InsertInto works on the chain that Initialize builds, so these two steps cannot be
        // swapped.
        recorder = CRecordingLayer::InsertInto(*fixture.page);
    }

    // Looks only at the first contact of the newest list. At least one list must have been
    // recorded, because back() on an empty vector is undefined; an empty list would make at(0)
    // throw.
    ContactState LastState() { return recorder->lists.back().at(0).state; }

    // The ContactList is local, so contacts that the layers leave in it are lost on return. A test
    // that needs them builds its own list and calls the page directly.
    HRESULT Route(std::vector<Contact> contacts)
    {
        ContactList list;
        for (const Contact& contact : contacts)
            list.Add(contact);
        return fixture.page->OnMultiPointContact(context, list);
    }

    CInitialisedPage fixture;
    boost::shared_ptr<CRecordingLayer> recorder;
    QImage image{QImage(32, 32, QImage::Format_ARGB32_Premultiplied)};
    // Declared after image because members are built in declaration order and the context is
    // constructed on the image's address. Destruction runs the other way, so this reference goes
    // before the image does.
    boost::shared_ptr<SDGraphicsContext> context{new SDGraphicsContext(&image)};
};

// A table of two rows of three cells on the initialised page's whole chain,
// the middle cell of its second row holding a word that carries a sound or
// a link; taps are the mouse's down and up at the cell's centre. The page has
// no tool manager, so its contacts go past gesture recognition at once.
class PageTableCellTest : public ::testing::Test
{
protected:
    PageTableCellTest()
    {
        RegisterBuiltInAnnotationKinds();
        fixture.Initialize();
        fixture.page->OnViewWindowResize(1024, 768);
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference the new object starts with and adds none, so the smart
        // pointer's release balances the creation.
        object.Attach(new CoAnnotationTable(nullptr, 2, 3));
        object->OffsetBoundingRect(100.0f, 100.0f);
        // The id returned here is what puts the table in the foreground, and later what the
        // selection is asked about.
        tableId = fixture.controller->AddToMasterList(object, true);
        EXPECT_EQ(fixture.controller->AddToForeground(tableId, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        // QueryInterface adds a reference and writes straight into the empty smart pointer, which
        // then owns it and releases it with the fixture.
        object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
    }

    // The word in the cell, carrying the property; the cell's centre.
    PointF FillCell(const CStringProp& property)
    {
        const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, 12.0f, false, false, false, 0);
        CComPtr<IAnnotation4Base> word =
            CTextHelper::CreateTextAnnotation(CAtlString(L"Bell"), &font, nullptr, 800, 400, true);
        EXPECT_TRUE(word);
        // EXPECT_TRUE records a failure but carries on, and the ASSERT forms need a function
        // returning void. This return keeps a null word from being dereferenced below.
        if (!word)
            return PointF();
        fixture.controller->AddToMasterList(word, true);
        EXPECT_EQ(word->PutProperty(property), S_OK);
        table->SetCellContent(kCell, word);
        RectF cell;
        EXPECT_EQ(table->GetCellBoundingBox(kCell, cell.X, cell.Y, cell.Width, cell.Height), S_OK);
        // Half the size is added to the corner: a cell at X 200 and 80 wide gives 240. The point
        // is in document units, which Tap converts.
        return PointF(cell.X + cell.Width / 2, cell.Y + cell.Height / 2);
    }

    // The mouse comes in window coordinates.
    void Tap(PointF point)
    {
        const PointF window = fixture.page->ConvertFromThisPageDocToWindowCoords(point);
        fixture.page->OnLButtonDown(context, window, 1);
        fixture.page->OnLButtonUp(context, window, 0);
    }

    // The first tap selects the cell and adds the table to the mouse's own
    // selection: the next tap is on a selected table.
    void SelectTheCellAndTheTable(PointF centre)
    {
        Tap(centre);
        ASSERT_EQ(table->GetSelCount(), 1);
        // Mouse contacts carry pointer id 0, so the mouse's own selection is the one kept for
        // pointer 0.
        boost::shared_ptr<INotePageSelection> mine = fixture.page->GetSelPtr(0);
        ASSERT_TRUE(mine);
        ASSERT_TRUE(mine->IsSelected(tableId)) << "the first tap does not select the table";
    }

    // Cells count from zero along the rows: 4 = 1 * 3 + 1 is the second row's middle cell in a
    // table three cells wide.
    static constexpr int kCell = 4;
    CInitialisedPage fixture;
    ANNOTATION_ID tableId = -1;
    CComPtr<IAnnotation4Table> table;
    QImage image{QImage(32, 32, QImage::Format_ARGB32_Premultiplied)};
    boost::shared_ptr<SDGraphicsContext> context{new SDGraphicsContext(&image)};
};

} // namespace

TEST_F(PageTableCellTest, TheNextTapOnTheSelectedTablesCellPlaysTheCellsSound)
{
    const PointF centre = FillCell(CStringProp(12, CAtlString(L"/tmp/Klang.wav")));
    SelectTheCellAndTheTable(centre);
    EXPECT_TRUE(fixture.parent.players.empty()) << "the first tap only selects the cell";

    Tap(centre);
    // An ASSERT, since the lines below index the first player and must not run on an empty vector.
    ASSERT_EQ(fixture.parent.players.size(), 1u) << "the second tap does not play the cell's sound";
    EXPECT_EQ(std::string(CAtlStringA(fixture.parent.players[0]->file.GetFilePathString()).GetString()),
              "/tmp/Klang.wav");
    EXPECT_EQ(fixture.parent.players[0]->state, "playing");
}

TEST_F(PageTableCellTest, TheNextTapOnTheSelectedTablesCellOpensTheCellsLink)
{
    const PointF centre = FillCell(CStringProp(9, CAtlString(L"http://127.0.0.1/lesson.html")));
    SelectTheCellAndTheTable(centre);
    EXPECT_TRUE(fixture.parent.calls.empty()) << "the first tap only selects the cell";

    Tap(centre);
    // Comparing the whole vector also shows that the second tap made the parent log nothing
    // besides the link.
    EXPECT_EQ(fixture.parent.calls, std::vector<std::string>{"link http://127.0.0.1/lesson.html"})
        << "the second tap does not open the cell's link";
}

TEST_F(PageInputTest, AMouseMoveIsAHoverUnlessTheButtonIsDown)
{
    fixture.page->OnMouseMove(context, PointF(3.5f, 4.5f), 0, 0);
    ASSERT_EQ(recorder->lists.size(), 1u);
    ASSERT_EQ(recorder->lists[0].size(), 1u);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactHover);
    EXPECT_EQ(recorder->lists[0][0].pointerId, 0);
    // The fraction survives in the contact; only the double click point and the toolbar point are
    // cut to whole units.
    EXPECT_FLOAT_EQ(recorder->lists[0][0].x, 3.5f);

    fixture.page->OnLButtonDown(context, PointF(3, 4), 1);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactDown);
    EXPECT_EQ(recorder->lists.back()[0].flags, 1u);
    fixture.page->OnMouseMove(context, PointF(5, 6), 0, 1);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactMove);
    // A second down without an up leaves the button down.
    fixture.page->OnLButtonDown(context, PointF(5, 6), 1);
    fixture.page->OnMouseMove(context, PointF(5, 6), 0, 1);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactMove);
    // One up ends two downs: the button is a state and not a count, so the next move without it is
    // a hover again.
    fixture.page->OnLButtonUp(context, PointF(5, 6), 0);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactUp);
    fixture.page->OnMouseMove(context, PointF(5, 6), 0, 0);
    EXPECT_EQ(LastState(), WhiteboardPage::ContactHover);
}

TEST_F(PageInputTest, AReleaseOnAShortAnswerObjectDoubleClicksItFirst)
{
    fixture.Place(ANNOTATION_TYPE(26), RectF(100, 100, 50, 50));
    fixture.Place(ANNOTATION_TYPE(1), RectF(300, 300, 50, 50));
    // Contact lists are logged into the same vector as double clicks, which makes their relative
    // order visible. The expected sequence is the down, the double click, then the up.
    recorder->onContacts = [this]() { recorder->events.push_back("contacts"); };

    fixture.page->OnLButtonDown(context, PointF(120.7f, 130.2f), 1);
    fixture.page->OnLButtonUp(context, PointF(120.7f, 130.2f), 0);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"contacts", "double click", "contacts"}));
    ASSERT_EQ(recorder->doubleClicks.size(), 1u);
    // The fraction is dropped, not rounded: 120.7 becomes 120, where rounding would give 121.
    EXPECT_EQ(recorder->doubleClicks[0].x, 120);
    EXPECT_EQ(recorder->doubleClicks[0].y, 130);

    // Any other object: just the up.
    recorder->events.clear();
    fixture.page->OnLButtonUp(context, PointF(310, 310), 0);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"contacts"});
}

// Each list is counted from zero. Were the 2 of the first case carried over, the lone up of the
// second would leave 1 and not -1. In the third, a contact of pointer 0 stands between two downs
// and the count ends at 0.
TEST_F(PageInputTest, BoardListsRecountTheContactsOnTheSurface)
{
    struct Case {
        std::vector<Contact> contacts;
        int count;
    } cases[] = {
        {{Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactDown), Contact(2, 2, 5, 0, 0, WhiteboardPage::ContactMove)},
         2},
        {{Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactUp)}, -1},
        {{Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactDown), Contact(1, 1, 0, 0, 0, WhiteboardPage::ContactMove),
          Contact(1, 1, 5, 0, 0, WhiteboardPage::ContactDown)},
         0},
    };
    for (const Case& c : cases) {
        Route(c.contacts);
        EXPECT_EQ(fixture.page->GetActiveContactCount(), c.count);
    }
    // Board lists leave the mouse's pointer as the most recent one.
    EXPECT_EQ(fixture.page->GetMostRecentPointerID(), 0);
}

TEST_F(PageInputTest, ATouchOnTheContextualToolbarReachesNoLayer)
{
    fixture.uiState->toolbarTakesTouch = true;
    // The down contact is second in the list on purpose: the toolbar must be asked about its
    // point, not about that of the move before it.
    EXPECT_EQ(Route({Contact(9.8f, 7.6f, 4, 0, 0, WhiteboardPage::ContactMove),
                     Contact(12.9f, 14.2f, 3, 0, 0, WhiteboardPage::ContactDown)}),
              S_OK);
    EXPECT_TRUE(recorder->lists.empty());
    ASSERT_EQ(fixture.uiState->activations.size(), 1u);
    EXPECT_EQ(fixture.uiState->activations[0], CPoint(12, 14));

    // Without a down contact the toolbar is not asked.
    Route({Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactMove)});
    // The toolbar would still take a touch here, so the unchanged count shows it was not asked,
    // and the move goes on to the recorder.
    EXPECT_EQ(fixture.uiState->activations.size(), 1u);
    EXPECT_EQ(recorder->lists.size(), 1u);
}

TEST_F(PageInputTest, TheChainsResultAndUntakenContactsComeBack)
{
    recorder->contactResult = E_NOTIMPL;
    ContactList list;
    // The list is built here and not through Route, because the contact that no layer took must
    // still be in it after the call.
    list.Add(Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactDown));
    EXPECT_EQ(fixture.page->OnMultiPointContact(context, list), E_NOTIMPL);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(PageInputTest, TheTransformAndTheSelectionBatchSurviveALayerThatThrows)
{
    std::vector<std::string> announced;
    fixture.document->GetNotifier()->SelectionChanged.addEventListener(
        [&](PAGE_ID page) { announced.push_back(std::string(CAtlStringA(page.GetString()).GetString())); },
        ListenerPriority::Normal);
    // Starting from a shifted transform tells restoring apart from resetting: a page that merely
    // went back to identity would fail the comparison.
    context->TranslateTransform(3.0f, 4.0f);
    const QTransform before = TransformOf(context);

    recorder->onContacts = [this]() {
        fixture.document->GetNotifier()->NotifySelectionChanged(L"page3.svg");
        // Two notices for the same page inside one contact pass must reach the listener as a
        // single announcement, made when the batch closes.
        fixture.document->GetNotifier()->NotifySelectionChanged(L"page3.svg");
    };
    Route({Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactDown)});
    EXPECT_EQ(TransformOf(context), before);
    EXPECT_EQ(announced, std::vector<std::string>{"page3.svg"});

    recorder->onContacts = [this]() {
        fixture.document->GetNotifier()->NotifySelectionChanged(L"page3.svg");
        // Thrown while a notice is pending. The batch has to close during unwinding, which takes
        // the announcements from 1 to 2; left open, it would hold the notice back and the size
        // would stay 1.
        throw std::runtime_error("layer failed");
    };
    EXPECT_THROW(Route({Contact(1, 1, 3, 0, 0, WhiteboardPage::ContactDown)}), std::runtime_error);
    EXPECT_EQ(TransformOf(context), before);
    EXPECT_EQ(announced.size(), 2u) << "the batch was not closed";
}

TEST_F(PageInputTest, ArrowKeysChangePagesOnlyWhenNoLayerTakesThem)
{
    struct Case {
        unsigned key;
        HRESULT layer;
        std::vector<std::string> pages;
    } cases[] = {
        {0x01000014, E_NOTIMPL, {"next"}},     {0x01000015, E_NOTIMPL, {"next"}},
        {0x01000012, E_NOTIMPL, {"previous"}}, {0x01000013, E_NOTIMPL, {"previous"}},
        {0x01000014, S_OK, {}},                {'A', E_NOTIMPL, {}},
    };
    for (const Case& c : cases) {
        fixture.uiState->pageChanges.clear();
        recorder->keyResult = c.layer;
        // The layer's result comes back unchanged even when the page went on to change pages, so
        // E_NOTIMPL does not mean that nothing happened.
        EXPECT_EQ(fixture.page->OnKeyUp(c.key, 0), c.layer);
        EXPECT_EQ(fixture.uiState->pageChanges, c.pages) << c.key;
    }
    recorder->keysUp.clear();
    // The recorder is still set to E_NOTIMPL by the last case, so this S_OK comes from the page
    // itself, which drops key 0 before the layers see it.
    EXPECT_EQ(fixture.page->OnKeyUp(0, 0), S_OK);
    EXPECT_TRUE(recorder->keysUp.empty());
}

TEST_F(PageInputTest, SpaceAndBackspaceChangePagesWhenNoObjectIsMadeOfThem)
{
    struct Case {
        unsigned character;
        HRESULT layer;
        HRESULT result;
        std::vector<std::string> pages;
    } cases[] = {
        {0x20, E_NOTIMPL, E_FAIL, {"next"}},
        {0x08, E_NOTIMPL, E_FAIL, {"previous"}},
        {'a', E_NOTIMPL, S_OK, {}},
        {0x20, S_OK, S_OK, {}},
    };
    for (const Case& c : cases) {
        fixture.uiState->pageChanges.clear();
        recorder->charResult = c.layer;
        // Unlike a key up, a refused character does not hand back the layer's E_NOTIMPL: it gives
        // E_FAIL when it changed the page and S_OK otherwise, as with 'a'. A space that a layer
        // takes leaves the page where it is.
        EXPECT_EQ(fixture.page->OnInsertChar(tagPOINT{4, 4}, c.character, 0), c.result);
        EXPECT_EQ(fixture.uiState->pageChanges, c.pages) << c.character;
    }
}

TEST_F(PageInputTest, AToolChangeForNoPointerGoesToTheMostRecentOne)
{
    fixture.page->OnCurrentToolChanged(TOOL(0), 7);
    EXPECT_EQ(fixture.page->GetMostRecentPointerID(), 7);
    // Pointer -1 is replaced by the remembered 7 before the layers are told, and it does not
    // overwrite the remembered value.
    fixture.page->OnCurrentToolChanged(TOOL(0), -1);
    EXPECT_EQ(recorder->toolPointers, (std::vector<POINTER_ID>{7, 7}));
    EXPECT_EQ(fixture.page->GetMostRecentPointerID(), 7);
    fixture.page->OnLButtonDown(context, PointF(1, 1), 1);
    EXPECT_EQ(fixture.page->GetMostRecentPointerID(), 0);
}

// Initialize is left out on purpose. With no layer to tell, the call must still store the pointer
// and not touch the absent chain.
TEST(PageInputWithoutChain, AToolChangeBeforeTheChainIsBuiltOnlyTracksThePointer)
{
    CInitialisedPage fixture;
    fixture.page->OnCurrentToolChanged(TOOL(0), 4);
    EXPECT_EQ(fixture.page->GetMostRecentPointerID(), 4);
}
