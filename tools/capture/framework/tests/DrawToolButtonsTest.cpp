// Drawing-tool buttons: the numbers, tooltips and icons they take from
// their tool, where the pen's sample stroke and the shape's preview are
// drawn and how wide, and which mouse actions reach the controller.
#include "AnnotToolButton.h"
#include "DrawToolButton.h"
#include "PenButton.h"
#include "ShapeButton.h"

#include "BaseController.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationTestSupport.h"
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace
{

// What one drawn copy of a tool's object went through before it was drawn.
struct DrawnCopy {
    std::vector<std::string> strokeCalls;
    std::vector<PointF> strokePoints;
    RectF position;
    LONG widthPut = -1; // -1: no width was put
};

std::vector<DrawnCopy>& Drawn()
{
    static std::vector<DrawnCopy> drawn;
    return drawn;
}

// An object that records the stroke drawn into it, its placement and the
// width put on it, and answers its line width when it has one.
class CRecordingAnnotation : public CFakeAnnotation
{
public:
    CRecordingAnnotation(ITempFileManager* manager, ANNOTATION_TYPE type, LONG width)
        : CFakeAnnotation(manager, type), m_width(width)
    {
    }

    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned, float) override
    {
        return Stroke("down", x, y);
    }
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned, float, tagRECT*) override
    {
        return Stroke("move", x, y);
    }
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float) override { return Stroke("up", x, y); }
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override
    {
        m_copy.position = RectF(left, top, right - left, bottom - top);
        CFakeAnnotation::put_RawPosition(left, top, right, bottom, follow);
    }
    using CFakeAnnotation::put_RawPosition;
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const auto* width = PropAs<CLongProp>(property);
        if (width && property.GetPropertyID() == PROPID_LINETHICKNESS)
        {
            m_copy.widthPut = width->m_value;
            return S_OK;
        }
        return CFakeAnnotation::StoreProperty(property);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property && property->GetPropertyID() == PROPID_LINETHICKNESS && m_width >= 0)
            return AnswerProp<CLongProp>(property, m_width);
        return CFakeAnnotation::GetProperty(property);
    }
    using CFakeAnnotation::DrawAnnotation;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override
    {
        Drawn().push_back(m_copy);
        return S_OK;
    }

private:
    HRESULT Stroke(const char* call, float x, float y)
    {
        m_copy.strokeCalls.push_back(call);
        m_copy.strokePoints.push_back(PointF(x, y));
        return S_OK;
    }

    LONG m_width;
    DrawnCopy m_copy;
};

class AnnotToolRecorder : public CBaseController
{
public:
    void OnAnnotToolClick(CToolView* view) override { calls.push_back({"click", view}); }
    void OnAnnotToolDblClick(CToolView* view) override { calls.push_back({"double", view}); }
    std::vector<std::pair<std::string, CToolView*>> calls;
};

// Tools whose objects, and every copy of them, are recording objects of
// the given kind and line width (-1: without the property).
class DrawToolButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        Drawn().clear();
    }
    void TearDown() override { RegisterBuiltInAnnotationKinds(); }

    static void UseObjects(ANNOTATION_TYPE type, LONG width = -1)
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [type, width](ITempFileManager* manager) -> IAnnotation4Base* {
            return new CRecordingAnnotation(manager, type, width);
        });
    }
    static CDrawToolModel* Tool(int size, unsigned int toolId)
    {
        return new CDrawToolModel(size, toolId, CAtlString(L"<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"));
    }
};

// Left, top, right, bottom.
std::vector<float> Box(const RectF& r) { return {r.X, r.Y, r.X + r.Width, r.Y + r.Height}; }

