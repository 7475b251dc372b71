#include "ThemeControllerFixture.h"

#include "AnnotationPen.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "UndoRedoRecord.h"

namespace {

const COLORREF kRed = 0x0000FF;
const COLORREF kBlue = 0xFF0000;
const COLORREF kGreen = 0x00FF00;
const COLORREF kYellow = 0x00FFFF;

// p1 plain with a yellow fill, a repeating pattern and a text in its own
// font; p3 carrying a page theme of its own.
class ThemeUndoTest : public ThemeControllerTest
{
protected:
    ThemeUndoTest() : original(CAtlString(L"Serif"), 0, 30.0f, true, true, false, 0x123456)
    {
        EXPECT_TRUE(Model(p1)->SetBackgroundColor(kYellow));
        pattern = AsBase(MakeObject(ANNOTATION_RASTERIMAGE).p);
        EXPECT_EQ(Model(p1)->SetProtectedRepeatingPattern(pattern), S_OK);
        text = PlaceText(p1, original);
        SetCurrent(p3);
        EXPECT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeCurrentPage), S_OK);
        SetCurrent(p1);
    }

    void ExpectP1AsBefore()
    {
        EXPECT_EQ(Fill(p1), kYellow);
        EXPECT_EQ(Model(p1)->GetProtectedRepeatingPattern(), pattern);
        EXPECT_FALSE(Model(p1)->GetProtectedNonRepeatingPattern());
        EXPECT_EQ(text->font, original);
        EXPECT_EQ(ThemeOf(p1), "");
    }

    CFontInfo original;
    CComPtr<IAnnotation4Base> pattern;
    CComPtr<CFontObject> text;
};

TEST_F(ThemeUndoTest, UndoPutsBackEachPageAndRedoTheSameTheme)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed, "Verdana"), eThemeScopeAllPages), S_OK);
    EXPECT_EQ(text->font.m_strFace, CAtlString(L"Verdana"));
    EXPECT_FALSE(Model(p1)->GetProtectedRepeatingPattern());
    ASSERT_EQ(ThemeOf(p3), "theme1");

    // A text object placed after the theme is left alone by undo.
    CComPtr<CFontObject> later = PlaceText(p1, CFontInfo(CAtlString(L"Later"), 0, 9.0f, false, false, false, 0));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int laterFonts = later->fontsPut;
        Undo().Undo();
        ExpectP1AsBefore();
        EXPECT_EQ(later->fontsPut, laterFonts);
        // p3 gets back the theme it carried, not its recorded fill.
        EXPECT_EQ(ThemeOf(p3), "theme0");
        EXPECT_EQ(Fill(p3), kBlue);
        EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
        // An undone page is not saved as themed.
        CAtlMap<CAtlString, CAtlString> groupThemes, pageThemes;
        themes->GetThemeSaveInfoToWriteInManifest(groupThemes, pageThemes);
        CAtlString saved;
        EXPECT_FALSE(pageThemes.Lookup(p1, saved));
        EXPECT_FALSE(pageThemes.Lookup(p2, saved));

        Undo().Redo();
        for (const PAGE_ID& page : {p1, p2, p3}) {
            EXPECT_EQ(ThemeOf(page), "theme1");
            EXPECT_EQ(Fill(page), kRed);
        }
        EXPECT_EQ(Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "theme1theme1");
        EXPECT_FALSE(themes->GetThemeFromThemeID(L"theme2"));
    }
}

TEST_F(ThemeUndoTest, UndoingAGroupThemeBringsBackTheAllPagesThemeOnEveryGroup)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    SetCurrent(p3);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("green", kGreen), eThemeScopeCurrentGroup), S_OK);
    SetCurrent(p1);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("blue", kBlue), eThemeScopeCurrentGroup), S_OK);
    EXPECT_EQ(Narrow(GroupTheme(g1)), "theme3");

    Undo().Undo();
    EXPECT_EQ(ThemeOf(p1), "theme1");
    EXPECT_EQ(ThemeOf(p2), "theme1");
    // The all-pages theme goes back on every group, also on the group that
    // had a theme of its own.
    EXPECT_EQ(Narrow(GroupTheme(g1)), "theme1");
    EXPECT_EQ(Narrow(GroupTheme(g2)), "theme1");
    EXPECT_EQ(ThemeOf(p3), "theme2");
}

