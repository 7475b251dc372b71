/*
 * Supplies Windows-shaped helpers for path names, text comparison, system colours and message
 * boxes on top of Qt and the C wide-string functions. A message box given by id first has its text
 * looked up in a small built-in table, then takes the same path as one given by text: the type
 * bits choose icon, buttons and default button. The built box goes through RunMessageBox, where a
 * process-wide hook may stand in for the modal run. The clicked button is then mapped back to its
 * Windows result.
 */
#include "UnixWinEmul.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include <cwchar>
#include <cwctype>

namespace {

// A function-local static is built on first use, so a hook can be set even while other static
// objects are still being constructed.
AfxMessageBoxHook& messageBoxHook()
{
    static AfxMessageBoxHook hook;
    return hook;
}

// A place holds a button text and, at the same index, the result its click gives.
struct ButtonSet
{
    const char* texts[3];
    int results[3];
};

// The buttons of the six Windows message-box types; empty places are not
// shown.
const ButtonSet kButtonSets[] = {
    {{"OK", nullptr, nullptr}, {IDOK, 0, 0}},
    {{"OK", "Cancel", nullptr}, {IDOK, IDCANCEL, 0}},
    {{"Abort", "Retry", "Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
    {{"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
    {{"Yes", "No", nullptr}, {IDYES, IDNO, 0}},
    {{"Retry", "Cancel", nullptr}, {IDRETRY, IDCANCEL, 0}},
};

// Returns false and leaves *icon unset when the type holds no icon bit.
bool iconFor(UINT type, QMessageBox::Icon* icon)
{
    // MB_ICONEXCLAMATION (0x30) is the hand and question bits together, so it is compared whole
    // and first; a later test would take a warning for a question.
    if ((type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION)
        *icon = QMessageBox::Warning;
    else if (type & MB_ICONASTERISK)
        *icon = QMessageBox::Information;
    else if (type & MB_ICONQUESTION)
        *icon = QMessageBox::Question;
    else if (type & MB_ICONHAND)
        *icon = QMessageBox::Critical;
    else
        return false;
    return true;
}

int defaultPlace(UINT type)
{
    if (type & MB_DEFBUTTON2)
        return 1;
    if (type & MB_DEFBUTTON3)
        return 2;
    return 0;
}

struct StringEntry
{
    UINT id;
    const wchar_t* text;
};

const StringEntry kStrings[] = {
    {AFX_IDP_NOT_SUPPORTED, L"Operation not supported"},
    {AFX_IDP_RESOURCE_NOT_FOUND, L"Resource not found"},
    {AFX_IDP_OUT_OF_MEMORY, L"Out of memory"},
    {AFX_IDP_NO_PERMISSION, L"User cannot perform operation"},
    {AFX_IDP_INVALID_ARGUMENT, L"Invalid argument"},
};

// An id outside the table still gives a text, so callers need no null check.
const wchar_t* builtInString(UINT id)
{
    for (const StringEntry& entry : kStrings)
        if (entry.id == id)
            return entry.text;
    return L"Unknown error";
}

// The last slash followed by a name marks the start of the result: "a//b" gives "b", and "a/b/"
// gives "b/" with its closing slash. A path of slashes alone gives its terminator, an empty name.
template <typename Char>
Char* findFileName(Char* path)
{
    if (!path || !*path)
        return path;
    Char* result = path;
    bool onlySlashes = true;
    for (Char* p = path; *p; ++p) {
        if (*p != L'/')
            onlySlashes = false;
        else if (p[1] && p[1] != L'/')
            result = p + 1;
    }
    if (onlySlashes)
        return path + std::wcslen(path);
    return result;
}

} // namespace

const wchar_t* PathFindFileName(const wchar_t* path)
{
    return findFileName(path);
}

wchar_t* PathFindFileName(wchar_t* path)
{
    return findFileName(path);
}

// The target needs room for the whole source and its terminator; no length is checked.
LPWSTR lstrcpy(LPWSTR target, LPCWSTR source)
{
    return std::wcscpy(target, source);
}

// Compares without regard to case, character by character. Two nulls are equal, and a null sorts
// after any text.
int lstrcmpi(LPCWSTR a, LPCWSTR b)
{
    if (!a)
        return b ? 1 : 0;
    if (!b)
        return -1;
    for (;; ++a, ++b) {
        const wint_t left = std::towlower(static_cast<wint_t>(*a));
        const wint_t right = std::towlower(static_cast<wint_t>(*b));
        if (left != right)
            return static_cast<int>(left) - static_cast<int>(right);
        if (!left)
            return 0;
    }
}

COLORREF GetSysColor(int index)
{
    QPalette::ColorGroup group = QPalette::Current;
    QPalette::ColorRole role;
    switch (index) {
    case COLOR_ACTIVECAPTION: role = QPalette::Shadow; break;
    case COLOR_WINDOW: role = QPalette::Base; break;
    case COLOR_MENUTEXT: role = QPalette::Text; break;
    case COLOR_ACTIVEBORDER: role = QPalette::Shadow; break;
    case COLOR_INACTIVEBORDER: group = QPalette::Inactive; role = QPalette::Window; break;
    case COLOR_APPWORKSPACE: role = QPalette::Window; break;
    case COLOR_BTNFACE: role = QPalette::Button; break;
    case COLOR_BTNSHADOW: role = QPalette::Dark; break;
    case COLOR_BTNTEXT: role = QPalette::ButtonText; break;
    case COLOR_BTNHIGHLIGHT: role = QPalette::Highlight; break;
    default: return 0;
    }
    // Packs red into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    const QColor colour = QPalette().brush(group, role).color();
    return static_cast<COLORREF>(colour.red()) | (static_cast<COLORREF>(colour.green()) << 8)
           | (static_cast<COLORREF>(colour.blue()) << 16);
}

int AfxLoadString(UINT id, LPWSTR buffer, UINT size)
{
    if (!buffer || size == 0)
        return 0;
    const wchar_t* text = builtInString(id);
    size_t count = std::wcslen(text);
    // Cuts the text to leave room for the terminator: "Out of memory" with size 5 becomes "Out "
    // and returns 4. The check for size 0 above keeps size - 1 from wrapping round.
    if (count > size - 1)
        count = size - 1;
    std::wmemcpy(buffer, text, count);
    buffer[count] = 0;
    return static_cast<int>(count);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT /*helpId*/)
{
    QMessageBox::Icon icon;
    if (!iconFor(type, &icon))
        return 0;
    // Widgets need a QApplication; a process without one, or with only a QCoreApplication, gets 0
    // and no box.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    // The low four bits index kButtonSets, whose order must follow the MB_ type values. For 0x124
    // the kind is 4 (Yes, No), the icon is the question and the default place is 1, so No.
    const UINT kind = type & 0x0F;
    const ButtonSet& set = kButtonSets[kind < 6 ? kind : 0];

    QMessageBox box(icon, QStringLiteral("Folioset"), QString::fromWCharArray(text ? text : L""),
                    QMessageBox::NoButton, nullptr);
    QAbstractButton* buttons[3] = {nullptr, nullptr, nullptr};
    for (int place = 0; place < 3; ++place) {
        if (set.texts[place])
            buttons[place] = box.addButton(QCoreApplication::translate("AfxMessageBox", set.texts[place]),
                                           QMessageBox::AcceptRole);
    }
    const int place = defaultPlace(type);
    // The default place may have no button, as the third place of an OK/Cancel box; the cast then
    // gives null and no default is set.
    if (QPushButton* defaultButton = qobject_cast<QPushButton*>(buttons[place]))
        box.setDefaultButton(defaultButton);

    RunMessageBox(box);

    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < 3; ++i)
        if (clicked && clicked == buttons[i])
            return set.results[i];
    return 0;
}

int AfxMessageBox(UINT id, UINT type, UINT helpId)
{
    // Texts longer than 254 characters would be cut by AfxLoadString.
    wchar_t text[255];
    AfxLoadString(id, text, 255);
    if (helpId == static_cast<UINT>(-1))
        helpId = id;
    return AfxMessageBox(text, type, helpId);
}

void SetAfxMessageBoxHook(AfxMessageBoxHook hook)
{
    messageBoxHook() = std::move(hook);
}

void RunMessageBox(QMessageBox& box)
{
    // The hook is copied before the call, so one that replaces or clears itself through
    // SetAfxMessageBoxHook is not destroyed while running.
    if (AfxMessageBoxHook hook = messageBoxHook())
        hook(box);
    else
        box.exec();
}

// Tests for null only; size and access are not looked at.
BOOL AfxIsValidAddress(const void* address, UINT, BOOL)
{
    return address ? TRUE : FALSE;
}

BOOL AtlIsValidAddress(const void* address, UINT, BOOL)
{
    return address ? TRUE : FALSE;
}

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    return nullptr;
}
