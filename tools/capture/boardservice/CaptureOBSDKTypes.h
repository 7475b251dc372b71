// The values that the capture tool's client passes between the board
// service and its handlers without reading them, and its attached-window
// entry.
#pragma once

#include "OBSDKWnd.h"

#include <cstdint>

enum _OBSDK_CALIBRATION_ERROR : int32_t
{
};
enum OBSDK_PROXIMITY_STATE : int32_t
{
};
enum _OBSDK_WINDOW_STATE : int32_t
{
};
enum _OBSDK_WND_FLAGS : int32_t
{
};
enum _OBSDK_VOLUME_DEVICE : int32_t
{
};
enum _OBSDK_MUTE_DEVICE : int32_t
{
};
// Settings 0, 1 and 2 are remembered and sent again on re-registration.
enum _OBSDK_APP_SETTING : int32_t
{
};

// One attached window and the two values the service reports with it.
struct _OBSDK_WND_LIST_EX
{
    COBSDKWnd window;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

namespace capture
{

// The ids of the capture tool's additional messages and requests.
enum : int32_t
{
    OBSDK_MSG_GET_MY_APP_ID = 259,
    OBSDK_MSG_GET_MY_APP_ID_REPLY = 260,
    OBSDK_MSG_KESTRO_CALIBRATION_ERROR = 317,
    OBSDK_MSG_KESTRO_TRACKER_DATA_EX = 318,
    OBSDK_MSG_GET_ATTACHED_WND_LIST_EX = 320,
    OBSDK_MSG_GET_ATTACHED_WND_LIST_EX_REPLY = 321,
    OBSDK_MSG_START_PROXIMITY_DATA = 322,
    OBSDK_MSG_STOP_PROXIMITY_DATA = 323,
    OBSDK_MSG_PROXIMITY_STATE = 324,
    OBSDK_MSG_GESTURE_EX = 325,
    OBSDK_MSG_GET_CALLIGRAPHIC_INK_DEFAULT = 326,
    OBSDK_MSG_GET_CALLIGRAPHIC_INK_DEFAULT_REPLY = 327,
    OBSDK_MSG_SET_CALLIGRAPHIC_INK_DEFAULT = 328,
    OBSDK_MSG_SET_APPLICATION_SETTING = 329,
    OBSDK_MSG_GET_ATTACHED_WND_LIST_EX2 = 330,
    OBSDK_MSG_GET_ATTACHED_WND_LIST_EX2_REPLY = 331,
    OBSDK_MSG_WINDOW_STATE = 332,
    OBSDK_MSG_SEND_VOLUME_MUTE_EVENTS = 333,
    OBSDK_MSG_SET_VOLUME = 334,
    OBSDK_MSG_SET_MUTE = 335,
    OBSDK_MSG_VOLUME = 336,
    OBSDK_MSG_MUTE = 337
};

// Ids 0 to 337.
const int CAPTURE_JUMP_TABLE_LENGTH = 338;

} // namespace capture