TEST_F(ThemeUndoTest, ARemovalUndoesAndRedoesOnTheRecordedPagesOnly)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeCurrentGroup), S_OK);
    EXPECT_TRUE(Model(p3)->SetBackgroundColor(kGreen)); // p3 carries no theme now
    ASSERT_EQ(themes->RemoveTheme(p2, false), S_OK);
    SDBrushConfigure plain;
    plain.SetDefault();
    EXPECT_TRUE(Model(p1)->GetBackgroundBrush() == plain);
    EXPECT_EQ(Narrow(GroupTheme(g1)), "");

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Undo().Undo();
        EXPECT_EQ(ThemeOf(p1), "theme1");
        EXPECT_EQ(ThemeOf(p2), "theme1");
        EXPECT_EQ(Fill(p1), kRed);
        EXPECT_EQ(Narrow(GroupTheme(g1)), "theme1");

        // Redone while another group's page is current.
        SetCurrent(p3);
        Undo().Redo();
        EXPECT_EQ(ThemeOf(p1), "");
        EXPECT_EQ(ThemeOf(p2), "");
        EXPECT_EQ(Narrow(GroupTheme(g1)), "");
        EXPECT_EQ(Fill(p3), kGreen);
        SetCurrent(p1);
    }
}

// A pen stroke of that many points, zigzagging right from (10, y) as wide
// and as high as asked.
CComPtr<IAnnotation4Base> Ink(size_t count, float y, float width = 400.0f, float height = 3.0f)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    for (size_t i = 0; i < count; ++i)
        points.Add(PointF(10.0f + width * float(i) / float(count), y + float(i % 2) * height));
    pen->InitializeAnnotationFromVectorList(points);
    return CComPtr<IAnnotation4Base>(pen.p);
}

// p1's background was a pattern of strokes, which the theme took off; the
// page filled up since. Undoing the theme would bring the strokes back past
// what a page holds: it is refused before any page or group changes, and
// the step stays to be undone. Room made, the same undo gives every page
// back what it had.
TEST_F(ThemeUndoTest, AnUndoOnePageHasNoRoomForLeavesEveryPageAsItIs)
{
    // As large as the page, so that it is drawn once, not tiled.
    CComPtr<IAnnotation4Base> ink = Ink(1000, 50, 780.0f, 500.0f);
    ASSERT_EQ(Model(p1)->SetProtectedRepeatingPattern(ink), S_OK);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    ASSERT_FALSE(Model(p1)->GetProtectedRepeatingPattern());
    // Straight on the model, short of the page's limit by less than the pattern.
    std::vector<CComPtr<IAnnotation4Base>> strokes;
    std::vector<ANNOTATION_ID> placed;
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    for (size_t held = 0; held + 500 < PageShapeLimits().mostPointsPerPage;) {
        const size_t count = std::min(most, PageShapeLimits().mostPointsPerPage - 500 - held);
        strokes.push_back(Ink(count, 300.0f + float(strokes.size()) * 20.0f));
        placed.push_back(Model(p1)->AddToMasterList(strokes.back(), true));
        ASSERT_EQ(Model(p1)->AddToForeground(placed.back(), CNotePageModel::kAtToolBoundary), S_OK);
        held += count;
    }
    ASSERT_EQ(CPagePointBudget::StrokePointsOn(*Model(p1)), PageShapeLimits().mostPointsPerPage - 500);
    const unsigned steps = Undo().GetUndoCount();

    Undo().Undo();
    for (const PAGE_ID& page : {p1, p2, p3}) {
        EXPECT_EQ(ThemeOf(page), "theme1") << Narrow(page);
        EXPECT_EQ(Fill(page), kRed) << Narrow(page);
    }
    EXPECT_FALSE(Model(p1)->GetProtectedRepeatingPattern());
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "theme1theme1theme1");
    EXPECT_EQ(Undo().GetUndoCount(), steps) << "the step stays to be undone";
    EXPECT_FALSE(Undo().CanRedo());

    Model(p1)->RemoveFromForeground(placed.back());
    Undo().Undo();
    EXPECT_EQ(ThemeOf(p1), "");
    EXPECT_EQ(Fill(p1), kYellow);
    EXPECT_EQ(Model(p1)->GetProtectedRepeatingPattern(), ink);
    EXPECT_EQ(ThemeOf(p2), "");
    EXPECT_EQ(ThemeOf(p3), "theme0");
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
    EXPECT_TRUE(Undo().CanRedo());
}

