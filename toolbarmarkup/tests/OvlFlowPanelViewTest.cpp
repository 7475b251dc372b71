/*
 * Checks where a flow panel view puts its children and how large it makes itself. A fixture parses
 * panel markup into a model and binds a view to it under a 500 x 500 top view, and the tests read
 * positions and sizes back as short strings such as "2,13" and "9x35". Layout follows a cursor
 * that starts at the margin and moves on by child length plus spacing, while a child placed along
 * the flow by a fraction leaves that cursor alone. Adding, inserting, removing and resizing lay
 * the children out again, so positions are read straight after the call.
 */
#include "OvlViewTestSupport.h"

#include "OvlFlowPanelModel.h"
#include "OvlFlowPanelView.h"
#include "OvlImageModel.h"
#include "OvlImageView.h"
#include "OvlSeparatorModel.h"
#include "OvlSeparatorView.h"

#include <gmock/gmock.h>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

// The top view is declared before the flow view, so the fixture releases the flow view first and
// its parent still exists at that moment. The picture is registered as "r", without the hash that
// the markup puts in front.
struct FlowFixture {
    explicit FlowFixture(const std::string& xml) : controller(new RecordingController)
    {
        controller->images["r"] = solidImage(Qt::red);
        flow = bind<OvlFlowPanelView>(model<OvlFlowPanelModel>(xml.c_str()), controller, &top);
    }
    // The view locations of the children, in child order.
    std::vector<std::string> places() const
    {
        std::vector<std::string> result;
        for (const boost::shared_ptr<OvlWidgetView>& child : *flow->WidgetViews())
            result.push_back(text(child->GetViewLocation()));
        return result;
    }
    // Binds the view without a parent; the flow view becomes its parent when the child is added or
    // inserted.
    boost::shared_ptr<OvlWidgetView> image(float width, float height, float x = 0, float y = 0) const
    {
        boost::shared_ptr<OvlImageModel> made(new OvlImageModel);
        made->SetSource(L"#r");
        made->SetRect(x, y, width, height);
        return bind<OvlImageView>(made, controller);
    }

    TopView top{500, 500};
    boost::shared_ptr<RecordingController> controller;
    boost::shared_ptr<OvlFlowPanelView> flow;
};

// Qt formats a plain %1 in the C locale, so 0.5 is written with a point whatever the system locale
// is. That matters because positions between 0 and 1 are taken as fractions of the panel.
std::string imageXml(float width, float height, float x = 0, float y = 0)
{
    return QString("<Image source='#r' fWidth='%1' fHeight='%2' fX='%3' fY='%4'/>")
        .arg(width)
        .arg(height)
        .arg(x)
        .arg(y)
        .toStdString();
}

} // namespace

// Down: the second child starts at 2 + 10 + 1 = 13, and the panel needs 2 + 10 + 1 + 20 + 2 = 35.
// Up and left run from the far edge, so the first child goes to 35 - 2 - 10 = 23 in the upward
// flow. Child order stays the same in both.
TEST(OvlFlowPanelViewLayout, ChildrenFlowInTheirDirectionWithMarginAndSpacing)
{
    struct Case {
        const char* direction;
        std::vector<std::string> places;
        const char* size;
    };
    const Case cases[] = {
        {"down", {"2,2", "2,13"}, "9x35"},
        {"up", {"2,23", "2,2"}, "9x35"},
        {"right", {"2,2", "8,2"}, "15x24"},
        {"left", {"8,2", "2,2"}, "15x24"},
    };
    for (const Case& c : cases) {
        FlowFixture fixture(std::string("<FlowPanel direction='") + c.direction + "' fMargin='2' fSpacing='1'>" +
                            imageXml(5, 10) + imageXml(5, 20) + "</FlowPanel>");
        EXPECT_EQ(fixture.places(), c.places) << c.direction;
        EXPECT_EQ(text(fixture.flow->GetSize()), c.size) << c.direction;
        EXPECT_EQ(fixture.flow->GetWidgetModel()->GetWidth(), 0.0f) << "no growth was needed";
    }
}

// The first child stands at margin plus model position, 2 + 3 and 2 + 4. Its Y also pushes the
// cursor, so the second starts at 2 + 4 + 10 + 1 = 17, but its X does not carry over.
TEST(OvlFlowPanelViewLayout, ModelPositionsOffsetFlowingChildrenAndTheCursor)
{
    FlowFixture fixture("<FlowPanel direction='down' fMargin='2' fSpacing='1'>" + imageXml(5, 10, 3, 4) +
                        imageXml(5, 10) + "</FlowPanel>");
    EXPECT_THAT(fixture.places(), ElementsAre("5,6", "2,17"));
}

