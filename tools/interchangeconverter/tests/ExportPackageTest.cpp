// The package the exporter writes for a lesson, read back as the format's
// readers see it: the zip's entries, the content file's structure, each
// object kind's elements and records, links, groups, text and media.
#include "Annotation3D.h"
#include "ConverterProcess.h"
#include "IAnnotation4Table.h"
#include "ITempFileManager.h"
#include "LessonFixture.h"
#include "brushconfig.h"
#include "createorvelxmlwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each name keeps its trailing slash, so a prefix test takes "images/a.png" but not
// "imagesold/a.png". A package entry under a folder that is not listed here fails the first test,
// while a link into such a folder is passed over by CheckReferences.
const char* const kMediaFolders[] = {"images/", "videos/", "flash/", "audio/", "additional/"};

// The deleter does nothing, so the shared pointer never frees the manager. It suits calls that
// want a shared pointer while the document still holds the manager; whatever keeps the result must
// not use it after the document is gone.
boost::shared_ptr<ITempFileManager> Borrowed(ITempFileManager* manager)
{
    return boost::shared_ptr<ITempFileManager>(manager, [](ITempFileManager*) {});
}

// The parent folders are made first, because QImage::save does not create them and callers pass
// paths such as "in/a.png". The path is returned so that calls can stand directly inside a list of
// files.
QString WritePicture(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The objects the document makes of picture files, in order.
CAnnotationArray PicturesOf(LessonBuilder& lesson, const QStringList& paths)
{
    // Callers index the result by the position of the path they passed, so the count is checked
    // against the paths: two files must give exactly two objects.
    COrvelFilePathArray files;
    for (const QString& path : paths)
        files.Add(COrvelFilePath(CAtlString(path)));
    CAnnotationArray made;
    EXPECT_EQ(lesson.document->GetTempFileManager()->CreateAnnotationsOnFiles(files, made), S_OK);
    EXPECT_EQ(made.GetCount(), static_cast<size_t>(paths.size()));
    return made;
}

// Runs a command-line tool for up to 30 seconds and returns its output as lines. A crash is
// reported as -1, which no test accepts; exitCode is written unconditionally and must not be null.
QStringList RunTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Empty parts are skipped because the output ends in a newline: "a\nb\n" gives two lines, not
    // a third empty one that would look like a package entry.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// What lies inside "svg:page" of the first page after its background,
// with the generated ids numbered.
QString FirstPageObjects(const QString& content)
{
    // The inner search finds the first background id and the outer one the end of that element,
    // whose "/>" is then skipped. This relies on the background being a single self-closing
    // element that stands before the page's objects.
    const int start = content.indexOf("/>", content.indexOf("_BG_")) + 2;
    // The first closing tag belongs to the first page, so objects placed on later pages never show
    // up in the result.
    const int end = content.indexOf("</svg:page>");
    return NormalisedIds(content.mid(start, end - start));
}

// The records after "svg:svg", ids numbered as in the whole file.
QString Records(const QString& content)
{
    // Numbering comes before cutting, so that a record's ref carries the same number as the object
    // it names in the pages. FirstPageObjects can cut first because it compares the page's objects
    // alone.
    const QString normalised = NormalisedIds(content);
    // The closing tag is 10 characters long; adding that length starts the result at the first
    // record.
    const int start = normalised.indexOf("</svg:svg>") + 10;
    return normalised.mid(start, normalised.indexOf("</iwb>") - start);
}

// Everything a test needs from a package, held in memory: the text of content.xml and the entry
// names as unzip lists them, one path for each entry.
struct Exported
{
    QString content;
    QStringList entries;
};

// Builds a lesson, exports it in this process and reads the package back.
Exported ExportLesson(const std::function<void(LessonBuilder&, QTemporaryDir&)>& build)
{
    // The folder is deleted on return, so the content and the entry list must both be read before
    // then. The build function gets the folder too, for input files that have to exist until the
    // lesson is saved.
    QTemporaryDir folder;
    LessonBuilder lesson;
    // An ASSERT inside a build function leaves only that function. The export still runs
    // afterwards, on whatever had been placed by then, and the test is marked as failed.
    build(lesson, folder);
    const QString package = folder.filePath("lesson.iwb");
    Exported exported;
    exported.content = ExportContent(lesson.Save(folder.filePath("lesson.folioset")), package);
    int code = -1;
    exported.entries = RunTool("unzip", {"-Z1", package}, &code);
    EXPECT_EQ(code, 0);
    return exported;
}

// Siblings are walked by the loop and children by recursion; a null element ends both, so a leaf
// needs no special case. Since ids is a set, an id that occurs twice is not noticed here.
void CollectIds(const TiXmlElement* element, QSet<QString>& ids)
{
    for (; element; element = element->NextSiblingElement()) {
        if (const char* id = element->Attribute("id"))
            ids.insert(QString::fromUtf8(id));
        CollectIds(element->FirstChildElement(), ids);
    }
}

// Needs the complete id set up front, because references may point forward: a link on one page can
// name a later page. It starts at the element it is given and also covers that element's following
// siblings.
void CheckReferences(const TiXmlElement* element, const QSet<QString>& ids, const QSet<QString>& entries)
{
    for (; element; element = element->NextSiblingElement()) {
        if (const char* ref = element->Attribute("ref")) {
            EXPECT_TRUE(ids.contains(QString::fromUtf8(ref))) << ref;
        }
        // TinyXML does not resolve namespaces, so the attribute is looked up by its literal
        // prefixed name.
        if (const char* href = element->Attribute("xlink:href")) {
            const QString target = QString::fromUtf8(href);
            // The mark is cut off before the lookup: "#page1.svg" is searched as "page1.svg",
            // since ids are written without it.
            if (target.startsWith('#')) {
                EXPECT_TRUE(ids.contains(target.mid(1))) << href;
            }
            // A path into a media folder must equal a zip entry exactly. A web address begins with
            // none of the folder names and is therefore not checked.
            for (const char* folder : kMediaFolders)
                if (target.startsWith(folder)) {
                    EXPECT_TRUE(entries.contains(target)) << href;
                }
        }
        CheckReferences(element->FirstChildElement(), ids, entries);
    }
}

} // namespace

