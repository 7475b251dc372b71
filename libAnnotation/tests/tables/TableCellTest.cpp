// Table cells and grid segments on their own: rectangles from segments,
// attaching segments to stored rectangles, neighbours, fitting a content,
// pushing the format to it, link queries, copies, XML and clipboard HTML.
#include <functional>

#include <QFile>
#include <QImage>

#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "MediaObjectTestSupport.h"
#include "TableTestSupport.h"
#include "tablecell.h"
#include "tableseperators.h"

namespace {

// Segments are shared on purpose: adjoining cells hold the same segment object, so moving it once
// reshapes both.
typedef boost::shared_ptr<CHorizontalSeperator> HLine;
typedef boost::shared_ptr<CVerticalSeperator> VLine;

// Four segments around a box, linked as a table links them.
struct CFrame {
    // The position of a vertical segment is an x and that of a horizontal one a y. Width and
    // height are added here because a segment knows only its own absolute position.
    CFrame(float x, float y, float width, float height)
        : left(new CVerticalSeperator(x)), right(new CVerticalSeperator(x + width)), top(new CHorizontalSeperator(y)),
          bottom(new CHorizontalSeperator(y + height))
    {
        // A segment gets its length from the two it runs between: verticals start at the top and
        // end at the bottom, horizontals run from left to right. The links do not own their
        // targets, so the four members below keep the segments alive.
        for (const VLine& v : {left, right}) {
            v->SetStartSeperator(top);
            v->SetEndSeperator(bottom);
        }
        for (const HLine& h : {top, bottom}) {
            h->SetStartSeperator(left);
            h->SetEndSeperator(right);
        }
    }
    boost::shared_ptr<CTableCell> Cell(ITempFileManager* manager = nullptr) const
    {
        // The order is left, top, right, bottom. Cells made from one frame share its segments, and
        // moving a segment of the frame afterwards changes their boxes.
        return boost::shared_ptr<CTableCell>(new CTableCell(manager, left, top, right, bottom));
    }
    VLine left, right;
    HLine top, bottom;
};

// A horizontal segment from a to b at y.
HLine Horizontal(float y, float a, float b, std::vector<VLine>& keep)
{
    HLine line(new CHorizontalSeperator(y));
    // The two ends go into the caller's vector because the segment does not own them. That vector
    // has to live as long as the segment's ends are read.
    keep.push_back(VLine(new CVerticalSeperator(a)));
    keep.push_back(VLine(new CVerticalSeperator(b)));
    // Counted from the back, since the vector may already hold the ends of earlier segments: the
    // last but one is a, the last is b.
    line->SetStartSeperator(keep[keep.size() - 2]);
    line->SetEndSeperator(keep.back());
    return line;
}

void ExpectBox(const CTableCell& cell, RectF expected)
{
    const RectF box = cell.GetBoundingBox();
    EXPECT_FLOAT_EQ(box.X, expected.X);
    EXPECT_FLOAT_EQ(box.Y, expected.Y);
    EXPECT_FLOAT_EQ(box.Width, expected.Width);
    EXPECT_FLOAT_EQ(box.Height, expected.Height);
}

std::string Output(const std::function<void(IORVELXMLWriter*)>& write)
{
    CComPtr<IORVELXMLWriter> writer;
    // Attach takes over the reference that comes with the new writer. A plain assignment would add
    // a second one, and the writer would not be freed.
    writer.Attach(NewStringWriter());
    write(writer);
    // The text is copied into the std::string before the writer is released on return.
    return writer->get_output().GetString();
}

using TableCell = TableTest;

} // namespace

