// The floating window that holds the full-screen toolbar: a dialog window
// under GNOME, a tool window elsewhere. Closing it leaves full screen
// through the window's full-screen action.
#pragma once

#include <QWidget>

class FullScreenToolBar;
class QVBoxLayout;

class FullScreenToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenToolWidget(QWidget* parent);
    ~FullScreenToolWidget() override;

    FullScreenToolBar* getToolBar() const { return m_toolBar; }
    // Deletes the old toolbar and shows the new one in its place; none
    // leaves the widget without a toolbar.
    void setToolBar(FullScreenToolBar* toolBar);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FullScreenToolBar* m_toolBar = nullptr;
    QVBoxLayout* m_layout;
};
