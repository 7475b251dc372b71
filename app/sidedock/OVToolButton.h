// A drop-down button that shows its own arrow without the menu mark: the
// current row's button of the gallery tree and of the page sorter.
#pragma once

#include <QToolButton>

class OVToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit OVToolButton(QWidget* parent = nullptr) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