void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(DrawToolButtons, TheSampleStrokeFillsTheIconBoxAndMovesWithThePress)
{
    UseObjects(ANNOTATION_PEN);
    std::unique_ptr<CDrawToolModel> model(Tool(35, 115));
    ASSERT_TRUE(model->GetAnnotation());
    CPenButton button(model.get(), nullptr);
    EXPECT_EQ(button.iconSize(), QSize(29, 29));
    EXPECT_TRUE(button.icon().isNull()) << "the push button paints no picture of its own";

    button.grab();
    button.setDown(true);
    button.grab();
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Box(Drawn()[0].position), std::vector<float>({5, 5, 28, 28})) << "(5, 5) to (28, 28)";
    EXPECT_EQ(Box(Drawn()[1].position), std::vector<float>({6, 6, 29, 29})) << "(6, 6) to (29, 29) while pressed";

    const DrawnCopy& copy = Drawn()[0];
    std::vector<std::string> calls{"down"};
    calls.insert(calls.end(), 8, "move");
    calls.push_back("up");
    EXPECT_EQ(copy.strokeCalls, calls);
    ASSERT_EQ(copy.strokePoints.size(), 10u);
    EXPECT_FLOAT_EQ(copy.strokePoints[0].X, 10.0f);
    EXPECT_NEAR(copy.strokePoints[0].Y, 24.23, 0.01);
    EXPECT_NEAR(copy.strokePoints[6].Y, 25.0, 0.01);
    EXPECT_FLOAT_EQ(copy.strokePoints[9].X, 19.0f);
    EXPECT_NEAR(copy.strokePoints[9].Y, 24.85, 0.01);
}

// The test pen icon is a 4 by 4 green square; in a 35-pixel button (icon
// size 29) it lands 3 + 1 pixels in, one more while pressed.
TEST_F(DrawToolButtons, ThePenIconIsDrawnCentredOverTheStrokeAndMovesWithThePress)
{
    UseObjects(ANNOTATION_PEN);
    std::unique_ptr<CDrawToolModel> model(Tool(35, 115));
    CPenButton button(model.get(), nullptr);
    const QRgb green = qRgb(0, 255, 0);
    const QImage up = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    button.setDown(true);
    const QImage down = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(up.pixel(4, 4), green);
    EXPECT_EQ(up.pixel(7, 7), green);
    EXPECT_NE(up.pixel(8, 8), green);
    EXPECT_NE(down.pixel(4, 4), green);
    EXPECT_EQ(down.pixel(8, 8), green);
}

TEST_F(DrawToolButtons, TheSampleIsThickerForHighlightersAndFancyPens)
{
    const struct {
        ANNOTATION_TYPE type;
        LONG width;
    } cases[] = {{ANNOTATION_PEN, 2}, {ANNOTATION_HILIGHTER, 4}, {ANNOTATION_FANCYPEN, 4}, {ANNOTATION_SHAPE, 2}};
    for (const auto& c : cases)
    {
        Drawn().clear();
        UseObjects(c.type);
        std::unique_ptr<CDrawToolModel> model(Tool(35, 115));
        CPenButton button(model.get(), nullptr);
        button.grab();
        ASSERT_EQ(Drawn().size(), 1u) << c.type;
        EXPECT_EQ(Drawn()[0].widthPut, c.width) << c.type;
    }
}

TEST_F(DrawToolButtons, AHighlighterGoesByItsOwnNumberAndShowsThePenIcon)
{
    AnnotToolRecorder controller;
    controller.AddString(111, L"Pen");
    controller.AddString(327, L"Highlighter");
    controller.AddString(501, L"Square");
    const struct {
        ANNOTATION_TYPE type;
        unsigned int toolId;
        const char* tooltip;
        int icon;
    } cases[] = {
        {ANNOTATION_HILIGHTER, 111, "Highlighter", 111},
        {ANNOTATION_PEN, 111, "Pen", 111},
        {ANNOTATION_PEN, 327, "Highlighter", 111},
        {ANNOTATION_PEN, 115, "", 111},
        {ANNOTATION_SHAPE, 501, "Square", 0},
        {ANNOTATION_SHAPE, 504, "", 504},
        {ANNOTATION_SHAPE, 505, "", 0},
    };
    for (const auto& c : cases)
    {
        UseObjects(c.type);
        std::unique_ptr<CDrawToolModel> model(Tool(35, c.toolId));
        CAnnotToolButton button(model.get(), &controller);
        EXPECT_EQ(button.ToolTipText(), QString(c.tooltip)) << c.toolId;
        EXPECT_EQ(button.IconNumber(), c.icon) << c.toolId;
        EXPECT_TRUE(button.isCheckable());
    }
}