TEST(TableSeperator, PointOnLineHasAHalfOpenBandOf15)
{
    // The band reaches 7.5 beyond the line on all sides, so for y = 50 from 0 to 100 it covers x
    // from -7.5 up to but not including 107.5, and y from 42.5 up to 57.5. The cases sit on these
    // borders.
    std::vector<VLine> keep;
    HLine line = Horizontal(50, 0, 100, keep);
    struct Case {
        PointF point;
        bool on;
    } cases[] = {{PointF(-7.5f, 50), true},   {PointF(107.5f, 50), false}, {PointF(50, 42.5f), true},
                 {PointF(50, 57.5f), false},  {PointF(107.4f, 57.4f), true}, {PointF(-7.6f, 50), false}};
    for (const Case& c : cases)
        EXPECT_EQ(line->PointOnLine(c.point), c.on) << c.point.X << "," << c.point.Y;

    // The vertical one the same way across.
    VLine vertical(new CVerticalSeperator(20));
    HLine top(new CHorizontalSeperator(0)), bottom(new CHorizontalSeperator(30));
    vertical->SetStartSeperator(top);
    vertical->SetEndSeperator(bottom);
    // For x = 20 the band runs from 12.5 to 27.5: the left border belongs to it, the right one
    // does not.
    EXPECT_TRUE(vertical->PointOnLine(PointF(12.5f, 30)));
    EXPECT_FALSE(vertical->PointOnLine(PointF(27.5f, 15)));
    EXPECT_TRUE(vertical->IsVertical());
    EXPECT_FALSE(line->IsVertical());
}

TEST(TableSeperator, EndsFollowTheirSegmentsAndLinksDoNotOwnThem)
{
    std::vector<VLine> keep;
    HLine line = Horizontal(5, 10, 90, keep);
    PointF from, to;
    line->GetPoints(from, to);
    EXPECT_EQ(from.X, 10.0f);
    EXPECT_EQ(to.X, 90.0f);
    // Moves the end segment, not the line. The line has to report 95 without being told, because
    // it reads its ends at the moment of asking.
    keep.back()->Offset(5);
    line->GetPoints(from, to);
    EXPECT_EQ(to.X, 95.0f);

    HLine copy = line->Clone();
    // The copy points to the very same end segments instead of to copies of them; whoever clones a
    // whole grid has to link the clones anew.
    EXPECT_EQ(copy->GetStartSeperator(), line->GetStartSeperator());
    EXPECT_EQ(copy->GetPosition(), 5.0f);
    EXPECT_EQ(copy->GetLineWidth(), 3.0f);

    // A segment whose end has gone reads that end as missing.
    keep.clear();
    // The vector held the only owners. The copy made above is still alive and has the same links,
    // so this also shows that cloning adds no owner.
    EXPECT_FALSE(line->GetEndSeperator());
    // A missing end counts as position 0, and saving goes on with 0.00 for it instead of failing.
    EXPECT_EQ(line->GetEndPosition(), 0.0f);

    const std::string xml = Output([&](IORVELXMLWriter* w) { line->SaveToXML(w); });
    EXPECT_EQ(xml, "<line x1=\"0.00\" y1=\"5.00\" x2=\"0.00\" y2=\"5.00\" stroke-linecap=\"round\"/>");
}

TEST(TableCellGeometry, RectanglesFromCornersAndFromSegments)
{
    // The corners are given with the far one first. The box is put in order: left 20, top 30,
    // width 100 - 20 and height 80 - 30.
    CTableCell reversed(nullptr, 100, 80, 20, 30);
    ExpectBox(reversed, RectF(20, 30, 80, 50));

    CFrame frame(10, 20, 100, 40);
    boost::shared_ptr<CTableCell> cell = frame.Cell();
    ExpectBox(*cell, RectF(10, 20, 100, 40));
    EXPECT_EQ(cell->GetBoundingBoxCenter().X, 60.0f);
    EXPECT_TRUE(cell->GetShow());
    EXPECT_FALSE(cell->IsSelected());

    // Read live from the segments; stored only when asked.
    frame.right->Offset(50);
    // Moving the right segment from 110 to 160 widens the box to 150 with no call on the cell.
    ExpectBox(*cell, RectF(10, 20, 150, 40));

    // With one segment missing the stored box answers.
    cell->SetRightSeperator(VLine());
    // The stored box is still the one from construction, 100 wide, since the later move by 50 was
    // not stored.
    ExpectBox(*cell, RectF(10, 20, 100, 40));
    // Storing needs all four segments. With the right one gone, the old box must stay and not be
    // replaced by a partial one.
    cell->SetBoundingBoxBySeperator();
    ExpectBox(*cell, RectF(10, 20, 100, 40));
}

