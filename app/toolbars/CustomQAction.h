// A menu entry shown as a picture (a line width, style or transparency
// sample). Its text is a generated key "<n>", unique in the process, by
// which the picture menu and its style recognise it.
#pragma once

#include <QAction>
#include <QPixmap>

class CustomQAction : public QAction
{
    Q_OBJECT
public:
    CustomQAction(const QPixmap& pixmap, QObject* parent);

    // "<n>" with the next number of the process-wide counter.
    static QString getNextId();

    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    QSize imageSize() const { return m_pixmap.size(); }

private:
    static int s_counter;
    QPixmap m_pixmap;
};