// Runs the converter as its own process on a saved lesson, where most other tests export within
// the test process. The lesson mixes object kinds so that every kind of record and reference
// occurs in one package.
TEST(ExportPackage, TheProgramWritesAWellFormedPackageOfEveryPageInOrder)
{
    QTemporaryDir folder;
    // The ids are collected while the lesson exists and outlive it, for comparison with the pages
    // in the written file.
    QStringList pageIds;
    {
        // The inner block destroys the lesson before the converter starts, so the program works
        // from the saved file alone.
        LessonBuilder lesson;
        lesson.AddPage();
        lesson.AddPage();
        for (unsigned page = 0; page < 3; ++page)
            pageIds << QString(lesson.Page(page));
        lesson.Place(0, "<polyline points=\"1,2 30,40\" stroke=\"#ff0000\" stroke-width=\"3\"/>");
        CAnnotationArray pictures = PicturesOf(lesson, {WritePicture(folder.filePath("in/a.png"), Qt::red)});
        pictures[0]->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/lesson")));
        lesson.Place(0, pictures[0]);
        // The sequence "]]>" would end a CDATA section early, so this text only survives if the
        // writer splits it.
        lesson.Place(0, lesson.Text(L"one ]]> two"));
        const ANNOTATION_ID a = lesson.Place(1, "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\"/>");
        const ANNOTATION_ID b = lesson.Place(1, "<line x1=\"1\" y1=\"2\" x2=\"90\" y2=\"80\" marker-end=\"url(#Arrow)\"/>");
        lesson.Group(1, {a, b});
        CComPtr<IAnnotation4Base> next = lesson.FromXml("<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>");
        // The link sits on the last of three pages, so it must resolve to the page with index 1,
        // which the test's final check looks for.
        next->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"previousPage();")));
        lesson.Place(2, next);
        lesson.Place(2, CreateGeodreieckAnnotation(Borrowed(lesson.document->GetTempFileManager()), false));
        lesson.Save(folder.filePath("lesson.folioset"));
    }

    // The test never creates the "out" folder; the program has to do so for the package to exist.
    const QString package = folder.filePath("out/lesson.iwb");
    const ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {folder.filePath("lesson.folioset"), package});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // A successful run must print nothing, so even a harmless message fails here.
    EXPECT_TRUE(run.output.isEmpty()) << run.output.constData();

    int code = -1;
    // The -t option makes unzip read every entry and compare its checksum, which shows damage that
    // a mere listing would not.
    RunTool("unzip", {"-tq", package}, &code);
    EXPECT_EQ(code, 0);
    const QStringList entries = RunTool("unzip", {"-Z1", package}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(entries.contains("content.xml"));
    for (const QString& entry : entries) {
        // Entry names must be relative and must not climb with "..", so that unpacking stays below
        // the chosen folder.
        EXPECT_FALSE(entry.startsWith('/') || entry.contains("..")) << entry.toStdString();
        // Only content.xml may stand outside the media folders. The size comparison rejects a bare
        // folder entry: "images/" begins with a folder name but names no file.
        bool inFolder = entry == "content.xml";
        for (const char* media : kMediaFolders)
            inFolder = inFolder || (entry.startsWith(media) && entry.size() > int(strlen(media)));
        EXPECT_TRUE(inFolder) << entry.toStdString();
    }

    const QString content = PackageEntry(package, "content.xml");
    // The content is read twice. This reader knows namespaces and reports errors in the XML, so it
    // covers the root, the prefixes and the character data; TinyXML afterwards gives a tree that
    // is easier to walk.
    QXmlStreamReader reader(content);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("iwb"));
    EXPECT_EQ(reader.namespaceUri(), QLatin1String("http://www.imsglobal.org/xsd/iwb_v1p0"));
    EXPECT_EQ(reader.attributes().value("version"), QLatin1String("1.0"));
    QSet<QString> prefixes;
    for (const QXmlStreamNamespaceDeclaration& declared : reader.namespaceDeclarations())
        prefixes.insert(declared.prefix().toString());
    // The empty prefix stands for the default namespace. The sets must be equal, so an additional
    // declaration fails just as an absent one does.
    EXPECT_EQ(prefixes, (QSet<QString>{"", "svg", "xlink", "xsi"}));
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        // Text pieces are joined because one text may arrive as several CDATA sections; only the
        // joined string contains "one ]]> two" again.
        if (reader.isCharacters())
            text += reader.text();
    }
    // The loop also ends at the first error, so reaching the end proves nothing until hasError has
    // been asked.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(text.contains("one ]]> two")) << text.toStdString();

    TiXmlDocument document;
    document.Parse(content.toUtf8().constData());
    const TiXmlElement* root = document.RootElement();
    ASSERT_TRUE(root);
    const TiXmlElement* svg = root->FirstChildElement();
    ASSERT_TRUE(svg);
    EXPECT_STREQ(svg->Value(), "svg:svg");
    EXPECT_STREQ(svg->Attribute("viewbox"), "0 0 800 800");
    const TiXmlElement* pageset = svg->FirstChildElement();
    ASSERT_TRUE(pageset);
    EXPECT_STREQ(pageset->Value(), "svg:pageset");
    // The page set must be the only child of "svg:svg"; the records follow outside it, as siblings
    // of "svg:svg".
    EXPECT_EQ(pageset->NextSiblingElement(), nullptr);
    QStringList written;
    for (const TiXmlElement* page = pageset->FirstChildElement(); page; page = page->NextSiblingElement()) {
        EXPECT_STREQ(page->Value(), "svg:page");
        written << QString::fromUtf8(page->Attribute("id"));
    }
    // Comparing the whole lists covers the number of pages and their order as well as the ids.
    EXPECT_EQ(written, pageIds);

    // After the pages only records, in their order: elements, links, groups.
    const QStringList order = {"element", "link", "group"};
    // The position in the list may stay or rise but not fall. Element, link, link, group gives 0,
    // 1, 1, 2 and passes; an element after a link gives 0 after 1 and fails. An unknown name gives
    // -1, which is below the starting 0.
    int last = 0;
    QSet<QString> kinds;
    for (const TiXmlElement* record = svg->NextSiblingElement(); record; record = record->NextSiblingElement()) {
        const int at = order.indexOf(record->Value());
        ASSERT_GE(at, last) << record->Value();
        last = at;
        kinds.insert(record->Value());
    }
    // Guards the loop above against passing on too little: the backgrounds and the arrow give
    // element records, the web link gives a link record and the grouped pair gives a group.
    EXPECT_EQ(kinds, (QSet<QString>{"element", "link", "group"}));

    QSet<QString> ids;
    // Pages and records are all siblings or descendants of the root's first child, so one walk
    // from there gathers every id before any reference is looked up.
    CollectIds(root->FirstChildElement(), ids);
    CheckReferences(root->FirstChildElement(), ids, QSet<QString>(entries.begin(), entries.end()));
    EXPECT_TRUE(content.contains("xlink:href=\"#" + pageIds[1] + "\""));
}

