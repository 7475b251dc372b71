// Text read from an editor and drawn from its model: the drawn glyphs stand
// where the editor showed them, also after the model went through its saved
// form and came back into an editor.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "SDGraphicsContext.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

namespace {

// One run of text in one font; sizes from the standard list, so that the
// saved form gives them back unchanged.
struct Typed {
    const wchar_t* text;
    float points;
    bool italic;
    bool bold;
};

const Typed kNone{L"", 0, false, false};

struct InkCase {
    const char* name;
    Typed first;
    Typed second; // continues the line in another font; kNone: nothing
    float zoom;
};

void PrintTo(const InkCase& c, std::ostream* out)
{
    *out << c.name;
}

const QSize kArea(900, 300);
// Room on the left for glyphs that reach before their pen position.
const QPoint kOffset(40, 20);

QRect DarkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Blank()
{
    QImage image(kArea + QSize(kOffset.x(), kOffset.y()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The glyphs as the editor lays them out, in its viewport's pixels.
QRect EditorInk(QTextEdit& editor)
{
    QTextDocument* document = editor.document();
    // A hidden editor does not finish laying out text loaded into it.
    document->markContentsDirty(0, document->characterCount());
    QImage image = Blank();
    {
        QPainter painter(&image);
        painter.translate(kOffset);
        document->drawContents(&painter);
    }
    return DarkBox(image);
}

// The model drawn as the page draws it, at the editor's zoom.
QRect ModelInk(const CTextProperties& model, float zoom)
{
    QImage image = Blank();
    {
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&image));
        gc->TranslateTransform(float(kOffset.x()), float(kOffset.y()));
        gc->ScaleTransform(zoom, zoom);
        model.Render(gc, RectF(-5000, -5000, 10000, 10000), 5000, 5000, 255, 0);
    }
    return DarkBox(image);
}

void Prepare(QTextEdit& editor)
{
    editor.setGeometry(0, 0, kArea.width(), kArea.height());
    editor.setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor.setLineWrapColumnOrWidth(kArea.width());
}

void Type(QTextEdit& editor, const Typed& typed, float zoom)
{
    CFontInfo font(L"Liberation Sans", 0, typed.points, typed.bold, typed.italic, false, 0x000000);
    CTSpan run;
    run.m_strText = typed.text;
    run.m_FontInfo = font;
    run.AddToEditControl(HandleFromEditor(&editor), 0, &font, zoom);
}

// The model's saved form read back into a new model, as a lesson saved and
// opened again.
std::unique_ptr<CTextProperties> SavedAndOpened(const CTextProperties& model)
{
    IORVELXMLWriter* writer = NewStringWriter();
    writer->startElement("text");
    model.GenerateSVG(writer);
    writer->endElement("text");
    const std::string xml = writer->get_output().GetString();
    writer->Release();
    boost::shared_ptr<TiXmlDocument> document = ParseXML(xml.c_str());
    std::unique_ptr<CTextProperties> opened(new CTextProperties);
    EXPECT_EQ(opened->LoadFromSVG(document->RootElement()), S_OK) << xml;
    return opened;
}

class TextInkPlacement : public ::testing::TestWithParam<InkCase>
{
protected:
    void SetUp() override { EnsureWidgetApplication(); }
};

} // namespace

// Typed at the editor's zoom, read, drawn: the ink begins where the editor's
// first glyph began, not one side bearing further right, and a run in
// another font keeps its place beside the first. Saved and opened again, the
// text draws in the same place; loaded into an editor again, as when it is
// edited once more, the editor shows it there too.
TEST_P(TextInkPlacement, DrawnTextStandsWhereTheEditorShowedIt)
{
    const InkCase& c = GetParam();
    QTextEdit editor;
    Prepare(editor);
    Type(editor, c.first, c.zoom);
    if (c.second.text[0] != 0)
        Type(editor, c.second, c.zoom);
    const QRect typed = EditorInk(editor);
    ASSERT_FALSE(typed.isEmpty());

    std::unique_ptr<CTextProperties> model(new CTextProperties);
    ASSERT_EQ(model->CreateFromRichEditControl(HandleFromEditor(&editor), c.zoom), S_OK);
    const QRect drawn = ModelInk(*model, c.zoom);
    EXPECT_NEAR(typed.left(), drawn.left(), 1);
    EXPECT_NEAR(typed.right(), drawn.right(), 1);

    std::unique_ptr<CTextProperties> opened = SavedAndOpened(*model);
    const QRect reopened = ModelInk(*opened, c.zoom);
    EXPECT_NEAR(drawn.left(), reopened.left(), 1);
    EXPECT_NEAR(drawn.right(), reopened.right(), 1);

    QTextEdit again;
    Prepare(again);
    ASSERT_EQ(opened->SendToRichEditControl(HandleFromEditor(&again), nullptr, c.zoom, 0), S_OK);
    const QRect shown = EditorInk(again);
    EXPECT_NEAR(reopened.left(), shown.left(), 1);
    EXPECT_NEAR(reopened.right(), shown.right(), 1);
}

const Typed kHello36Bold{L"Hello", 36, false, true};
const Typed kJam36Italic{L"jam", 36, true, false};
const Typed kHi48{L"Hi", 48, false, false};

INSTANTIATE_TEST_SUITE_P(
    Letters, TextInkPlacement,
    ::testing::Values(
        InkCase{"H_16pt_at_zoom_2", {L"Hello", 16, false, false}, kNone, 2},
        InkCase{"H_48pt", {L"Hello", 48, false, false}, kNone, 1},
        InkCase{"l_36pt_at_zoom_1_5", {L"lamp", 36, false, false}, kNone, 1.5f},
        InkCase{"italic_j_48pt", {L"jolly", 48, true, false}, kNone, 1},
        InkCase{"bold_H_after_W", {L"Wing ", 36, false, false}, kHello36Bold, 1},
        InkCase{"italic_j_after_H_at_zoom_2", {L"Hot ", 28, false, false}, kJam36Italic, 2},
        InkCase{"H_after_italic_f", {L"Chef", 48, true, false}, kHi48, 1}),
    [](const ::testing::TestParamInfo<InkCase>& info) { return std::string(info.param.name); });

// Text elements as lessons saved before hold them: a run's x is where its
// ink begins, its first glyph's bearing included; a run without x continues
// the one before. Opened, such a text draws where the editor shows it when
// it is edited again.
TEST(TextInkPlacementOfStoredText, ALessonSavedBeforeDrawsWhereTheEditorShowsIt)
{
    EnsureWidgetApplication();
    const char* const stored[] = {
        "<text editwidth=\"200.62\" editheight=\"89.00\" forcewidth=\"0\" textdirection=\"0\">"
        "<tspan justification=\"left\" bullet=\"0\"><tspan>"
        "<tspan x=\"9.00\" y=\"65.00\" textLength=\"152.62\" font-family=\"Liberation Sans\" "
        "font-size=\"64.00\" fill=\"#000000\">Hello</tspan>"
        "</tspan></tspan></text>",
        "<text editwidth=\"289.20\" editheight=\"68.00\" forcewidth=\"0\" textdirection=\"0\">"
        "<tspan justification=\"left\" bullet=\"0\"><tspan>"
        "<tspan x=\"4.00\" y=\"50.00\" textLength=\"127.77\" font-family=\"Liberation Sans\" "
        "font-size=\"48.00\" fill=\"#000000\">Wing </tspan>"
        "<tspan textLength=\"122.20\" font-family=\"Liberation Sans\" font-size=\"48.00\" "
        "font-weight=\"bold\" fill=\"#000000\">Hello</tspan>"
        "</tspan></tspan></text>",
    };
    for (const char* xml : stored) {
        SCOPED_TRACE(xml);
        boost::shared_ptr<TiXmlDocument> document = ParseXML(xml);
        CTextProperties model;
        ASSERT_EQ(model.LoadFromSVG(document->RootElement()), S_OK);
        const QRect drawn = ModelInk(model, 1);
        QTextEdit editor;
        Prepare(editor);
        ASSERT_EQ(model.SendToRichEditControl(HandleFromEditor(&editor), nullptr, 1, 0), S_OK);
        const QRect shown = EditorInk(editor);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_NEAR(shown.left(), drawn.left(), 1);
        EXPECT_NEAR(shown.right(), drawn.right(), 1);
    }
}
