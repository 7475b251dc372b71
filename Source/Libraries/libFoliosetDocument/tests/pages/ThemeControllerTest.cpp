/*
 * Applies, removes, saves and reloads themes through the controller and checks the outcome on the
 * pages, in the themes held by the groups and by all pages, in the undo queue and in the logged
 * events. Identifiers are handed out in order from theme0 within a test, so the expected names
 * follow from the order of the successful calls. An application starts from the current page, so
 * SetCurrent has to come before the call it is meant for. The second fixture writes theme folders
 * to disk first and then loads them through the same controller.
 */
#include "PageListModel.h"
#include "ThemeControllerFixture.h"

#include <QFileInfo>

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so the low byte is red and 0x0000FF is red, not blue.
const COLORREF kRed = 0x0000FF;
const COLORREF kBlue = 0xFF0000;
const COLORREF kGreen = 0x00FF00;

// One row: the scope to apply while p1 is current, then whether each page, each group and the
// all-pages slot must carry the theme afterwards.
struct ScopeCase {
    eThemeScope scope;
    bool p1, p2, p3;
    bool firstGroup, secondGroup, allPages;
};

// Every row gets a freshly built fixture, which is why the theme is called theme0 in each of them.
class ThemeScopeTest : public ThemeControllerTest, public ::testing::WithParamInterface<ScopeCase>
{
};

TEST_P(ThemeScopeTest, AThemeReachesItsScopeAndIsOneUndoableCommand)
{
    const ScopeCase c = GetParam();
    // Taken from p2 but compared with whichever pages stay unthemed, so it relies on the three
    // pages starting with the same fill.
    const COLORREF before = Fill(p2);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), c.scope), S_OK);

    const bool themed[] = {c.p1, c.p2, c.p3};
    const PAGE_ID pages[] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ThemeOf(pages[i]), themed[i] ? "theme0" : "");
        if (themed[i])
            EXPECT_EQ(Fill(pages[i]), kRed);
        else
            EXPECT_EQ(Fill(pages[i]), before);
    }
    EXPECT_EQ(Narrow(GroupTheme(g1)), c.firstGroup ? "theme0" : "");
    EXPECT_EQ(Narrow(GroupTheme(g2)), c.secondGroup ? "theme0" : "");
    EXPECT_EQ(Narrow(AllPagesTheme()), c.allPages ? "theme0" : "");
    // The scope is stored as passed, even the value 0 that matches no page and no group.
    EXPECT_EQ(themes->GetAppliedTheme(L"theme0")->m_scope, c.scope);
    // The group identifier is filled in for the group scope alone; with the other scopes it stays
    // empty.
    EXPECT_EQ(Narrow(themes->GetAppliedTheme(L"theme0")->m_groupID),
              c.scope == eThemeScopeCurrentGroup ? Narrow(g1) : "");

    // These are ASSERTs because the next lines index the queue and the record; going on with an
    // empty one would read past its end.
    ASSERT_EQ(Undo().GetUndoCount(), 1u);
    boost::shared_ptr<CUndoRedoRecord> record = Undo().GetUndoQueue()[0];
    EXPECT_EQ(record->GetType(), tagUNDOREDOTYPE(83));
    ASSERT_EQ(record->GetBitCount(), 1u);
    // The cast gives null for a bit of another class, so this checks which command was recorded.
    EXPECT_TRUE(dynamic_cast<CFoliosetThemeApplied*>(record->GetBit(0).get()));
    // The theme's own events; the undo history then has the changed
    // thumbnails redrawn.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "applied theme0");
    EXPECT_EQ(events[1], "refresh " + Narrow(p1) + " 0,0,800,6000");
}

// The rows also show the layout of the document: p1 and p2 belong to g1, p3 to g2. With p1
// current, the group scope therefore themes p1, p2 and g1 and leaves p3, g2 and the all-pages slot
// alone. The last row reaches nothing, yet the call succeeds and its command is still recorded.
INSTANTIATE_TEST_SUITE_P(Scopes, ThemeScopeTest,
                         ::testing::Values(ScopeCase{eThemeScopeCurrentPage, true, false, false, false, false, false},
                                           ScopeCase{eThemeScopeCurrentGroup, true, true, false, true, false, false},
                                           ScopeCase{eThemeScopeAllPages, true, true, true, true, true, true},
                                           ScopeCase{eThemeScope(0), false, false, false, false, false, false}));

