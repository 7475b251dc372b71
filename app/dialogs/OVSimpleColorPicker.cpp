#include "OVSimpleColorPicker.h"

#include "ColorDialogRunner.h"
#include "FormLayouts.h"
#include "OVColorPicker.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVariant>

struct Ui_SimpleColorPicker {
    QGridLayout* gridLayout;
    OVColorPicker* ColorPicker;
    QToolButton* SimpleColorPickerToolButton;

    void setupUi(QWidget* picker)
    {
        picker->setObjectName(QStringLiteral("SimpleColorPicker"));
        picker->resize(187, 176);
        gridLayout = NamedLayout<QGridLayout>("gridLayout", 6, 8, picker);
        ColorPicker = new OVColorPicker(picker, false);
        ColorPicker->setObjectName(QStringLiteral("ColorPicker"));
        ColorPicker->setProperty("followsMouse", true);
        gridLayout->addWidget(ColorPicker, 0, 0, 1, 2);
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
        SimpleColorPickerToolButton = new QToolButton(picker);
        SimpleColorPickerToolButton->setObjectName(QStringLiteral("SimpleColorPickerToolButton"));
        SimpleColorPickerToolButton->setAutoRaise(true);
        gridLayout->addWidget(SimpleColorPickerToolButton, 1, 1);
        retranslateUi(picker);
    }

    void retranslateUi(QWidget* picker)
    {
        picker->setWindowTitle(QString());
        SimpleColorPickerToolButton->setText(QCoreApplication::translate("SimpleColorPicker", "More..."));
    }
};

OVSimpleColorPicker::OVSimpleColorPicker(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_SimpleColorPicker)
{
    ui->setupUi(this);
    ColorDialogRunner::markMoreButton(ui->SimpleColorPickerToolButton);
    connect(ui->ColorPicker, &OVColorPicker::colorChanged, this, &OVSimpleColorPicker::SlotColorChanged);
    // One click chooses and closes the menu.
    if (parent)
        connect(ui->ColorPicker, &OVColorPicker::colorChanged, parent, &QWidget::hide);
    connect(ui->SimpleColorPickerToolButton, &QToolButton::clicked, this,
            &OVSimpleColorPicker::SlotDisplayColorPropertiesDialog);
    setFixedSize(sizeHint());
}

OVSimpleColorPicker::~OVSimpleColorPicker() = default;

OVColorPicker* OVSimpleColorPicker::grid() const
{
    return ui->ColorPicker;
}

void OVSimpleColorPicker::setColor(const QColor& color)
{
    m_start = color;
    // No colour (invalid or transparent black) is no cell, not black.
    if (!color.isValid() || color == QColor(0, 0, 0, 0))
        ui->ColorPicker->setCurrentColor(-1);
    else
        ui->ColorPicker->setSelectedColor(color.rgb());
}

void OVSimpleColorPicker::SlotColorChanged(const QColor& newcol)
{
    m_chosen = newcol;
}

void OVSimpleColorPicker::SlotDisplayColorPropertiesDialog()
{
    if (!qobject_cast<QToolButton*>(sender()))
        return;
    const QColor chosen = ColorDialogRunner::getColor(m_start, this);
    // A cancelled dialog gives an invalid colour: the choice stays.
    if (!chosen.isValid())
        return;
    m_chosen = chosen;
    ui->ColorPicker->setCurrentColor(-1);
}