// The tolerance is 0.011, both for the distance from the side and for an end that stops short of a
// corner. A segment may run past the side but must not leave part of it uncovered.
TEST(TableCellGeometry, SegmentsAttachWithinTheToleranceAndOverTheWholeSide)
{
    struct Case {
        const char* name;
        float y, a, b;
        bool attaches;
    } cases[] = {
        {"0.0105 off", 10.0105f, 0, 100, true},
        {"0.0115 off", 10.0115f, 0, 100, false},
        {"half the side", 10, 50, 100, false},
        {"end within 0.011 of the corner", 10, 0.01f, 99.995f, true},
        {"end 0.02 short", 10, 0.02f, 100, false},
        {"wider than the side", 10, -50, 300, true},
    };
    for (const Case& c : cases) {
        std::vector<VLine> keep;
        HLine line = Horizontal(c.y, c.a, c.b, keep);
        // A new cell for every case, as a successful attach changes the cell. Its top side is at y
        // = 10, from x = 0 to 100.
        CTableCell cell(nullptr, 0, 10, 100, 50);
        EXPECT_EQ(cell.AttachTopSeparator(line), c.attaches) << c.name;
        EXPECT_EQ(cell.GetTopSeperator() == line, c.attaches) << c.name;
        // The bottom side is at y = 50, so the same segment must be refused there even when the
        // top took it.
        EXPECT_FALSE(cell.AttachBottomSeparator(line)) << c.name;
    }

    CTableCell cell(nullptr, 0, 10, 100, 50);
    // Owned here because the vertical segment only refers to them. They make it run from 10 to 50,
    // exactly the height of the cell.
    std::vector<HLine> ends{HLine(new CHorizontalSeperator(10)), HLine(new CHorizontalSeperator(50))};
    VLine right(new CVerticalSeperator(100));
    right->SetStartSeperator(ends[0]);
    right->SetEndSeperator(ends[1]);
    EXPECT_FALSE(cell.AttachLeftSeparator(right));
    EXPECT_TRUE(cell.AttachRightSeparator(right));
}

TEST(TableCellGeometry, NeighboursShareASegmentObject)
{
    // Two cells on one vertical segment, one above the other's corner.
    HLine top(new CHorizontalSeperator(0)), middle(new CHorizontalSeperator(50)), bottom(new CHorizontalSeperator(100));
    VLine left(new CVerticalSeperator(0)), shared(new CVerticalSeperator(100)), right(new CVerticalSeperator(200));
    for (const VLine& v : {left, shared, right}) {
        v->SetStartSeperator(top);
        v->SetEndSeperator(bottom);
    }
    // This cell has the shared segment on its right and the middle one at its bottom; the next
    // cell has them on its left and at its top. The question must give the same answer from either
    // side.
    boost::shared_ptr<CTableCell> upperLeft(new CTableCell(nullptr, left, top, shared, middle));
    boost::shared_ptr<CTableCell> lowerRight(new CTableCell(nullptr, shared, middle, right, bottom));
    EXPECT_TRUE(upperLeft->IsMyNeighbor(lowerRight));
    EXPECT_TRUE(lowerRight->IsMyNeighbor(upperLeft));
    // An empty pointer is a valid question and is answered with no.
    EXPECT_FALSE(upperLeft->IsMyNeighbor(boost::shared_ptr<CTableCell>()));

    // The same position on distinct segments is no neighbourhood.
    VLine twin(new CVerticalSeperator(100));
    twin->SetStartSeperator(top);
    twin->SetEndSeperator(bottom);
    // This cell and the upper left one also have the top and middle segments in common, but on the
    // same side of both. Only a segment that is one cell's right and the other's left, or bottom
    // and top, makes them neighbours, and here that place is taken by the twin.
    boost::shared_ptr<CTableCell> apart(new CTableCell(nullptr, twin, top, right, middle));
    EXPECT_FALSE(upperLeft->IsMyNeighbor(apart));
}