// The theme's background picture is a pattern of strokes; p1 filled up
// after the theme was undone. Redoing it is refused before any page or
// group changes, and the step stays to be redone; room made, it reaches
// every page.
TEST_F(ThemeUndoTest, ARedoOnePageHasNoRoomForLeavesEveryPageAsItIs)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    CComPtr<IAnnotation4Base> ink = Ink(1000, 50, 780.0f, 500.0f);
    themes->GetThemeFromThemeID(L"theme1")->GetGalleryTheme().m_pBackgroundImage = ink;
    Undo().Undo();
    ExpectP1AsBefore();
    std::vector<CComPtr<IAnnotation4Base>> strokes;
    std::vector<ANNOTATION_ID> placed;
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    for (size_t held = 0; held + 500 < PageShapeLimits().mostPointsPerPage;) {
        const size_t count = std::min(most, PageShapeLimits().mostPointsPerPage - 500 - held);
        strokes.push_back(Ink(count, 300.0f + float(strokes.size()) * 20.0f));
        placed.push_back(Model(p1)->AddToMasterList(strokes.back(), true));
        ASSERT_EQ(Model(p1)->AddToForeground(placed.back(), CNotePageModel::kAtToolBoundary), S_OK);
        held += count;
    }
    const unsigned steps = Undo().GetUndoCount();

    Undo().Redo();
    ExpectP1AsBefore();
    EXPECT_EQ(ThemeOf(p2), "");
    EXPECT_EQ(ThemeOf(p3), "theme0");
    EXPECT_EQ(Fill(p3), kBlue);
    EXPECT_EQ(Narrow(GroupTheme(g1)) + Narrow(GroupTheme(g2)) + Narrow(AllPagesTheme()), "");
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_TRUE(Undo().CanRedo()) << "the step stays to be redone";

    Model(p1)->RemoveFromForeground(placed.back());
    Undo().Redo();
    for (const PAGE_ID& page : {p1, p2, p3}) {
        EXPECT_EQ(ThemeOf(page), "theme1") << Narrow(page);
        EXPECT_EQ(Fill(page), kRed) << Narrow(page);
    }
    EXPECT_EQ(Model(p1)->GetProtectedNonRepeatingPattern(), ink);
    EXPECT_FALSE(Undo().CanRedo());
}

TEST_F(ThemeUndoTest, RedoingTheRemovalOfAnAllPagesThemeKeepsALaterPageTheme)
{
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    SetCurrent(p2);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("green", kGreen), eThemeScopeCurrentPage), S_OK);
    ASSERT_EQ(themes->RemoveTheme(p1, false), S_OK);
    EXPECT_EQ(ThemeOf(p2), "theme2");
    Undo().Undo();
    EXPECT_EQ(ThemeOf(p1), "theme1");
    EXPECT_EQ(ThemeOf(p3), "theme1");
    EXPECT_EQ(Narrow(AllPagesTheme()), "theme1");
    Undo().Redo();
    EXPECT_EQ(ThemeOf(p1), "");
    EXPECT_EQ(ThemeOf(p3), "");
    EXPECT_EQ(ThemeOf(p2), "theme2");
    EXPECT_EQ(Fill(p2), kGreen);
}

TEST_F(ThemeUndoTest, TheUndoInformationRecordsEachPageOfTheScopeBeforeTheChange)
{
    SetCurrent(p3);
    ASSERT_EQ(themes->UseThemeFromGalleryFile(ThemeFile("red", kRed), eThemeScopeAllPages), S_OK);
    CUndoRedoThemeInfo& info = themes->GetPendingUndoRedoInfo();
    EXPECT_EQ(Narrow(info.m_themeID), "theme1");
    ASSERT_EQ(info.m_pageInfos.GetCount(), 3u);
    boost::shared_ptr<CUndoRedoThemeInfoForPage> first, third;
    ASSERT_TRUE(info.m_pageInfos.Lookup(p1, first));
    ASSERT_TRUE(info.m_pageInfos.Lookup(p3, third));
    EXPECT_FALSE(first->m_bThemeApplied);
    EXPECT_EQ(first->m_repeatingPattern, pattern);
    EXPECT_EQ(first->m_backgroundBrush.Pseudo_GetColor(), kYellow);
    ASSERT_EQ(first->m_textFonts.GetCount(), 1u);
    CThemeFontProp font;
    ASSERT_TRUE(first->m_textFonts.Lookup(static_cast<uint32_t>(IdOf(text)), font));
    EXPECT_EQ(font.m_value, original);
    EXPECT_TRUE(third->m_bThemeApplied);
    EXPECT_EQ(Narrow(third->m_themeID), "theme0");

    // The bit made from it shares the records and keeps them when the
    // controller starts a new record.
    CFoliosetThemeApplied* bit = dynamic_cast<CFoliosetThemeApplied*>(Undo().GetUndoQueue()[1]->GetBit(0).get());
    ASSERT_TRUE(bit);
    ASSERT_EQ(themes->RemoveTheme(p1, false), S_OK);
    CAtlArray<PAGE_ID> changed;
    bit->GetChangedPages(changed);
    EXPECT_EQ(changed.GetCount(), 3u);
    EXPECT_EQ(Narrow(bit->GetThemeID()), "theme1");
}

