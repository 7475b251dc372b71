// The command-line options and channel messages of the capture program.
#include "CaptureController.h"

#include <gtest/gtest.h>

namespace
{

struct OptionCase
{
    const char* option;
    int kind;
    unsigned int message;
};

// Spelling must match exactly, though freehand is accepted in two forms. An unknown option gives
// kind 0, and kind 0 gives message 0.
TEST(CaptureOptions, EachOptionNamesItsKindAndChannelMessageCaseSensitively)
{
    const OptionCase cases[] = {
        {"-area", CCaptureController::AREA_CAPTURE, 113},
        {"-freeHand", CCaptureController::FREEHAND_CAPTURE, 114},
        {"-freehand", CCaptureController::FREEHAND_CAPTURE, 114},
        {"-window", CCaptureController::WINDOW_CAPTURE, 115},
        {"-screen", CCaptureController::FULL_SCREEN_CAPTURE, 116},
        {"-Area", 0, 0},
        {"-FREEHAND", 0, 0},
        {"-Screen", 0, 0},
        {"area", 0, 0},
        {"", 0, 0},
    };
    for (const OptionCase& c : cases)
    {
        SCOPED_TRACE(c.option);
        const int kind = CCaptureController::KindOfOption(QString::fromLatin1(c.option));
        EXPECT_EQ(kind, c.kind);
        // Passes on the kind just found, so the whole way is checked as the program goes it:
        // "-window" gives WINDOW_CAPTURE, which gives 115.
        EXPECT_EQ(CCaptureController::MessageOfKind(kind), c.message);
    }
}

} // namespace
