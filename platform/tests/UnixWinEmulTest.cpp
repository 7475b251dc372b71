/*
 * Checks Windows-style string, colour and message box calls against fixed results, with nobody
 * needed at the screen. The string tests run without Qt; the colour and box tests share a fixture
 * that creates one application if the process has none. Box tests first install a hook, then call
 * AfxMessageBox; the hook notes what the box shows, clicks a chosen button, and the test compares
 * notes and return value. The hook is process-wide and holds a pointer to a local of the test, so
 * the fixture replaces it with an empty one after each test.
 */
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStringList>

#include <cstdlib>
#include <cwchar>

namespace {

struct FileNameCase
{
    const wchar_t* path;
    const wchar_t* name;
};

TEST(UnixWinEmul, PathFindFileNamePointsAtLastComponent)
{
    // Slashes at the end belong to the name: "/a/b/" gives "b/" and "/a/b//" gives "b//". A path
    // that is just "/" gives the empty string after it.
    const FileNameCase cases[] = {
        {L"/usr/share/x.png", L"x.png"}, {L"/a/b/", L"b/"}, {L"abc", L"abc"},
        {L"/", L""},                    {L"", L""},        {L"a//b", L"b"},
        {L"/a/b//", L"b//"},            {L"/top", L"top"},
    };
    for (const FileNameCase& c : cases) {
        const wchar_t* found = PathFindFileName(c.path);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found, c.name) << c.path;
        // The result must point into the string passed in, not into a copy. Its end is a valid
        // result too, as for "/", where only the terminator is left.
        EXPECT_GE(found, c.path);
        EXPECT_LE(found, c.path + std::wcslen(c.path));
    }
}

TEST(UnixWinEmul, WideStringHelpers)
{
    EXPECT_LT(lstrcmpi(L"abc", L"ABD"), 0);
    EXPECT_GT(lstrcmpi(L"abd", L"ABC"), 0);
    EXPECT_EQ(lstrcmpi(L"MiXeD", L"mixed"), 0);
    EXPECT_LT(lstrcmpi(L"ab", L"abc"), 0);
    // A null pointer sorts after any text and equals another null. These results are checked as
    // exact values, the unequal strings above by sign alone.
    EXPECT_EQ(lstrcmpi(nullptr, L"x"), 1);
    EXPECT_EQ(lstrcmpi(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmpi(L"x", nullptr), -1);

    wchar_t target[8];
    EXPECT_EQ(lstrcpy(target, L"copy"), target);
    EXPECT_STREQ(target, L"copy");
}

TEST(UnixWinEmul, AfxLoadStringCopiesWithinBuffer)
{
    wchar_t buffer[64];
    // The size counts the terminator while the result doesn't: a size of 4 holds "Out" plus the
    // null and returns 3.
    EXPECT_EQ(AfxLoadString(AFX_IDP_OUT_OF_MEMORY, buffer, 4), 3);
    EXPECT_STREQ(buffer, L"Out");
    EXPECT_EQ(AfxLoadString(AFX_IDP_INVALID_ARGUMENT, buffer, 64), 16);
    EXPECT_STREQ(buffer, L"Invalid argument");
    // An unknown id is no error for the caller to see; it yields a fallback text with its own
    // length.
    EXPECT_EQ(AfxLoadString(12345, buffer, 64), 13);
    EXPECT_STREQ(buffer, L"Unknown error");
    EXPECT_EQ(AfxLoadString(AFX_IDP_NOT_SUPPORTED, buffer, 1), 0);
    EXPECT_STREQ(buffer, L"");
}

class GuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, so an existing one is reused. The new one
        // is never deleted, and its argc and argv are static because Qt keeps using them for as
        // long as it lives. The platform variable is set without overwriting, so a value from
        // outside wins.
        if (!QCoreApplication::instance()) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
    void TearDown() override { SetAfxMessageBoxHook(AfxMessageBoxHook()); }
};