TEST_F(TableCell, ContentIsScaledToFitAndCentred)
{
    // In a 200 x 50 cell: a small square grows, a wide band shrinks.
    struct Case {
        // One factor serves both directions, the smaller of the two ratios. The square gets
        // min(200 / 20, 50 / 20) = 2.5 and becomes 50 by 50, placed at x = (200 - 50) / 2 = 75.
        // The band gets min(200 / 800, 50 / 100) = 0.25 and becomes 200 by 25, placed at y = 12.5.
        RectF content;
        RectF placed;
    } cases[] = {{RectF(500, 500, 20, 20), RectF(75, 0, 50, 50)}, {RectF(0, 0, 800, 100), RectF(0, 12.5f, 200, 25)}};
    for (const Case& c : cases) {
        CFrame frame(0, 0, 200, 50);
        boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
        cell->SetContent(Shape(c.content));
        // The content starts out with its own position and size, so the values below can only come
        // from this call.
        cell->AdjustContentPosition();
        const RectF box = RawBox(cell->GetContent());
        EXPECT_NEAR(box.X, c.placed.X, 0.01) << c.content.Width;
        EXPECT_NEAR(box.Y, c.placed.Y, 0.01) << c.content.Width;
        EXPECT_NEAR(box.Width, c.placed.Width, 0.01) << c.content.Width;
        EXPECT_NEAR(box.Height, c.placed.Height, 0.01) << c.content.Width;
    }
}

TEST_F(TableCell, APictureFitsByItsFilesPixelsNotItsBox)
{
    // A square box holding a picture of 40 x 20 pixels.
    const std::string element = mediafakes::ElementText(
        "image", {{"x", "0"}, {"y", "0"}, {"width", "300"}, {"height", "300"},
                  {"xlink:href", mediafakes::DataReference(mediafakes::PictureBytes(40, 20, qRgb(255, 0, 0)))}});
    CComPtr<IAnnotation4Base> picture = mediafakes::Load(element, nullptr);
    ASSERT_TRUE(picture != nullptr);
    ASSERT_EQ(picture->GetAnnotationType(), ANNOTATION_RASTERIMAGE);
    CFrame frame(0, 0, 100, 100);
    boost::shared_ptr<CTableCell> cell = frame.Cell();
    cell->SetContent(picture);
    cell->AdjustContentPosition();
    const RectF box = RawBox(picture);
    // The pixels give min(100 / 40, 100 / 20) = 2.5, hence 100 by 50 with 25 free above and below.
    // The square box of 300 would have filled the whole cell and distorted the picture.
    EXPECT_NEAR(box.Width, 100, 0.01);
    EXPECT_NEAR(box.Height, 50, 0.01);
    EXPECT_NEAR(box.Y, 25, 0.01);
}

