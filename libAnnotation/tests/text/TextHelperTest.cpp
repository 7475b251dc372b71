/*
 * Checks the helpers that turn plain text or HTML into text annotations and lay text out again at
 * another width or in another font. A test makes an annotation, takes its model out through
 * ModelOf and compares lines, runs and edit width. Rewrapping and reformatting take a model and
 * return a new one that the test owns, leaving the source usable for the next call. Expected
 * widths are derived from an editor probed in SetUp, since its frame and starting width are not
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTextEdit>

#include <memory>
#include <string>

#include "AnnotationFactory.h"
#include "AnnotationText.h"
#include "FontInfoProp.h"
#include "SDFont.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

namespace {

std::string Narrow(const CAtlString& text)
{
    return QString(text).toStdString();
}

// Fetches the model through the object's property interface. The returned pointer owns what the
// property received and deletes it, so a test can keep the model without freeing it by hand.
std::unique_ptr<CTextProperties> ModelOf(IAnnotation4Base* object)
{
    CTextPropertiesPtr property(25, nullptr);
    object->GetProperty(&property);
    return std::unique_ptr<CTextProperties>(property.m_value);
}

class TextHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        // Frame and starting width depend on the widget style, so they are read from an unshown
        // editor rather than written down as constants.
        QTextEdit probe;
        frame = probe.frameWidth();
        initialWidth = probe.width();
    }

    CFontInfo sans{L"Liberation Sans", 0, 24, false, false, false, 0};
    int frame = 0;
    int initialWidth = 0;
};

// Long enough to wrap at 24 points even at the widest layout used here, 800, and without a
// newline, so it stays one paragraph.
const wchar_t kLongText[] = L"a rather long sentence that has to wrap over several lines "
                            L"whatever width the editor is given for it";

} // namespace

TEST_F(TextHelper, CreateTextAnnotationLaysOutOneWord)
{
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(L"Hello", &sans, nullptr, 800, 400, true);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_TEXT);
    std::unique_ptr<CTextProperties> model = ModelOf(object);
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 1u);
    ASSERT_EQ(model->m_arrParagraphs[0]->GetLineCount(), 1);
    const CSpanLines* line = model->m_arrParagraphs[0]->m_arrLines[0];
    ASSERT_EQ(line->m_arrSpans.GetCount(), 1u);
    const CTSpan* run = line->m_arrSpans[0];
    EXPECT_EQ(Narrow(run->m_strText), "Hello");

    // The editor is the measured width plus 8; its inner width is the edit
    // width, since the trim width (run width plus the size) is larger.
    SDFont font(L"Liberation Sans", 24, SDFontStyleRegular, SDUnitPoint);
    QFontMetrics metrics(*font.GetRawFont());
    int measured = metrics
                       .boundingRect(QRect(0, 0, 640, 400),
                                     Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces, "Hello")
                       .width();
    // The measured width plus 8 is capped both by the width a new editor starts with and by the
    // maximum of 800 passed in.
    int editorWidth = std::min(measured + 8, std::min(initialWidth, 800));
    // The frame takes space on the left and on the right, hence twice.
    EXPECT_FLOAT_EQ(model->m_fEditWidth, float(editorWidth - 2 * frame));
    EXPECT_GT(run->m_fWidth + 24, model->m_fEditWidth);
    EXPECT_FLOAT_EQ(model->m_fEditHeight, run->m_fY + 12);

    // The object's box is the model's size at scale 1.
    RectF box;
    object->get_RawPosition(&box);
    EXPECT_FLOAT_EQ(box.Width, model->m_fEditWidth);
    EXPECT_FLOAT_EQ(box.Height, model->m_fEditHeight);

    EXPECT_FALSE(CTextHelper::CreateTextAnnotation(L"x", &sans, nullptr, 800, 400, true) == nullptr);
    EXPECT_EQ(CTextHelper::SetText(nullptr, L"x", &sans, 0, 0, true), E_POINTER);
}

// Tabbed words made into a text stay on one line in every size: the editor
// is sized by the text measured with the editor's own tab stops.
TEST_F(TextHelper, TabbedWordsMadeIntoATextStayOnOneLine)
{
    for (const float points : {8.0f, 10.0f, 14.0f, 24.0f, 40.0f}) {
        // A copy is changed, so the fixture's font keeps its 24 points.
        CFontInfo font = sans;
        font.m_fSize = points;
        CComPtr<IAnnotation4Base> object =
            CTextHelper::CreateTextAnnotation(L"1/2\t1/3\t1/4", &font, nullptr, 800, 400, true);
        ASSERT_TRUE(object);
        std::unique_ptr<CTextProperties> model = ModelOf(object);
        // An editor sized with other tab stops than its own could be too narrow, and the last word
        // would drop to a second line.
        EXPECT_EQ(model->GetTotalLineCount(), 1) << points << " points";
        EXPECT_EQ(Narrow(model->GetPlainText()), "1/2\t1/3\t1/4");
    }
}

TEST_F(TextHelper, TextShowsItsFontDescription)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    CFontInfo font(L"Liberation Serif", 0, 12.5f, false, false, false, 0);
    EXPECT_EQ(CTextHelper::SetTextToFont(object, &font, 0, 400), S_OK);
    // The description shows a whole number: 12.5 appears as 12, not 13.
    EXPECT_EQ(Narrow(object->getPlainText()), "Liberation Serif - 12");

    // From the object's own font.
    CTextHelper::SetText(object, L"x", &sans, 0, 400, true);
    // This overload takes no font. It describes the one the object already has, which the call
    // above set to 24 points.
    EXPECT_EQ(CTextHelper::SetTextToFont(object, 0, 400), S_OK);
    EXPECT_EQ(Narrow(object->getPlainText()), "Liberation Sans - 24");
}

TEST_F(TextHelper, AppendTextLaysOutAtAWidthChosenFromTheGivenOne)
{
    struct Case {
        float width;
        int layout;
    };
    // 500 is laid out 50 wider, 750 is used as it is, and zero or a negative width falls back to
    // 800.
    const Case cases[] = {{500, 550}, {750, 750}, {0, 800}, {-1, 800}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object =
            CTextHelper::CreateTextAnnotation(L"Start.", &sans, nullptr, 800, 400, true);
        EXPECT_EQ(CTextHelper::AppendText(object, kLongText, &sans, c.width), S_OK);
        std::unique_ptr<CTextProperties> model = ModelOf(object);
        ASSERT_EQ(model->m_arrParagraphs.GetCount(), 1u) << c.width;
        EXPECT_GT(model->m_arrParagraphs[0]->GetLineCount(), 1) << c.width;
        EXPECT_EQ(Narrow(model->GetPlainText()), "Start." + Narrow(kLongText));
        // The text wraps, so the width is not trimmed to a run and shows the layout width less the
        // frame.
        EXPECT_FLOAT_EQ(model->m_fEditWidth, float(c.layout - 2 * frame)) << c.width;
    }

    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(L"end", &sans, nullptr, 800, 400, true);
    CTextHelper::AppendText(object, L"", &sans, 0);
    // Appending an empty string is not without effect: it adds one space.
    EXPECT_EQ(Narrow(object->getPlainText()), "end ");
}

TEST_F(TextHelper, HtmlBecomesATextObject)
{
    // The input is HTML, whatever the function's name suggests.
    CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotationFromRTF(
        L"<p align='right'><span style='font-family:Liberation Sans; font-size:20pt'>Hi "
        L"<b>there</b></span></p><p>next</p>",
        0, nullptr);
    ASSERT_TRUE(object);
    std::unique_ptr<CTextProperties> model = ModelOf(object);
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 2u);
    EXPECT_EQ(model->m_arrParagraphs[0]->m_eJustification, LINEJUSTIFICATION_RIGHT);
    const CSpanLines* line = model->m_arrParagraphs[0]->m_arrLines[0];
    // The bold tag splits the first paragraph into two runs, and the space before it stays with
    // the first.
    ASSERT_EQ(line->m_arrSpans.GetCount(), 2u);
    EXPECT_EQ(Narrow(line->m_arrSpans[0]->m_strText), "Hi ");
    EXPECT_FALSE(line->m_arrSpans[0]->m_FontInfo.m_bBold);
    EXPECT_TRUE(line->m_arrSpans[1]->m_FontInfo.m_bBold);
    EXPECT_FLOAT_EQ(line->m_arrSpans[1]->m_FontInfo.m_fSize, 20);
    EXPECT_EQ(Narrow(model->GetPlainText()), "Hi there\nnext");
}

TEST_F(TextHelper, RewrapForcesTheNewWidth)
{
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(kLongText, &sans, nullptr, 800, 400, true);
    std::unique_ptr<CTextProperties> model = ModelOf(object);
    // The width given here is that of the whole editor. It is cut to whole pixels, 200.4 to 200,
    // before the frame is taken off.
    std::unique_ptr<CTextProperties> narrow(CTextHelper::Rewrap(model.get(), 200.4f, false));
    ASSERT_TRUE(narrow);
    EXPECT_TRUE(narrow->m_bForceWidth);
    EXPECT_FLOAT_EQ(narrow->m_fEditWidth, float(200 - 2 * frame));
    EXPECT_GT(narrow->GetTotalLineCount(), model->GetTotalLineCount());
    EXPECT_EQ(Narrow(narrow->GetPlainText()), Narrow(model->GetPlainText()));

    CRect rect(0, 0, 300, 200);
    std::unique_ptr<CTextProperties> zoomed(CTextHelper::Rewrap(model.get(), rect, 2.0f));
    // The rectangle is in zoomed pixels, so the frame is subtracted first and the rest is divided
    // by the zoom of 2.
    EXPECT_FLOAT_EQ(zoomed->m_fEditWidth, float(300 - 2 * frame) / 2);
    EXPECT_EQ(CTextHelper::Rewrap(nullptr, 100, false), nullptr);
}

TEST_F(TextHelper, RewrapToWidthWrapsAsATextMadeThatWide)
{
    // A wrapped text wrapped again at its own width breaks where it did.
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(kLongText, &sans, nullptr, 300, 400, true);
    std::unique_ptr<CTextProperties> model = ModelOf(object);
    ASSERT_GT(model->GetTotalLineCount(), 2);
    // This width is that of the text itself, without the frame, unlike the one Rewrap takes. That
    // is why a model's own edit width can be passed straight back.
    std::unique_ptr<CTextProperties> again(CTextHelper::RewrapToWidth(model.get(), model->m_fEditWidth));
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->m_fEditWidth, model->m_fEditWidth);
    // Rewrapping this way leaves the width free, whereas Rewrap marks it as forced.
    EXPECT_FALSE(again->m_bForceWidth);
    ASSERT_EQ(again->m_arrParagraphs.GetCount(), 1u);
    // Equal line counts are required before the loop, which uses one index for both models.
    ASSERT_EQ(again->GetTotalLineCount(), model->GetTotalLineCount());
    for (int i = 0; i < model->GetTotalLineCount(); ++i) {
        const CSpanLines* before = model->m_arrParagraphs[0]->m_arrLines[size_t(i)];
        const CSpanLines* after = again->m_arrParagraphs[0]->m_arrLines[size_t(i)];
        EXPECT_EQ(Narrow(after->GetPlainText()), Narrow(before->GetPlainText())) << i;
        EXPECT_FLOAT_EQ(after->m_arrSpans[0]->m_fY, before->m_arrSpans[0]->m_fY) << i;
    }

    // A line that fits is trimmed to itself and its size.
    CComPtr<IAnnotation4Base> word = CTextHelper::CreateTextAnnotation(L"Word", &sans, nullptr, 800, 400, true);
    std::unique_ptr<CTextProperties> one = ModelOf(word);
    std::unique_ptr<CTextProperties> wide(CTextHelper::RewrapToWidth(one.get(), 500));
    ASSERT_EQ(wide->GetTotalLineCount(), 1);
    const CTSpan* run = wide->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    // The 500 asked for is only an upper limit here: a single line shrinks to its run plus the 24
    // points of its size.
    EXPECT_FLOAT_EQ(wide->m_fEditWidth, run->m_fWidth + 24);
    EXPECT_EQ(CTextHelper::RewrapToWidth(nullptr, 100), nullptr);
}

TEST_F(TextHelper, ReformatAppliesOnlyTheValidFieldsAndTrimsFreeWidthText)
{
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(L"Word", &sans, nullptr, 800, 400, true);
    std::unique_ptr<CTextProperties> model = ModelOf(object);

    CFontInfo change;
    change.m_fSize = 36;
    change.m_bBold = true;
    change.m_strFace = L"Liberation Serif";
    // The face is filled in above but left out of this mask, so it has to be ignored.
    change.m_dwValidFields = CFM_SIZE | CFM_BOLD;
    std::unique_ptr<CTextProperties> bigger(CTextHelper::Reformat(model.get(), &change));
    const CTSpan* run = bigger->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    EXPECT_FLOAT_EQ(run->m_FontInfo.m_fSize, 36);
    EXPECT_TRUE(run->m_FontInfo.m_bBold);
    EXPECT_EQ(Narrow(run->m_FontInfo.m_strFace), "Liberation Sans"); // face not valid
    // Laid out 800 wide, then trimmed to the run plus its size.
    EXPECT_FLOAT_EQ(bigger->m_fEditWidth, run->m_fX + run->m_fWidth + 36 - run->m_fX);

    // With the width marked as forced, the larger font must not trim or widen the text: 300 stays
    // 300.
    model->m_bForceWidth = true;
    model->m_fEditWidth = 300;
    std::unique_ptr<CTextProperties> kept(CTextHelper::Reformat(model.get(), &change));
    EXPECT_FLOAT_EQ(kept->m_fEditWidth, 300);

    CFontInfo colour;
    colour.m_crColor = 0x0000FF;
    // Size and bold are outside this mask, so the default values in this description must not
    // reach the text.
    colour.m_dwValidFields = CFM_COLOR;
    std::unique_ptr<CTextProperties> red(CTextHelper::Reformat(model.get(), &colour));
    const CFontInfo& f = red->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_FontInfo;
    EXPECT_EQ(f.m_crColor, 0x0000FFu);
    // Still 24 after two calls that asked for 36, which shows that Reformat leaves its source
    // model's font alone.
    EXPECT_FLOAT_EQ(f.m_fSize, 24);
}
