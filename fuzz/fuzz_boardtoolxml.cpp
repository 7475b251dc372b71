// What the board service sends as a tool change: one text read into a
// drawing tool by the real tool makers. The first byte picks the pointer
// the change is for; the rest is the text as UTF-8. The reader must open no
// file outside the program's tool resources (a texture path names any), a
// text it refuses must leave no tool behind, and a tool it makes must carry
// the text it came from.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "BoardToTool.h"
#include "IToolManager.h"
#include "SDBitmap.h"
#include "ToolManager.h"

#include <QString>

#include <clocale>
#include <sys/stat.h>

namespace {

std::string g_folder;
boost::shared_ptr<CToolManager> g_manager;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    g_folder = FuzzSupport::MakeTempFolder("boardtoolxml");
    const std::string tools = g_folder + "/tools";
    mkdir(tools.c_str(), 0700);
    const uint8_t picture[] = "not really a picture";
    FuzzSupport::WriteFile(tools + "/paper.png", picture, sizeof picture);
    CDefaultToolSettings::EraserImages erasers;
    for (int i = 0; i < 3; ++i)
        erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(20, 20)));
    boost::shared_ptr<SDImage> none;
    CAtlMap<int, CAtlString> texts;
    const COrvelFilePath toolbox(CAtlString(QString::fromStdString(tools + "/settings.xml").toStdWString().c_str()));
    g_manager.reset(new CToolManager(toolbox, texts, CAtlString(L"en"), none, none, none, none, none, erasers, none,
                                     none));
    pGlobalToolManager = g_manager;
    pGlobalToolManager_G = g_manager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const POINTER_ID pointer = static_cast<POINTER_ID>(data[0] % 8);
    // The board hands over a C string: it ends at the first NUL.
    const std::wstring xml(
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)).toStdWString().c_str());
    // Text tools lay their sample out in the system's fonts.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({g_folder + "/"}));
    CBoardToTool converter(nullptr, g_manager);
    CreatedToolInfo_t info;
    const long result = converter.CreateToolFromXml(pointer, xml.c_str(), info);
    FuzzSupport::Check(result >= 0 || !info.tool, "a refused change left a tool");
    if (info.tool)
        FuzzSupport::Check(QString::fromWCharArray(info.toolXml.GetString(), info.toolXml.GetLength()) ==
                               QString::fromStdWString(xml),
                           "a made tool does not carry the text it came from");
    return 0;
}