TEST(ExportPackage, AnEmptyDestinationPutsThePackageBesideTheSource)
{
    QTemporaryDir folder;
    LessonBuilder lesson;
    const QString source = lesson.Save(folder.filePath("lesson.folioset"));
    ParseFSFile exporter;
    // With an empty second path, Process derives the destination from the source: lesson.folioset
    // gives lesson.iwb in the same folder.
    EXPECT_EQ(exporter.Process(CAtlString(source), CAtlString()), S_OK);
    EXPECT_TRUE(PackageEntry(folder.filePath("lesson.iwb"), "content.xml").startsWith("<?xml"));
}

// Each shape is exported alone in a fresh lesson and compared as exact text, so attribute order,
// number of decimals and trailing blanks all count. A deliberate change to a writer's output has
// to be repeated in these strings.
TEST(ExportPageObjects, EachKindGivesItsElementsAndRecords)
{
    struct Case
    {
        const char* xml;
        const char* elements;
        const char* records;
    };
    // Some properties move on the way. The highlighter gets an opacity of 0.50 that its input does
    // not state, and its nature goes into a record. The arrow leaves the line's element and
    // appears only as a record. The closed, filled path becomes a polygon with a stroke width of
    // 0, although its input says 2.
    const Case cases[] = {
        {"<polyline points=\"1,2 3,4\" stroke=\"#ff0000\" stroke-width=\"3\" opacity=\"0.5\"/>",
         "<svg:polyline points=\"1.000000,2.000000 3.000000,4.000000 \" stroke=\"#ff0000\" stroke-width=\"3\" "
         "stroke-opacity=\"0.50\" stroke-linecap=\"round\" fill=\"none\" "
         "transform=\"translate(0,0) rotate(0,320,240)\" id=\"annotation#1\"/>",
         ""},
        {"<polyline hilighter=\"1\" points=\"1,2 30,4\" stroke=\"#102030\" stroke-width=\"20\"/>",
         "<svg:polyline points=\"1.000000,2.000000 30.000000,4.000000 \" stroke=\"#102030\" stroke-width=\"20\" "
         "stroke-opacity=\"0.50\" stroke-linecap=\"round\" fill=\"none\" "
         "transform=\"translate(0,0) rotate(0,320,240)\" id=\"annotation#1\"/>",
         "<element ref=\"annotation#1\" highlight=\"true\"/>"},
        {"<line x1=\"10\" y1=\"20\" x2=\"100\" y2=\"120\" stroke=\"#0000ff\" stroke-width=\"2\" "
         "marker-end=\"url(#Arrow)\"/>",
         "<svg:line stroke=\"#0000ff\" stroke-width=\"2\" stroke-linecap=\"round\" x1=\"10.00\" y1=\"20.00\" "
         "x2=\"100.00\" y2=\"120.00\" id=\"annotation#1\" transform=\"translate(0,0) rotate(0,320,240)\"/>",
         "<element ref=\"annotation#1\" stroke-lineshape-end=\"arrow\"/>"},
        {"<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\" stroke-width=\"2\"/>",
         "<svg:ellipse stroke=\"#000000\" stroke-width=\"2\" fill=\"none\" cx=\"50.00\" cy=\"40.00\" rx=\"30.00\" "
         "ry=\"20.00\" id=\"annotation#1\" transform=\"translate(0,0) rotate(0,320,240)\"/>",
         ""},
        {"<path d=\"M0.00 0.00 L100.00 0.00 L100.00 50.00 z\" fill=\"#ff0000\" stroke-width=\"2\"/>",
         "<svg:polygon stroke=\"#ff0000\" stroke-width=\"0\" fill=\"#ff0000\" points=\"0.00,0.00 100.00,0.00 "
         "100.00,50.00 \" id=\"annotation#1\" transform=\"translate(0,0) rotate(0,320,240)\"/>",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) { lesson.Place(0, c.xml); });
        EXPECT_EQ(FirstPageObjects(exported.content), QString(c.elements));
        // The page background has a record of its own that comes first, so a shape without special
        // properties still leaves this one.
        EXPECT_EQ(Records(exported.content),
                  QString("<element ref=\"page0.svg_BG_Rect\" background=\"true\"/>") + c.records);
    }
}

