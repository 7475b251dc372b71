// The gallery tab's search row: the search button's states, starting and
// stopping a search, and the recent searches in the box and in the user's
// preferences.
#include "GalleryWindowTestSupport.h"

#include "GallerySearchHistory.h"
#include "GallerySearchResults.h"
#include "OVGalleryItemModel.h"
#include "OVGallerySearch.h"
#include "OVGalleryTreeView.h"
#include "Preference.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Where the list lives: the gallery's key and the list's name run together.
const wchar_t kStoredList[] = L"Software\\Orvel Technologies\\GalleryRecent Search Items";

void Store(int number, const wchar_t* text)
{
    CAtlString name;
    name.Format(L"Item%d", number);
    WritePreferenceString(PREFERENCE_SCOPE_USER, kStoredList, name, text, CGallery::PreferenceFile);
}

QString Stored(int number)
{
    CAtlString name;
    name.Format(L"Item%d", number);
    unsigned long status = 0;
    return Q(GetPreferenceString(PREFERENCE_SCOPE_USER, kStoredList, name, CAtlString(L"<none>"), &status,
                                 CGallery::PreferenceFile));
}

class GallerySearchRow : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, kStoredList, CGallery::PreferenceFile);
        mine->AddItem(mine->top, L"file-rose", L"Rose", L"rose.galleryitem");
        SaveAll();
        ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&g_pgsrSearchResults));
        combo = new QComboBox(&host);
        combo->setEditable(true);
        combo->setLineEdit(new QLineEdit);
        button = new QToolButton(&host);
        tree = new OVGalleryTreeView(&host);
        model = new OVGalleryItemModel(tree);
        OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
        tree->setModel(model);
    }
    void TearDown() override
    {
        search.reset();
        if (g_pgsrSearchResults) {
            g_pgsrSearchResults->Join();
            CGallerySearchResults::DeleteInstance(&g_pgsrSearchResults);
        }
        RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, kStoredList, CGallery::PreferenceFile);
        GalleryWindowTest::TearDown();
    }
    void Make() { search.reset(new OVGallerySearch(combo, button, tree, nullptr)); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    void Fill(const QStringList& items)
    {
        combo->clear();
        combo->addItems(items);
    }
    // The next search counts as having found something, or nothing.
    void SearchFinds(bool found)
    {
        g_pgsrSearchResults->GetList().RemoveAll();
        if (found)
            g_pgsrSearchResults->GetList().Add(mine->top);
    }
    CGalleryObject* CurrentNode() const { return tree->getCurrentObject(); }
    CGalleryObject* SearchNode() const { return static_cast<CGalleryObject*>(g_pgsrSearchResults); }

    QWidget host;
    QComboBox* combo = nullptr;
    QToolButton* button = nullptr;
    OVGalleryTreeView* tree = nullptr;
    OVGalleryItemModel* model = nullptr;
    std::unique_ptr<OVGallerySearch> search;
};

TEST_F(GallerySearchRow, TheButtonIsEnabledOnlyByARealSearchText)
{
    Make();
    const struct {
        QString text;
        bool enabled;
    } cases[] = {
        {"", false},
        {"Type search terms here", false},
        {"Type search terms her", true},
        {"volcano", true},
    };
    for (const auto& c : cases) {
        combo->setEditText(c.text);
        EXPECT_EQ(c.enabled, button->isEnabled()) << c.text.toStdString();
    }
}

