// The icon-only toolbar of full-screen mode, in its floating tool widget;
// Escape leaves full screen through the window's full-screen action.
#pragma once

#include <QToolBar>

class FullScreenToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit FullScreenToolBar(QWidget* parent);

    bool hasExtendedButtons() const { return m_extended; }
    void setHasExtendedButtons(bool extended) { m_extended = extended; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_extended = false;
};