TEST_F(ThemeControllerTest, EachApplicationMakesANewThemeAndAFileThatIsNoThemeChangesNothing)
{
    EXPECT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentPage), S_OK);
    // The same file again is not recognised as theme0: it becomes theme1, and the page moves over
    // to it.
    EXPECT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentPage), S_OK);
    EXPECT_EQ(ThemeOf(p1), "theme1");
    // No page carries theme0 now, but it can still be looked up.
    EXPECT_TRUE(themes->GetThemeFromThemeID(L"theme0"));
    EXPECT_NE(themes->GetThemeFromThemeID(L"theme0"), themes->GetThemeFromThemeID(L"theme1"));
    EXPECT_FALSE(themes->GetThemeFromThemeID(L""));

    // A missing file and a file of another kind leave every page and the
    // history as they were.
    QFile other(root.path() + "/other.galleryitem");
    other.open(QIODevice::WriteOnly);
    other.write("picture\n");
    // Closing writes the buffered bytes out, so the controller finds the content when it opens the
    // path.
    other.close();
    // Drops the events of the two good applications, so that the check for no events covers the
    // failing calls alone.
    events.clear();
    for (const QString& path : {root.path() + "/missing.galleryitem", root.path() + "/other.galleryitem"}) {
        EXPECT_EQ(themes->UseThemeFromGalleryFile(COrvelFilePath(W(path)), eThemeScopeAllPages), E_FAIL);
        EXPECT_EQ(ThemeOf(p1), "theme1");
        EXPECT_EQ(Fill(p1), kRed);
        EXPECT_EQ(ThemeOf(p3), "");
        EXPECT_EQ(Narrow(AllPagesTheme()), "");
    }
    // The two records come from the two applications that succeeded.
    EXPECT_EQ(Undo().GetUndoCount(), 2u);
    EXPECT_TRUE(events.empty());
    // A failed call uses up no identifier either, so the next good one gets theme2.
    EXPECT_FALSE(themes->GetThemeFromThemeID(L"theme2"));
    EXPECT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeCurrentPage), S_OK);
    EXPECT_EQ(ThemeOf(p1), "theme2");
}

TEST_F(ThemeControllerTest, AGroupThemeOutsideAnyGroupReachesNothingYetIsRecorded)
{
    // A page of the document that no group holds.
    const PAGE_ID outside =
        dynamic_cast<CPageListModel&>(*document->GetPageListModel()).AddPage(0xFFFFFFFFu);
    SetCurrent(outside);
    // If the page had not become current, the group scope would act on the group of p1 and the
    // checks below would fail for the wrong reason.
    ASSERT_EQ(document->GetDocUIState()->GetCurrentPage(), outside);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentGroup), S_OK);
    for (const PAGE_ID& page : {p1, p2, p3})
        EXPECT_EQ(ThemeOf(page), "");
    // The joined string is empty only when all three parts are, so one check covers both groups
    // and the all-pages slot.
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
    ASSERT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_EQ(Undo().GetUndoQueue()[0]->GetType(), tagUNDOREDOTYPE(83));
    CAtlArray<PAGE_ID> changed;
    Undo().GetUndoQueue()[0]->GetBit(0)->GetChangedPages(changed);
    // The command lists no changed page, although the current page is still refreshed, as the
    // second event shows.
    EXPECT_EQ(changed.GetCount(), 0u);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "applied theme0");
    EXPECT_EQ(events[1], "refresh " + Narrow(outside) + " 0,0,800,6000");

    // Undoing it changes no page and no group; only the page is redrawn.
    events.clear();
    Undo().Undo();
    ASSERT_GE(events.size(), 1u);
    // The refresh is the first event here; after the application it came second, behind the
    // applied event.
    EXPECT_EQ(events[0], "refresh " + Narrow(outside) + " 0,0,800,6000");
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
}