// --- The bits on their own, with a recording controller -----------------------

class ThemeBitTest : public ::testing::Test
{
protected:
    ThemeBitTest() : document(COrvelDirectoryPath())
    {
        EnsureDocumentTestEnvironment();
        info.m_themeID = L"Theme5";
        info.m_pageInfos.SetAt(L"page1.svg", boost::shared_ptr<CUndoRedoThemeInfoForPage>(new CUndoRedoThemeInfoForPage()));
        info.m_pageInfos.SetAt(L"page2.svg", boost::shared_ptr<CUndoRedoThemeInfoForPage>(new CUndoRedoThemeInfoForPage()));
    }

    CTestDocument document;
    CUndoRedoThemeInfo info;
};

TEST_F(ThemeBitTest, BitsHandTheirOwnCopyToTheController)
{
    CFoliosetThemeApplied applied(&document, info);
    CFoliosetThemeDeleted deleted(&document, info);
    boost::shared_ptr<CUndoRedoThemeInfoForPage> shared;
    info.m_pageInfos.Lookup(L"page1.svg", shared);
    info.m_pageInfos.RemoveAll();
    info.m_themeID = L"other";

    EXPECT_TRUE(applied.Undo());
    EXPECT_TRUE(applied.Redo());
    EXPECT_TRUE(deleted.Undo());
    EXPECT_TRUE(deleted.Redo());
    const std::vector<std::pair<std::string, CUndoRedoThemeInfo*>>& calls = document.themes->undoCalls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, "UndoTheme");
    EXPECT_EQ(calls[1].first, "RedoTheme");
    EXPECT_EQ(calls[2].first, "UndoDeletedTheme");
    EXPECT_EQ(calls[3].first, "RedoDeletedTheme");
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_NE(calls[0].second, &info);
    EXPECT_EQ(Narrow(calls[0].second->m_themeID), "Theme5");
    boost::shared_ptr<CUndoRedoThemeInfoForPage> kept;
    ASSERT_TRUE(calls[0].second->m_pageInfos.Lookup(L"page1.svg", kept));
    EXPECT_EQ(kept, shared);

    // Every recorded page is appended, also one the array holds already.
    CAtlArray<PAGE_ID> changed;
    changed.Add(L"page2.svg");
    applied.GetChangedPages(changed);
    EXPECT_EQ(changed.GetCount(), 3u);
    CUndoRedoThemeInfo none;
    CAtlArray<PAGE_ID> nothing;
    CFoliosetThemeDeleted(&document, none).GetChangedPages(nothing);
    EXPECT_EQ(nothing.GetCount(), 0u);
}

TEST_F(ThemeBitTest, OnlyApplicationsMatchTheirThemeWithoutRegardToCase)
{
    CUndoRedoRecord applied(tagUNDOREDOTYPE(83), nullptr, &document, CAtlString());
    applied.AddUndoBit(boost::shared_ptr<CUndoBit>(new CFoliosetThemeApplied(&document, info)));
    EXPECT_TRUE(applied.IsThemeIdMatching(L"THEME5"));
    EXPECT_FALSE(applied.IsThemeIdMatching(L"theme6"));

    CUndoRedoRecord deleted(tagUNDOREDOTYPE(83), nullptr, &document, CAtlString());
    deleted.AddUndoBit(boost::shared_ptr<CUndoBit>(new CFoliosetThemeDeleted(&document, info)));
    EXPECT_FALSE(deleted.IsThemeIdMatching(L"theme5"));

    // They depend on no page, object or group, so no purge drops them.
    std::set<CAtlString> guids, groups;
    AnnIdSet objects;
    applied.GetMetadata(guids);
    applied.GetMetadata(objects);
    applied.GetGroupMetadata(groups);
    EXPECT_TRUE(guids.empty() && objects.empty() && groups.empty());
}

} // namespace
