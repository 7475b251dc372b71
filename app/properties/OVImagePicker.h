// The 128 x 128 preview of an image fill's picture, scaled down to fit
// when it is larger; gray without a readable picture. The file is read at
// every paint.
#pragma once

#include <QString>
#include <QWidget>

class OVImagePicker : public QWidget
{
    Q_OBJECT
public:
    explicit OVImagePicker(QWidget* parent);

    QSize sizeHint() const override;

    void setImage(const QString& path);
    const QString& image() const { return m_path; }

    // Where the picture of the given size goes in the rectangle.
    static QRect targetRect(const QRect& rect, const QSize& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintImage(QPainter* painter, const QRect& rect);

private:
    QString m_path;
};