TEST_F(TableCell, InkThinnerThanItsPenCountsThePenWidth)
{
    // A flat stroke: its length decides, and it is centred.
    {
        CFrame frame(0, 0, 100, 40);
        boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
        CComPtr<IAnnotation4Base> ink = Ink({PointF(0, 300), PointF(200, 300)}, 6);
        ASSERT_NEAR(RawBox(ink).Width, 200, 0.01);
        cell->SetContent(ink);
        cell->AdjustContentPosition();
        const RectF after = RawBox(ink);
        // The length sets the factor: 100 / 200 = 0.5. The cell is 40 high, so the pen does not
        // limit the size here.
        EXPECT_NEAR(after.Width, 100, 0.01);
        EXPECT_NEAR(after.X, 0, 0.01);
        // Compares the middle and not the top edge, so the check holds whatever height the flat
        // stroke ends up with.
        EXPECT_NEAR(after.Y + after.Height / 2, 20, 0.01);
    }
    // A short stroke in a low cell: its height counts as the pen's width,
    // so it does not grow until its thin side fills the cell.
    CFrame frame(0, 0, 100, 10);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    CComPtr<IAnnotation4Base> ink = Ink({PointF(0, 0), PointF(20, 0)}, 6);
    cell->SetContent(ink);
    float pen = 0;
    // Called directly to learn the width the cell counts for this ink, so that the expected factor
    // below does not rest on a fixed number.
    cell->AdjustWidthIfInkBased(pen);
    const RectF before = RawBox(ink);
    // Makes sure the case is the intended one: the pen has to be thicker than the ink box, or the
    // box height would be used and nothing would be tested.
    ASSERT_GT(pen, before.Height);
    ASSERT_LT(pen, 50.0f);
    cell->AdjustContentPosition();
    // For a box 20 wide and a pen of 6, this would be min(100 / 20, 10 / 6), about 1.67, and so a
    // width of about 33.
    const float s = std::min(100.0f / before.Width, 10.0f / pen);
    EXPECT_NEAR(RawBox(ink).Width, s * before.Width, 0.01);
    // Were the pen ignored, the thin height would set no limit and the stroke would grow to the
    // full 100.
    EXPECT_LT(RawBox(ink).Width, 99.0f);

    float unchanged = 7;
    CTableCell empty(nullptr, 0, 0, 10, 10);
    // With no content the reference argument must be left as it came in.
    empty.AdjustWidthIfInkBased(unchanged);
    EXPECT_EQ(unchanged, 7.0f);
}

TEST_F(TableCell, FormatGoesToTheContentFontOnlyWhenAsked)
{
    CFrame frame(0, 0, 200, 60);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    cell->SetContent(Text(L"Hello"));
    EXPECT_TRUE(cell->IsTextContent());
    EXPECT_FALSE(cell->IsTextInShapeContent());
    EXPECT_EQ(cell->GetCellContentType(), int(ANNOTATION_TEXT));

    CBasicCellProperty format;
    format.SetTransparency(90);
    CFontInfo big(L"Liberation Mono", 0, 36.0f, false, true, false, 0);
    format.SetFont(big);
    // With false, the transparency reaches the text at once but the font does not. The cell still
    // keeps the whole format, which the next call relies on.
    cell->PutProperty(&format, false);
    CLongProp opacity(PROPID_TRANSPARENCY);
    cell->GetContent()->GetProperty(&opacity);
    EXPECT_EQ(opacity.m_value, 90);
    CFontInfoProp font(28);
    cell->GetContent()->GetProperty(&font);
    EXPECT_NE(font.m_value.m_fSize, 36.0f);

    // A null format means the one already stored. With true its font now goes to the text, so size
    // 36 and italics arrive without being passed again.
    cell->PutProperty(nullptr, true);
    cell->GetContent()->GetProperty(&font);
    EXPECT_EQ(font.m_value.m_fSize, 36.0f);
    EXPECT_TRUE(font.m_value.m_bItalic);
}