TEST_F(DrawToolButtons, AShapePreviewFillsTheButtonWithALineOfAtMostThree)
{
    const struct {
        LONG width;
        LONG widthPut;
    } cases[] = {{8, 3}, {4, 3}, {3, -1}, {1, -1}, {-1, -1}};
    for (const auto& c : cases)
    {
        Drawn().clear();
        UseObjects(ANNOTATION_SHAPE, c.width);
        std::unique_ptr<CDrawToolModel> model(Tool(40, 504));
        CShapeButton button(model.get(), nullptr);
        button.grab();
        ASSERT_EQ(Drawn().size(), 1u) << c.width;
        EXPECT_EQ(Drawn()[0].widthPut, c.widthPut) << "line width " << c.width;
        EXPECT_EQ(Box(Drawn()[0].position), std::vector<float>({6, 6, 34, 34})) << "(6, 6) to (34, 34)";
    }
}

TEST_F(DrawToolButtons, WithoutAnObjectNothingIsDrawn)
{
    std::unique_ptr<CDrawToolModel> none(new CDrawToolModel(35, 106, CAtlString(L"<rect/>")));
    ASSERT_FALSE(none->GetAnnotation()) << "tool 106 builds no object";
    CPenButton pen(none.get(), nullptr);
    CShapeButton shape(none.get(), nullptr);
    pen.grab();
    shape.grab();
    CPenButton modelless(nullptr, nullptr);
    modelless.grab();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawToolButtons, ARightClickActsAsADoubleClickAndOnlyALeftReleaseClicks)
{
    UseObjects(ANNOTATION_PEN);
    AnnotToolRecorder controller;
    std::unique_ptr<CDrawToolModel> model(Tool(35, 111));
    CPenButton button(model.get(), &controller);

    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5));
    QCoreApplication::sendEvent(&button, &rightClick);
    Send(&button, QEvent::MouseButtonPress, Qt::RightButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_FALSE(button.isDown());
    ASSERT_EQ(controller.calls.size(), 1u);
    EXPECT_EQ(controller.calls[0], std::make_pair(std::string("double"), static_cast<CToolView*>(&button)));

    controller.calls.clear();
    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(button.isDown());
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(button.isDown());
    Send(&button, QEvent::MouseButtonDblClick, Qt::LeftButton);
    ASSERT_EQ(controller.calls.size(), 2u);
    EXPECT_EQ(controller.calls[0].first, "click");
    EXPECT_EQ(controller.calls[1].first, "double");
    EXPECT_FALSE(button.isChecked()) << "a click never checks the button";
}

TEST_F(DrawToolButtons, AnOtherDrawingToolShowsItsNumberAndIgnoresClicks)
{
    class ClickRecorder : public CBaseController
    {
    public:
        void OnButtonClick(CButtonBase*) override { ++clicks; }
        void OnAnnotToolClick(CToolView*) override { ++clicks; }
        int clicks = 0;
    } controller;
    std::unique_ptr<CDrawToolModel> model(new CDrawToolModel(35, 200, CAtlString()));
    CDrawToolButton button(model.get(), &controller);
    EXPECT_EQ(button.model, model.get());
    EXPECT_EQ(button.size(), QSize(35, 35));
    EXPECT_TRUE(button.ToolTipText().isEmpty());
    const QImage icon200 = QIcon(":200").pixmap(4, 4).toImage();
    ASSERT_FALSE(icon200.isNull());
    EXPECT_EQ(button.icon().pixmap(4, 4).toImage(), icon200);
    button.click();
    EXPECT_EQ(controller.clicks, 0);
}

} // namespace