TEST_F(ThemeControllerTest, GroupThemesPassToNewPagesAndTheAllPagesThemeToNewGroups)
{
    // p3 makes g2 the group under test: the new page below joins the group of a page that has a
    // theme of its own.
    SetCurrent(p3);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentPage), S_OK);
    // A page theme is never handed on.
    EXPECT_EQ(ThemeOf(AddPage(g2)), "");

    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeAllPages), S_OK);
    // After the all-pages application g1 holds theme1 as well, and the new page takes the fill
    // along with the identifier.
    const PAGE_ID inFirst = AddPage(g1);
    EXPECT_EQ(ThemeOf(inFirst), "theme1");
    EXPECT_EQ(Fill(inFirst), kBlue);

    SetCurrent(p1);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("green", kGreen), eThemeScopeCurrentGroup), S_OK);
    // The later group theme wins inside g1, while g2 still hands on theme1 from the all-pages
    // application.
    EXPECT_EQ(ThemeOf(AddPage(g1)), "theme2");
    EXPECT_EQ(ThemeOf(AddPage(g2)), "theme1");

    // A new group takes the all-pages theme, and so do the pages put in it.
    const tagGROUPID third = document->GetGroupListController()->AddGroup(L"Three", 0xFFFFFFFFu);
    EXPECT_EQ(Narrow(GroupTheme(third)), "theme1");
    EXPECT_EQ(ThemeOf(AddPage(third)), "theme1");

    // Pages made in theme design mode stay as they are.
    document->SetThemeDesignMode(true);
    // g1 still holds theme2, so outside this mode the page would have received it, as it did
    // above.
    EXPECT_EQ(ThemeOf(AddPage(g1)), "");
}

TEST_F(ThemeControllerTest, ChangingAThemedPagesBackgroundForgetsItsTheme)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentPage), S_OK);
    // This goes straight to the page model and not through the controller, yet the page must lose
    // its link to the theme.
    EXPECT_TRUE(Model(p1)->SetBackgroundColor(kGreen));
    EXPECT_EQ(ThemeOf(p1), "");
    EXPECT_EQ(Fill(p1), kGreen);

    CAtlMap<CAtlString, CAtlString> groupThemes, pageThemes;
    themes->GetThemeSaveInfoToWriteInManifest(groupThemes, pageThemes);
    // A forgotten theme must not reach the manifest either, or the page would get it back on the
    // next load.
    EXPECT_TRUE(pageThemes.IsEmpty());

    // With no theme left, removing one does nothing at all.
    events.clear();
    EXPECT_EQ(themes->RemoveTheme(p1, false), S_OK);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Fill(p1), kGreen);
    // The one record is the application: neither the direct colour change nor the removal without
    // effect added another.
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
}

