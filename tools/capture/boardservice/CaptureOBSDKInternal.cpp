// The capture tool's client core: construction, message arrival, the tool
// store and the renewal on re-registration.
#include "CaptureOBSDKInternal.h"

#include "OBSDK2.h"
#include "OBSDK3.h"
#include "StringUtils.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace capture
{

namespace
{

::COBSDKInternal* MakeCaptureCore(int registrationId)
{
    return new COBSDKInternal(registrationId);
}

std::unique_ptr<wchar_t[]> CopyOf(const wchar_t* xml)
{
    if (!xml)
        return nullptr;
    std::unique_ptr<wchar_t[]> text(new wchar_t[wcslen(xml) + 1]);
    wcscpy(text.get(), xml);
    return text;
}

} // namespace

COBSDKInternal::COBSDKInternal(int registrationId) : ::COBSDKInternal(registrationId)
{
    using Handler = int (COBSDKInternal::*)(int, MessageBufferIntf*);
    const struct
    {
        int32_t id;
        Handler handler;
    } entries[] = {
        {OBSDK_MSG_KESTRO_CALIBRATION_ERROR, &COBSDKInternal::ProcessKestroCalibrateError},
        {OBSDK_MSG_KESTRO_TRACKER_DATA_EX, &COBSDKInternal::ProcessKestroTrackerDataEx},
        {OBSDK_MSG_PROXIMITY_STATE, &COBSDKInternal::ProcessProximityStateChange},
        {OBSDK_MSG_GESTURE_EX, &COBSDKInternal::ProcessSendGestureExEvent},
        {OBSDK_MSG_WINDOW_STATE, &COBSDKInternal::ProcessSendWindowState},
        {OBSDK_MSG_VOLUME, &COBSDKInternal::ProcessOnVolume},
        {OBSDK_MSG_MUTE, &COBSDKInternal::ProcessOnMute},
    };
    for (const auto& entry : entries)
        SetJumpTableEntry(entry.id, static_cast<MessageHandler>(entry.handler));
}

COBSDKInternal::~COBSDKInternal()
{
    // No message may reach the tool store or the caches while they go.
    StopServing();
}

void COBSDKInternal::InstallAsSingleInstance()
{
    SetSingleInstanceFactory(&MakeCaptureCore);
}

void COBSDKInternal::OnMessageReceived(MessageBufferIntf* message)
{
    QueueData(message);
    if (COBSDK2EventHandler* handler = GetOBSDK2EventHandler())
    {
        if (!handler->OnOBSDK2MessageReceived())
            ProcessDataOnApplicationThread();
        return;
    }
    if (COBSDK3MessageReceivedEventHandler* handler = GetOBSDK3MessageReceivedEventHandler())
    {
        handler->OnMessageReceived();
        return;
    }
    ProcessDataOnApplicationThread();
}

// --- Tool store -------------------------------------------------------------------

int COBSDKInternal::GetPointerIDFromXML(const wchar_t* xml)
{
    if (!xml)
        return 0;
    char* narrow = nullptr;
    UnicodeToMultiByte(xml, &narrow);
    std::unique_ptr<char[]> owner(narrow);
    if (!narrow)
        return 0;
    static const char kSeparators[] = " =<>";
    bool inMetaData = false;
    char* state = nullptr;
    for (char* token = strtok_r(narrow, kSeparators, &state); token; token = strtok_r(nullptr, kSeparators, &state))
    {
        if (!inMetaData)
        {
            inMetaData = strcasecmp(token, "tool_meta_data") == 0;
            continue;
        }
        if (strcasecmp(token, "pointer_id") != 0)
            continue;
        const char* value = strtok_r(nullptr, kSeparators, &state);
        int id = 0;
        if (!value || sscanf(value, "\"%d\"", &id) != 1)
            return 0;
        return id;
    }
    return 0;
}

void COBSDKInternal::AddToolXMLW(int key, const wchar_t* xml)
{
    const int pointer = GetPointerIDFromXML(xml);
    int entryKey = key;
    if (pointer > 0)
    {
        entryKey = pointer;
    }
    else
    {
        // A board's own tool replaces what its pointers had.
        m_toolStore.remove_if([key](const ToolEntry& entry) { return entry.key != key && (entry.key & 0xFF) == key; });
    }
    bool found = false;
    for (ToolEntry& entry : m_toolStore)
    {
        if (entry.key != entryKey)
            continue;
        entry.xml = CopyOf(xml);
        found = true;
    }
    if (!found)
        m_toolStore.push_back(ToolEntry{entryKey, CopyOf(xml)});
}

const wchar_t* COBSDKInternal::GetXMLToolW(int key)
{
    const int board = key & 0xFF;
    for (int wanted : {key, board})
        for (const ToolEntry& entry : m_toolStore)
            if (entry.key == wanted && entry.xml)
                return entry.xml.get();
    AddToolXMLW(board, L"<no_tool />");
    for (const ToolEntry& entry : m_toolStore)
        if (entry.key == board && entry.xml)
            return entry.xml.get();
    return nullptr;
}

// --- Re-registration ------------------------------------------------------------

bool COBSDKInternal::GetCachedApplicationSetting(int setting, int& value) const
{
    if (setting < 0 || setting >= CACHED_APP_SETTINGS || !m_appSettings[setting].set)
        return false;
    value = m_appSettings[setting].value;
    return true;
}

void COBSDKInternal::RenewAfterContactSubscription()
{
    for (int setting = 0; setting < CACHED_APP_SETTINGS; ++setting)
        if (m_appSettings[setting].set)
            SetApplicationSettingInternal(static_cast<_OBSDK_APP_SETTING>(setting), m_appSettings[setting].value);
}

void COBSDKInternal::RenewLastRegistrations()
{
    if (m_volumeMuteEvents)
        SendVolumeMuteEvents(true);
}

} // namespace capture
