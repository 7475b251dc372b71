// The command codes through which the document-camera object tells its
// host which of its controls was clicked.
#pragma once

#include <cstdint>

// What a pointer contact on the object's controls asks the host to do.
enum CMD_DOCCAM : int32_t {
    CMD_DOCCAM_NONE = 0,
    CMD_DOCCAM_CAPTURE_TO_PAGE = 1,
    CMD_DOCCAM_CAPTURE = 2,
    CMD_DOCCAM_CAPTURE_DELAY = 3,
    CMD_DOCCAM_STOP_TIMELAPSE = 4,
    CMD_DOCCAM_FOCUS_AUTO = 5,
    CMD_DOCCAM_FOCUS_IN = 6,
    CMD_DOCCAM_FOCUS_OUT = 7,
    CMD_DOCCAM_BRIGHTNESS_HIGH = 8,
    CMD_DOCCAM_BRIGHTNESS_LOW = 9,
    CMD_DOCCAM_ZOOM_IN = 10,
    CMD_DOCCAM_ZOOM_OUT = 11,
    CMD_DOCCAM_SETTINGS = 12,
    CMD_DOCCAM_CLOSE = 13,
    CMD_DOCCAM_MIXED_REALITY = 14
};
