// The push button every tool button of a tool window derives from: sized
// from its tool model, showing its icon and a delayed tooltip, and handing
// its clicks to the controller.
#pragma once

#include "ToolView.h"

#include <QPoint>
#include <QPushButton>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>

class QIcon;
class QMouseEvent;
class SDGraphicsContext;

// How the buttons that paint themselves paint: a painter on the button
// shared with a drawing context, and the class's own drawing into the
// contents rectangle; both end with the paint event.
using ButtonDrawing = std::function<void(const boost::shared_ptr<SDGraphicsContext>&, QRect*)>;
void PaintButtonFrame(QWidget* button, const ButtonDrawing& draw);
// The application resource icon of that number (a colon and the number);
// an empty icon when no resource holds it.
QIcon* MakeResourceIcon(int number);
// The desktop over all displays, which the buttons' menus must stay on.
QRect VirtualDesktopGeometry();
// Masks off the four corner pixels, so that a square button looks rounded.
void MaskButtonCorners(QWidget* button);

class CButtonBase : public QPushButton, public CToolView
{
    Q_OBJECT

public:
    CButtonBase();
    ~CButtonBase() override;

    // Binds the button to its model and controller, sizes it to the model's
    // Size and shows the icon, which the button then owns.
    void CreateButton(CToolModel* toolModel, CBaseController* baseController, QIcon* buttonIcon);

    void SetToolTip(const QString& text) { m_toolTipText = text; }
    QString ToolTipText() const { return m_toolTipText; }
    // The kind of the bound model; 0 without one.
    int GetToolType() const;
    void mouseDragged(QEvent*) {}

    void SetDown(bool isDown) override { setDown(isDown); }

public slots:
    void ShowToolTip();
    virtual void OnButtonClick();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // Shows the icon, which the button then owns, without sizing.
    void AdoptIcon(QIcon* buttonIcon);
    // For buttons whose clicks go to the controller alone: a left press
    // shows the button pressed, a left release released; true for the left
    // button, every other button leaves the look as it is.
    bool ShowLeftPress(QMouseEvent* event);
    bool ShowLeftRelease(QMouseEvent* event);

private:
    QString m_toolTipText;
    QIcon* m_icon = nullptr;
    QPoint m_lastMousePosition;
    bool m_toolTipPending = false;
};
