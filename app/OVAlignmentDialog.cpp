/*
 * Edits the guide settings on copies passed to the constructor and changes nothing outside the
 * dialog. The check boxes themselves hold the four switches, while the colour lives in m_color and
 * is mirrored on the button. The getters read this state however the dialog was closed, so after
 * Cancel they still return the edited values and the caller has to check the dialog's result
 * first.
 */
#include "OVAlignmentDialog.h"

#include "OVAppInfo.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

OVAlignmentDialog::OVAlignmentDialog(QWidget* parent, bool showGuides, bool snap, bool showCenterHorz,
                                     bool showCenterVert, QColor color)
    : QDialog(parent)
{
    setWindowTitle(tr("Alignment"));
    setModal(true);
    m_pShowGuides = new QCheckBox(tr("Show alignment guides"), this);
    m_pSnap = new QCheckBox(tr("Snap to guides"), this);
    m_pCenterHorz = new QCheckBox(tr("Show horizontal centre guide"), this);
    m_pCenterVert = new QCheckBox(tr("Show vertical centre guide"), this);
    m_pColorButton = new QPushButton(tr("Guide Colour..."), this);
    m_pShowGuides->setChecked(showGuides);
    m_pSnap->setChecked(snap);
    m_pCenterHorz->setChecked(showCenterHorz);
    m_pCenterVert->setChecked(showCenterVert);
    // Needs m_pColorButton to exist already, since it styles the button as well as storing the
    // colour.
    setGuideColor(color);
    connect(m_pColorButton, &QPushButton::clicked, this, &OVAlignmentDialog::chooseColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // order here is the order from top to bottom.
    for (QWidget* widget : {static_cast<QWidget*>(m_pShowGuides), static_cast<QWidget*>(m_pSnap),
                            static_cast<QWidget*>(m_pCenterHorz), static_cast<QWidget*>(m_pCenterVert),
                            static_cast<QWidget*>(m_pColorButton), static_cast<QWidget*>(buttons)})
        layout->addWidget(widget);
}

bool OVAlignmentDialog::getShowGuides() const
{
    return m_pShowGuides->isChecked();
}

bool OVAlignmentDialog::getSnap() const
{
    return m_pSnap->isChecked();
}

bool OVAlignmentDialog::getShowCenterHorzGuide() const
{
    return m_pCenterHorz->isChecked();
}

bool OVAlignmentDialog::getShowCenterVertGuide() const
{
    return m_pCenterVert->isChecked();
}

void OVAlignmentDialog::setGuideColor(const QColor& color)
{
    m_color = color;
    // name() gives "#rrggbb" without the alpha: a red of 255, 0, 0 with alpha 128 paints the
    // button "#ff0000", while m_color keeps the 128.
    m_pColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void OVAlignmentDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, tr("Guide Colour"));
    // Cancelling the colour picker returns an invalid colour, and the present one then stays.
    if (chosen.isValid())
        setGuideColor(chosen);
}