TEST_F(ThemeControllerTest, RemovingAnAllPagesThemeResetsItsPagesAndEveryGroup)
{
    // Removal takes the font for themed text from the global tool manager, so one has to be in
    // place; the text is later compared with its textFont, not with the font it was placed with.
    boost::shared_ptr<CTextToolManager> tools(new CTextToolManager());
    pGlobalToolManager = tools;
    const CFontInfo original(CAtlString(L"Serif"), 0, 30.0f, true, false, false, 0);
    CComPtr<CFontObject> text = PlaceText(p1, original);
    // Same font and same page as the first object, so any difference after the removal comes from
    // its being a table.
    CComPtr<CFontObject> table = PlaceText(p1, original, ANNOTATION_TABLE);

    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed, "Verdana"), eThemeScopeAllPages), S_OK);
    EXPECT_EQ(text->font.m_strFace, CAtlString(L"Verdana"));
    SetCurrent(p3);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeCurrentPage), S_OK);
    // The pages now differ on purpose: p1 carries theme0, p2 has only a colour of its own, and p3
    // carries theme1.
    EXPECT_TRUE(Model(p2)->SetBackgroundColor(kGreen)); // p2 no longer carries a theme

    events.clear();
    // Called for p1 alone, but theme0 was applied to all pages, so the removal goes through the
    // whole of that scope.
    EXPECT_EQ(themes->RemoveTheme(p1, false), S_OK);
    // p1 carried the theme and p2 carried none: both are reset; p3 keeps
    // its own theme.
    SDBrushConfigure plain;
    // A default brush is what a reset page must have; p2 loses its green to it as well.
    plain.SetDefault();
    EXPECT_EQ(ThemeOf(p1), "");
    EXPECT_TRUE(Model(p1)->GetBackgroundBrush() == plain);
    EXPECT_TRUE(Model(p2)->GetBackgroundBrush() == plain);
    EXPECT_EQ(ThemeOf(p3), "theme1");
    EXPECT_EQ(Fill(p3), kBlue);
    EXPECT_EQ(text->font, tools->textFont);
    // The table took Verdana when the theme was applied and keeps it, while the plain text is
    // reset.
    EXPECT_EQ(table->font.m_strFace, CAtlString(L"Verdana"));
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
    const std::vector<std::string> expected = {"thumbnail " + Narrow(p1), "thumbnail " + Narrow(p2), "deleted theme0"};
    // Three events are compared in order and the last one separately, so there must be at least
    // four for them not to overlap.
    ASSERT_GE(events.size(), 4u);
    // Both thumbnails come before the deletion event, and p3 is not among them.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3), expected);
    EXPECT_EQ(events.back(), "refresh " + Narrow(p1) + " 0,0,800,6000");
    // Two applications and one removal; the colour change on p2 left no record. The removal is
    // therefore at index 2.
    ASSERT_EQ(Undo().GetUndoCount(), 3u);
    EXPECT_EQ(Undo().GetUndoQueue()[2]->GetType(), tagUNDOREDOTYPE(92));
    EXPECT_TRUE(dynamic_cast<CFoliosetThemeDeleted*>(Undo().GetUndoQueue()[2]->GetBit(0).get()));
    // The removed theme stays known, for undo.
    EXPECT_TRUE(themes->GetThemeFromThemeID(L"theme0"));

    // Without a tool manager the text keeps its font.
    pGlobalToolManager.reset();
    // The local pointer still holds the manager; what has been cleared is the global through which
    // the removal looks for it.
    SetCurrent(p1);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed, "Verdana"), eThemeScopeCurrentPage), S_OK);
    // With true the removal adds no record: the application raises the count from 3 to 4 and it
    // stays there. With false, above, the removal was recorded.
    themes->RemoveTheme(p1, true);
    EXPECT_EQ(text->font.m_strFace, CAtlString(L"Verdana"));
    EXPECT_EQ(Undo().GetUndoCount(), 4u);
}

