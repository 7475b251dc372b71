// One client core of the board service: a framed TCP connection to the
// service on the local host, the window registrations and settings sent to
// it, and the queue of messages it sent that wait to be processed on the
// application's thread. The messaging thread reads the connection; it is
// joined before the core goes.
#pragma once

#include "OBSDK2.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class COBSDKInternal
{
public:
    // Ids of the messages on the wire.
    static const int32_t REGISTRATION_MESSAGE_ID = 1;
    static const int32_t REGISTER_PROJECTED_WINDOW_ID = 14;
    static const int32_t UNREGISTER_WINDOW_ID = 26;
    static const int32_t MOUSE_SETTINGS_ID = 21;
    static const int32_t TOOL_CHANGES_ID = 27;
    static const uint8_t MESSAGE_TYPE_ASYNC = 1;
    // Variable-data argument codes.
    static const uint8_t DATA_TYPE_BOOLEAN = 2;
    static const uint8_t DATA_TYPE_INT32 = 5;
    // Results.
    static const int RESULT_OK = 0;
    static const int RESULT_NOT_CONNECTED = -3;
    // The service's identifier: the handshake it sends first.
    static const unsigned char OBSDKGUID[16];

    // The shared core, made by the first holder and deleted with the last.
    static COBSDKInternal* CreateSingleInstance(int registrationId);
    static void ReleaseSingleInstance();

    // Where the service listens on 127.0.0.1; 0 (the default) leaves new
    // cores unconnected. Locating the service by discovery is not done here.
    static void SetServicePort(unsigned short port);
    static unsigned short ServicePort();

    // Connects at once when the service's port is known; usable either way.
    explicit COBSDKInternal(int registrationId);
    ~COBSDKInternal();
    COBSDKInternal(const COBSDKInternal&) = delete;
    COBSDKInternal& operator=(const COBSDKInternal&) = delete;

    bool IsConnected() const;
    void SetOBSDK2EventHandler(COBSDK2EventHandler* handler);
    int SendToolChanges(int type);
    int AttachHWND(COBSDKWnd& window, bool flag);
    int SendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    // Empties the primary window when it is this one; for a non-empty
    // record removes its first registration and sends the deregistration.
    int DetachWnd(COBSDKWnd& window);
    // Takes up to count queued messages (-1: all) on the calling thread;
    // answers how many were taken.
    int ProcessData(int count);
    COBSDKWnd GetPrimaryWindow() const;
    int QueuedMessageCount() const;

private:
    struct RegisteredWindow {
        COBSDKWnd window;
        bool flag;
        // (flag, board) pairs, one per board.
        std::vector<std::pair<int, int>> mouseFlags;
    };

    bool Connect(unsigned short port);
    void ReadLoop();
    void OnMessageReceived(std::vector<char> message);
    bool SendMessage(int32_t id, const std::vector<char>& content);
    void CloseConnection();

    const int m_registrationId;
    int m_socket;
    std::atomic<bool> m_connected;
    std::atomic<bool> m_shuttingDown;
    std::thread m_reader;
    std::mutex m_sendLock;
    mutable std::mutex m_queueLock;
    std::deque<std::vector<char>> m_incoming;
    std::atomic<COBSDK2EventHandler*> m_handler;
    std::atomic<unsigned long> m_primaryWindow;
    std::mutex m_registrationLock;
    std::list<RegisteredWindow> m_windows;
    std::atomic<int> m_toolChangeType;
};
