// The toolbox file "settings.xml" that holds the user's tool sets, as it
// is found in the settings folder (another version's, or edited by hand):
// the input is the file, read as the program starts. Whatever it holds,
// every tool set is filled, and once the tools are saved they read back
// with as many tools of each kind. Nothing outside the temporary folder
// (and the fonts) may be opened, whatever texture the file names.
#include "FuzzSupport.h"
#include "LessonFuzz.h"

#include "DefaultToolSettings.h"
#include "SDBitmap.h"
#include "ToolTypes.h"

#include <QString>

#include <string>
#include <vector>

namespace {

std::string temporary;

const TOOL kKinds[] = {TOOL_SELECTION,   TOOL_PEN,           TOOL_CALLIGRAPHIC,  TOOL_HILIGHTER,
                       TOOL_FANCYPEN,    TOOL_TEXT,          TOOL_STRAIGHTLINE,  TOOL_CURVELINE,
                       TOOL_SHAPE,       TOOL_REGULARPOLYGON, TOOL_IRREGULARPOLYGON, TOOL_ERASER,
                       TOOL_PRESENTATION, TOOL_EQUATION,     TOOL_MEASUREMENT};

boost::shared_ptr<CDefaultToolSettings> Open(const std::string& path)
{
    CDefaultToolSettings::EraserImages erasers;
    for (int i = 0; i < 3; ++i)
        erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(30 + 10 * i, 20)));
    boost::shared_ptr<SDImage> none;
    return boost::shared_ptr<CDefaultToolSettings>(
        new CDefaultToolSettings(COrvelFilePath(CAtlString(QString::fromStdString(path).toStdWString().c_str())),
                                 none, none, none, none, none, erasers, none, none));
}

std::vector<unsigned> Counts(CDefaultToolSettings& tools)
{
    std::vector<unsigned> counts;
    for (TOOL kind : kKinds)
        counts.push_back(tools.GetNumberOfTools(kind));
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-toolsettings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (128u << 10))
        return 0;
    const std::string path = temporary + "/settings.xml";
    FuzzSupport::WriteFile(path, data, size);
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    std::vector<unsigned> first;
    {
        boost::shared_ptr<CDefaultToolSettings> tools = Open(path);
        first = Counts(*tools);
        // The smallest sets a start makes up for.
        FuzzSupport::Check(first[1] >= 6 && first[3] >= 2 && first[11] >= 3 && first[8] >= 22,
                           "a tool set was left short");
        if (FAILED(tools->SaveToolboxFile()))
            return 0;
    }
    boost::shared_ptr<CDefaultToolSettings> again = Open(path);
    FuzzSupport::Check(Counts(*again) == first, "saved tools read back with another number of a kind");
    FuzzSupport::RemoveTree(path);
    return 0;
}
