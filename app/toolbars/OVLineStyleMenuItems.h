// The contents of the line-style menu: columns of line-width, dash-style,
// start-cap and end-cap pictures side by side, each column one exclusive
// choice.
#pragma once

#include "SDTypes.h"

#include <QMap>
#include <QRect>
#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QStyleOptionMenuItem;

// One column of picture choices (its actions, all CustomQActions), drawn
// and handled the way a menu draws and handles its items.
class OVLineStyleWidget : public QWidget
{
public:
    explicit OVLineStyleWidget(QWidget* parent);

    QAction* activeAction() const { return m_activeAction; }
    QRect actionGeometry(QAction* action) const { return m_actionRects.value(action); }
    // Invalid for a column without actions.
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Stacks the actions' pictures from the top, all as wide as the widest.
    void calcActionRects() const;
    QAction* findActionAt(const QPoint& point) const;
    void drawPictureAction(QAction* action, QStyleOptionMenuItem* option, QPainter* painter);

    mutable QMap<QAction*, QRect> m_actionRects;
    bool m_pressed = false;
    QAction* m_activeAction = nullptr;
    int m_tabWidth = 0;
    int m_maxIconWidth = 0;
};

class OVLineStyleMenuItems : public QWidget
{
    Q_OBJECT
public:
    explicit OVLineStyleMenuItems(QWidget* parent);

    // Checks the choice of that width position, style or cap; the custom
    // style (5) and the custom cap (255) check none.
    void setLineThickness(int index);
    void setLineStyle(eSDDashStyle style);
    void setStartCap(eSDLineCap cap);
    void setEndCap(eSDLineCap cap);
    // Shows or hides the dash-style column, or both cap columns, with the
    // lines before them.
    void showLineStyles(bool show);
    void showLineCaps(bool show);

    OVLineStyleWidget* widthColumn() const { return m_width; }
    OVLineStyleWidget* styleColumn() const { return m_style; }
    OVLineStyleWidget* startCapColumn() const { return m_startCap; }
    OVLineStyleWidget* endCapColumn() const { return m_endCap; }

signals:
    void triggered(QAction* action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OVLineStyleWidget* newColumn();
    QFrame* newLine();

    OVLineStyleWidget* m_width;
    QFrame* m_styleLine;
    OVLineStyleWidget* m_style;
    QFrame* m_startCapLine;
    OVLineStyleWidget* m_startCap;
    QFrame* m_endCapLine;
    OVLineStyleWidget* m_endCap;
};
