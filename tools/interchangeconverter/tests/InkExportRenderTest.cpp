// An exported page as another SVG reader draws it: a pen stroke must stay a
// line, never a shape filled black.
#include "LessonFixture.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The objects of the first exported page inside a plain SVG document.
QString FirstPageAsSvg(const QString& content)
{
    const QRegularExpression page("<svg:page [^>]*>(.*?)</svg:page>",
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = page.match(content);
    if (!match.hasMatch())
        return QString();
    return "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"800\" height=\"600\" viewBox=\"0 0 800 600\">" +
           match.captured(1) + "</svg>";
}

TEST(ExportedInk, AnSvgReaderDrawsAStrokeAsALine)
{
    const QString renderer = QStandardPaths::findExecutable("rsvg-convert");
    ASSERT_FALSE(renderer.isEmpty()) << "rsvg-convert (librsvg2-bin, scripts/install-deps.sh) is needed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LessonBuilder lesson;
    // A V whose opening a filled polyline would close and fill.
    lesson.Place(0, "<polyline points=\"100,100 300,500 500,100\" stroke=\"#ff0000\" stroke-width=\"8\"/>");
    const QString content = ExportContent(lesson.Save(folder.filePath("ink.folioset")), folder.filePath("ink.iwb"));
    const QString svg = FirstPageAsSvg(content);
    ASSERT_FALSE(svg.isEmpty()) << content.toStdString();
    const QString svgFile = folder.filePath("page.svg");
    const QString pngFile = folder.filePath("page.png");
    {
        QFile out(svgFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(svg.toUtf8());
    }
    QProcess render;
    render.start(renderer, {"-o", pngFile, svgFile});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().constData();
    const QImage image(pngFile);
    ASSERT_FALSE(image.isNull());
    const QColor inside = image.pixelColor(300, 200);
    EXPECT_FALSE(inside.alpha() > 0 && inside.lightness() < 128)
        << "the V's opening is filled: " << inside.name().toStdString();
    const QColor onTheStroke = image.pixelColor(300, 498);
    EXPECT_GT(onTheStroke.red(), 200);
    EXPECT_LT(onTheStroke.green(), 80);
}

} // namespace
