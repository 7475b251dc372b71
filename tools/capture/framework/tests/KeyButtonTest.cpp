// Key buttons without an X keyboard map: the named and icon faces of keys
// without characters, the face of a printable key with no X display, which
// keys count as modifiers, and which mouse actions reach the controller.
// The faces read from the keyboard map are tested on an X server.
#include "KeyButton.h"

#include "BaseController.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

namespace
{

class KeyRecorder : public CBaseController
{
public:
    void KeyButtonUp(CKeyButton* key) override { calls.push_back(key ? "up" : "up(null)"); }
    void OnHoldKeyButtonChange(QMouseEvent*, CKeyButton*) override { calls.push_back("drag"); }
    void OnKeyButtonFocusIn() override { calls.push_back("focus"); }
    void SetIsKeyboardModifierUsed(bool used) override { calls.push_back(used ? "modifier on" : "modifier off"); }
    std::vector<std::string> calls;
};

std::unique_ptr<CKeyToolModel> Key(int keyCode, int modifier = 0)
{
    return std::unique_ptr<CKeyToolModel>(
        new CKeyToolModel(30, 0, keyCode, modifier, CAtlString(), false, 0x010000, 0, 0, 0));
}

void Send(QWidget* widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Runs with no X display to be reached.
class WithoutDisplay
{
public:
    WithoutDisplay() : m_display(qgetenv("DISPLAY")) { qunsetenv("DISPLAY"); }
    ~WithoutDisplay()
    {
        if (!m_display.isNull())
            qputenv("DISPLAY", m_display);
    }

private:
    QByteArray m_display;
};

TEST(KeyButton, KeysWithoutCharactersShowNamesInASmallFont)
{
    EnsureApplication();
    const struct {
        int keyCode;
        const char* text;
        int pointSize;
    } cases[] = {{78, "ScrLK", 6}, {107, "PrtScn", 6}, {127, "Pause", 6}, {254, "Fn", 9}};
    for (const auto& c : cases)
    {
        auto model = Key(c.keyCode);
        CKeyButton key(model.get(), nullptr, 44);
        EXPECT_EQ(key.text(), c.text) << c.keyCode;
        EXPECT_EQ(key.font().family(), "AnyStyle") << c.keyCode;
        EXPECT_EQ(key.font().pointSize(), c.pointSize) << c.keyCode;
        EXPECT_EQ(key.font().weight(), 50) << c.keyCode;
        EXPECT_TRUE(key.icon().isNull()) << c.keyCode;
    }
}

TEST(KeyButton, OtherKeysWithoutCharactersShowTheIconOfTheirCode)
{
    EnsureApplication();
    auto model = Key(9);
    CKeyButton key(model.get(), nullptr, 44);
    EXPECT_TRUE(key.text().isEmpty());
    const QImage expected = QIcon(":9").pixmap(4, 4).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(key.icon().pixmap(4, 4).toImage(), expected);
}

TEST(KeyButton, WithoutADisplayAPrintableKeyHasAnEmptyFaceAndStaysEnabled)
{
    EnsureApplication();
    WithoutDisplay noDisplay;
    auto model = Key(38);
    CKeyButton key(model.get(), nullptr, 44);
    EXPECT_TRUE(key.text().isEmpty());
    EXPECT_TRUE(key.isEnabled());
    EXPECT_EQ(key.size(), QSize(30, 44)) << "the model's width, the level's height";
    EXPECT_EQ(key.objectName(), "OnScreenKeyButton");
}

TEST(KeyButton, TheModifierKeysAndThePrintableKeysAreKnownByCode)
{
    EnsureApplication();
    WithoutDisplay noDisplay;
    for (int code : {37, 50, 62, 64, 108, 109, 133, 134, 254})
    {
        auto model = Key(code);
        EXPECT_TRUE(CKeyButton(model.get(), nullptr, 30).IsModifierKey()) << code;
    }
    for (int code : {0, 9, 38, 107, 110})
    {
        auto model = Key(code);
        EXPECT_FALSE(CKeyButton(model.get(), nullptr, 30).IsModifierKey()) << code;
    }
    const struct {
        int code;
        bool printable;
    } cases[] = {{9, false},    {10, true},   {22, false},  {24, true},   {36, false},  {65, false},  {66, false},
                 {67, true},    {78, false},  {106, true},  {107, false}, {119, false}, {120, true},  {127, false},
                 {135, false},  {136, true},  {254, false}, {38, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CKeyButton::IsKeyCodePrintable(c.code), c.printable) << c.code;
}

TEST(KeyButton, OnlyAReleaseInsideThePressedKeyReachesTheController)
{
    EnsureApplication();
    WithoutDisplay noDisplay;
    KeyRecorder controller;
    auto model = Key(38);
    CKeyButton key(model.get(), &controller, 30);
    int clicks = 0;
    QObject::connect(&key, &QPushButton::clicked, [&clicks] { ++clicks; });

    Send(&key, QEvent::MouseMove, QPoint(3, 3));
    EXPECT_TRUE(controller.calls.empty()) << "a move without a press is no drag";
    Send(&key, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(key.IsPressed());
    EXPECT_TRUE(key.isDown());
    Send(&key, QEvent::MouseMove, QPoint(40, 5));
    Send(&key, QEvent::MouseButtonRelease, QPoint(40, 5));
    EXPECT_FALSE(key.IsPressed());
    EXPECT_EQ(controller.calls, std::vector<std::string>({"drag"})) << "released outside the key";

    controller.calls.clear();
    Send(&key, QEvent::MouseButtonPress, QPoint(5, 5));
    Send(&key, QEvent::MouseButtonRelease, QPoint(29, 29));
    EXPECT_EQ(controller.calls, std::vector<std::string>({"up"}));
    EXPECT_TRUE(key.isDown()) << "the key stays pressed until the controller lets it go";
    EXPECT_EQ(clicks, 0);

    controller.calls.clear();
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(&key, &focus);
    key.HoldMouseUpEvent();
    EXPECT_TRUE(key.IsHeld());
    key.ReleaseKey();
    EXPECT_FALSE(key.IsHeld());
    EXPECT_FALSE(key.isDown());
    EXPECT_EQ(controller.calls, std::vector<std::string>({"focus", "modifier on", "modifier off"}));
}

TEST(KeyButton, ThePointsOfTheKeyLeaveOutItsLeftColumnAndTopRow)
{
    EnsureApplication();
    WithoutDisplay noDisplay;
    auto model = Key(38);
    CKeyButton key(model.get(), nullptr, 20);
    key.move(100, 200);
    const QPoint corner = key.mapToGlobal(QPoint(0, 0));
    const struct {
        QPoint offset;
        bool inside;
    } cases[] = {{{0, 0}, false},  {{1, 1}, true},   {{29, 19}, true}, {{30, 19}, false},
                 {{29, 20}, false}, {{0, 10}, false}, {{10, 0}, false}, {{15, 10}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(key.IfContains(corner + c.offset), c.inside) << c.offset.x() << ", " << c.offset.y();
}

} // namespace
