#include "OVMenuColorPicker.h"

#include "ColorDialogRunner.h"
#include "FormLayouts.h"
#include "OVColorPicker.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVariant>

struct Ui_MenuColorPicker {
    QGridLayout* gridLayout;
    QLabel* label_2_2_2_2;
    QLabel* FillColorLabel;
    OVColorPicker* ShapeOutlineColorPicker;
    QFrame* SeparatorLine;
    OVColorPicker* ShapeFillColorPicker;
    QToolButton* ShapeOutlineToolButton;
    QPushButton* ShapeNoFillPushButton;
    QSpacerItem* noFillSpacer;
    QToolButton* ShapeFillToolButton;

    static QSpacerItem* fixedSpacer() { return new QSpacerItem(1, 20, QSizePolicy::Fixed, QSizePolicy::Minimum); }

    static OVColorPicker* grid(QWidget* parent, const char* name)
    {
        auto* picker = new OVColorPicker(parent, false);
        picker->setObjectName(QString::fromLatin1(name));
        picker->setProperty("followsMouse", true);
        return picker;
    }

    static QToolButton* more(QWidget* parent, const char* name)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        return button;
    }

    static QLabel* label(QWidget* parent, const char* name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::RichText);
        return label;
    }

    void setupUi(QWidget* picker)
    {
        picker->setObjectName(QStringLiteral("MenuColorPicker"));
        picker->resize(381, 179);
        gridLayout = NamedLayout<QGridLayout>("gridLayout", 6, 8, picker);

        label_2_2_2_2 = label(picker, "label_2_2_2_2");
        gridLayout->addWidget(label_2_2_2_2, 0, 0);
        gridLayout->addItem(fixedSpacer(), 0, 2);
        FillColorLabel = label(picker, "FillColorLabel");
        gridLayout->addWidget(FillColorLabel, 0, 3);

        ShapeOutlineColorPicker = grid(picker, "ShapeOutlineColorPicker");
        gridLayout->addWidget(ShapeOutlineColorPicker, 1, 0, 1, 2);
        SeparatorLine = new QFrame(picker);
        SeparatorLine->setObjectName(QStringLiteral("SeparatorLine"));
        SeparatorLine->setFrameShape(QFrame::VLine);
        SeparatorLine->setFrameShadow(QFrame::Sunken);
        gridLayout->addWidget(SeparatorLine, 1, 2);
        ShapeFillColorPicker = grid(picker, "ShapeFillColorPicker");
        gridLayout->addWidget(ShapeFillColorPicker, 1, 3, 1, 3);

        gridLayout->addItem(new QSpacerItem(101, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 2, 0);
        ShapeOutlineToolButton = more(picker, "ShapeOutlineToolButton");
        gridLayout->addWidget(ShapeOutlineToolButton, 2, 1);
        gridLayout->addItem(fixedSpacer(), 2, 2);
        ShapeNoFillPushButton = new QPushButton(picker);
        ShapeNoFillPushButton->setObjectName(QStringLiteral("ShapeNoFillPushButton"));
        ShapeNoFillPushButton->setFlat(true);
        ShapeNoFillPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        gridLayout->addWidget(ShapeNoFillPushButton, 2, 3);
        noFillSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout->addItem(noFillSpacer, 2, 4);
        ShapeFillToolButton = more(picker, "ShapeFillToolButton");
        gridLayout->addWidget(ShapeFillToolButton, 2, 5);
        retranslateUi(picker);
    }

    static QString richText(const QString& text)
    {
        return QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\" /></head>"
                              "<body style=\"font-family:'Sans Serif';\"><p>%1</p></body></html>")
            .arg(text.toHtmlEscaped());
    }

    void retranslateUi(QWidget* picker)
    {
        picker->setWindowTitle(QString());
        label_2_2_2_2->setText(richText(QCoreApplication::translate("MenuColorPicker", "Outline Color")));
        FillColorLabel->setText(richText(QCoreApplication::translate("MenuColorPicker", "Fill Color")));
        ShapeOutlineToolButton->setText(QCoreApplication::translate("MenuColorPicker", "More..."));
        ShapeNoFillPushButton->setText(QCoreApplication::translate("MenuColorPicker", "No Fill"));
        ShapeFillToolButton->setText(QCoreApplication::translate("MenuColorPicker", "More..."));
    }
};

namespace {

bool isNoColor(const QColor& color)
{
    return !color.isValid() || color == QColor(0, 0, 0, 0);
}

} // namespace

