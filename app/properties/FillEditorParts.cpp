/*
 * Builds the buttons and layouts from which a fill editor is put together, and runs its colour
 * dialog. Buttons get the given parent, which owns them; centredColumn installs its layout on the
 * editor, while pickerRow returns a loose row that the caller must add to a layout. Signals are
 * left for the caller to connect.
 */
#include "FillEditorParts.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "OVColorPicker.h"
#include "OVEyedropper.h"

namespace FillEditorParts {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int width, int height)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setFixedSize(width, height);
    // Tab reaches the button, but a click does not take the focus.
    made->setFocusPolicy(Qt::TabFocus);
    return made;
}

} // namespace

QPushButton* eyedropperButton(QWidget* parent, const QString& name)
{
    QPushButton* made = button(parent, name, QString(), 21, 21);
    made->setIcon(QIcon(OVEyedropper::GetCursorImageFile()));
    return made;
}

QPushButton* flatButton(QWidget* parent, const QString& name, const QString& text)
{
    QPushButton* made = button(parent, name, text, 50, 21);
    made->setFlat(true);
    return made;
}

QPushButton* noFillButton(QWidget* parent, const QString& name, const QString& text)
{
    return button(parent, name, text, 45, 26);
}

QBoxLayout* centredColumn(QWidget* editor, int gridWidth)
{
    auto* column = new QVBoxLayout(editor);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // A grid 190 wide gets side margins of 30.
    const int m = (250 - gridWidth) / 2;
    column->setContentsMargins(m, 10, m, 10);
    return column;
}

QHBoxLayout* pickerRow(QPushButton* noFill, QPushButton* eyedropper, QPushButton* more)
{
    auto* row = new QHBoxLayout();
    row->setSizeConstraint(QLayout::SetFixedSize);
    if (noFill != nullptr)
        row->addWidget(noFill);
    // Without a noFill button the stretch comes first and still pushes the others right.
    row->addStretch();
    row->addWidget(eyedropper);
    row->addSpacing(1);
    row->addWidget(more);
    return row;
}

void chooseInDialog(QWidget* parent, OVColorPicker* grid, const std::function<void(const QColor&)>& take)
{
    const QColor chosen = QColorDialog::getColor(grid->currentColor(), parent);
    // A cancelled dialog returns an invalid colour.
    if (!chosen.isValid())
        return;
    take(chosen);
    grid->setSelectedColor(chosen.rgba());
}

} // namespace FillEditorParts
