// The magnifier's viewer: shows what lies inside the picker's frame at
// twice its size, and keeps the picker's inside half its own size.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

class Picker;

class Viewer : public QDialog
{
    Q_OBJECT

public:
    explicit Viewer(QWidget* parent);

    // The picker's size for a viewer of this size: half of it, halves
    // rounded up, plus the frame on both sides.
    static QSize PickerSizeFor(const QSize& viewer);
    // Where the viewer starts: its size hint's width and height from the
    // screen's last column and row.
    static QPoint StartPosition(const QRect& screen);

    void setPicker(Picker* picker) { m_picker = picker; }
    void setContents(QPixmap picture) { m_picture = picture; }
    const QPixmap& contents() const { return m_picture; }
    QSize sizeHint() const override { return QSize(640, 200); }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_picture;
    Picker* m_picker = nullptr;
};
