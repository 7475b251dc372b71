// The remaining Windows-shaped helpers: path-string and wide-string
// functions, system colours from Qt's palette, the MFC message box shown as
// a Qt message box, its small string table and the trace stubs.
#pragma once

#include "WinTypes.h"

#include <functional>

class QMessageBox;

// Message-box types and results.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_ICONHAND 0x00000010u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// System-colour indexes that have a palette colour.
#define COLOR_ACTIVECAPTION 2
#define COLOR_WINDOW 5
#define COLOR_MENUTEXT 7
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20

// Ids of the built-in error strings.
#define AFX_IDP_NOT_SUPPORTED 61473u
#define AFX_IDP_RESOURCE_NOT_FOUND 61474u
#define AFX_IDP_OUT_OF_MEMORY 61475u
#define AFX_IDP_NO_PERMISSION 61476u
#define AFX_IDP_INVALID_ARGUMENT 61477u

// Path and wide-string helpers.
const wchar_t* PathFindFileName(const wchar_t* path);
wchar_t* PathFindFileName(wchar_t* path);
LPWSTR lstrcpy(LPWSTR target, LPCWSTR source);
int lstrcmpi(LPCWSTR a, LPCWSTR b);

COLORREF GetSysColor(int index);

int AfxLoadString(UINT id, LPWSTR buffer, UINT size);
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// Replaces the modal run of the message box: the hook receives the fully
// built box and may click one of its buttons. An empty hook restores the
// modal run.
typedef std::function<void(QMessageBox& box)> AfxMessageBoxHook;
void SetAfxMessageBoxHook(AfxMessageBoxHook hook);
// Runs a built box through the hook when one is set, else modally; the
// clicked button tells the answer.
void RunMessageBox(QMessageBox& box);

// Tracing writes nothing.
#ifndef ATLTRACE
#define ATLTRACE(...) ((void)0)
#endif

struct AFX_MODULE_STATE;
BOOL AfxIsValidAddress(const void* address, UINT size, BOOL writable = TRUE);
BOOL AtlIsValidAddress(const void* address, UINT size, BOOL writable = TRUE);
AFX_MODULE_STATE* AfxGetStaticModuleState();
