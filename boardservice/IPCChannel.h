// The window-message channel between the programs of the suite: a program
// makes itself reachable as a pseudo window of a class name, and any
// program of the same user posts or sends window messages to it over
// loopback TCP. Pseudo handles, registered message numbers, handshakes and
// the Win32-shaped calls of the companion tools live here; the endpoints
// and senders in IPCServer.h and IPCClient.h.
#pragma once

#include "IPCClient.h"
#include "IPCServer.h"

#include "ConnectionManager.h"
#include "SCriticalSection.h"

// The class names every program of the suite holds, in this order; the
// 1-based row is the pseudo handle. Row 26 repeats row 1 and is never found.
extern const wchar_t* const g_classNameArrayIPC[35];

// The pseudo window of a class name: its row, compared exactly; a name the
// table does not hold (or none) gives row 1.
HWND FindWindowClassID(const wchar_t* className);
HWND FindWindow(const wchar_t* className);

// 0xC000 + (sum of position (from 1) times character code, wrapping at 32
// bits) modulo 0x3FFF; 0 for no name. Every program computes the same.
unsigned int RegisterIPCMessage(const wchar_t* name);

// The 16 bytes that name the endpoint of a handle: "FoliosetIPC", the
// handle's low 16 bits as four hexadecimal digits, and a zero byte. The
// first 15 are the key of the endpoint's port record.
void ConvertHWNDToHandshake(HWND handle, unsigned char* out);

// The channel's connections; built when the program loads.
extern CConnectionManager connManager_G;
// Held around every read and write of a port record.
extern CSCriticalSection csLockHandlingFile_G;
extern CSCriticalSection csLockPrinting_G;

// The Win32-shaped calls of the companion tools launcher.
// Posts the two values wParam and lParam.
bool PostMessage(HWND target, unsigned int message, unsigned int wParam, long lParam);
// Do nothing and answer 0, as no answer.
long SendMessage(HWND target, unsigned int message, unsigned int wParam, long lParam);
long SendMessageTimeout(HWND target, unsigned int message, unsigned int wParam, long lParam, unsigned int flags,
                        unsigned int timeout, unsigned long* result);
unsigned int RegisterWindowMessage(const wchar_t* name);
// The window name is not looked at.
HWND FindWindow(const wchar_t* className, const wchar_t* windowName);