TEST(ExportPageObjects, WhatNoWriterTakesArrivesAsAPictureNamedAfterItsId)
{
    // An arc marked as a curve; unlike the closed path in the test above, it must not turn into a
    // polygon.
    const char* curve = "<path d=\"M10.50,20.00 A10.00,10.00 0.00 0,1 30.50,20.00\" lineType=\"curve\" stroke=\"#000000\"/>";
    for (bool tool : {false, true}) {
        SCOPED_TRACE(tool ? "set square" : "curved path");
        const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
            if (tool)
                lesson.Place(0, CreateGeodreieckAnnotation(Borrowed(lesson.document->GetTempFileManager()), false));
            else
                lesson.Place(0, curve);
        });
        // The back-reference demands that the picture file bears the same name as the element's
        // id. The raw content is searched, not the numbered form, because the captured id must
        // also match a zip entry.
        const QRegularExpressionMatch image =
            QRegularExpression("<svg:image id=\"(annotation\\.[0-9A-V]{25})\" xlink:href=\"images/\\1\\.png\"")
                .match(exported.content);
        ASSERT_TRUE(image.hasMatch()) << exported.content.toStdString();
        EXPECT_TRUE(exported.entries.contains("images/" + image.captured(1) + ".png"));
        // The picture replaces the shape; writing a polygon as well would show the object twice.
        EXPECT_FALSE(exported.content.contains("svg:polygon"));
    }
}

TEST(ExportPageObjects, LinksPointWhereTheirFormSaysAndASoundWins)
{
    struct Case
    {
        unsigned page;
        const wchar_t* link;
        const char* href;
        bool external;
    };
    // The lesson has pages 0 to 2. Relative links stop at the ends: nextPage() on page 2 stays on
    // page 2, and previousPage() on page 0 stays on page 0. A form that is not supported, here a
    // mail address, keeps its anchor but with an empty target. Only web and ftp addresses count as
    // external.
    const Case cases[] = {
        {0, L"http://example.org/a", "http://example.org/a", true},
        {0, L"ftp://example.org/b", "ftp://example.org/b", true},
        {0, L"page://page1.svg", "#page1.svg", false},
        {1, L"firstPage();", "#page0.svg", false},
        {0, L"lastPage();", "#page2.svg", false},
        {0, L"nextPage();", "#page1.svg", false},
        {2, L"nextPage();", "#page2.svg", false},
        {1, L"previousPage();", "#page0.svg", false},
        {0, L"previousPage();", "#page0.svg", false},
        {0, L"mailto:teacher@example.org", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.link).toStdString());
        const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
            lesson.AddPage();
            lesson.AddPage();
            CComPtr<IAnnotation4Base> shape = lesson.FromXml("<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>");
            ASSERT_EQ(shape->PutProperty(CStringProp(PROPID_LINK, CAtlString(c.link))), S_OK);
            lesson.Place(c.page, shape);
        });
        // The anchor must directly enclose the shape, and a rectangle is written as a polygon.
        const QString a = QString("<svg:a xlink:href=\"%1\" id=\"link#1\"><svg:polygon").arg(c.href);
        EXPECT_TRUE(NormalisedIds(exported.content).contains(a)) << exported.content.toStdString();
        // Checked in both directions: the external record has to be there for outside addresses
        // and must not appear for links within the lesson.
        EXPECT_EQ(Records(exported.content).contains("<link ref=\"link#1\" file=\"external\"/>"), c.external);
    }

    // The folder is declared outside the build function, so the sound file exists for the whole
    // export.
    QTemporaryDir sounds;
    const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
        QFile sound(sounds.filePath("bell.wav"));
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
        sound.write("RIFF a sound");
        sound.close();
        // The copy into the working set fills the token, and the sound property then names the
        // file by that token instead of by its path outside.
        CAtlString token;
        ASSERT_EQ(lesson.document->GetTempFileManager()->CopyFileToWorkingSet(
                      COrvelFilePath(CAtlString(sounds.filePath("bell.wav"))), CAtlString(L"bell"), token),
                  S_OK);
        CComPtr<IAnnotation4Base> shape = lesson.FromXml("<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>");
        shape->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/a")));
        ASSERT_EQ(shape->PutProperty(CStringProp(PROPID_SOUND, token)), S_OK);
        lesson.Place(0, shape);
    });
    // The name given to the copied file is not assumed; it is taken from the link and then looked
    // up among the entries.
    const QRegularExpressionMatch a = QRegularExpression("<svg:a xlink:href=\"(audio/[^\"]+)\"").match(exported.content);
    ASSERT_TRUE(a.hasMatch()) << exported.content.toStdString();
    EXPECT_TRUE(exported.entries.contains(a.captured(1)));
    // The object has both a web link and a sound. Exactly one anchor may result, the one to the
    // audio file, and neither the address nor an external record may remain.
    EXPECT_EQ(exported.content.count("<svg:a "), 1);
    EXPECT_FALSE(exported.content.contains("example.org"));
    EXPECT_FALSE(exported.content.contains("<link "));
}

