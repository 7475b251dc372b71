// The side dock's tab widget: one page per side panel, with a tab bar that
// the main window may replace by its own side tab strip.
#pragma once

#include <QTabBar>
#include <QTabWidget>

class OVGalleryTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit OVGalleryTabWidget(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return QTabWidget::tabBar(); }
    // Puts the given bar in place of the current one (the widget owns it).
    void setCurrentTabBar(QTabBar* bar);

    // The page buttons of the panels, as the main window's commands allow.
    void enableNextPageButton(bool enable) { m_nextEnabled = enable; }
    void enablePreviousPageButton(bool enable) { m_previousEnabled = enable; }
    void enableNewPageButton(bool enable) { m_newEnabled = enable; }
    void enableDeleteButton(bool enable) { m_deleteEnabled = enable; }
    bool nextPageButtonEnabled() const { return m_nextEnabled; }
    bool previousPageButtonEnabled() const { return m_previousEnabled; }
    bool newPageButtonEnabled() const { return m_newEnabled; }
    bool deleteButtonEnabled() const { return m_deleteEnabled; }

signals:
    // A page button of a panel was pressed.
    void sideDockDeleteButtonPressed();
    void sideDockPreviousButtonPressed();
    void sideDockNextButtonPressed();
    void sideDockNewButtonPressed();

private:
    bool m_nextEnabled = true;
    bool m_previousEnabled = true;
    bool m_newEnabled = true;
    bool m_deleteEnabled = true;
};