TEST_F(ThemeControllerTest, EachThemeInUseIsSavedOnceAndNamedForTheManifest)
{
    // The steps up to the save give theme0 to all, theme1 to g2 and p3, theme2 to p1 and theme3 to
    // p2, which then drops it.
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    SetCurrent(p3);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeCurrentGroup), S_OK);
    SetCurrent(p1);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("green", kGreen), eThemeScopeCurrentPage), S_OK);
    // A theme nobody carries any more is not saved.
    SetCurrent(p2);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("grey", 0x808080), eThemeScopeCurrentPage), S_OK);
    EXPECT_TRUE(Model(p2)->SetBackgroundColor(kGreen));

    const QString folder = root.path() + "/save/themes";
    QDir().mkpath(folder);
    EXPECT_EQ(themes->SaveThemes(COrvelDirectoryPath(W(folder))), S_OK);
    QStringList saved = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    saved.sort();
    // No page carries theme0 any more, but g1 and the all-pages slot still do, so it is saved too;
    // theme3 has no holder left.
    EXPECT_EQ(saved, (QStringList{"theme0", "theme1", "theme2"}));
    EXPECT_TRUE(QFile::exists(folder + "/theme1/theme.galleryitem"));

    // A theme that cannot be copied is reported; the others are saved.
    const COrvelDirectoryPath record = themes->GetThemeFromThemeID(L"theme1")->GetGalleryTheme().m_WorkingFolder;
    // Only its item goes: the folder keeps its name taken, so another
    // program loading a theme of that name cannot fill it meanwhile.
    ASSERT_TRUE(
        QFile::remove(QString::fromStdWString(record.GetDirectoryPathString().GetString()) + "/theme.galleryitem"));
    const QString again = root.path() + "/again/themes";
    QDir().mkpath(again);
    // One missing item makes the whole call report failure, but theme0 and theme2 must still
    // arrive with their items.
    EXPECT_EQ(themes->SaveThemes(COrvelDirectoryPath(W(again))), E_FAIL);
    EXPECT_TRUE(QFile::exists(again + "/theme0/theme.galleryitem"));
    EXPECT_TRUE(QFile::exists(again + "/theme2/theme.galleryitem"));

    CAtlMap<CAtlString, CAtlString> groupThemes, pageThemes;
    themes->GetThemeSaveInfoToWriteInManifest(groupThemes, pageThemes);
    // The ATL maps have no fixed order and no comparison, so their entries are copied into
    // standard maps.
    std::map<std::string, std::string> groups, pages;
    // GetNext returns the entry and moves the position on; it becomes null after the last one,
    // which ends the loop.
    for (POSITION at = groupThemes.GetStartPosition(); at != nullptr;) {
        const auto* entry = groupThemes.GetNext(at);
        groups[Narrow(entry->m_key)] = Narrow(entry->m_value);
    }
    for (POSITION at = pageThemes.GetStartPosition(); at != nullptr;) {
        const auto* entry = pageThemes.GetNext(at);
        pages[Narrow(entry->m_key)] = Narrow(entry->m_value);
    }
    const std::map<std::string, std::string> expectedGroups = {
        {"All Group", "theme0"}, {Narrow(g1), "theme0"}, {Narrow(g2), "theme1"}};
    // p2 is absent because it carries no theme, and p3 is listed although its theme came from the
    // group.
    const std::map<std::string, std::string> expectedPages = {{Narrow(p1), "theme2"}, {Narrow(p3), "theme1"}};
    EXPECT_EQ(groups, expectedGroups);
    EXPECT_EQ(pages, expectedPages);

    // The document's manifest names them.
    ASSERT_EQ(document->SaveToFoliosetFile(COrvelFilePath(W(root.path() + "/saved.folioset")), nullptr, false, false),
              S_OK);
    // Read from the working directory of the document, where the save leaves it, and not from the
    // saved file.
    QFile manifest(QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
                   "/imsmanifest.xml");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QByteArray text = manifest.readAll();
    EXPECT_TRUE(text.contains("themes\\theme1\\theme.galleryitem")) << text.constData();
    EXPECT_TRUE(text.contains("orvelfolioset:theme=\"theme2\"")) << text.constData();
}

// An unpacked document: a themes folder with the named theme folders.
class ThemeOpenTest : public ThemeControllerTest
{
protected:
    // Gives the path without creating it; SavedTheme and the tests make the folders they need.
    QString Unpacked() const { return root.path() + "/unpacked"; }
    // The folder name is what the maps passed to Load refer to; the item inside has the same name
    // in each folder. QFile::copy does not overwrite, so a name can be used once per test.
    void SavedTheme(const QString& name, COLORREF fill)
    {
        const QString folder = Unpacked() + "/themes/" + name;
        QDir().mkpath(folder);
        QFile::copy(QString::fromStdWString(ThemeFile(name, fill).GetFilePathString().GetString()),
                    folder + "/theme.galleryitem");
    }
    // Stands in for the two maps read from a manifest, from group or page to theme name. It
    // expects S_OK even for names that yield no theme, so callers have to check what was assigned.
    void Load(std::initializer_list<std::pair<CAtlString, CAtlString>> groups,
              std::initializer_list<std::pair<CAtlString, CAtlString>> pages)
    {
        CAtlMap<CAtlString, CAtlString> groupThemes, pageThemes;
        for (const auto& entry : groups)
            groupThemes.SetAt(entry.first, entry.second);
        for (const auto& entry : pages)
            pageThemes.SetAt(entry.first, entry.second);
        EXPECT_EQ(themes->LoadThemeOnFileOpen(COrvelDirectoryPath(W(Unpacked())), groupThemes, pageThemes), S_OK);
    }
};