TEST(ExportPageObjects, GroupsListTheirMembersAndAPairWithAnEmptyTextIsNoGroup)
{
    const Exported nested = ExportLesson([](LessonBuilder& lesson, QTemporaryDir&) {
        const ANNOTATION_ID a = lesson.Place(0, "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\"/>");
        const ANNOTATION_ID b = lesson.Place(0, "<line x1=\"1\" y1=\"2\" x2=\"90\" y2=\"80\"/>");
        const ANNOTATION_ID c = lesson.Place(0, "<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>");
        // The inner group is itself a member of the outer one. The export flattens them: {{a, b},
        // c} becomes one group that lists a, b and c.
        lesson.Group(0, {lesson.Group(0, {a, b}), c});
    });
    const QString objects = FirstPageObjects(nested.content);
    // Groups add no element to the page, so three shapes give exactly three ids.
    EXPECT_EQ(objects.count("id=\"annotation#"), 3) << objects.toStdString();
    // The objects must come in the order in which they were placed, since later elements are drawn
    // over earlier ones.
    EXPECT_TRUE(objects.indexOf("svg:ellipse") < objects.indexOf("svg:line") &&
                objects.indexOf("svg:line") < objects.indexOf("svg:polygon"));
    EXPECT_EQ(NormalisedIds(nested.content).count("<group>"), 1);
    EXPECT_TRUE(NormalisedIds(nested.content)
                    .contains("<group><element ref=\"annotation#1\"/><element ref=\"annotation#2\"/>"
                              "<element ref=\"annotation#3\"/></group>"))
        << nested.content.toStdString();

    // The text without content is never written as a text area. In a pair that leaves a single
    // visible shape, so no group is written; with three members the group stays.
    for (int members : {2, 3}) {
        SCOPED_TRACE(members);
        const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
            const ANNOTATION_ID shape = lesson.Place(0, "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\"/>");
            const ANNOTATION_ID empty = lesson.Place(0, "<text transform=\"translate(5,6) rotate(0,50,10) scale(1,1)\"/>");
            if (members == 2) {
                lesson.Group(0, {shape, empty});
            } else {
                lesson.Group(0, {shape, empty, lesson.Place(0, "<line x1=\"1\" y1=\"2\" x2=\"90\" y2=\"80\"/>")});
            }
        });
        EXPECT_FALSE(exported.content.contains("svg:textarea"));
        EXPECT_EQ(exported.content.contains("<group>"), members == 3) << exported.content.toStdString();
        if (members == 3) {
            EXPECT_EQ(NormalisedIds(exported.content).count(QRegularExpression("<group>(<element ref=[^>]+/>){3}</group>")), 1);
        }
    }
}

TEST(ExportPageObjects, TextKeepsItsParagraphsAndDropsLinesOfOneEmptyRun)
{
    // A carriage return ends a paragraph, so this text has three: "one", an empty one and "three
    // ]]> end".
    const Exported exported =
        ExportLesson([](LessonBuilder& lesson, QTemporaryDir&) { lesson.Place(0, lesson.Text(L"one\r\rthree ]]> end")); });
    const QString objects = FirstPageObjects(exported.content);
    const QString font = "text-decoration=\"underline\" fill=\"#123456\" font-weight=\"bold\" font-stretch=\"normal\" "
                         "font-style=\"normal\" font-family=\"Liberation Sans\" font-size=\"20.00\"";
    // The same font attributes are expected on the text area and on each paragraph, which is why
    // they are built once.
    EXPECT_TRUE(objects.startsWith("<svg:textarea " + font + " x=")) << objects.toStdString();
    EXPECT_EQ(objects.count("<svg:tspan " + font + " id=\"paragraph#"), 3);
    // One break ends each paragraph, the empty one too, which has no line.
    EXPECT_EQ(objects.count("<svg:tbreak/>"), 3);
    EXPECT_EQ(objects.count(QRegularExpression("<svg:tbreak/></svg:tspan>")), 3);
    // The number in the id is not the paragraph's position: the empty paragraph is the second of
    // the text but carries 3. Its break follows the opening tag directly.
    EXPECT_TRUE(objects.contains("id=\"paragraph#3\" text-align=\"start\"><svg:tbreak/></svg:tspan>"))
        << objects.toStdString();
    EXPECT_TRUE(objects.contains("<![CDATA[one]]>"));
    // The writer cuts "]]>" after the two brackets: one section ends in "three ]]" and the next
    // begins with "> end". Each is valid on its own, and a reader joins them again.
    EXPECT_TRUE(objects.contains("<![CDATA[three ]]]]><![CDATA[> end]]>"));
    EXPECT_TRUE(objects.contains("text-align=\"start\""));

    // The box grows by a tenth against the object's own.
    LessonBuilder lesson;
    // A second lesson makes the same text just to measure it. An object 100 wide must give a box
    // of 110; the tolerance allows for rounding in the written numbers.
    CComPtr<IAnnotation4Base> text = lesson.Text(L"one");
    RectF bounds;
    text->get_RawPosition(&bounds);
    const QRegularExpressionMatch box = QRegularExpression("<svg:textarea [^>]* width=\"([0-9.]+)\" height=\"([0-9.]+)\"").match(
        ExportLesson([](LessonBuilder& again, QTemporaryDir&) { again.Place(0, again.Text(L"one")); }).content);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), bounds.Width * 1.1, 0.01);
    EXPECT_NEAR(box.captured(2).toDouble(), bounds.Height * 1.1, 0.01);
}

