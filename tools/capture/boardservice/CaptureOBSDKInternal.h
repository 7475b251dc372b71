// The capture tool's client core of the board service: the shared core
// with seven more incoming messages, the requests that only the capture
// tool's client sends, the application settings and the volume and mute
// subscription that it renews when the service asks it to register again,
// and a tool store that keeps each pointer's tool beside each board's.
#pragma once

#include "CaptureOBSDKTypes.h"
#include "OBSDKInternal.h"

#include <list>
#include <memory>

namespace capture
{

class CAdvancedEventsEx;
class CBoardSettingsEventsEx;

class COBSDKInternal : public ::COBSDKInternal
{
public:
    // Settings 0 to CACHED_APP_SETTINGS - 1 are remembered.
    static const int CACHED_APP_SETTINGS = 3;

    explicit COBSDKInternal(int registrationId);
    ~COBSDKInternal() override;

    // From now on the process's shared core is a capture core.
    static void InstallAsSingleInstance();

    // With a version-2 handler, its answer decides: true leaves the queue
    // to it, false drains the queue now. Without one, the version-3
    // message-received handler is told, or the queue drained now.
    void OnMessageReceived(MessageBufferIntf* message) override;

    // --- Requests: 0, -3 unconnected (nothing sent), -2 without a reply ------
    // Settings 0 to 2 are remembered first, also when unconnected.
    int SetApplicationSetting(_OBSDK_APP_SETTING setting, int value);
    int SetApplicationSettingInternal(_OBSDK_APP_SETTING setting, int value);
    int BoardStartProximityData(int board);
    int BoardStopProximityData(int board);
    int SetMute(int board, _OBSDK_MUTE_DEVICE device, bool mute);
    int SetVolume(int board, _OBSDK_VOLUME_DEVICE device, float volume);
    // The wish is remembered first, also when unconnected.
    int SendVolumeMuteEvents(bool on);
    int SetCalligraphicInkDefault(bool on);
    // True when the service answers a value above 0.
    int GetCalligraphicInkDefault(bool& on);
    // The service's attached windows with one value each (the second value
    // is 0) or two values each. The array belongs to the core and lives
    // until the next such request.
    int GetAttachedWndListEx(_OBSDK_WND_LIST_EX** windows, int& count);
    int GetAttachedWndListEx2(_OBSDK_WND_LIST_EX** windows, int& count);
    int GetMyAppId(int& id);

    // The pointer_id="n" after the tool_meta_data token of a tool
    // description; 0 when there is none.
    static int GetPointerIDFromXML(const wchar_t* xml);
    // A description naming a pointer id above 0 is kept under that id;
    // otherwise under the key, replacing the pointer entries of that board.
    void AddToolXMLW(int key, const wchar_t* xml) override;
    // The key's own description, else its board's, else "<no_tool />"
    // recorded for the board.
    const wchar_t* GetXMLToolW(int key) override;

    // What is remembered for re-registration.
    bool GetCachedApplicationSetting(int setting, int& value) const;
    bool WantsVolumeMuteEvents() const { return m_volumeMuteEvents; }

    // --- Dispatch of the additional messages --------------------------------
    int ProcessKestroCalibrateError(int messageId, MessageBufferIntf* message);
    int ProcessKestroTrackerDataEx(int messageId, MessageBufferIntf* message);
    int ProcessProximityStateChange(int messageId, MessageBufferIntf* message);
    int ProcessSendGestureExEvent(int messageId, MessageBufferIntf* message);
    int ProcessSendWindowState(int messageId, MessageBufferIntf* message);
    int ProcessOnVolume(int messageId, MessageBufferIntf* message);
    int ProcessOnMute(int messageId, MessageBufferIntf* message);

protected:
    void RenewAfterContactSubscription() override;
    void RenewLastRegistrations() override;

private:
    struct CachedSetting
    {
        bool set = false;
        int32_t value = 0;
    };
    struct ToolEntry
    {
        int key;
        std::unique_ptr<wchar_t[]> xml;
    };

    // The attached-window request of that id, answered by groups of
    // stride values.
    int AskAttachedWindows(int32_t requestId, int stride, _OBSDK_WND_LIST_EX** windows, int& count);
    // The version-2 handler of the group when it has the additional events,
    // then each version-3 handler that has them.
    template <class Call> void ToAdvancedEx(Call call);
    template <class Call> void ToBoardSettingsEx(Call call);

    CachedSetting m_appSettings[CACHED_APP_SETTINGS];
    bool m_volumeMuteEvents = false;
    std::unique_ptr<_OBSDK_WND_LIST_EX[]> m_attachedWindowsEx;
    std::list<ToolEntry> m_toolStore;
};

} // namespace capture
