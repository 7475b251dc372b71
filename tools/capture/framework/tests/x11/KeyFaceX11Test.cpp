// Key faces read from the keyboard map of a real X server. Key codes come
// from keysyms, so the tests follow whatever map the server was started
// with; only the face texts are checked, never glyph pixels.
#include "KeyButton.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace
{

class KeyFaces : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "capture_framework_x11_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display) << "no X server";
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    int CodeOf(KeySym symbol) const { return XKeysymToKeycode(display, symbol); }
    static std::unique_ptr<CKeyButton> Key(int keyCode, int modifier, std::unique_ptr<CKeyToolModel>& model)
    {
        model.reset(new CKeyToolModel(30, 0, keyCode, modifier, CAtlString(), false, 0x010000, 0, 0, 0));
        return std::unique_ptr<CKeyButton>(new CKeyButton(model.get(), nullptr, 30));
    }

    Display* display = nullptr;
};

TEST_F(KeyFaces, AKeyShowsItsCharacterAndWithModifierTwoItsShiftedOne)
{
    const int a = CodeOf(XK_a);
    ASSERT_NE(a, 0);
    std::unique_ptr<CKeyToolModel> model;
    EXPECT_EQ(Key(a, 0, model)->text(), "a");
    EXPECT_EQ(Key(a, 2, model)->text(), "A");
    auto key = Key(a, 0, model);
    EXPECT_TRUE(key->isEnabled());
    key->UpdateFace(ShiftMask);
    EXPECT_EQ(key->text(), "A") << "the controller's modifier state";
}

TEST_F(KeyFaces, AnAmpersandIsDoubledSoThatItShows)
{
    const int code = CodeOf(XK_ampersand);
    ASSERT_NE(code, 0);
    std::unique_ptr<CKeyToolModel> plainModel, shiftedModel;
    // The ampersand is the shifted character of its key on most maps.
    auto plain = Key(code, 0, plainModel);
    auto shifted = Key(code, 2, shiftedModel);
    const bool onPlain = plain->text() == "&&";
    EXPECT_TRUE(onPlain || shifted->text() == "&&") << plain->text().toStdString() << " / "
                                                      << shifted->text().toStdString();
    EXPECT_NE(plain->text(), "&");
    EXPECT_NE(shifted->text(), "&");
}

TEST_F(KeyFaces, AKeyCodeWithoutACharacterGivesAnEmptyDisabledKey)
{
    int minimum = 0, maximum = 0;
    XDisplayKeycodes(display, &minimum, &maximum);
    int unmapped = 0;
    for (int code = minimum; code <= maximum && !unmapped; ++code)
    {
        int perCode = 0;
        KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(code), 1, &perCode);
        bool none = true;
        for (int i = 0; i < perCode && symbols; ++i)
            none = none && symbols[i] == NoSymbol;
        if (symbols)
            XFree(symbols);
        if (none && CKeyButton::IsKeyCodePrintable(code))
            unmapped = code;
    }
    if (!unmapped)
        GTEST_SKIP() << "every key code of this map has a symbol";
    std::unique_ptr<CKeyToolModel> model;
    auto key = Key(unmapped, 0, model);
    EXPECT_TRUE(key->text().isEmpty()) << unmapped;
    EXPECT_FALSE(key->isEnabled()) << unmapped;
}

} // namespace