TEST(ExportPageObjects, AWrappedParagraphIsOneLineAtTheWidthItWrapsAt)
{
    const CFontInfo font(L"Liberation Sans", 0, 20.0f, false, false, false, 0);
    // Filled inside the build function and compared after the export, when the text object no
    // longer exists.
    float editWidth = 0;
    const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
        CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(
            L"This text is long enough that it has to wrap over several lines\rand ends here", &font,
            lesson.document->GetTempFileManager(), 300, 400, true);
        CTextPropertiesPtr model(25);
        ASSERT_EQ(text->GetProperty(&model), S_OK);
        // Takes ownership of the returned properties at once, so they are also released when the
        // assertion below leaves the function early.
        const std::unique_ptr<CTextProperties> held(model.m_value);
        // Makes sure that the text really wraps, into at least three lines. With a font in which
        // it fitted on fewer, the rest of the test would prove little.
        ASSERT_GT(held->m_arrParagraphs[0]->GetLineCount(), 2);
        editWidth = held->m_fEditWidth;
        lesson.Place(0, text);
    });
    // Allows exactly one line element in a paragraph with one or more runs inside it. A paragraph
    // written as several lines would not match and its text would be absent from the list.
    const QString objects = FirstPageObjects(exported.content);
    // Paragraph, its one line, and the runs of all its wrapped lines.
    const QRegularExpression paragraph("<svg:tspan [^>]* id=\"paragraph#\\d+\" text-align=\"start\">"
                                       "<svg:tspan [^>]*>((<svg:tspan [^>]*><!\\[CDATA\\[[^\\]]*\\]\\]></svg:tspan>)+)"
                                       "</svg:tspan><svg:tbreak/></svg:tspan>");
    QRegularExpressionMatchIterator it = paragraph.globalMatch(objects);
    QStringList texts;
    // The CDATA marks are removed before the tags. In the other order the tag pattern would match
    // from the opening mark to the closing ">" and remove the text with it.
    while (it.hasNext())
        texts << it.next().captured(1).remove("<![CDATA[").remove("]]>").remove(QRegularExpression("<[^>]*>"));
    // The runs are joined without adding anything, so the blank at each wrapping point must have
    // been kept in one of them.
    EXPECT_EQ(texts, QStringList({"This text is long enough that it has to wrap over several lines", "and ends here"}))
        << objects.toStdString();
    // Two paragraphs give two breaks; places where the text merely wraps must not add any.
    EXPECT_EQ(objects.count("<svg:tbreak/>"), 2);
    const QRegularExpressionMatch box = QRegularExpression("<svg:textarea [^>]* width=\"([0-9.]+)\"").match(objects);
    ASSERT_TRUE(box.hasMatch());
    // Unlike the unwrapped text in the previous test, this box must keep the edit width as it is.
    EXPECT_NEAR(box.captured(1).toDouble(), editWidth, 0.01) << "no tenth more: readers wrap it there";
}

TEST(ExportPageObjects, TablesArriveAsTheirFilledCellsOnly)
{
    const Exported exported = ExportLesson([](LessonBuilder& lesson, QTemporaryDir&) {
        CComPtr<IAnnotation4Base> table = CreateTableAnnotation(Borrowed(lesson.document->GetTempFileManager()), 2, 2);
        CComPtr<IAnnotation4Table> cells;
        // The interface is written straight into the smart pointer's raw member, so the reference
        // gained by the query is released by the pointer.
        ASSERT_EQ(table->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&cells.p)), S_OK);
        // Cells are counted row by row from 0: in a table of two by two, 1 is the upper right and
        // 2 the lower left. Cells 0 and 3 stay empty and must leave nothing.
        cells->SetCellContent(1, lesson.Text(L"north east"));
        cells->SetCellContent(2, lesson.Text(L"south west"));
        lesson.Place(0, table);
    });
    const QString objects = FirstPageObjects(exported.content);
    EXPECT_EQ(objects.count("<svg:textarea "), 2) << objects.toStdString();
    EXPECT_LT(objects.indexOf("north east"), objects.indexOf("south west"));
    // Neither the grid lines nor the cell backgrounds may come along in any form.
    EXPECT_EQ(objects.count(QRegularExpression("<svg:(rect|line|polygon|image)")), 0);
}

TEST(ExportPageObjects, ImagesKeepTheirUnrotatedBoundsAndEveryFileArrives)
{
    const Exported exported = ExportLesson([](LessonBuilder& lesson, QTemporaryDir& folder) {
        // Both files are called pic.png but lie in different folders, so a package that kept only
        // the base name would lose one of them.
        CAnnotationArray pictures = PicturesOf(lesson, {WritePicture(folder.filePath("one/pic.png"), Qt::red),
                                                        WritePicture(folder.filePath("two/pic.png"), Qt::blue)});
        pictures[0]->put_RawPosition(RectF(100, 50, 200, 100));
        // The written bounds must be those set before the turn. The box around a 200 by 100
        // picture turned by 30 degrees would be about 223 wide, which the check for 200.00 would
        // catch.
        pictures[0]->put_Rotation(30, nullptr);
        lesson.Place(0, pictures[0]);
        lesson.Place(0, pictures[1]);
    });
    // Groups 1 to 4 are the bounds, 5 the file and 6 the angle. The pattern accepts whole numbers
    // only in the rotation, while the bounds have decimals.
    const QRegularExpression image(
        "<svg:image x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\" "
        "xlink:href=\"(images/[^\"]+)\" transform=\"translate\\(0,0\\) rotate\\((-?\\d+),(-?\\d+),(-?\\d+)\\)\"");
    QRegularExpressionMatchIterator it = image.globalMatch(exported.content);
    ASSERT_TRUE(it.hasNext()) << exported.content.toStdString();
    const QRegularExpressionMatch rotated = it.next();
    EXPECT_EQ(rotated.captured(1), "100.00");
    EXPECT_EQ(rotated.captured(2), "50.00");
    EXPECT_EQ(rotated.captured(3), "200.00");
    EXPECT_EQ(rotated.captured(4), "100.00");
    EXPECT_EQ(rotated.captured(6), "30");
    ASSERT_TRUE(it.hasNext());
    const QRegularExpressionMatch plain = it.next();
    // Two different references, each with an entry of its own, show that neither picture overwrote
    // the other.
    EXPECT_NE(rotated.captured(5), plain.captured(5));
    EXPECT_TRUE(exported.entries.contains(rotated.captured(5)));
    EXPECT_TRUE(exported.entries.contains(plain.captured(5)));
}