// With a width set, growth follows the far edge of the last child: 2 + 10 + 1 + 10 = 23. The grown
// width is stored in the model, which is why it stays after a child is removed.
TEST(OvlFlowPanelViewLayout, ThePanelGrowsAlongTheFlowOnlyAndNeverShrinks)
{
    FlowFixture fixture("<FlowPanel fWidth='10' fHeight='20' fMargin='2' fSpacing='1'>" + imageXml(10, 10) +
                        imageXml(10, 10) + "</FlowPanel>");
    // No margin after the last child and no spacing counted.
    EXPECT_EQ(fixture.flow->GetWidgetModel()->GetWidth(), 23.0f);
    EXPECT_EQ(fixture.flow->GetWidgetModel()->GetHeight(), 20.0f);
    fixture.flow->RemoveSubView((*fixture.flow->WidgetViews())[0], false);
    EXPECT_THAT(fixture.places(), ElementsAre("2,2"));
    EXPECT_EQ(fixture.flow->GetWidth(), 23.0f);

    // Taller children than the panel do not make it taller in a horizontal flow.
    FlowFixture tall("<FlowPanel fWidth='100' fHeight='5' fMargin='2'>" + imageXml(10, 30) + "</FlowPanel>");
    EXPECT_EQ(tall.flow->GetHeight(), 5.0f);
}

// The width is 3 + 10 + 2 + 20 + 3 = 38 and the height is the tallest child plus both margins, 10
// + 6 = 16. Unlike growth from a set width, this does count the margin after the last child.
TEST(OvlFlowPanelViewLayout, AnUnsizedPanelTakesItsChildrenWithTwiceTheMargin)
{
    FlowFixture fixture("<FlowPanel fMargin='3' fSpacing='2'>" + imageXml(10, 10) + imageXml(20, 5) + "</FlowPanel>");
    EXPECT_THAT(fixture.places(), ElementsAre("3,3", "15,3"));
    EXPECT_EQ(text(fixture.flow->GetPreferredSize()), "38x16");
    EXPECT_EQ(text(fixture.flow->GetSize()), "38x16");
}

// An X fraction gives the left edge, except that exactly 0.5 across a downward flow centres. A Y
// fraction gives the child's centre: 0.05 of 40 is 2, less half of 10 is -3, which is raised to 0.
// The upper limit across the flow is 40 - 2 - 10 = 28.
TEST(OvlFlowPanelViewLayout, FractionalPositionsAcrossAndAlongTheFlow)
{
    struct Case {
        const char* direction;
        float x, y;
        const char* place;
    };
    // Panel 40 x 40, margin 2, child 10 x 10.
    const Case cases[] = {
        {"down", 0.5f, 0, "15,2"},    // exactly a half centres
        {"down", 0.25f, 0, "10,2"},   // any other fraction places the left edge
        {"down", 0.95f, 0, "28,2"},   // pulled in to keep the margin
        {"down", 0, 0.5f, "0,15"},    // along the flow: the centre, cursor untouched
        {"down", 0, 0.05f, "0,0"},    // raised to 0
        {"right", 0, 0.5f, "2,15"},
        {"right", 0, 0.25f, "2,5"},   // the centre at a quarter
        {"right", 0, 0.9f, "2,28"},   // does not fit below: pulled up to H - (h + margin)
        {"right", 0.25f, 3, "10,3"},  // along the flow: the left edge, at the model's Y
        {"right", 0.9f, 0, "28,0"},
    };
    for (const Case& c : cases) {
        FlowFixture fixture(std::string("<FlowPanel direction='") + c.direction +
                            "' fWidth='40' fHeight='40' fMargin='2'>" + imageXml(10, 10, c.x, c.y) + "</FlowPanel>");
        EXPECT_THAT(fixture.places(), ElementsAre(c.place)) << c.direction << " " << c.x << "," << c.y;
    }

    // A child placed along the flow by a fraction leaves the cursor where it was.
    FlowFixture shared("<FlowPanel fWidth='40' fHeight='40' fMargin='2' fSpacing='1'>" + imageXml(10, 10, 0.5f) +
                       imageXml(5, 5) + "</FlowPanel>");
    // Half the width along a horizontal flow is the left edge, 20, and not a centred 15.
    EXPECT_THAT(shared.places(), ElementsAre("20,0", "2,2"));
}

// Centring uses the full panel size across the flow, (40 - 10) / 2 = 15 and (40 - 20) / 2 = 10,
// while the cursor along the flow runs as usual.
TEST(OvlFlowPanelViewLayout, CentreAlignmentCentresAcrossTheFlow)
{
    FlowFixture vertical("<FlowPanel direction='down' align='center' fWidth='40' fHeight='60' fMargin='2' "
                         "fSpacing='1'>" +
                         imageXml(10, 10) + imageXml(20, 10) + "</FlowPanel>");
    EXPECT_THAT(vertical.places(), ElementsAre("15,2", "10,13"));
    FlowFixture horizontal("<FlowPanel align='center' fWidth='60' fHeight='40' fMargin='2'>" + imageXml(10, 10) +
                           "</FlowPanel>");
    EXPECT_THAT(horizontal.places(), ElementsAre("2,15"));
    FlowFixture left("<FlowPanel align='left' fWidth='60' fHeight='40' fMargin='2'>" + imageXml(10, 10) +
                     "</FlowPanel>");
    EXPECT_THAT(left.places(), ElementsAre("2,2"));
}

