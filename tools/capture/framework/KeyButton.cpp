#include "KeyButton.h"

#include "BaseController.h"

#include <QFocusEvent>
#include <QFont>
#include <QIcon>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>

// After Qt: the X headers define names that Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// The key codes of Shift, Control, Alt, the Windows keys and Fn.
constexpr int kModifierKeyCodes[] = {37, 50, 62, 64, 108, 109, 133, 134, 254};
// Keys whose faces are names or icons rather than characters.
constexpr int kUnprintableKeyCodes[] = {9, 22, 23, 36, 37, 50, 62, 64, 65, 66, 78, 127, 133, 134, 135, 254};
constexpr int kFirstUnprintableRange = 107;
constexpr int kLastUnprintableRange = 119;
// The modifier value that shows the shifted character.
constexpr int kShiftedModifier = 2;
// XLookupString's buffer.
constexpr int kFaceBytes = 16;

template <size_t N>
bool Holds(const int (&codes)[N], int code)
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

struct NamedFace {
    int keyCode;
    const char* text;
    int pointSize;
};
constexpr NamedFace kNamedFaces[] = {{78, "ScrLK", 6}, {107, "PrtScn", 6}, {127, "Pause", 6}, {254, "Fn", 9}};

} // namespace

CKeyButton::CKeyButton(CKeyToolModel* keyModel, CBaseController* baseController, int levelSize)
    : m_faceIcon(nullptr), m_keyModel(keyModel), m_keyCode(keyModel ? keyModel->keyCode : 0),
      m_modifier(keyModel ? keyModel->modifier : 0), m_levelSize(levelSize), m_held(false), m_modifierKey(false),
      m_pressed(false)
{
    UpdateFace(0);
    m_modifierKey = Holds(kModifierKeyCodes, m_keyCode);
    CreateButton(keyModel, baseController, m_faceIcon);
    if (keyModel)
        setFixedSize(keyModel->Size, levelSize);
    setObjectName(QStringLiteral("OnScreenKeyButton"));
}

bool CKeyButton::IsKeyCodePrintable(int keyCode)
{
    if (keyCode >= kFirstUnprintableRange && keyCode <= kLastUnprintableRange)
        return false;
    return !Holds(kUnprintableKeyCodes, keyCode);
}

void CKeyButton::UpdateFace(unsigned int state)
{
    if (!IsKeyPrintable())
    {
        for (const NamedFace& face : kNamedFaces)
        {
            if (face.keyCode != m_keyCode)
                continue;
            setText(QString::fromLatin1(face.text));
            setFont(QFont(QStringLiteral("AnyStyle"), face.pointSize, 50));
            return;
        }
        m_faceIcon = MakeResourceIcon(m_keyCode);
        AdoptIcon(m_faceIcon);
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XKeyEvent event = {};
    event.type = KeyPress;
    event.display = display;
    event.keycode = static_cast<unsigned int>(m_keyCode);
    event.state = state | (m_modifier == kShiftedModifier ? ShiftMask : 0);
    char bytes[kFaceBytes] = {};
    KeySym symbol = 0;
    const int count = XLookupString(&event, bytes, kFaceBytes, &symbol, nullptr);
    QString text = QString::fromUtf8(bytes, std::max(0, std::min(count, kFaceBytes)));
    // A lone ampersand would mark a shortcut instead of showing.
    if (text == QLatin1String("&"))
        text = QStringLiteral("&&");
    setText(text);
    setEnabled(!text.isEmpty());
    XCloseDisplay(display);
}

void CKeyButton::HoldMouseUpEvent()
{
    if (controller)
        controller->SetIsKeyboardModifierUsed(true);
    m_held = true;
    setDown(true);
}

void CKeyButton::ReleaseKey()
{
    if (controller)
        controller->SetIsKeyboardModifierUsed(false);
    m_held = false;
    setDown(false);
}

bool CKeyButton::IfContains(QPoint globalPoint) const
{
    const QPoint corner = mapToGlobal(contentsRect().topLeft());
    return corner.x() < globalPoint.x() && globalPoint.x() < corner.x() + width() && corner.y() < globalPoint.y() &&
           globalPoint.y() < corner.y() + height();
}

void CKeyButton::mousePressEvent(QMouseEvent* event)
{
    m_pressRect = contentsRect();
    QPushButton::mousePressEvent(event);
    m_pressed = true;
}

// Release, move and focus stay with the key: it keeps its pressed look
// until the controller lets it go, and never emits clicked().
void CKeyButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (controller && m_pressRect.contains(event->pos()))
        controller->KeyButtonUp(this);
    m_pressed = false;
}

void CKeyButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && controller)
        controller->OnHoldKeyButtonChange(event, this);
}

void CKeyButton::focusInEvent(QFocusEvent*)
{
    if (controller)
        controller->OnKeyButtonFocusIn();
}
