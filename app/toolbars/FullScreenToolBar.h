// The icon-only toolbar of full-screen mode, in its floating tool widget;
// Escape leaves full screen through the window's full-screen action.
#pragma once

#include <QToolBar>

class CWhiteBoardView;

class FullScreenToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit FullScreenToolBar(QWidget* parent);
    ~FullScreenToolBar() override;

    // Kept for the window that fills the toolbar.
    void setWhiteboardView(CWhiteBoardView* view) { m_view = view; }
    CWhiteBoardView* whiteboardView() const { return m_view; }
    bool hasExtendedButtons() const { return m_extended; }
    void setHasExtendedButtons(bool extended) { m_extended = extended; }
    // Triggers the main window's full-screen action, which leaves full
    // screen from the event loop.
    void finishFullScreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CWhiteBoardView* m_view = nullptr;
    bool m_extended = false;
};