TEST_F(GallerySearchRow, LoadsStoredSearchesUpToTheFirstMissingValueSkippingEmptyOnes)
{
    Store(1, L"volcano");
    Store(2, L"");
    Store(3, L"rivers");
    Store(5, L"never read");
    Make();
    EXPECT_EQ((QStringList{"volcano", "rivers"}), Items());
    EXPECT_EQ("Type search terms here", combo->currentText());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(GallerySearchRow, ASuccessfulSearchPutsItsTextFirstAndARepeatedOneMovesUp)
{
    Make();
    Fill({"a", "b", "c"});
    SearchFinds(true);
    search->slotAddSearchItem(CAtlString(L"new"));
    EXPECT_EQ((QStringList{"new", "a", "b", "c"}), Items());
    search->AddRecentSearchItem("b");
    EXPECT_EQ((QStringList{"b", "new", "a", "c"}), Items());
    EXPECT_EQ("b", combo->currentText());
}

TEST_F(GallerySearchRow, AFailedSearchDropsTheOldEntryAndInsertsNothing)
{
    Make();
    Fill({"a", "b", "c"});
    SearchFinds(false);
    search->AddRecentSearchItem("b");
    EXPECT_EQ((QStringList{"a", "c"}), Items());
    EXPECT_EQ("b", combo->currentText());
    search->AddRecentSearchItem("z");
    EXPECT_EQ((QStringList{"a", "c"}), Items());
}

TEST_F(GallerySearchRow, AFullListDropsItsOldestForANewText)
{
    Make();
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QString("t%1").arg(i);
    Fill(forty);
    SearchFinds(true);
    search->AddRecentSearchItem("t5");
    EXPECT_EQ(40, combo->count());
    EXPECT_EQ("t39", combo->itemText(39)) << "a repeated text drops nothing else";
    search->AddRecentSearchItem("fresh");
    EXPECT_EQ(40, combo->count());
    EXPECT_EQ("fresh", combo->itemText(0));
    EXPECT_EQ(-1, combo->findText("t39"));
}

TEST_F(GallerySearchRow, TextsOutsideOneTo255CharactersAreNotRecorded)
{
    Make();
    Fill({"a"});
    SearchFinds(true);
    combo->setEditText("typed");
    search->AddRecentSearchItem(QString());
    search->AddRecentSearchItem(QString(256, 'x'));
    EXPECT_EQ(QStringList{"a"}, Items());
    EXPECT_EQ("typed", combo->currentText());
    search->AddRecentSearchItem(QString(255, 'x'));
    EXPECT_EQ((QStringList{QString(255, 'x'), "a"}), Items());
}

TEST_F(GallerySearchRow, SavingStoresTheListInItsOrderForTheNextStart)
{
    Make();
    Fill({"x", "y", "z"});
    search->SaveRecentSearchItems();
    EXPECT_EQ("x", Stored(1));
    EXPECT_EQ("y", Stored(2));
    EXPECT_EQ("z", Stored(3));
    EXPECT_EQ("<none>", Stored(4));
    search.reset();
    combo->clear();
    Make();
    EXPECT_EQ((QStringList{"x", "y", "z"}), Items());
}

TEST_F(GallerySearchRow, ReturnStartsASearchAndShowsTheResultsNode)
{
    Make();
    QSignalSpy waits(search.get(), &OVGallerySearch::showWaitDisplay);
    combo->setEditText("Rose");
    emit combo->lineEdit()->returnPressed();
    EXPECT_EQ("Stop", button->text());
    EXPECT_TRUE(button->isEnabled());
    ASSERT_EQ(1, waits.count());
    EXPECT_EQ("Searching...", waits[0][0].toString());
    EXPECT_EQ("", waits[0][1].toString());
    EXPECT_EQ(L"Rose", std::wstring(g_pgsrSearchResults->GetSearchText().GetString()));
    EXPECT_EQ(SearchNode(), CurrentNode());
}

TEST_F(GallerySearchRow, TheButtonStopsARunningSearchAndStaysDisabledUntilToldItEnded)
{
    Make();
    combo->setEditText("Rose");
    // The search waits for the gallery while the test holds it.
    CGallery::Lock();
    button->click();
    EXPECT_FALSE(g_pgsrSearchResults->IsFinished());
    EXPECT_EQ("Stop", button->text());
    button->click();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(g_pgsrSearchResults->IsCancelled());
    CGallery::Unlock();
    g_pgsrSearchResults->Join();
    // What the search-finished notification does.
    search->changeSearchButton(false);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ("Search", button->text());
}

TEST_F(GallerySearchRow, ReturnDuringARunningSearchDoesNotStopIt)
{
    Make();
    combo->setEditText("Rose");
    CGallery::Lock();
    emit combo->lineEdit()->returnPressed();
    emit combo->lineEdit()->returnPressed();
    EXPECT_FALSE(g_pgsrSearchResults->IsCancelled());
    CGallery::Unlock();
    g_pgsrSearchResults->Join();
}

TEST_F(GallerySearchRow, NothingHappensWhileTheButtonIsDisabledOrWithoutASearch)
{
    Make();
    combo->setEditText("Type search terms here");
    search->performGallerySearch();
    EXPECT_TRUE(g_pgsrSearchResults->GetSearchText().IsEmpty());

    g_pgsrSearchResults->Join();
    CGallerySearchResults::DeleteInstance(&g_pgsrSearchResults);
    combo->setEditText("Rose");
    search->performGallerySearch();
    EXPECT_EQ("Search", button->text());
}

} // namespace