TEST_F(ThemeOpenTest, SavedThemesComeBackUnderNewIdentifiers)
{
    SavedTheme("theme7", kRed);
    SavedTheme("theme3", kBlue);
    SavedTheme("theme9", kGreen);
    // Taken before the load, since none of the themes may repaint a page.
    const COLORREF asRead = Fill(p1);
    // Three folders become four themes: theme7 serves all pages and g1, theme3 serves g2 and p3,
    // and theme9 is split between p1 and p2.
    Load({{L"All Groups", L"theme7"}, {g1, L"theme7"}, {g2, L"theme3"}},
         {{p1, L"theme9"}, {p2, L"theme9"}, {p3, L"theme3"}});

    const CAtlString all = AllPagesTheme();
    // The scope follows from the entries that name the theme: here the one for all groups.
    EXPECT_EQ(themes->GetAppliedTheme(all)->m_scope, eThemeScopeAllPages);
    EXPECT_EQ(GroupTheme(g1), all);
    const CAtlString second = GroupTheme(g2);
    EXPECT_NE(second, all);
    EXPECT_EQ(themes->GetAppliedTheme(second)->m_scope, eThemeScopeCurrentGroup);
    EXPECT_EQ(themes->GetAppliedTheme(second)->m_groupID, g2);
    EXPECT_EQ(ThemeOf(p3), Narrow(second));
    // Pages that shared a page theme get one theme each; the content of
    // the pages stays as it was read.
    EXPECT_NE(ThemeOf(p1), ThemeOf(p2));
    EXPECT_EQ(themes->GetAppliedTheme(CAtlString(ThemeOf(p1).c_str()))->m_scope, eThemeScopeCurrentPage);
    EXPECT_EQ(Fill(p1), asRead);
    std::vector<std::string> ids = {Narrow(all), Narrow(second), ThemeOf(p1), ThemeOf(p2)};
    // Sorted because the test does not fix which theme gets which number, only that the four are
    // distinct and run from theme0 to theme3.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"theme0", "theme1", "theme2", "theme3"}));

    // A reloaded page theme can be removed again from its page.
    themes->RemoveTheme(p1, false);
    EXPECT_EQ(ThemeOf(p1), "");
    // p2 has a theme of its own by now, so the removal from p1 leaves it alone.
    EXPECT_EQ(ThemeOf(p2).empty(), false);
}

TEST_F(ThemeOpenTest, ThemeNamesFromTheFileOnlyNameFoldersInsideTheThemesFolder)
{
    // A theme folder outside the document, and a link to it inside.
    const QString outside = root.path() + "/outside";
    QDir().mkpath(outside);
    QFile::copy(QString::fromStdWString(ThemeFile("out", kRed).GetFilePathString().GetString()),
                outside + "/theme.galleryitem");
    // A proper folder is needed twice: for a name that passes through it and for the load at the
    // end that has to succeed.
    QDir().mkpath(Unpacked() + "/themes/inner");
    QFile::copy(outside + "/theme.galleryitem", Unpacked() + "/themes/inner/theme.galleryitem");
    // Without the link the name would merely be missing, and the case would pass without testing
    // anything.
    ASSERT_TRUE(QFile::link(outside, Unpacked() + "/themes/linked"));

    // Some names climb out of the themes folder, with either separator; others resolve to that
    // folder itself, as inner/.. does. The link has a plain name but leads outside.
    const CAtlString names[] = {L"../outside", L"..\\outside", L"..", L".", L"", L"linked", L"inner/..",
                                L"missing"};
    for (const CAtlString& name : names) {
        SCOPED_TRACE(Narrow(name));
        // The same name goes in for a group and for a page, so both ways of looking it up are
        // tested.
        Load({{g1, name}}, {{p1, name}});
        EXPECT_EQ(Narrow(GroupTheme(g1)), "");
        EXPECT_EQ(ThemeOf(p1), "");
    }
    // None of those names made a theme: the first one loaded is theme0.
    EXPECT_FALSE(themes->GetThemeFromThemeID(L"theme0"));
    // The same loader accepts a proper name, so the refusals above are not due to a set-up that
    // cannot load anything.
    Load({{g1, L"inner"}}, {});
    EXPECT_EQ(Narrow(GroupTheme(g1)), "theme0");
    EXPECT_TRUE(themes->GetThemeFromThemeID(L"theme0"));
    EXPECT_TRUE(QFileInfo(Unpacked() + "/themes").exists());
}

} // namespace
