// The frameless floating window that holds the full-screen toolbar; closing
// it leaves full screen through the window's full-screen action.
#pragma once

#include <QWidget>

class FullScreenToolBar;
class QVBoxLayout;

class FullScreenToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenToolWidget(QWidget* parent);

    FullScreenToolBar* getToolBar() const { return m_toolBar; }
    // Deletes the old toolbar and shows the new one in its place.
    void setToolBar(FullScreenToolBar* toolBar);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_layout;
    FullScreenToolBar* m_toolBar = nullptr;
};
