// A menu entry shown as a picture (a line width, style or transparency
// sample). Its text is a generated key "<n>", unique in the process, by
// which the picture menu and its style recognise it.
#pragma once

#include <QAction>
#include <QPixmap>

#include <functional>

class CustomQAction : public QAction
{
    Q_OBJECT
public:
    CustomQAction(const QPixmap& pixmap, QObject* parent);
    // An entry whose picture, of the given size, is drawn the first time it
    // is asked for (when its menu paints it).
    CustomQAction(const QSize& size, std::function<QPixmap()> draw, QObject* parent);

    // "<n>" with the next number of the process-wide counter.
    static QString getNextId();

    QPixmap pixmap() const;
    // Takes the place of a picture not drawn yet, which then never is.
    void setPixmap(const QPixmap& pixmap);
    QSize imageSize() const { return m_draw ? m_drawnSize : m_pixmap.size(); }

private:
    static int s_counter;
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_draw;
    QSize m_drawnSize;
};
