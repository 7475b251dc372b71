// The buttons the fill editors share: the eyedropper, "More..." and
// "No Fill" buttons with their fixed sizes, and the margins that centre a
// grid in an editor 250 pixels wide.
#pragma once

#include <QString>

#include <functional>

class OVColorPicker;
class QBoxLayout;
class QColor;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace FillEditorParts {

// 21 x 21, the eyedropper picture, no text.
QPushButton* eyedropperButton(QWidget* parent, const QString& name);
// A flat 50 x 21 button ("More...", "Color", "Browse").
QPushButton* flatButton(QWidget* parent, const QString& name, const QString& text);
// 45 x 26.
QPushButton* noFillButton(QWidget* parent, const QString& name, const QString& text);
// A vertical box of fixed size with the margins m, 10, m, 10 that centre a
// content gridWidth wide in the editor.
QBoxLayout* centredColumn(QWidget* editor, int gridWidth);
// The row under a colour grid: "No Fill" on the left when there is one,
// then the eyedropper and, a pixel apart, "More..." on the right.
QHBoxLayout* pickerRow(QPushButton* noFill, QPushButton* eyedropper, QPushButton* more);
// "More...": the colour dialog opens on the grid's colour; a chosen colour
// is taken, then highlighted in the grid. A cancel changes nothing.
void chooseInDialog(QWidget* parent, OVColorPicker* grid, const std::function<void(const QColor&)>& take);

} // namespace FillEditorParts