// The separator's length is the panel's full 40, with no margin taken off, and its thickness of 10
// moves the cursor from 12 to 22.
TEST(OvlFlowPanelViewLayout, SeparatorsTakeTheirThicknessAlongAndThePanelAcross)
{
    FlowFixture vertical("<FlowPanel direction='down' fWidth='40' fHeight='80' fMargin='2'>" + imageXml(10, 10) +
                         "<Separator/>" + imageXml(10, 10) + "</FlowPanel>");
    boost::shared_ptr<OvlWidgetView> separator = (*vertical.flow->WidgetViews())[1];
    EXPECT_EQ(text(separator->GetSize()), "40x10");
    EXPECT_THAT(vertical.places(), ElementsAre("2,2", "2,12", "2,22"));

    FlowFixture horizontal("<FlowPanel fWidth='80' fHeight='30'><Separator/></FlowPanel>");
    EXPECT_EQ(text((*horizontal.flow->WidgetViews())[0]->GetSize()), "10x30");
    EXPECT_EQ(OvlFlowPanelView::SEPARATOR_SIZE, 10.0f);
}

TEST(OvlFlowPanelViewLayout, AnUnknownDirectionFlowsHorizontallyWithoutFractions)
{
    FlowFixture fixture("<FlowPanel fWidth='40' fHeight='40' fMargin='2'/>");
    // Zero matches none of the four directions. The 0.5 then counts as a plain offset, 2 + 0.5 =
    // 2.5, and the separator gets no size because no flow axis is known.
    fixture.flow->GetFlowPanelModel()->SetDirection(DirectionType(0));
    fixture.flow->AddSubView(fixture.image(10, 10, 0.5f, 0.5f));
    fixture.flow->AddSubView(bind<OvlSeparatorView>(boost::make_shared<OvlSeparatorModel>(), fixture.controller));
    EXPECT_THAT(fixture.places(), ElementsAre("2.5,2.5", "12.5,2"));
    EXPECT_EQ(text((*fixture.flow->WidgetViews())[1]->GetSize()), "0x0");
}

// Note the argument order: InsertSubView takes the index first, InsertView takes it last. An index
// of -4 becomes 0 and 99 becomes the end, giving widths 3, 5, 10, 3 and so positions 1, 5, 11 and
// 22.
TEST(OvlFlowPanelViewChildren, EveryChangeLaysOutAgain)
{
    FlowFixture fixture("<FlowPanel fMargin='1' fSpacing='1'>" + imageXml(10, 10) + "</FlowPanel>");
    boost::shared_ptr<OvlWidgetView> second = fixture.image(5, 5);
    fixture.flow->InsertSubView(0, second);
    EXPECT_THAT(fixture.places(), ElementsAre("1,1", "7,1"));
    EXPECT_EQ(second->Parent(), fixture.flow.get());

    // Inserting without the duplicate rule, at a clamped index.
    fixture.flow->InsertView(fixture.image(3, 3), -4);
    fixture.flow->InsertView(fixture.image(3, 3), 99);
    EXPECT_THAT(fixture.places(), ElementsAre("1,1", "5,1", "11,1", "22,1"));
    fixture.flow->InsertView(boost::shared_ptr<OvlWidgetView>(), 0);
    EXPECT_EQ(fixture.flow->WidgetViews()->size(), 4u);

    // Past the end appends.
    boost::shared_ptr<OvlWidgetView> last = fixture.image(2, 2);
    fixture.flow->InsertSubView(10, last);
    EXPECT_THAT(fixture.places(), ElementsAre("1,1", "5,1", "11,1", "22,1", "26,1"));
    EXPECT_EQ(fixture.flow->WidgetViews()->back(), last);

    // Removing lays out again, whether or not the view was a child.
    fixture.flow->RemoveSubView(second.get(), false);
    EXPECT_THAT(fixture.places(), ElementsAre("1,1", "5,1", "16,1", "20,1"));

    // A fraction of the width follows a new size.
    FlowFixture sized("<FlowPanel fWidth='40' fHeight='40'>" + imageXml(10, 10, 0.5f) + "</FlowPanel>");
    // The fraction is worked out anew from the model on each layout, so half of 80 gives 40 where
    // the old width gave 20.
    sized.flow->SetSize(80, 40);
    EXPECT_THAT(sized.places(), ElementsAre("40,0"));

    // Without a flow model nothing is added.
    OvlFlowPanelView unbound;
    unbound.AddSubView(fixture.image(1, 1));
    unbound.InsertSubView(0, fixture.image(1, 1));
    EXPECT_TRUE(unbound.WidgetViews()->empty());
    EXPECT_EQ(text(unbound.GetPreferredSize()), "0x0");
}
