// The converter program from outside: a package zipped by the zip tool from a
// hand-written content file and a picture becomes a lesson, which converts
// back into a package with the same pages and kinds of element.
#include "ConverterProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Runs the converter as a separate process in both directions and judges it by its exit codes and
// the files it leaves. The content below and a picture are zipped to hand.iwb, converted to
// hand.folioset and from there to again.iwb, whose content file is unzipped and counted. Each step
// needs the file of the one before, so a failed conversion ends the test at once.
const char* kContent = R"(<?xml version="1.0" encoding="UTF-8"?>
<iwb xmlns:svg="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
<svg:svg viewbox="0 0 800 600">
<svg:page id="p1">
<svg:rect id="r" x="10" y="10" width="100" height="50" fill="red" stroke="blue"/>
<svg:circle id="c" cx="300" cy="100" r="40" fill="#00ff00"/>
<svg:line id="l" x1="10" y1="200" x2="200" y2="220" stroke-width="4"/>
<svg:polyline id="pl" points="10,300 60,320 110,300"/>
<svg:polygon id="pg" points="300,300 350,380 250,380" fill="yellow"/>
<svg:text id="t" x="400" y="50" font-size="24">Hello <svg:tspan font-weight="bold">world</svg:tspan></svg:text>
<svg:a xlink:href="#p2"><svg:image id="i" xlink:href="images/pic.png" x="500" y="300" width="64" height="64"/></svg:a>
</svg:page>
<svg:page id="p2"><svg:ellipse cx="100" cy="100" rx="50" ry="20"/></svg:page>
</svg:svg>
</iwb>
)";

// Runs a tool in the given folder and returns its exit code, or -1 if it cannot start, crashes or
// takes longer than 30 seconds. Only standard output is handed back, and after a timeout the
// caller's buffer is left as it was.
int RunTool(const QString& program, const QStringList& arguments, const QString& folder, QByteArray* output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        return -1;
    }
    if (output != nullptr)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// How often each drawing element occurs, and the package's page count.
QMap<QString, int> ElementKinds(const QByteArray& content, QString* error)
{
    QMap<QString, int> kinds;
    QXmlStreamReader reader(content);
    // The reader also counts as at its end after an error, so broken XML stops the loop with the
    // counts so far; the error text is what tells the two apart.
    while (!reader.atEnd()) {
        // Counts under the name as written, prefix included, so the checks below hold only while
        // the export uses the svg: prefix.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++kinds[reader.qualifiedName().toString()];
    }
    if (reader.hasError())
        *error = reader.errorString();
    return kinds;
}

TEST(ImportEndToEnd, AZippedPackageBecomesALessonThatExportsTheSamePagesAndElements)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.filePath("package");
    ASSERT_TRUE(QDir().mkpath(package + "/images"));
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(package + "/images/pic.png", "PNG"));
    QFile content(package + "/content.xml");
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write(kContent);
    // Closing writes out what is still buffered; otherwise zip could pack an incomplete content
    // file.
    content.close();
    // Run from inside the package folder, so the entries are named content.xml and images/pic.png
    // with no folder in front.
    ASSERT_EQ(RunTool("zip", {"-qr", folder.filePath("hand.iwb"), "."}, package), 0);

    const QString lesson = folder.filePath("hand.folioset");
    ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {folder.filePath("hand.iwb"), lesson});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // A lesson is a zip archive as well, so unzip can test that it is intact.
    EXPECT_EQ(RunTool("unzip", {"-tq", lesson}, folder.path()), 0);

    const QString again = folder.filePath("again.iwb");
    run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {lesson, again});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_EQ(RunTool("unzip", {"-tq", again}, folder.path()), 0);
    QByteArray exported;
    ASSERT_EQ(RunTool("unzip", {"-p", again, "content.xml"}, folder.path(), &exported), 0);
    QString error;
    const QMap<QString, int> kinds = ElementKinds(exported, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // A kind that does not occur gives 0, so an element that was lost fails its own line here.
    EXPECT_EQ(kinds.value("svg:page"), 2);
    // The circle and the ellipse are ellipses; the rectangle, made from a
    // path as the lesson keeps it, returns as a polygon like the polygon.
    EXPECT_EQ(kinds.value("svg:ellipse"), 2);
    EXPECT_EQ(kinds.value("svg:polygon"), 2);
    EXPECT_EQ(kinds.value("svg:line"), 1);
    EXPECT_EQ(kinds.value("svg:polyline"), 1);
    EXPECT_EQ(kinds.value("svg:image"), 1);
    EXPECT_EQ(kinds.value("svg:textarea"), 1);
    EXPECT_TRUE(QString::fromUtf8(exported).contains("world"));
    // Every file reference of the export is an entry of the package.
    QByteArray entries;
    ASSERT_EQ(RunTool("unzip", {"-Z1", again}, folder.path(), &entries), 0);
    const QStringList names = QString::fromUtf8(entries).split('\n', Qt::SkipEmptyParts);
    // Takes in references that are not empty and do not begin with "#", so links to pages such as
    // "#p2" are left aside.
    QRegularExpressionMatchIterator href =
        QRegularExpression("xlink:href=\"([^\"#][^\"]*)\"").globalMatch(QString::fromUtf8(exported));
    int files = 0;
    while (href.hasNext()) {
        const QString target = href.next().captured(1);
        if (target.contains(':'))
            continue;
        ++files;
        EXPECT_TRUE(names.contains(target)) << target.toStdString();
    }
    // Without this the loop would also pass if the export held no file reference at all; the
    // picture should give at least one.
    EXPECT_GE(files, 1);
}

} // namespace