// Puts red in the lowest byte and blue in the third, so QColor(0x12, 0x34, 0x56) becomes
// 0x00563412.
COLORREF toColorRef(const QColor& colour)
{
    return static_cast<COLORREF>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

TEST_F(GuiTest, GetSysColorReadsApplicationPalette)
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    // Set for the inactive group alone, so the value expected for the inactive border can't come
    // from the active colours.
    palette.setColor(QPalette::Inactive, QPalette::Window, QColor(1, 2, 3));
    QApplication::setPalette(palette);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00563412u);
    EXPECT_EQ(GetSysColor(COLOR_INACTIVEBORDER), 0x00030201u);
    // A default-constructed QPalette takes the application's palette, so these expectations hold
    // whatever style is running.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), toColorRef(QPalette().color(QPalette::Current, QPalette::Base)));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), toColorRef(QPalette().color(QPalette::Current, QPalette::ButtonText)));
    // Indexes without a mapping give 0, which a caller can't tell from black.
    EXPECT_EQ(GetSysColor(1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
    // The highlighted-text index has no palette role here.
    palette.setColor(QPalette::HighlightedText, QColor(0xAA, 0xBB, 0xCC));
    QApplication::setPalette(palette);
    EXPECT_EQ(GetSysColor(14), 0u);
}

// Filled by the hook while the box is up and read after AfxMessageBox returns. It must outlive the
// hook, which keeps only its address.
struct Seen
{
    int calls = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

// Records the box and clicks the button with the given text, if any.
AfxMessageBoxHook recorder(Seen* seen, const QString& press)
{
    return [seen, press](QMessageBox& box) {
        ++seen->calls;
        seen->icon = box.icon();
        seen->title = box.windowTitle();
        seen->text = box.text();
        seen->buttons.clear();
        for (QAbstractButton* button : box.buttons())
            seen->buttons << button->text();
        seen->defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        // The text must match exactly. A text that fits no button leaves the box without a click
        // from here, which the last row of the button table uses.
        for (QAbstractButton* button : box.buttons())
            if (button->text() == press)
                button->click();
    };
}

TEST_F(GuiTest, MessageBoxWithoutIconShowsNothing)
{
    Seen seen;
    SetAfxMessageBoxHook(recorder(&seen, "OK"));
    // Without an icon flag no box is built: the result is 0 even for a yes/no question, and the
    // hook isn't called.
    EXPECT_EQ(AfxMessageBox(L"hidden", MB_OK), 0);
    EXPECT_EQ(AfxMessageBox(L"hidden", MB_YESNO | MB_DEFBUTTON2), 0);
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(GuiTest, WarningBoxWithOneButton)
{
    Seen seen;
    SetAfxMessageBoxHook(recorder(&seen, "OK"));
    EXPECT_EQ(AfxMessageBox(L"Disk full \u00E9", MB_ICONWARNING), IDOK);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.title, QString("Folioset"));
    // The wide character U+00E9 must arrive as the same letter, spelled here by its UTF-8 bytes C3
    // A9.
    EXPECT_EQ(seen.text, QString::fromUtf8("Disk full \xC3\xA9"));
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.defaultButton, QString("OK"));
}

struct BoxCase
{
    UINT type;
    QMessageBox::Icon icon;
    QStringList buttons;
    QString defaultButton;
    QString press;
    int result;
};

TEST_F(GuiTest, ButtonSetsIconsDefaultsAndResults)
{
    // Without a default flag the first button is the default; MB_DEFBUTTON3 moves it to "Ignore".
    // The unknown button set 0x0E falls back to a single OK, and with two icon flags combined the
    // box shows Information. In the last row nothing is pressed, and the result is 0.
    const BoxCase cases[] = {
        {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Information, {"OK", "Cancel"}, "OK", "Cancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON3, QMessageBox::Critical, {"Abort", "Retry", "Ignore"},
         "Ignore", "Abort", IDABORT},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, QMessageBox::Critical, {"Abort", "Retry", "Ignore"}, "Abort",
         "Ignore", IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Question, {"Yes", "No", "Cancel"}, "No",
         "Yes", IDYES},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, {"Yes", "No"}, "Yes", "No", IDNO},
        {MB_RETRYCANCEL | MB_ICONWARNING, QMessageBox::Warning, {"Retry", "Cancel"}, "Retry", "Retry", IDRETRY},
        {0x0E | MB_ICONINFORMATION, QMessageBox::Information, {"OK"}, "OK", "OK", IDOK},
        {MB_ICONINFORMATION | MB_ICONHAND, QMessageBox::Information, {"OK"}, "OK", "OK", IDOK},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, {"Yes", "No"}, "Yes", "", 0},
    };
    for (const BoxCase& c : cases) {
        Seen seen;
        // Each round replaces the hook before the next call, so the one pointing to the previous
        // round's record is never run again.
        SetAfxMessageBoxHook(recorder(&seen, c.press));
        EXPECT_EQ(AfxMessageBox(L"question", c.type), c.result) << std::hex << c.type;
        EXPECT_EQ(seen.icon, c.icon) << std::hex << c.type;
        EXPECT_EQ(seen.buttons, c.buttons) << std::hex << c.type;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << std::hex << c.type;
    }
}

TEST_F(GuiTest, MessageBoxByStringId)
{
    Seen seen;
    SetAfxMessageBoxHook(recorder(&seen, "OK"));
    EXPECT_EQ(AfxMessageBox(AFX_IDP_NO_PERMISSION, MB_ICONHAND), IDOK);
    EXPECT_EQ(seen.text, QString("User cannot perform operation"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

} // namespace
