// The text tool's preview: the letters "Aa" scaled so that every text button
// shows its font on one scale, fixed by the first text preview of the
// process. Runs in a process of its own, since that scale is never reset.
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "TextSpansLinux.h"
#include "TextTool.h"
#include "ToolbarUtils.h"

#include <QApplication>
#include <QRectF>

#include <algorithm>

namespace {

CFontInfo font(float size)
{
    return CFontInfo(CAtlString(L"Arial"), 0, size, false, false, false, 0);
}

CComPtr<IAnnotation4Base> textObject(float size)
{
    CTextTool tool(font(size), 255, CAtlStringA());
    return tool.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
}

QRectF rectOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The sample laid out as the preview lays it out, measured the same way:
// the width without one font size, and the height. (A text object fits its
// height to its text, so only the width of a preview is the preview's own.)
QSizeF sampleAt(float size)
{
    CComPtr<IAnnotation4Base> object = textObject(size);
    const CFontInfo sized = font(size);
    const int side = 4 * static_cast<int>(size);
    CTextHelper::SetText(object, CAtlString(L"Aa"), &sized, side * 2, side, true);
    const QRectF rect = rectOf(object);
    return QSizeF(rect.width() - size, rect.height());
}

} // namespace

TEST(ToolbarTextPreviewTest, FirstPreviewFixesTheScaleThatLaterOnesUse)
{
    // Text is laid out with the application's fonts.
    static int argc = 1;
    static char name[] = "app_textpreview_tests";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    RegisterBuiltInAnnotationKinds();
    const QSizeF large = sampleAt(36);
    const QSizeF small = sampleAt(12);
    const QSizeF medium = sampleAt(24);
    ASSERT_GT(large.width(), 0);
    ASSERT_GT(large.height(), 0);
    // The sample in 36 points fits 48 by 36.
    const double scale = std::min(48 / large.width(), 36 / large.height());

    // First preview, 12 points: measured at 12 and scaled, with one font size
    // of room after the letters.
    CComPtr<IAnnotation4Base> first = textObject(12);
    ASSERT_TRUE(first);
    ToolbarUtils::GenerateToolPreview(TOOL_TEXT, first);
    const QRectF firstRect = rectOf(first);
    EXPECT_NEAR(2, firstRect.left(), 0.01);
    EXPECT_NEAR(-2, firstRect.top(), 0.01);
    EXPECT_NEAR(small.width() * scale + 12 * scale + 2, firstRect.right(), 0.05);

    // A later preview in another size keeps that scale for the room after
    // the letters, laid out in its own size.
    CComPtr<IAnnotation4Base> second = textObject(24);
    ToolbarUtils::GenerateToolPreview(TOOL_TEXT, second);
    const QRectF secondRect = rectOf(second);
    EXPECT_NEAR(medium.width() + 24 * scale + 2, secondRect.right(), 0.05);
}
