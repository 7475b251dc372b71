/*
 * Checks what a copied table cell shares with its source and what a table snapshot makes anew. A
 * cloned cell points at the same separators and the same content, whereas a snapshot's cells point
 * at separators of its own and only the contents stay the live objects. Sharing is proved by
 * comparing addresses, and texts that count the fonts stored in them show how often copying
 * touches the content.
 */
#include <gtest/gtest.h>

#include <set>

#include "AnnotationTestSupport.h"
#include "CaptureTestObjects.h"
#include "CaptureTableCell.h"
#include "tabledata.h"
#include "tablesnapshot.h"

namespace {

// Copies the pointers, not the cells, so the result refers to the table's live cells. Index order
// is kept, which the snapshot test relies on when it matches cells to texts.
CAtlArray<boost::shared_ptr<CTableCell>> CellsOf(const CTableData& table)
{
    CAtlArray<boost::shared_ptr<CTableCell>> cells;
    for (unsigned i = 0; i < table.GetCellCount(); ++i)
        cells.Add(table.GetCell(int(i)));
    return cells;
}

// Reduces either kind of separator to its base class address, so that sets can be compared by
// identity. The addresses are not owned and serve only while the arrays' owner lives.
template <class Separator>
std::set<const CSeperator*> Identities(const CAtlArray<boost::shared_ptr<Separator>>& separators)
{
    std::set<const CSeperator*> identities;
    for (size_t i = 0; i < separators.GetCount(); ++i)
        identities.insert(separators[i].get());
    return identities;
}

} // namespace

TEST(CaptureTableCellTest, ACopySharesItsSeparatorsAndContentAndGivesTheFontAgain)
{
    CTableData table(nullptr, 300, 40, 1, 2);
    CComPtr<CFontCountingText> text;
    // Attach takes over the reference the new object starts with; plain assignment would add a
    // second one and leak the text.
    text.Attach(new CFontCountingText());
    const boost::shared_ptr<CTableCell> source = table.GetCell(0);
    source->SetContent(text);
    CBasicLineProperty line;
    line.SetColor(0x123456);
    source->SetOutLineProperty(line);

    const boost::shared_ptr<CTableCell> copy = capture::CloneCell(*source);
    EXPECT_EQ(source->GetLeftSeperator(), copy->GetLeftSeperator());
    EXPECT_EQ(source->GetBottomSeperator(), copy->GetBottomSeperator());
    EXPECT_EQ(text.p, copy->GetContent().p);
    // The count runs over the whole test: setting the content and cloning the cell store the font
    // once between them.
    EXPECT_EQ(1, text->fonts);
    EXPECT_EQ(0x123456ul, copy->GetOutLineProperty().GetColor());
    const RectF a = source->GetBoundingBox(), b = copy->GetBoundingBox();
    EXPECT_FLOAT_EQ(a.X, b.X);
    EXPECT_FLOAT_EQ(a.Width, b.Width);

    // A cell from a bare rectangle, its corners in any order.
    CTableCell bare(nullptr, 30, 40, 10, 20);
    // The opposite corners (30, 40) and (10, 20) span x from 10 to 30 and y from 20 to 40, so the
    // box starts at (10, 20) and is 20 by 20. This cell has neither separators nor content, which
    // the copying must cope with.
    const boost::shared_ptr<CTableCell> bareCopy = capture::CloneCell(bare);
    const RectF box = bareCopy->GetBoundingBox();
    EXPECT_FLOAT_EQ(10, box.X);
    EXPECT_FLOAT_EQ(20, box.Y);
    EXPECT_FLOAT_EQ(20, box.Width);
    EXPECT_FLOAT_EQ(20, box.Height);
    EXPECT_FALSE(bareCopy->GetLeftSeperator());
    EXPECT_FALSE(bareCopy->GetContent());
}

TEST(CaptureTableCellTest, ASnapshotHasItsOwnGridAndTheLiveContents)
{
    CTableData table(nullptr, 300, 80, 2, 2);
    std::vector<CComPtr<CFontCountingText>> texts;
    // Each cell gets a text of its own, so a snapshot that mixed up the cells would show in the
    // comparison by index.
    for (unsigned i = 0; i < table.GetCellCount(); ++i) {
        CComPtr<CFontCountingText> text;
        text.Attach(new CFontCountingText());
        table.GetCell(int(i))->SetContent(text);
        texts.push_back(text);
    }
    CTableSnapshot* snapshot =
        capture::NewTableSnapshot(CellsOf(table), table.GetHorizontalSeperators(), table.GetVerticalSeperators());
    ASSERT_NE(nullptr, snapshot);
    // The loop below uses the snapshot's index for the texts as well, so the counts have to agree
    // first.
    ASSERT_EQ(table.GetCellCount(), unsigned(snapshot->GetCells().GetCount()));
    EXPECT_EQ(0u, snapshot->GetCellBrushConfigs().GetCount());

    const auto ownH = Identities(snapshot->GetHorizontalSeperators());
    const auto ownV = Identities(snapshot->GetVerticalSeperators());
    const auto liveH = Identities(table.GetHorizontalSeperators());
    const auto liveV = Identities(table.GetVerticalSeperators());
    for (size_t i = 0; i < snapshot->GetCells().GetCount(); ++i) {
        const CTableCell& cell = *snapshot->GetCells()[i];
        // The casts give both pointers one base type, which the braced list needs and which
        // matches the type held in the sets.
        for (const CSeperator* s : {static_cast<const CSeperator*>(cell.GetTopSeperator().get()),
                                    static_cast<const CSeperator*>(cell.GetBottomSeperator().get())}) {
            EXPECT_EQ(1u, ownH.count(s)) << i;
            EXPECT_EQ(0u, liveH.count(s)) << i;
        }
        for (const CSeperator* s : {static_cast<const CSeperator*>(cell.GetLeftSeperator().get()),
                                    static_cast<const CSeperator*>(cell.GetRightSeperator().get())}) {
            EXPECT_EQ(1u, ownV.count(s)) << i;
            EXPECT_EQ(0u, liveV.count(s)) << i;
        }
        EXPECT_EQ(texts[i].p, cell.GetContent().p) << i;
        EXPECT_EQ(1, texts[i]->fonts) << i;
    }
    // The copied separators' ends are the copied verticals too.
    for (size_t i = 0; i < snapshot->GetHorizontalSeperators().GetCount(); ++i) {
        const CHorizontalSeperator& h = *snapshot->GetHorizontalSeperators()[i];
        // A horizontal separator may have no start separator, so only those that have one are
        // checked.
        if (h.GetStartSeperator()) {
            EXPECT_EQ(1u, ownV.count(h.GetStartSeperator().get())) << i;
        }
    }
    // The snapshot came as a plain pointer whose reference belongs to the caller, so it is
    // released by hand.
    snapshot->Release();
}
