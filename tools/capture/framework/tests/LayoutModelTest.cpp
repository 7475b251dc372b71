// The layout document read into models and written back: element order,
// defaults, the swap flag, the tool limit, and saves that survive any text.
#include "CaptionModel.h"
#include "CommandToolModel.h"
#include "LayoutModel.h"
#include "PanelLevelModel.h"
#include "PanelModel.h"

#include "LayoutTestSupport.h"

#include "orvelfileutils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace
{

std::unique_ptr<CLayoutModel> Read(const char* xml, bool swap = false) { return LayoutFromXml(xml, swap); }

std::string Written(CXMLItemBase& model)
{
    CAtlString text;
    model.ConvertToXML(&text);
    return QString(text).toStdString();
}

} // namespace

TEST(LayoutDocument, RootChildrenEndAtAnUnknownElementWhateverTheRootIsCalled)
{
    auto layout = Read("<Board name=\"n\"><Caption Direction=\"vertical\"/><Toolbox/><RowPanel/></Board>");
    ASSERT_TRUE(layout);
    EXPECT_EQ(1u, layout->captions.GetCount());
    EXPECT_EQ(nullptr, layout->GetPanels());
    EXPECT_TRUE(layout->captions[0]->vertical);
    EXPECT_EQ(CAtlString(L"n"), layout->name);
}

TEST(LayoutDocument, RootDefaultsAndNumbersAsStrtolReadsThem)
{
    const struct {
        const char* xml;
        bool editBar;
        int opacity;
        const wchar_t* version;
    } cases[] = {
        {"<Canvas/>", true, 255, L"1.0"},
        {"<Canvas EditBar=\"true\" opacity=\"\" version=\"\"/>", false, 255, L""},
        {"<Canvas EditBar=\"0\" opacity=\"12px\" version=\"1.3\"/>", false, 12, L"1.3"},
    };
    for (const auto& c : cases) {
        auto layout = Read(c.xml);
        ASSERT_TRUE(layout) << c.xml;
        EXPECT_EQ(c.editBar, layout->EditBar) << c.xml;
        EXPECT_EQ(c.opacity, layout->opacity) << c.xml;
        EXPECT_EQ(CAtlString(c.version), layout->version) << c.xml;
    }
    EXPECT_NE(std::string::npos, Written(*Read("<Canvas/>")).find("EditBar=\"1\""));
}

TEST(LayoutDocument, CaptionsAreWrittenBeforePanelsWithoutTheirRectangle)
{
    auto layout = Read("<Canvas><RowPanel x=\"1\" y=\"2\" name=\"p\"><FlowPanel Size=\"35\"/></RowPanel>"
                       "<Caption Top=\"5\" Minimize=\"1\" MinimizeSize=\"9\" CloseBox=\"1\" CloseBoxSize=\"22\"/></Canvas>");
    ASSERT_TRUE(layout);
    EXPECT_EQ(5, layout->captions[0]->GetRect().top);
    EXPECT_EQ("<Canvas\n\tname=\"\"\n\tEditBar=\"1\"\n\topacity=\"255\"\n\txmlns=\"http://schemas.microsoft.com/2003/xaml\""
              "\n\tversion=\"1.0\">\n"
              "<Caption CloseBox=\"1\" CloseBoxSize=\"22\" Minimize=\"1\" MinimizeSize=\"9\" Direction=\"Horizontal\">"
              "</Caption>\n"
              "<RowPanel x=\"1\" y=\"2\" name=\"p\">\n<FlowPanel Size=\"35\"></FlowPanel>\n</RowPanel>\n</Canvas>\n",
              Written(*layout));
}

TEST(LayoutDocument, ARootWithoutPanelsPutsItsCaptionsRightAfterTheStartTag)
{
    auto layout = Read("<Canvas><Caption/></Canvas>");
    std::string text = Written(*layout);
    EXPECT_NE(std::string::npos, text.find("version=\"1.0\"><Caption Direction=\"Horizontal\"></Caption>\n</Canvas>"));
}

TEST(LayoutDocument, SwappingTurnsRowsIntoColumnsAndTradesCoordinates)
{
    auto layout = Read("<Canvas><Caption/><RowPanel x=\"3\" y=\"7\"/><ColumnPanel/></Canvas>", true);
    ASSERT_EQ(2u, layout->panels.GetCount());
    EXPECT_TRUE(layout->captions[0]->vertical);
    EXPECT_EQ(COLUMN, layout->panels[0]->direction);
    EXPECT_EQ(7, layout->panels[0]->x);
    EXPECT_EQ(3, layout->panels[0]->y);
    EXPECT_EQ(ROW, layout->panels[1]->direction);
    EXPECT_NE(std::string::npos, Written(*layout).find("<ColumnPanel x=\"7\" y=\"3\""));
}

TEST(LayoutDocument, ALevelEndsAtCalligrapherOrAnUnknownTool)
{
    const char* enders[] = {"Calligrapher", "Ruler"};
    for (const char* ender : enders) {
        std::string xml = std::string("<Canvas><RowPanel><AnyName><CommandTool ToolID=\"100\"/><") + ender +
                          "/><CommandTool ToolID=\"102\"/></AnyName></RowPanel></Canvas>";
        auto layout = Read(xml.c_str());
        CPanelLevelModel* level = layout->GetPanelLevelModel(0, 0);
        ASSERT_TRUE(level) << ender;
        EXPECT_EQ(1u, level->tools.GetCount()) << ender;
    }
}

