// Seeds of the capture tool's toolbar layout reader: the built-in layout
// and one of every tool element, written by the layout models themselves.
#include "SeedCorpus.h"

#include "FrameworkResources.h"
#include "LayoutModel.h"
#include "utf8utils.h"

#include <QFile>

#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

using seeds::Write;

void WriteLayoutSeeds()
{
    // Must come before the open below, since a ":/" path can only be opened once its resource data
    // is registered.
    InitFrameworkResources();
    QFile builtIn(QStringLiteral(":/defaultOVL"));
    // If the resource cannot be opened, this seed is skipped silently and the second one is still
    // written.
    if (builtIn.open(QIODevice::ReadOnly))
        Write("fuzz_capturelayout", "default.ovl", builtIn.readAll().toStdString());

    // This text is only the input. The stored seed is what the layout model writes back after
    // reading it, so spelling and attribute order may differ. The "&lt;" is parsed to a plain "<"
    // and has to be escaped again on the way out.
    const char* every =
        "<Canvas name=\"All\" EditBar=\"0\" opacity=\"200\" version=\"1.3\">"
        "<Caption CloseBox=\"1\" CloseBoxSize=\"22\" Collapse=\"1\" CollapseSize=\"12\" Minimize=\"1\" "
        "MinimizeSize=\"14\" Direction=\"Vertical\"/>"
        "<ColumnPanel x=\"1\" y=\"2\" name=\"tools\"><FlowPanel Size=\"35\">"
        "<DrawTool Size=\"35\" ToolID=\"503\"><path d=\"M0 0 L5 5\" stroke=\"#ff0000\"/></DrawTool>"
        "<CommandTool Size=\"35\" ToolID=\"199\" Path=\"/opt/a b/c\" IconPath=\"i.png\"/>"
        "<PointerTool Size=\"35\" ToolID=\"212\" PointerNum=\"2\"/><StateTool Size=\"35\" ToolID=\"108\"/>"
        "<KeyTool Size=\"40\" SC=\"4\" Modifier=\"2\" Icon=\"3\" TextColor=\"#102030\">a</KeyTool>"
        "<RadioKeyTool Size=\"20\" ID=\"3\">A</RadioKeyTool><Space Size=\"8\">&lt;</Space>"
        "<MenuTool Size=\"20\" HasButton=\"0\"><MenuItem StringID=\"922\"/>"
        "<MenuItem Label=\"Run\" CommandLine=\"/bin/true\"/></MenuTool></FlowPanel></ColumnPanel></Canvas>";
    TiXmlDocument document;
    document.Parse(every, nullptr, TIXML_ENCODING_UTF8);
    std::unique_ptr<CLayoutModel> layout(CLayoutModel::BuildModelFromNode(document.RootElement(), false));
    // No model means no every-tool seed, while default.ovl may already have been written.
    if (!layout)
        return;
    CAtlString text;
    layout->ConvertToXML(&text);
    // The model yields wide text, which is turned into UTF-8 here. GetLength then counts bytes,
    // not characters, as the std::string below needs.
    CAtlStringA bytes = MakeUTF8StringFromUnicodeString(text);
    Write("fuzz_capturelayout", "every-tool.ovl", std::string(bytes.GetString(), bytes.GetLength()));
}

const seeds::SeedWriter layouts(WriteLayoutSeeds);

} // namespace
