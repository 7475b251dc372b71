// The on-screen key of a key tool, as tall as its panel level: its face is
// the character the X keyboard map gives for its key code (or a short name
// or icon for keys without one). It sends no key events itself; presses,
// drags, releases and focus go to the controller, which decides.
#pragma once

#include "ButtonBase.h"
#include "KeyToolModel.h"

#include <QRect>

class QFocusEvent;

class CKeyButton : public CButtonBase
{
    Q_OBJECT

public:
    CKeyButton(CKeyToolModel* keyModel, CBaseController* baseController, int levelSize);

    // Sets the face for the X modifier mask state.
    void UpdateFace(unsigned int state);
    bool IsKeyPrintable() const { return IsKeyCodePrintable(m_keyCode); }
    static bool IsKeyCodePrintable(int keyCode);
    // The controller holds the key down, and lets it go.
    void HoldMouseUpEvent();
    void ReleaseKey();
    // The global point lies inside the button, its left column and top row
    // excepted.
    bool IfContains(QPoint globalPoint) const;

    int LevelSize() const { return m_levelSize; }
    int KeyCode() const { return m_keyCode; }
    int Modifier() const { return m_modifier; }
    bool IsModifierKey() const { return m_modifierKey; }
    bool IsHeld() const { return m_held; }
    bool IsPressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The icon of a key without a text face; once shown, the base owns it.
    QIcon* m_faceIcon;
    CKeyToolModel* m_keyModel;
    int m_keyCode;
    int m_modifier;
    int m_levelSize;
    bool m_held;
    bool m_modifierKey;
    bool m_pressed;
    QRect m_pressRect;
};
