/*
 * Exercises CDefaultToolSettings against a real toolbox file: first start, reload, short, damaged
 * or read-only files, failed writes, menu indexes, textures and number formatting. Tests share one
 * pattern: prepare the file at path, call Open to load it or build defaults, change tools, save,
 * then open again to imitate a restart. Two settings objects share nothing but the file, so what a
 * second one shows must have been written and read back. Some tests alter process-wide state,
 * namely the global tool manager, the file size limit with its signal handler, and the numeric
 * locale, and undo this before their final checks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#include "BrushProperties.h"
#include "DefaultToolSettings.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "ITempFileManager.h"
#include "ToolManager.h"
#include "SDBitmap.h"
#include "ToolTestSupport.h"

namespace {

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

// The result of open is not checked: a missing file reads as an empty string, so callers that
// count menus then see 0.
QString ReadText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// A failed ASSERT leaves only this helper, not the test that called it. The macro also requires
// the void return type.
void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// One "Menu" of the toolbox file holding the given objects.
QString Menu(const QString& title, const QString& items)
{
    return "<Menu><title>" + title + "</title><MenuItems>" + items + "</MenuItems></Menu>";
}

// The smallest pen entry the tests need. The colour is written as #rrggbb and the width is fixed
// at 3.
QString PenObject(const char* colour)
{
    return QString("<polyline points=\"0,0 1,1 \" stroke=\"%1\" stroke-width=\"3\" fill=\"none\"/>").arg(colour);
}

// Gives each test its own folder and file name. A test may change path or write the file before it
// calls Open, since SetUp creates no settings object.
class ToolboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("settings.xml");
        // The images are 30, 40 and 50 wide, one for each of the three erasers.
        for (int i = 0; i < 3; ++i)
            eraserImages.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(30 + 10 * i, 20)));
    }

    // The shape tools of those indexes filled with source/dots.png, and the
    // toolbox saved.
    void SaveShapeToolsFilledWithAPicture(std::initializer_list<unsigned> shapes)
    {
        // The picture starts in a subfolder, so a dots.png found beside settings.xml can only be a
        // copy made by the toolbox.
        const QString picture = folder.filePath("source/dots.png");
        // QImage::save does not create folders, so this has to come first.
        QDir(folder.path()).mkpath("source");
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture));
        boost::shared_ptr<CDefaultToolSettings> tools = Open();
        SDBrushConfigure texture;
        texture.m_eBrushType = static_cast<eSDBrushType>(1);
        texture.m_TextureBrush.m_strPath = Wide(picture);
        // GetTool hands out the listed tool itself, so the new fill is part of the list at once
        // and needs no ModifyTool before the save.
        for (unsigned shape : shapes)
            tools->GetTool(TOOL_SHAPE, shape)->PutProperty(CBrushProperties(TOOLPROP_BRUSH, texture));
        ASSERT_EQ(S_OK, tools->SaveToolboxFile());
    }

    // Each call builds a new, independent settings object on the current path. A readable file
    // supplies the lists; otherwise the defaults are built and written straight away, so opening
    // can itself create the file.
    boost::shared_ptr<CDefaultToolSettings> Open()
    {
        boost::shared_ptr<SDImage> none;
        return boost::shared_ptr<CDefaultToolSettings>(new CDefaultToolSettings(
            COrvelFilePath(Wide(path)), none, none, none, none, none, eraserImages, none, none));
    }

    // Counts of the lists a fresh start gives.
    void ExpectDefaultCounts(CDefaultToolSettings& tools)
    {
        const struct {
            TOOL kind;
            unsigned count;
        } expected[] = {{TOOL_PEN, 6},           {TOOL_CALLIGRAPHIC, 4},     {TOOL_HILIGHTER, 2},
                        {TOOL_ERASER, 3},        {TOOL_STRAIGHTLINE, 8},     {TOOL_CURVELINE, 2},
                        {TOOL_FANCYPEN, 7},      {TOOL_SHAPE, 22},           {TOOL_TEXT, 6},
                        {TOOL_MEASUREMENT, 4},   {TOOL_REGULARPOLYGON, 13},  {TOOL_IRREGULARPOLYGON, 3},
                        {TOOL_PRESENTATION, 1},  {TOOL_EQUATION, 1},         {TOOL_SELECTION, 1}};
        for (const auto& entry : expected)
            EXPECT_EQ(entry.count, tools.GetNumberOfTools(entry.kind)) << entry.kind;
    }

    QTemporaryDir folder;
    QString path;
    CDefaultToolSettings::EraserImages eraserImages;
};

} // namespace

TEST_F(ToolboxTest, FirstStartBuildsDefaultsAndWritesTheFile)
{
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    EXPECT_TRUE(tools->IsLoaded());
    EXPECT_FALSE(tools->IsUsingTemporaryFile());
    ExpectDefaultCounts(*tools);

    const QString text = ReadText(path);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    // Matches the eleven titles checked below, so each occurs in one menu. There is no title for
    // erasers, measuring tools, equation or selection, although their lists are counted too.
    EXPECT_EQ(11, text.count("<Menu>"));
    EXPECT_EQ(0, text.count("<texture"));
    for (const char* title : {"shapes", "connectors", "curve", "pens", "calligraphic", "fancypen", "presentation",
                              "hilighters", "fonts2", "regular polygons", "irregular polygons"})
        EXPECT_TRUE(text.contains(QString("<title>%1</title>").arg(title))) << title;
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QStringList{"settings.xml"}, QDir(folder.path()).entryList(QDir::Files));

    // The file reads back into the same lists.
    tools.reset();
    boost::shared_ptr<CDefaultToolSettings> again = Open();
    ExpectDefaultCounts(*again);
}

TEST_F(ToolboxTest, CustomisedToolsSurviveARestart)
{
    {
        boost::shared_ptr<CDefaultToolSettings> tools = Open();
        // Edits to a copy do not touch the list. They take effect when ModifyTool receives a
        // prototype made from the copy, and reach the disk with the save.
        boost::shared_ptr<CDrawingTool> pen = tools->GetToolCopy(TOOL_PEN, 2);
        pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 17));
        pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00ABCDEFu));
        CComPtr<IAnnotation4Base> stroke = pen->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        tools->ModifyTool(TOOL_PEN, 2, stroke);
        // Index 6 of the pen menu is the first highlighter.
        boost::shared_ptr<CDrawingTool> marker = tools->GetToolCopy(TOOL_PEN, 6);
        marker->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00112233u));
        tools->ModifyTool(TOOL_PEN, 6, marker->CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));
        // Saved explicitly, and the block then ends, so the settings opened next can learn of the
        // changes only from the file.
        ASSERT_EQ(S_OK, tools->SaveToolboxFile());
    }
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    boost::shared_ptr<CDrawingTool> pen = tools->GetTool(TOOL_PEN, 2);
    ASSERT_TRUE(pen);
    EXPECT_EQ(17, ToolProperty::ReadLong(pen.get(), PROPID_LINETHICKNESS, 0));
    EXPECT_EQ(0x00ABCDEFu, ToolProperty::ReadColor(pen.get(), PROPID_LINECOLOR, 0));
    // Menu index 6 less the six pens is highlighter 0, where the change has to appear.
    EXPECT_EQ(0x00112233u, ToolProperty::ReadColor(tools->GetTool(TOOL_HILIGHTER, 0).get(), PROPID_LINECOLOR, 0));
    // Still six: the highlighter changed through the pen menu did not become a seventh pen.
    EXPECT_EQ(6u, tools->GetNumberOfTools(TOOL_PEN));
}

TEST_F(ToolboxTest, ShortListsGetTheirDefaultsAndTheFileStays)
{
    QString fancy;
    const QString fancyPen = "<g class=\"fancypen\" pentype=\"1\" stroke-width=\"12\" points=\"0,0 1,1 \">"
                             "<g class=\"penink\" inkstyle=\"1\" order=\"1\"><polyline points=\"0,0 1,1 \" "
                             "stroke=\"#ff0000\" stroke-width=\"0\" fill=\"none\"/></g></g>";
    // Five fancy pens are enough to be kept, although the defaults would give seven. The four
    // texts below are too few and become the six defaults.
    for (int i = 0; i < 5; ++i)
        fancy += fancyPen;
    QString fonts;
    for (int i = 0; i < 4; ++i)
        fonts += "<text x=\"0\" y=\"0\" width=\"100\" height=\"30\"/>";
    // The root element has an arbitrary name and one menu has an unknown title. Neither may stop
    // the known menus from being read.
    const QString text = "<?xml version=\"1.0\"?><anything>" +
                         Menu("PENS", PenObject("#ff0000") + PenObject("#00ff00") + PenObject("#0000ff") +
                                          "<polyline hilighter=\"1\" points=\"0,0 1,1 \" stroke=\"#ffff00\"/>") +
                         Menu("fancypen", fancy) + Menu("fonts2", fonts) +
                         Menu("presentation", PenObject("#ff0000") + PenObject("#00ff00")) +
                         Menu("unknown", PenObject("#ff0000")) + "</anything>";
    WriteText(path, text);

    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    EXPECT_TRUE(tools->IsLoaded());
    // Three pens are too few: the six defaults replace them.
    ASSERT_EQ(6u, tools->GetNumberOfTools(TOOL_PEN));
    // The colour tells whose pen this is: the default is black, 0, while the first pen in the file
    // is red and would read 0x000000FF.
    EXPECT_EQ(0u, ToolProperty::ReadColor(tools->GetTool(TOOL_PEN, 0).get(), PROPID_LINECOLOR, 1));
    EXPECT_EQ(5u, tools->GetNumberOfTools(TOOL_FANCYPEN));
    EXPECT_EQ(6u, tools->GetNumberOfTools(TOOL_TEXT));
    // Two presentation objects: the default presentation pen (blue) stays.
    EXPECT_EQ(0x00FF0000u, ToolProperty::ReadColor(tools->GetToolCopy(TOOL_PRESENTATION, 0).get(),
                                                   PROPID_LINECOLOR, 0));
    // The file was read, so it is not rewritten.
    EXPECT_EQ(text, ReadText(path));
}

TEST_F(ToolboxTest, HighlighterInsidePensIsSkippedAndOnePresentationPenIsTaken)
{
    QString pens;
    for (int i = 0; i < 6; ++i)
        pens += PenObject("#123456");
    // A seventh polyline, told apart only by its hilighter attribute. Counting it as a pen would
    // give 7 below.
    pens += "<polyline hilighter=\"1\" points=\"0,0 1,1 \" stroke=\"#ffff00\" stroke-width=\"20\"/>";
    // The title is spelt Pens here and pens in the written file, so titles must match whatever
    // their case.
    WriteText(path, "<qvm>" + Menu("Pens", pens) + Menu("presentation", PenObject("#00ff00")) + "</qvm>");
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    ASSERT_EQ(6u, tools->GetNumberOfTools(TOOL_PEN));
    // The bytes swap between the two notations: #123456 is red 12, green 34, blue 56, and COLORREF
    // stores blue first, giving 0x00563412.
    EXPECT_EQ(0x00563412u, ToolProperty::ReadColor(tools->GetTool(TOOL_PEN, 5).get(), PROPID_LINECOLOR, 0));
    EXPECT_EQ(0x0000FF00u, ToolProperty::ReadColor(tools->GetToolCopy(TOOL_PRESENTATION, 0).get(),
                                                   PROPID_LINECOLOR, 0));
}

TEST_F(ToolboxTest, DamagedFileIsReplacedByTheDefaults)
{
    // The text stops inside a tag, so it cannot be parsed as XML.
    WriteText(path, "<qvm><Menu><title>pens</title><MenuItems><polyline");
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    EXPECT_TRUE(tools->IsLoaded());
    ExpectDefaultCounts(*tools);
    // Unlike a file that could be read, this one is rewritten by opening alone; no save is called.
    EXPECT_EQ(11, ReadText(path).count("<Menu>"));
}

TEST_F(ToolboxTest, ReadOnlyFileIsReplaced)
{
    // Well-formed but without menus, so the eleven counted below must come from the save.
    WriteText(path, "<qvm/>");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    ASSERT_EQ(S_OK, tools->SaveToolboxFile());
    EXPECT_FALSE(tools->IsUsingTemporaryFile());
    EXPECT_EQ(11, ReadText(path).count("<Menu>"));
    EXPECT_TRUE(QFileInfo(path).isWritable());
}

TEST_F(ToolboxTest, UnwritableFolderFallsBackToATemporaryFileForGood)
{
    // A folder that does not exist cannot take the file, whoever runs this.
    path = folder.filePath("missing/settings.xml");
    // Opening has to write the defaults, and that write fails in the missing folder, so the switch
    // to the temporary file happens during construction.
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    EXPECT_TRUE(tools->IsLoaded());
    ASSERT_TRUE(tools->IsUsingTemporaryFile());
    const QString temporary = QString::fromStdWString(tools->GetToolboxFilePath().GetFileName().GetString());
    EXPECT_TRUE(temporary.startsWith("ToolsMenu")) << temporary.toStdString();
    EXPECT_TRUE(temporary.endsWith(".xml"));
    // Taken while the settings exist, because it is needed after the reset to check that the file
    // has gone.
    const QString written = QString::fromStdWString(tools->GetToolboxFilePath().GetFilePathString().GetString());
    EXPECT_EQ(11, ReadText(written).count("<Menu>"));
    // Later saves keep to the temporary file.
    QDir(folder.path()).mkpath("missing");
    // The folder exists by now, so a save that tried the first path again would succeed. The
    // unchanged name and the still missing settings.xml show that it does not.
    EXPECT_EQ(S_OK, tools->SaveToolboxFile());
    EXPECT_EQ(written, QString::fromStdWString(tools->GetToolboxFilePath().GetFilePathString().GetString()));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The stand-in goes with the settings.
    tools.reset();
    EXPECT_FALSE(QFileInfo::exists(written));
    // Cleans up if the check above failed; if the file is already gone, this does nothing.
    QFile::remove(written);
}

TEST_F(ToolboxTest, MenuPositionsAndCopies)
{
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    // Beyond pens and highlighters: the shape-recognition pen itself.
    EXPECT_EQ(tools->GetTool(TOOL_SHAPERECOGNITION, 0), tools->GetToolCopy(TOOL_PEN, 8));
    // The pen menu joins several lists: 0 to 5 are pens, 6 and 7 highlighters, and 8 the
    // shape-recognition pen.
    EXPECT_EQ(TOOL_HILIGHTER, tools->GetToolCopy(TOOL_PEN, 7)->GetCurrentToolType());
    // Beyond a list: a copy of its first entry.
    boost::shared_ptr<CDrawingTool> far = tools->GetToolCopy(TOOL_CALLIGRAPHIC, 100);
    // Comparing the shared pointers shows it is another object; IsSameTool then shows that its
    // content is equal.
    EXPECT_NE(tools->GetTool(TOOL_CALLIGRAPHIC, 0), far);
    EXPECT_TRUE(far->IsSameTool(tools->GetTool(TOOL_CALLIGRAPHIC, 0).get()));
    // The line menu holds eight straight lines at 0 to 7 and two curves at 8 and 9. An index past
    // the end, such as 100, still gives a curve.
    EXPECT_EQ(TOOL_CURVELINE, tools->GetToolCopy(TOOL_STRAIGHTLINE, 9)->GetCurrentToolType());
    EXPECT_EQ(TOOL_CURVELINE, tools->GetToolCopy(TOOL_STRAIGHTLINE, 100)->GetCurrentToolType());
    // The single tools are handed out themselves.
    EXPECT_EQ(tools->GetToolCopy(TOOL_SELECTION, 0), tools->GetToolCopy(TOOL_SELECTION, 3));
    EXPECT_STREQ("<no_tool />", tools->GetToolCopy(TOOL_SELECTION, 0)->GetToolXML().GetString());
    EXPECT_EQ(tools->GetTool(TOOL_FILL, 0), tools->GetToolCopy(TOOL_FILL, 0));
    EXPECT_EQ(tools->GetToolCopy(TOOL_PRESENTATION, 0), tools->GetToolCopy(TOOL_PRESENTATION, 0));
    // The equation tool is also single, yet it is copied, unlike the ones above.
    EXPECT_NE(tools->GetTool(TOOL_EQUATION, 0), tools->GetToolCopy(TOOL_EQUATION, 0));
    // A kind the settings do not keep gives a null pointer here and a count of 0 below.
    EXPECT_FALSE(tools->GetToolCopy(static_cast<TOOL>(17), 0));

    EXPECT_EQ(1u, tools->GetNumberOfTools(TOOL_PRESENTATION));
    EXPECT_EQ(0u, tools->GetNumberOfTools(static_cast<TOOL>(17)));
    // The count is 1, yet GetTool gives null: the presentation pen is reached through GetToolCopy.
    EXPECT_FALSE(tools->GetTool(TOOL_PRESENTATION, 0));
    // GetTool looks at one list only, so index 6 does not run on into the highlighters as it does
    // in the menu.
    EXPECT_FALSE(tools->GetTool(TOOL_PEN, 6));
    EXPECT_FALSE(tools->HasCustomizeOption(TOOL_FANCYPEN));
    EXPECT_TRUE(tools->HasCustomizeOption(TOOL_SHAPE));

    // Changes through ModifyTool beyond a list land on its first entry.
    CComPtr<IAnnotation4Base> wide = tools->GetTool(TOOL_CALLIGRAPHIC, 0)->CreateToolPrototype(
        boost::shared_ptr<ITempFileManager>());
    // The prototype is changed directly here, without a tool copy, and ModifyTool takes the width
    // from it.
    wide->PutProperty(CLongProp(PROPID_LINETHICKNESS, 30));
    tools->ModifyTool(TOOL_CALLIGRAPHIC, 50, wide);
    EXPECT_EQ(30, ToolProperty::ReadLong(tools->GetTool(TOOL_CALLIGRAPHIC, 0).get(), PROPID_LINETHICKNESS, 0));

    // Deleting keeps only the polygon lists.
    tools->DeleteAllTools();
    EXPECT_EQ(0u, tools->GetNumberOfTools(TOOL_PEN));
    EXPECT_EQ(13u, tools->GetNumberOfTools(TOOL_REGULARPOLYGON));
    // With the lists empty there is no first entry to fall back on, so callers must expect null.
    EXPECT_FALSE(tools->GetToolCopy(TOOL_PEN, 0));
    EXPECT_FALSE(tools->GetToolCopy(TOOL_SELECTION, 0));
}

TEST_F(ToolboxTest, TexturesOfShapeToolsTravelWithTheFile)
{
    SaveShapeToolsFilledWithAPicture({0, 3});
    // One copy beside the file, listed twice in each of the three places.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("dots.png")));
    EXPECT_EQ(6, ReadText(path).count("<texture image=\"dots.png\"/>"));

    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    // Names are kept once per mention, duplicates included: two tools in three places give 6.
    ASSERT_EQ(6u, tools->GetTextureNames().GetCount());
    const QString images = folder.filePath("images");
    QDir(folder.path()).mkpath("images");
    // The six entries name one file, so it is copied and counted once.
    EXPECT_EQ(1, tools->CopyTextureImageTo(COrvelDirectoryPath(Wide(images))));
    EXPECT_TRUE(QFileInfo::exists(images + "/dots.png"));
    // Copying uses up the list, which is why the second folder below stays empty.
    EXPECT_EQ(0u, tools->GetTextureNames().GetCount());
    // A second document receives nothing.
    const QString second = folder.filePath("second");
    QDir(folder.path()).mkpath("second");
    tools->CopyTextureImageTo(COrvelDirectoryPath(Wide(second)));
    EXPECT_FALSE(QFileInfo::exists(second + "/dots.png"));
}

// The pictures of the shape tools' fills, kept beside the toolbox file, go
// into the first lesson's pictures after a start, and the tools fill from
// there.
TEST_F(ToolboxTest, TheFirstLessonAfterAStartTakesTheShapeToolsPictures)
{
    EnsureDocumentTestEnvironment();
    SaveShapeToolsFilledWithAPicture({0});

    boost::shared_ptr<SDImage> none;
    CAtlMap<int, CAtlString> texts;
    // Reads the toolbox file saved above, so this manager starts out with the texture name waiting
    // to be copied.
    const boost::shared_ptr<CToolManager> manager(
        new CToolManager(COrvelFilePath(Wide(path)), texts, CAtlString(L"en"), none, none, none, none, none,
                         eraserImages, none, none));
    // The lesson finds its tools through this global, so it is swapped for the new manager and put
    // back afterwards. The check in between is an EXPECT because an ASSERT would return early and
    // leave the test's manager in place for later tests.
    const boost::shared_ptr<CToolManager> before = pGlobalToolManager_G;
    pGlobalToolManager_G = manager;
    boost::shared_ptr<CFoliosetDocument> lesson(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
    EXPECT_EQ(S_OK, lesson->InitializeNewEmptyFolioset());
    pGlobalToolManager_G = before;

    const QString images =
        QString::fromStdWString(lesson->GetTempFileManager()->GetImagesDirectoryPath().GetDirectoryPathString().GetString());
    EXPECT_TRUE(QFileInfo::exists(images + "/dots.png"));
    CBrushProperties fill(TOOLPROP_BRUSH);
    // The fill is read after the lesson was set up, since its path must by then point into the
    // lesson's folder.
    ASSERT_EQ(S_OK, manager->GetToolSettings().GetTool(TOOL_SHAPE, 0)->GetProperty(&fill));
    // Both sides are made absolute first, so two spellings of the same path compare equal.
    EXPECT_EQ(QFileInfo(images + "/dots.png").absoluteFilePath().toStdString(),
              QFileInfo(QString::fromStdWString(fill.m_value.m_TextureBrush.m_strPath.GetString()))
                  .absoluteFilePath()
                  .toStdString());
}

TEST_F(ToolboxTest, TextureNamesNeverLeaveTheImagesFolder)
{
    QDir(folder.path()).mkpath("images");
    WriteText(folder.filePath("secret.txt"), "x");
    // One name climbs with .. and the other is absolute. Simply joined to images/inner, the first
    // would end up as images/secret.txt, the path checked below.
    WriteText(path, "<qvm><texture image=\"../secret.txt\"/><texture image=\"/etc/hostname\"/></qvm>");
    boost::shared_ptr<CDefaultToolSettings> tools = Open();
    // Loading keeps both names as they are, so it is the copying below that has to deal with them.
    ASSERT_EQ(2u, tools->GetTextureNames().GetCount());
    tools->CopyTextureImageTo(COrvelDirectoryPath(Wide(folder.filePath("images/inner"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("images/secret.txt")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("images/inner/hostname")));
}

TEST_F(ToolboxTest, FailedWriteLeavesTheOldFileWhole)
{
    {
        boost::shared_ptr<CDefaultToolSettings> tools = Open();
        boost::shared_ptr<CDrawingTool> pen = tools->GetToolCopy(TOOL_PEN, 0);
        // A width of 17 differs from the default 3, so the last check can tell the old file from
        // rebuilt defaults.
        pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 17));
        tools->ModifyTool(TOOL_PEN, 0, pen->CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));
        ASSERT_EQ(S_OK, tools->SaveToolboxFile());
    }
    const QString before = ReadText(path);
    // Opened before the limit is set, so that only the save runs under it.
    boost::shared_ptr<CDefaultToolSettings> tools = Open();

    // A disk that fills up part way: files may not grow beyond 4 KB.
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again without special rights.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. When it is ignored, the write that passes the limit
    // returns an error the save can report.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const HRESULT result = tools->SaveToolboxFile();
    // Restored before any check, because the limit holds for the whole process and could also cut
    // short other output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(FAILED(result));
    EXPECT_EQ(before.toStdString(), ReadText(path).toStdString());
    // A partly written helper file would show up here as a second entry.
    EXPECT_EQ(QStringList{"settings.xml"}, QDir(folder.path()).entryList(QDir::Files));
    boost::shared_ptr<CDefaultToolSettings> restarted = Open();
    EXPECT_EQ(17, ToolProperty::ReadLong(restarted->GetTool(TOOL_PEN, 0).get(), PROPID_LINETHICKNESS, 0));
}

TEST_F(ToolboxTest, DecimalCommaLocaleDoesNotLeakIntoTheFile)
{
    // A locale that writes numbers with a decimal comma, built for the test.
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
    // Kept so that LOCPATH can be put back; the C library looks there for the locale built above.
    const QByteArray saved = qgetenv("LOCPATH");
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    // Only number formatting changes. If localedef is missing or failed, the locale cannot be set
    // and the test is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        qputenv("LOCPATH", saved);
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    }
    char probe[16];
    // Proves that the comma is really in force; without it the checks below would pass for no
    // reason.
    std::snprintf(probe, sizeof(probe), "%.2f", 1.5);
    EXPECT_STREQ("1,50", probe);

    CAtlStringA report;
    RectF square;
    {
        // Opening writes the default file, so its numbers are formatted under the comma locale.
        boost::shared_ptr<CDefaultToolSettings> tools = Open();
        report = tools->GetToolCopy(TOOL_FILL, 0)->CreateXmlForToolChanges();
    }
    const QString text = ReadText(path);
    {
        // Read back under the same locale, which covers parsing too: a reader expecting a comma
        // could stop at the point and lose the fraction.
        boost::shared_ptr<CDefaultToolSettings> tools = Open();
        tools->GetTool(TOOL_SHAPE, 3)->GetPrototype()->get_RawPosition(&square);
    }
    // Back to the point before the checks, so that a failing one does not leave the comma to later
    // tests.
    std::setlocale(LC_NUMERIC, "C");
    // A null array means the variable was not set at all, which differs from being set to an empty
    // value, so it is removed.
    if (saved.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", saved);

    // The triangle's outline again, as text: with the comma it would begin M10,00 0,00.
    EXPECT_TRUE(text.contains("M10.00 0.00 L18.66 15.00 L1.34 15.00")) << text.left(400).toStdString();
    EXPECT_FALSE(text.contains("0,00"));
    EXPECT_NE(-1, report.Find("offset1=\"0.00\" offset2=\"1.00\""));
    // The square read back keeps its size.
    EXPECT_FLOAT_EQ(72.0f, square.Width);
}