TEST_F(TableCell, LinksAnswerOnlyForShownSelectedCells)
{
    CFrame frame(0, 0, 100, 100);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    // The file is created, empty, before the sound is set by its bare name; the test further down
    // needs the shape to report a stored path for it.
    QFile soundFile(Folder().PathOf("ring.wav"));
    ASSERT_TRUE(soundFile.open(QIODevice::WriteOnly));
    soundFile.close();
    shape->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"ring.wav")));
    shape->PutProperty(CLongProp(PROPID_ANNOTATIONID, 77));
    cell->SetContent(shape);

    // The three outputs start with recognisable values, to show whether a refused query writes to
    // them.
    CAtlString link(L"untouched"), sound;
    ANNOTATION_ID id = -5;
    // Refused because the cell is shown but not selected; the next refusal is for one that is
    // selected but hidden. Both conditions have to hold.
    EXPECT_FALSE(cell->QueryCellLink(link, sound, id));
    cell->SetSelected(true);
    cell->SetShow(false);
    EXPECT_FALSE(cell->QueryCellLink(link, sound, id));
    EXPECT_EQ(link, CAtlString(L"untouched"));

    cell->SetShow(true);
    CStringProp stored(PROPID_SOUNDPATH);
    shape->GetProperty(&stored);
    ASSERT_FALSE(stored.m_value.IsEmpty());
    EXPECT_TRUE(cell->QueryCellLink(link, sound, id));
    // A sound alone is enough for a yes. The link is then emptied, so the caller does not go on
    // with an old value.
    EXPECT_TRUE(link.IsEmpty());
    EXPECT_EQ(sound, stored.m_value);
    EXPECT_EQ(id, 77);

    // Selected but without content: there is nothing to ask, so the answer is no.
    CTableCell empty(nullptr, 0, 0, 1, 1);
    empty.SetSelected(true);
    EXPECT_FALSE(empty.QueryCellLink(link, sound, id));
}

TEST_F(TableCell, ACloneIsShownUnselectedWithItsOwnContent)
{
    CFrame frame(0, 0, 100, 100);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 100, 100));
    shape->PutProperty(CLongProp(PROPID_ANNOTATIONID, 41));
    cell->SetContent(shape);
    // Hidden and selected are the opposites of what the copy must show, so a copy that simply took
    // over these states would fail.
    cell->SetShow(false);
    cell->SetSelected(true);
    CBasicCellProperty format = *cell->GetProperty();
    format.SetSolidFillBackground(0x00FF00);
    cell->SetCellProperty(format);
    CBasicLineProperty line;
    line.SetLineThickness(9);
    cell->SetOutLineProperty(line);

    // The flag decides whether the copied content keeps its id. Keeping it suits a copy that
    // replaces the original; two contents side by side would otherwise answer to the same id.
    for (bool keepIds : {true, false}) {
        boost::shared_ptr<CTableCell> copy = cell->Clone(keepIds);
        EXPECT_TRUE(copy->GetShow());
        EXPECT_FALSE(copy->IsSelected());
        // The copy stands on the same segment objects as the original, so it follows when they
        // move until it is given others.
        EXPECT_EQ(copy->GetTopSeperator(), frame.top);
        EXPECT_TRUE(*copy->GetProperty() == format);
        EXPECT_EQ(copy->GetOutLineProperty().GetLineThickness(), 9);
        ASSERT_TRUE(copy->GetContent() != nullptr);
        EXPECT_NE(copy->GetContent().p, shape.p);
        // Starts at -1 so that an id that is not delivered cannot pass for 41.
        CLongProp id(PROPID_ANNOTATIONID, -1);
        copy->GetContent()->GetProperty(&id);
        EXPECT_EQ(id.m_value == 41, keepIds);
    }
}

TEST_F(TableCell, ACloneWhoseContentCannotBeRebuiltKeepsItsFormats)
{
    CFrame frame(0, 0, 100, 100);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    CComPtr<IAnnotation4Base> broken;
    broken.Attach(new CFakeAnnotation(Manager()));
    // Cloning a content goes through saving it, so a failing save leaves nothing to rebuild from.
    // The cell itself must still be copied, with an empty content.
    AsFake(broken)->failSave = true;
    cell->SetContent(broken);
    CBasicCellProperty format = *cell->GetProperty();
    format.SetTransparency(33);
    cell->SetCellProperty(format);

    boost::shared_ptr<CTableCell> copy = cell->Clone(true);
    EXPECT_FALSE(copy->GetContent());
    EXPECT_TRUE(*copy->GetProperty() == format);
}