OVMenuColorPicker::OVMenuColorPicker(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MenuColorPicker)
{
    ui->setupUi(this);
    ColorDialogRunner::markMoreButton(ui->ShapeOutlineToolButton);
    ColorDialogRunner::markMoreButton(ui->ShapeFillToolButton);
    setFixedSize(sizeHint());

    connect(ui->ShapeOutlineColorPicker, &OVColorPicker::colorChanged, this, &OVMenuColorPicker::outlineColorChanged);
    connect(ui->ShapeFillColorPicker, &OVColorPicker::colorChanged, this, &OVMenuColorPicker::fillColorChanged);
    // A fill colour chosen is no longer "No Fill".
    connect(ui->ShapeFillColorPicker, &OVColorPicker::colorChanged, this,
            [this] { ui->ShapeNoFillPushButton->setDown(false); });
    connect(ui->ShapeOutlineToolButton, &QToolButton::clicked, this,
            &OVMenuColorPicker::SlotDisplayColorPropertiesDialog);
    connect(ui->ShapeFillToolButton, &QToolButton::clicked, this, &OVMenuColorPicker::SlotDisplayColorPropertiesDialog);
    connect(ui->ShapeNoFillPushButton, &QPushButton::clicked, this, &OVMenuColorPicker::SlotClearFillColor);
    // One click chooses and closes the menu.
    if (parent) {
        connect(ui->ShapeOutlineColorPicker, &OVColorPicker::colorChanged, parent, &QWidget::hide);
        connect(ui->ShapeFillColorPicker, &OVColorPicker::colorChanged, parent, &QWidget::hide);
        connect(ui->ShapeNoFillPushButton, &QPushButton::clicked, parent, &QWidget::hide);
    }
}

OVMenuColorPicker::~OVMenuColorPicker()
{
    // Out of the layout the spacer is ours.
    if (m_spacerTakenOut)
        delete ui->noFillSpacer;
}

OVColorPicker* OVMenuColorPicker::outlineGrid() const
{
    return ui->ShapeOutlineColorPicker;
}

OVColorPicker* OVMenuColorPicker::fillGrid() const
{
    return ui->ShapeFillColorPicker;
}

QPushButton* OVMenuColorPicker::noFillButton() const
{
    return ui->ShapeNoFillPushButton;
}

void OVMenuColorPicker::displaySingleColorPicker(bool singleGrid, bool hideOutlineLabel)
{
    m_single = singleGrid;
    if (hideOutlineLabel)
        showOutlineLabel(false);
    else if (!m_labelShown)
        showOutlineLabel(true);
    showFillPart(!singleGrid);
    ui->gridLayout->invalidate();
    setFixedSize(sizeHint());
}

void OVMenuColorPicker::showOutlineLabel(bool show)
{
    QGridLayout* layout = ui->gridLayout;
    layout->removeWidget(ui->label_2_2_2_2);
    layout->removeWidget(ui->ShapeOutlineColorPicker);
    if (show) {
        layout->addWidget(ui->label_2_2_2_2, 0, 0);
        ui->label_2_2_2_2->show();
        layout->addWidget(ui->ShapeOutlineColorPicker, 1, 0, 1, 2);
    } else {
        ui->label_2_2_2_2->hide();
        layout->addWidget(ui->ShapeOutlineColorPicker, 0, 0, 1, 2);
    }
    m_labelShown = show;
}

void OVMenuColorPicker::showFillPart(bool show)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->ShapeFillToolButton), static_cast<QWidget*>(ui->FillColorLabel),
                            static_cast<QWidget*>(ui->ShapeNoFillPushButton),
                            static_cast<QWidget*>(ui->ShapeFillColorPicker), static_cast<QWidget*>(ui->SeparatorLine)})
        widget->setVisible(show);
    QGridLayout* layout = ui->gridLayout;
    if (!show && !m_spacerTakenOut) {
        const int index = layout->indexOf(ui->noFillSpacer);
        if (index < 0)
            return;
        layout->getItemPosition(index, &m_spacerRow, &m_spacerColumn, &m_spacerRowSpan, &m_spacerColumnSpan);
        layout->takeAt(index);
        m_spacerTakenOut = true;
        layout->invalidate();
    } else if (show && m_spacerTakenOut) {
        layout->addItem(ui->noFillSpacer, m_spacerRow, m_spacerColumn, m_spacerRowSpan, m_spacerColumnSpan);
        m_spacerTakenOut = false;
    }
}

void OVMenuColorPicker::setFillColor(const QColor& color, bool noFillDown)
{
    if (isNoColor(color)) {
        ui->ShapeFillColorPicker->setCurrentColor(-1);
        ui->ShapeNoFillPushButton->setDown(noFillDown);
    } else {
        ui->ShapeFillColorPicker->setSelectedColor(color.rgb());
    }
}

void OVMenuColorPicker::setOutlineColor(const QColor& color)
{
    if (isNoColor(color))
        ui->ShapeOutlineColorPicker->setCurrentColor(-1);
    else
        ui->ShapeOutlineColorPicker->setSelectedColor(color.rgb());
}

void OVMenuColorPicker::SlotDisplayColorPropertiesDialog()
{
    QObject* from = sender();
    if (!qobject_cast<QToolButton*>(from))
        return;
    const QColor chosen = ColorDialogRunner::getColor(Qt::white, this);
    if (!chosen.isValid())
        return;
    if (from == ui->ShapeOutlineToolButton) {
        emit outlineColorChanged(chosen);
        ui->ShapeOutlineColorPicker->setCurrentColor(-1);
    } else if (from == ui->ShapeFillToolButton) {
        ui->ShapeNoFillPushButton->setDown(false);
        emit fillColorChanged(chosen);
        ui->ShapeFillColorPicker->setCurrentColor(-1);
    }
}

void OVMenuColorPicker::SlotClearFillColor()
{
    emit fillColorChanged(QColor(0, 0, 0, 0));
    ui->ShapeFillColorPicker->setCurrentColor(-1);
    ui->ShapeNoFillPushButton->setDown(true);
}