// Four pages, one for each kind of background: a gradient, a solid colour on a longer page, a
// transparent brush and an object used as a pattern. The first and last have no plain colour to
// write, so they arrive as rendered pictures.
TEST(ExportPageObjects, AFilledPageBecomesItsPictureAndAColouredOneItsRectangle)
{
    const Exported exported = ExportLesson([](LessonBuilder& lesson, QTemporaryDir&) {
        lesson.AddPage();
        SDBrushConfigure gradient;
        gradient.m_eBrushType = SDBrushTypeLinearGradient;
        gradient.m_LinearGradientBrush.m_Color1 = Color(0xFFFF0000);
        gradient.m_LinearGradientBrush.m_Color2 = Color(0xFF0000FF);
        EXPECT_TRUE(lesson.Model(0)->SetBackgroundBrush(gradient));
        SDBrushConfigure solid;
        solid.m_eBrushType = SDBrushTypeSolidColor;
        // The top byte is the alpha value. The rectangle carries colour only, so 0x80336699 is
        // written as #336699.
        solid.m_SolidBrush.m_Color = Color(0x80336699);
        EXPECT_TRUE(lesson.Model(1)->SetBackgroundBrush(solid));
        EXPECT_EQ(lesson.document->GetPageListController()->GetPageController(lesson.Page(1))->SetPageHeight(1200), S_OK);
        lesson.AddPage();
        SDBrushConfigure transparent;
        transparent.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
        transparent.m_SolidBrush.m_Color = Color(0xFFFFFFFF);
        EXPECT_TRUE(lesson.Model(2)->SetBackgroundBrush(transparent));
        lesson.AddPage();
        EXPECT_EQ(lesson.Model(3)->SetProtectedNonRepeatingPattern(
            lesson.FromXml("<ellipse cx=\"400\" cy=\"300\" rx=\"300\" ry=\"200\" fill=\"#00ff00\"/>")), S_OK);
    });
    EXPECT_TRUE(exported.content.contains(
        "<svg:page id=\"page0.svg\"><svg:image id=\"page0.svg_BG_Image.png\" "
        "xlink:href=\"images/page0.svg_BG_Image.png\" x=\"0.00\" y=\"0.00\" width=\"800.00\" height=\"600.00\"/>"))
        << exported.content.toStdString();
    // The background's id already ends in .png, and the file name is that id unchanged.
    EXPECT_TRUE(exported.entries.contains("images/page0.svg_BG_Image.png"));
    EXPECT_TRUE(exported.content.contains("<element ref=\"page0.svg_BG_Image.png\" background=\"true\" "
                                          "background-posture=\"stretched-to-fill\"/>"));
    // A long page keeps the square view box; only its background is taller.
    EXPECT_TRUE(exported.content.contains("<svg:rect id=\"page1.svg_BG_Rect\" fill=\"#336699\" x=\"0\" y=\"0\" "
                                          "width=\"800.00\" height=\"1200.00\"/>"));
    EXPECT_TRUE(exported.content.contains("<svg:svg viewbox=\"0 0 800 800\">"));
    // A page without paint still stands in its solid colour; no colour is white.
    EXPECT_TRUE(exported.content.contains("<svg:rect id=\"page2.svg_BG_Rect\" fill=\"#ffffff\""));
    EXPECT_TRUE(exported.content.contains("<svg:page id=\"page3.svg\"><svg:image id=\"page3.svg_BG_Image.png\""))
        << exported.content.toStdString();
    EXPECT_TRUE(exported.entries.contains("images/page3.svg_BG_Image.png"));
}

TEST(ExportMediaFiles, OnlyAFileInsideTheWorkingFolderIsCollected)
{
    EnsureGuiApplication();
    QTemporaryDir outside;
    ParseFSFile exporter;
    const QString working = QString(exporter.WorkingDirectory().GetDirectoryPathString());
    ASSERT_FALSE(working.isEmpty());
    WritePicture(QDir(working).filePath("inside.png"), Qt::red);
    WritePicture(outside.filePath("secret.png"), Qt::blue);
    // The link itself lies inside the working folder but its target does not, so comparing the
    // path alone would not tell it apart from an ordinary file.
    QFile::link(outside.filePath("secret.png"), QDir(working).filePath("linked.png"));
    const QString climb = QDir(working).relativeFilePath(outside.filePath("secret.png"));
    ASSERT_TRUE(climb.startsWith("../"));

    // All three calls return a reference made of the folder and the last part of the path, even
    // for the files outside. Whether a file is collected shows only after CopyAttachments, which
    // takes no arguments and works from what the exporter has noted.
    EXPECT_EQ(QString(exporter.ReferenceToWorkingFile(ParseFSFile::Images, "inside.png")), "images/inside.png");
    EXPECT_EQ(QString(exporter.ReferenceToWorkingFile(ParseFSFile::Images, climb.toUtf8().constData())),
              "images/secret.png");
    EXPECT_EQ(QString(exporter.ReferenceToWorkingFile(ParseFSFile::Images, "linked.png")), "images/linked.png");
    exporter.CopyAttachments();
    const QString images = QString(exporter.GetResourceDirectory(CAtlString(L"images")).GetDirectoryPathString());
    EXPECT_TRUE(QFileInfo::exists(QDir(images).filePath("inside.png")));
    EXPECT_FALSE(QFileInfo::exists(QDir(images).filePath("secret.png")));
    EXPECT_FALSE(QFileInfo::exists(QDir(images).filePath("linked.png")));
}

