// The fill button of the main toolbar: a paint bucket over a strip of the
// current fill colour, with a single-colour picker as its menu.
#pragma once

#include "DragableToolButton.h"

#include <QColor>

class OVColorMenu;
class OVMenuColorPicker;

class OVFillToolButton : public DragableToolButton
{
    Q_OBJECT
public:
    explicit OVFillToolButton(QWidget* parent);

    // The picker shows the colour as its single colour; then updateColor.
    void setFillColor(const QColor& color, bool toEmit);
    // The paint bucket, at the button's icon size, becomes the icon of the
    // button's default action.
    void updateIcon();
    QColor color() const { return m_color; }
    OVColorMenu* colorMenu() const { return m_menu; }
    OVMenuColorPicker* colorPicker() const;

signals:
    void fillColorSelected(QColor color);

public slots:
    void updateColor(QColor color, bool toEmit = true);

protected:
    // The toolbar gives the button its icon size after the colour was
    // first shown: the bucket is drawn again at the new size.
    void paintEvent(QPaintEvent* event) override;

private:
    OVColorMenu* m_menu;
    QColor m_color = QColor(0, 0, 0, 0);
    QSize m_iconDrawnAt;
};