TEST_F(TableCell, ContentFromXMLTakesTheFontAndTheTransparency)
{
    CFrame frame(0, 0, 200, 100);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    CBasicCellProperty format = *cell->GetProperty();
    // Set before loading, and to an unusual value, so that the loaded text can only have got its
    // 60 from the cell.
    format.SetTransparency(60);
    cell->SetCellProperty(format);

    CComPtr<IAnnotation4Base> text = Text(L"Cell", 28.0f);
    CParsedXML parsed(WriteToString(text, XSAVE_NORMAL));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(cell->LoadContentFromXML(parsed.Root(), Manager()), S_OK);
    ASSERT_TRUE(cell->IsTextContent());
    // The two values travel in opposite directions: the font goes from the loaded text into the
    // cell's format, the transparency from the cell to the text.
    EXPECT_EQ(cell->GetProperty()->GetFont().m_fSize, 28.0f);
    CLongProp opacity(PROPID_TRANSPARENCY);
    cell->GetContent()->GetProperty(&opacity);
    EXPECT_EQ(opacity.m_value, 60);

    // An element no kind reads leaves the cell as it was.
    boost::shared_ptr<TiXmlDocument> other = ParseXML("<nonsense/>");
    // An unknown element is passed over with S_OK instead of an error, and the earlier text stays
    // in place. A null element is treated the same way.
    EXPECT_EQ(cell->LoadContentFromXML(other->RootElement(), Manager()), S_OK);
    EXPECT_TRUE(cell->IsTextContent());
    EXPECT_EQ(cell->LoadContentFromXML(nullptr, Manager()), S_OK);
}

TEST_F(TableCell, XMLHoldsGeometryFormatAndContentOrARectForPlainSVG)
{
    CFrame frame(10, 20, 100, 50);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    cell->SetContent(Shape(RectF(0, 0, 10, 10)));
    // Hidden, so that the saved value 0 cannot be mistaken for a default of shown.
    cell->SetShow(false);

    CParsedXML normal(CAtlStringA(Output([&](IORVELXMLWriter* w) { cell->SaveToXML(XSAVE_NORMAL, w); }).c_str()));
    ASSERT_TRUE(normal.ok());
    EXPECT_STREQ(normal.Attr("class"), "cell");
    EXPECT_STREQ(normal.Attr("st_cellshow"), "0");
    // The position comes from the segments, which start at 10 and 20, and not from the content,
    // whose box starts at 0.
    EXPECT_STREQ(normal.Attr("x"), "10.00");
    EXPECT_STREQ(normal.Attr("height"), "50.00");
    TiXmlElement* first = normal.Root()->FirstChildElement();
    ASSERT_NE(first, nullptr);
    // The format has to be the first child, with the content following it as a sibling.
    EXPECT_STREQ(first->Value(), "st_cellset");
    EXPECT_STREQ(first->Attribute("st_cellfill"), "none");
    ASSERT_NE(first->NextSiblingElement(), nullptr);

    CParsedXML exported(CAtlStringA(Output([&](IORVELXMLWriter* w) { cell->SaveToXML(XSAVE_SVGEXPORT, w); }).c_str()));
    ASSERT_TRUE(exported.ok());
    // For export the format becomes attributes of an ordinary rect that any SVG reader can draw.
    // The private attributes disappear, the outer element has no x, and the rect has a child but
    // no sibling after it.
    TiXmlElement* rect = exported.Root()->FirstChildElement();
    ASSERT_NE(rect, nullptr);
    EXPECT_STREQ(rect->Value(), "rect");
    EXPECT_STREQ(rect->Attribute("fill"), "none");
    EXPECT_STREQ(rect->Attribute("stroke-width"), "3");
    EXPECT_EQ(rect->Attribute("st_cellfill"), nullptr);
    EXPECT_NE(rect->FirstChildElement(), nullptr);
    EXPECT_EQ(rect->NextSiblingElement(), nullptr);
    EXPECT_EQ(exported.Root()->Attribute("x"), nullptr);

    // A null writer is no error; the call simply has nothing to write to.
    EXPECT_EQ(cell->SaveToXML(XSAVE_NORMAL, nullptr), S_OK);
}