TEST(LayoutDocument, AddToolKeepsTwelveToolsAndFreesWhatItRefuses)
{
    auto layout = Read("<Canvas><RowPanel><FlowPanel/></RowPanel></Canvas>");
    // An empty level takes a tool at -1 as its first.
    ASSERT_TRUE(layout->AddTool(new CCommandToolModel(35, 1, CAtlString()), 0, 0, -1));
    for (int id = 2; id <= 12; ++id)
        ASSERT_TRUE(layout->AddTool(new CCommandToolModel(35, id, CAtlString()), 0, 0, 0));
    EXPECT_FALSE(layout->AddTool(new CCommandToolModel(35, 13, CAtlString()), 0, 0, 0));
    CPanelLevelModel* level = layout->GetPanelLevelModel(0, 0);
    ASSERT_EQ(12u, level->tools.GetCount());
    EXPECT_EQ(12, static_cast<CCommandToolModel*>(level->tools[0])->ToolID);
    EXPECT_EQ(1, static_cast<CCommandToolModel*>(level->tools[11])->ToolID);
    EXPECT_FALSE(layout->AddTool(nullptr, 0, 0, 0));

    auto other = Read("<Canvas><RowPanel><FlowPanel/></RowPanel></Canvas>");
    ASSERT_TRUE(other->AddTool(new CCommandToolModel(35, 1, CAtlString()), 0, 0, 0));
    ASSERT_TRUE(other->AddTool(new CCommandToolModel(35, 2, CAtlString()), 0, 0, 1));
    // -1 is the place of the last tool: the new one goes before it.
    ASSERT_TRUE(other->AddTool(new CCommandToolModel(35, 3, CAtlString()), 0, 0, -1));
    EXPECT_FALSE(other->AddTool(new CCommandToolModel(35, 4, CAtlString()), 0, 0, 9));
    CPanelLevelModel* level2 = other->GetPanelLevelModel(0, 0);
    ASSERT_EQ(3u, level2->tools.GetCount());
    EXPECT_EQ(3, static_cast<CCommandToolModel*>(level2->tools[1])->ToolID);
    EXPECT_EQ(nullptr, Read("<Canvas/>")->GetPanelLevelModel(0, 0));
}

TEST(LayoutDocument, AnyLabelSurvivesAWriteAndARead)
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("tools.ovl"));
    auto layout = Read("<Canvas><RowPanel name=\"x\"/></Canvas>");
    layout->name = CAtlString(QString::fromUtf8("Äpfel \xe2\x82\xac \"<&>' Tafel"));
    layout->panels[0]->name = CAtlString(QString::fromUtf8("\xe6\x9d\xbf & <b>"));
    FILE* file = fopen(path.toUtf8().constData(), "wb");
    ASSERT_TRUE(file);
    layout->Serialize(file);
    fclose(file);
    std::unique_ptr<CLayoutModel> back(CLayoutModel::BuildModelFromFile(COrvelFilePath(CAtlString(path)), false));
    ASSERT_TRUE(back);
    EXPECT_EQ(layout->name, back->name);
    ASSERT_EQ(1u, back->panels.GetCount());
    EXPECT_EQ(layout->panels[0]->name, back->panels[0]->name);
}

TEST(LayoutDocument, MissingOrBrokenFilesGiveNoModel)
{
    QTemporaryDir folder;
    QString broken = folder.filePath(QStringLiteral("broken.ovl"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Canvas><RowPanel></Canvas>");
    file.close();
    EXPECT_EQ(nullptr, CLayoutModel::BuildModelFromFile(COrvelFilePath(CAtlString(broken)), false));
    EXPECT_EQ(nullptr,
              CLayoutModel::BuildModelFromFile(COrvelFilePath(CAtlString(folder.filePath(QStringLiteral("none")))), false));
}

TEST(LayoutDocument, AWrittenLayoutOfEveryToolKindReadsBackTheSame)
{
    auto layout = Read(
        "<Canvas name=\"All\" EditBar=\"0\" opacity=\"200\" version=\"1.3\">"
        "<Caption CloseBox=\"1\" CloseBoxSize=\"22\" Collapse=\"1\" CollapseSize=\"12\" Direction=\"Vertical\"/>"
        "<ColumnPanel x=\"1\" y=\"2\" name=\"tools\"><FlowPanel Size=\"35\">"
        "<DrawTool Size=\"35\" ToolID=\"104\"><path d=\"M0 0\" title=\"a &amp; b\"/></DrawTool>"
        "<CommandTool Size=\"35\" ToolID=\"199\" Path=\"/opt/a b/c\" IconPath=\"i.png\"/>"
        "<PointerTool Size=\"35\" ToolID=\"212\" PointerNum=\"2\"/><StateTool Size=\"35\" ToolID=\"108\"/>"
        "<KeyTool Size=\"40\" SC=\"4\" Modifier=\"2\">&amp;</KeyTool>"
        "<RadioKeyTool Size=\"20\" ID=\"3\">&lt;b&gt;</RadioKeyTool><Space Size=\"8\"><b/></Space>"
        "<MenuTool Size=\"20\" HasButton=\"0\"><MenuItem StringID=\"922\"/>"
        "<MenuItem Label=\"R&amp;un\" CommandLine=\"/bin/true\"/></MenuTool></FlowPanel></ColumnPanel></Canvas>");
    ASSERT_TRUE(layout);
    ASSERT_EQ(8u, layout->GetPanelLevelModel(0, 0)->tools.GetCount());
    std::string first = Written(*layout);
    auto back = Read(first.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(first, Written(*back));
}
