// The side dock's tab widget: one page per side panel, with a column of
// buttons under the tab strip (move the dock to the other side, previous
// page, next page, new page, delete), a tab strip that the main window may
// replace by its own, and tabs that switch while something is dragged over
// them.
#pragma once

#include <QTabBar>
#include <QTabWidget>

class QToolButton;
class TabDragHandler;

class OVGalleryTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit OVGalleryTabWidget(QWidget* parent = nullptr);
    ~OVGalleryTabWidget() override;

    QTabBar* tabBar() const { return QTabWidget::tabBar(); }
    // Puts the given strip in place of the current one (the widget owns it).
    void setCurrentTabBar(QTabBar* bar);

    // The page buttons, as the main window's commands allow.
    void enableNextPageButton(bool enable);
    void enablePreviousPageButton(bool enable);
    void enableNewPageButton(bool enable);
    void enableDeleteButton(bool enable);
    // The move button's arrow: left while the tabs stand on the right edge.
    void setArrowIconLeft();
    void setArrowIconRight();
    // Both place the column alike: centred on the strip, the move button
    // under the tabs, the page buttons stacked up from the bottom edge.
    void setButtonsToLeft();
    void setButtonsToRight();

    QToolButton* moveButton() const { return m_moveButton; }
    QToolButton* nextPageButton() const { return m_nextButton; }
    QToolButton* previousPageButton() const { return m_previousButton; }
    QToolButton* newPageButton() const { return m_newButton; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    TabDragHandler* dragHandler() const { return m_dragHandler; }

signals:
    void moveSideDockButtonPressed();
    void sideDockDeleteButtonPressed();
    void sideDockNewButtonPressed();
    void sideDockPreviousButtonPressed();
    void sideDockNextButtonPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private slots:
    void slotMoveSideDockButtonPressed();
    void slotSideDockDeleteButtonPressed();
    void slotSideDockNewButtonPressed();
    void slotSideDockPreviousButtonPressed();
    void slotSideDockNextButtonPressed();

private:
    void placeButtons();

    QToolButton* m_moveButton;
    QToolButton* m_nextButton;
    QToolButton* m_previousButton;
    QToolButton* m_newButton;
    QToolButton* m_deleteButton;
    TabDragHandler* m_dragHandler;
};