TEST_F(TableCell, TextExportsAsASpanInTheCellFont)
{
    CFrame frame(0, 0, 200, 60);
    boost::shared_ptr<CTableCell> cell = frame.Cell(Manager());
    cell->SetContent(Text(L"a<b & c"));
    CBasicCellProperty format;
    CFontInfo font(L"Liberation Serif", 0, 12.7f, true, false, false, 0);
    font.m_bSuperscript = true;
    format.SetFont(font);
    cell->SetCellProperty(format);

    const std::string html = Output([&](IORVELXMLWriter* w) { cell->WriteTextContentToHTML(w); });
    // The size 12.7 is cut to 12 and not rounded to 13. The style attribute stands in single
    // quotes, the font name is wrapped in &quot;, and the text has its < and & escaped so that it
    // cannot be read as markup.
    EXPECT_EQ(html, "<span style='font-family:&quot;Liberation Serif&quot;;font-size:12pt;position:relative;"
                    "mso-text-raise:30%'><b>a&lt;b &amp; c</b></span>");
    // A caller may run both writers on any cell: the one that does not suit the content writes
    // nothing.
    EXPECT_EQ(Output([&](IORVELXMLWriter* w) { cell->WriteNonTextContentToHTML(w); }), "");

    font.m_bSuperscript = false;
    font.m_bSubscript = true;
    font.m_bBold = false;
    font.m_bItalic = font.m_bUnderline = true;
    format.SetFont(font);
    cell->SetCellProperty(format);
    const std::string sub = Output([&](IORVELXMLWriter* w) { cell->WriteTextContentToHTML(w); });
    // Only the tail is compared, as the font part is covered above. A subscript is lowered by 25%,
    // bold is gone, and the underline sits inside the italics.
    EXPECT_NE(sub.find("mso-text-raise:-25%'><i><u>a&lt;b &amp; c</u></i></span>"), std::string::npos) << sub;
}

TEST_F(TableCell, OtherContentExportsAsAPictureNeverEnlarged)
{
    // The factor is capped at 1: the first shape could grow five times in a 200 by 100 cell but
    // stays 40 by 20. The second is reduced by 200 / 400 = 0.5 to 200 by 50.
    struct Case {
        RectF content;
        int width, height;
    } cases[] = {{RectF(0, 0, 40, 20), 40, 20}, {RectF(0, 0, 400, 100), 200, 50}};
    for (const Case& c : cases) {
        CTableCell cell(Manager(), 0, 0, 200, 100);
        cell.SetContent(Shape(c.content));
        const std::string html = Output([&](IORVELXMLWriter* w) { EXPECT_EQ(cell.WriteNonTextContentToHTML(w), S_OK); });
        CParsedXML parsed(CAtlStringA(html.c_str()));
        ASSERT_TRUE(parsed.ok()) << html;
        EXPECT_STREQ(parsed.Attr("style"), "align:center;vertical-align:center");
        TiXmlElement* img = parsed.Root()->FirstChildElement("img");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(std::stoi(img->Attribute("width")), c.width);
        EXPECT_EQ(std::stoi(img->Attribute("height")), c.height);
        const std::string src = img->Attribute("src");
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix. It is fatal because the next line cuts the string by a fixed length.
        ASSERT_EQ(src.rfind("file:///", 0), 0u) << src;
        // Cuts 7 of the 8 characters of the prefix, so the last slash remains as the start of an
        // absolute path.
        const QString path = QString::fromStdString(src.substr(7));
        QImage picture(path, "PNG");
        // The file must hold exactly as many pixels as the tag states, or the reader of the HTML
        // would scale the picture again.
        EXPECT_EQ(picture.width(), c.width) << src;
        EXPECT_EQ(picture.height(), c.height) << src;
        // The export leaves its picture on disk for whoever reads the HTML, so the test removes
        // it; the pixels have already been loaded by then.
        QFile::remove(path);
        EXPECT_EQ(Output([&](IORVELXMLWriter* w) { cell.WriteTextContentToHTML(w); }), "");
    }
}
