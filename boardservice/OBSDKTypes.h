// The plain types of the board service client: the result codes of its
// operations, the enumerations that its events and requests carry (32 bits
// on the wire; the client interprets only the few values named here and
// passes every other value through), a board's current tool, orientation
// points and one board's settings record.
#pragma once

#include <cstdint>

// Results of the client's operations.
enum OBSDK_RESULT : int
{
    OBSDK_RESULT_OK = 0,
    // An answer arrived but did not decode, a text did not convert, or the
    // service refused.
    OBSDK_RESULT_FAILED = -1,
    // No answer within the wait, or nothing sent without a connection.
    OBSDK_RESULT_NO_ANSWER = -2,
    OBSDK_RESULT_NOT_CONNECTED = -3,
    OBSDK_RESULT_NOT_AVAILABLE = -4,
    OBSDK_RESULT_BAD_ARGUMENT = -6
};

enum OBSDK_MOUSE_EVENT_FLAG : int32_t
{
    OBSDK_MOUSE_EVENTS_OFF = 0,
    OBSDK_MOUSE_EVENTS_ON = 1,
    OBSDK_MOUSE_EVENTS_AND_XY = 2
};

enum OBSDK_GESTURE_EVENT_FLAG : int32_t {};

// The pen tray's button actions.
enum OBSDK_BUTTON_ACTION : int32_t
{
    OBSDK_BUTTON_PRINT = 1,
    OBSDK_BUTTON_NEXT = 2,
    OBSDK_BUTTON_PREVIOUS = 3,
    OBSDK_BUTTON_CLEAR = 4,
    OBSDK_BUTTON_RIGHT_MOUSE = 5,
    OBSDK_BUTTON_MIDDLE_MOUSE = 6,
    OBSDK_BUTTON_FLOAT_MOUSE = 7,
    OBSDK_BUTTON_KEYBOARD = 8
};

enum OBSDK_GESTURE_TYPE : int32_t {};
enum OBSDK_MOUSE_STATE : int32_t {};
enum OBSDK_BOARD_CAPABILITIES : int32_t {};
enum _OBSDK_BUBBLE_NOTIFICATION_TYPE : int32_t {};
enum OBSDK_PEN_TRAY_TOOL : int32_t {};
enum OBSDK_TARNEL_PEN_ACTION : int32_t {};
enum OB_BOARD_STATUS : int32_t {};
enum _OBSDK_BOARD_INT_SETTING : int32_t {};
enum _OBSDK_FENDRA_GET_TYPE : int32_t {};
enum _OBSDK_USAGE_METRIC : int32_t {};
enum _OBSDK_GET_BOARD_DOUBLE_SETTING : int32_t {};
enum _OBSDK_SET_BOARD_DOUBLE_SETTING : int32_t {};
enum _OBSDK_PROJECTOR_STATE : int32_t {};
enum OBSDK_TOOL_DETAIL : int32_t {};
// 1 asks for tool changes as XML, 0 for none.
enum OBSDK_TOOL_CHANGE_TYPE : int32_t {};
enum OBSDK_CAPTURE_FLAG : int32_t {};

// Service-defined codes of the diagnostics and maintenance commands.
enum _OBSDK_USAGE_MONITOR_COMMAND : int32_t {};
enum _OBSDK_QUERY_HARDWARE_PARAMETER : int32_t {};
enum _OBSDK_HARDWARE_PARAMETER : int32_t {};
enum _OBSDK_WRITABLE_HARDWARE_PARAMETER : int32_t {};
enum _OBSDK_INT_HARDWARE_PARAMETER : int32_t {};
enum _OBSDK_INT_WRITABLE_HARDWARE_PARAMETER : int32_t {};
enum _OBSDK_FENDRA_QUERY_TYPE : int32_t {};
enum _OBSDK_FENDRA_SET_TYPE : int32_t {};
enum KESTRO_TARGET : int32_t {};
enum KESTRO_FW_SECTOR : int32_t {};

// A calibration point of a Quillon board.
struct _OBSDK_FPOINT
{
    float x;
    float y;
};

// One camera registration entry of a Quillon board.
struct _OBSDK_SENSOR_COLUMNS
{
    float first;
    float second;
};

// A board's current tool, as the tool messages report it.
struct tagOBSDK_TOOL
{
    int32_t boardNumber;
    int32_t toolType;
    int32_t width;
    int32_t colour;
    int32_t fillColour;
    float opacity;
    float fillOpacity;
};

// One orientation point: four values that the service defines.
struct tagOBSDK_ORIENT_PTS
{
    int32_t values[4];
};

// The most orientation points a record holds.
constexpr int OBSDK_MAX_ORIENT_POINTS = 80;
// Display names hold this many wide characters, the terminator included.
constexpr int OBSDK_DISPLAY_NAME_LENGTH = 32;

// One board's settings as the service keeps them. The change mask names the
// one field that a settings message from the client changes.
struct tagOBSDK_BOARD_SETTINGS
{
    int32_t changeMask;
    int32_t boardNumber;
    uint8_t modelNumber;
    OB_BOARD_STATUS status;
    bool isProjected;
    int32_t orientCountA;
    int32_t orientCountB;
    tagOBSDK_ORIENT_PTS orientPoints[OBSDK_MAX_ORIENT_POINTS];
    int32_t displayRect[4];
    wchar_t displayName[OBSDK_DISPLAY_NAME_LENGTH];
    int32_t penTrayStripRect[5];
    int32_t displayStripRect[5];
    int32_t customStripRect[4];
    int32_t fullScaleCalData[4];
    bool isMouseAssistOn;
    int32_t isDoHover;
    int32_t doubleClickZoneSize;
    int32_t mouseAssistDoubleClickEdge;
    bool isSwapHorizontal;
    bool isSwapVertical;
    bool isSwapAxis;
    bool isSwapAuto;
    int32_t orientationPrecision;
    bool gestureRecognition;
};