TEST(ExportPageObjects, FlashVideoAndAttachedFilesReachTheirFolders)
{
    const Exported exported = ExportLesson([](LessonBuilder& lesson, QTemporaryDir& folder) {
        QStringList paths;
        // The files hold plain words instead of real media, so their kind can only come from the
        // file extension.
        for (const char* name : {"clip.swf", "movie.flv", "notes.pdf"}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("the bytes of ") + name);
            paths << file.fileName();
        }
        CAnnotationArray made = PicturesOf(lesson, paths);
        EXPECT_EQ(made[0]->GetAnnotationType(), ANNOTATION_FLASH);
        EXPECT_EQ(made[1]->GetAnnotationType(), ANNOTATION_VIDEO);
        for (size_t i = 0; i < made.GetCount(); ++i)
            lesson.Place(0, made[i]);
    });
    const QString objects = FirstPageObjects(exported.content);
    // Flash has no element of its own: it is written as a video whose link leads into the flash
    // folder. The attached document, in contrast, is reached through an anchor.
    EXPECT_TRUE(objects.contains(QRegularExpression("<svg:video x=\"[^\"]+\" y=\"[^\"]+\" width=\"[^\"]+\" "
                                                    "height=\"[^\"]+\" transform=\"[^\"]+\" id=\"annotation#1\" "
                                                    "xlink:href=\"flash/clip.swf\"/>")))
        << objects.toStdString();
    EXPECT_TRUE(objects.contains("id=\"annotation#2\" xlink:href=\"videos/movie.flv\"/>"));
    EXPECT_TRUE(objects.contains("<svg:a xlink:href=\"additional/notes.pdf\""));
    for (const char* entry : {"flash/clip.swf", "videos/movie.flv", "additional/notes.pdf"})
        EXPECT_TRUE(exported.entries.contains(entry)) << entry;
}

TEST(ExportPageObjects, AQuestionIsWrittenAsItsPartsWithoutAGroup)
{
    const Exported exported = ExportLesson([](LessonBuilder& lesson, QTemporaryDir&) {
        // The question is put together as XML: the metadata first, then each text as its own saved
        // form, and the closing tag when it is loaded. The order of the texts here is the order
        // expected in the page.
        std::string xml = "<g class=\"question\"><votemetadata><questiontext format='choice'/></votemetadata>";
        for (const wchar_t* text : {L"1", L"Which one?"}) {
            CAtlStringA written;
            ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(lesson.Text(text), written, XSAVE_NORMAL),
                      S_OK);
            xml += written.GetString();
        }
        CComPtr<IAnnotation4Base> question = lesson.FromXml((xml + "</g>").c_str());
        ASSERT_TRUE(question);
        ASSERT_EQ(question->GetAnnotationType(), ANNOTATION_QUESTION);
        lesson.Place(0, question);
    });
    const QString objects = FirstPageObjects(exported.content);
    EXPECT_EQ(objects.count("<svg:textarea "), 2) << objects.toStdString();
    EXPECT_LT(objects.indexOf("CDATA[1]"), objects.indexOf("CDATA[Which one?]"));
    // The parts form one object in the lesson, yet they must arrive as separate text areas with no
    // group record.
    EXPECT_FALSE(exported.content.contains("<group>"));
}

TEST(ExportPageObjects, A3DObjectIsWrittenAsItsSnapshotPicture)
{
    LessonBuilder lesson;
    CComPtr<CoAnnotation3D> model;
    // Attach takes over the pointer without adding a reference, where an assignment would add one
    // to the new object.
    model.Attach(new CoAnnotation3D(lesson.document->GetTempFileManager()));
    TiXmlDocument element;
    element.Parse("<g class=\"group\"><object3d><collada xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                  "xlink:href=\"collada/ab/model.dae\"/></object3d><image xml:id=\"ab\" "
                  "xlink:href=\"images/snap.png\" x=\"10.00\" y=\"20.00\" width=\"300.00\" height=\"200.00\"/></g>");
    ASSERT_EQ(model->LoadFromXML(element.RootElement()), S_OK);
    ASSERT_EQ(model->GetAnnotationType(), ANNOTATION_3D);

    // The object goes straight to the exporter with a writer on a string, without a lesson file or
    // package. No picture file is created, so only the written element is tested.
    ParseFSFile exporter;
    CComPtr<IORVELXMLWriter> writer;
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer), S_OK);
    // The returned 1 stands for the one object that was handed in.
    EXPECT_EQ(exporter.ProcessAnnotations(model, writer, CAtlString(L"page0.svg")), 1);
    const QString written = NormalisedIds(QString::fromUtf8(writer->get_output().GetString()));
    // Anchored at both ends, so the snapshot must be all that is written; a trace of the model
    // file would fail.
    EXPECT_TRUE(QRegularExpression("^<svg:image x=\"[-0-9.]+\" y=\"[-0-9.]+\" width=\"[0-9.]+\" height=\"[0-9.]+\" "
                                   "xlink:href=\"images/snap.png\" transform=\"translate\\(0,0\\) rotate\\([^\"]+\\)\" "
                                   "id=\"annotation#1\"/>$")
                    .match(written)
                    .hasMatch())
        << written.toStdString();
}

TEST(ExportPageObjects, AMirroredObjectNamesTheAxisItIsMirroredOn)
{
    struct Case
    {
        bool horizontal, vertical;
        const char* record;
    };
    // Both axes together give a single record with "both", not two records, and an object that is
    // not mirrored gives none.
    const Case cases[] = {
        {true, false, "<element ref=\"annotation#1\" flip=\"horizontal\"/>"},
        {false, true, "<element ref=\"annotation#1\" flip=\"vertical\"/>"},
        {true, true, "<element ref=\"annotation#1\" flip=\"both\"/>"},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const Exported exported = ExportLesson([&](LessonBuilder& lesson, QTemporaryDir&) {
            CComPtr<IAnnotation4Base> stroke =
                lesson.FromXml("<polyline points=\"1,2 30,4\" stroke=\"#ff0000\" stroke-width=\"3\"/>");
            ASSERT_TRUE(stroke);
            // Both properties are set in every case, so the last one also shows that an explicit
            // false leaves no record.
            stroke->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, c.horizontal));
            stroke->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, c.vertical));
            lesson.Place(0, stroke);
        });
        EXPECT_EQ(Records(exported.content).toStdString(),
                  std::string("<element ref=\"page0.svg_BG_Rect\" background=\"true\"/>") + c.record);
    }
}
