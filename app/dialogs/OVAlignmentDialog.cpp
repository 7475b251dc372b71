/*
 * Builds the alignment dialog in plain code and keeps the guide colour beside it. The constructor
 * creates the widgets through setupUi, copies the caller's four flags into the check boxes and
 * paints the colour onto the tool button. A click on that button runs slotPickColor, which passes
 * a valid choice to setGuideColor, and that renews the stored colour and both icons. The flags
 * have no members of their own: the check boxes are their store, and the getters read them from
 * there.
 */
#include "OVAlignmentDialog.h"

#include "FormLayouts.h"
#include "OVSimpleColorMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// Holds plain pointers. The widgets belong to their Qt parents, so deleting this struct frees none
// of them.
struct Ui_AlignmentDialog {
    QDialogButtonBox* buttonBox;
    QWidget* verticalLayout;
    QVBoxLayout* vboxLayout;
    QCheckBox* checkBox_showGuides;
    QCheckBox* checkBox_vertGuide;
    QCheckBox* checkBox_horzGuide;
    QCheckBox* checkBox_snap;
    QHBoxLayout* hboxLayout;
    QToolButton* toolButton;
    QLabel* label_2;

    // Adds a box below those already there, so the order of the calls is the order on screen. Both
    // verticalLayout and vboxLayout must exist before the first call.
    QCheckBox* checkBox(const char* name)
    {
        auto* box = new QCheckBox(verticalLayout);
        box->setObjectName(QString::fromLatin1(name));
        vboxLayout->addWidget(box);
        return box;
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("AlignmentDialog"));
        // Blocks input to the parent window and its ancestors, not to the whole application. It
        // has to be set before the dialog is shown to take effect.
        dialog->setWindowModality(Qt::WindowModal);
        dialog->resize(320, 223);
        dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setGeometry(QRect(20, 180, 291, 32));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

        verticalLayout = new QWidget(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        // The panel and the button box have fixed places, with no layout on the dialog itself: the
        // panel covers y 10 to 165 and the buttons start at 180. A further row must fit into the
        // panel, or these numbers have to change together.
        verticalLayout->setGeometry(QRect(10, 10, 301, 156));
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 0, verticalLayout);
        checkBox_showGuides = checkBox("checkBox_showGuides");
        checkBox_vertGuide = checkBox("checkBox_vertGuide");
        checkBox_horzGuide = checkBox("checkBox_horzGuide");
        checkBox_snap = checkBox("checkBox_snap");

        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        toolButton = new QToolButton(verticalLayout);
        toolButton->setObjectName(QStringLiteral("toolButton"));
        toolButton->setAutoRaise(true);
        toolButton->setAutoFillBackground(true);
        hboxLayout->addWidget(toolButton);
        label_2 = new QLabel(verticalLayout);
        label_2->setObjectName(QStringLiteral("label_2"));
        hboxLayout->addWidget(label_2);
        // The expanding spacer takes up the spare width, which keeps the button and its label
        // together on the left.
        hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout->addLayout(hboxLayout);

        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("AlignmentDialog", "Alignment"));
        checkBox_showGuides->setText(QCoreApplication::translate("AlignmentDialog", "Show active object guides"));
        checkBox_vertGuide->setText(QCoreApplication::translate("AlignmentDialog", "Show vertical page center guide"));
        checkBox_horzGuide->setText(
            QCoreApplication::translate("AlignmentDialog", "Show horizontal page center guide"));
        checkBox_snap->setText(QCoreApplication::translate("AlignmentDialog", "Snap objects to guides"));
        toolButton->setText(QString());
        label_2->setText(QCoreApplication::translate("AlignmentDialog", "Guide color"));
    }
};

// The four flags are neighbouring bools, so swapped arguments still compile. Snapping comes second
// and the horizontal guide before the vertical one, unlike the order of the boxes on screen.
OVAlignmentDialog::OVAlignmentDialog(QWidget* parent, bool showGuides, bool snapToGuides, bool showCenterHorz,
                                     bool showCenterVert, QColor guideColor)
    : QDialog(parent)
    , ui(new Ui_AlignmentDialog)
    , m_guideColor(guideColor)
{
    ui->setupUi(this);
    ui->checkBox_showGuides->setChecked(showGuides);
    ui->checkBox_snap->setChecked(snapToGuides);
    ui->checkBox_horzGuide->setChecked(showCenterHorz);
    ui->checkBox_vertGuide->setChecked(showCenterVert);

    // colorPixmap asks the tool button for its icon size, so setupUi must have run. setGuideColor
    // can't be used here, because it needs m_colorAction, which is created below.
    const QPixmap pixmap = colorPixmap();
    ui->toolButton->setIcon(QIcon(pixmap));
    m_colorAction = new QAction(QIcon(pixmap), tr("Color"), this);
    // From here on the button takes its icon, text and tool tip from the action, and a click on it
    // arrives as the button's triggered signal.
    ui->toolButton->setDefaultAction(m_colorAction);
    connect(ui->toolButton, &QToolButton::triggered, this, &OVAlignmentDialog::slotPickColor);
}

// Defined here because unique_ptr can delete Ui_AlignmentDialog only where the struct is complete;
// the header merely declares it.
OVAlignmentDialog::~OVAlignmentDialog() = default;

QPixmap OVAlignmentDialog::colorPixmap() const
{
    QPixmap pixmap(ui->toolButton->iconSize());
    pixmap.fill(m_guideColor);
    return pixmap;
}

void OVAlignmentDialog::setGuideColor(const QColor& color)
{
    m_guideColor = color;
    // The default action's icon is the one the button shows.
    const QIcon icon(colorPixmap());
    ui->toolButton->setIcon(icon);
    m_colorAction->setIcon(icon);
}

QCheckBox* OVAlignmentDialog::showGuidesBox() const
{
    return ui->checkBox_showGuides;
}

QCheckBox* OVAlignmentDialog::snapBox() const
{
    return ui->checkBox_snap;
}

QCheckBox* OVAlignmentDialog::centerHorzBox() const
{
    return ui->checkBox_horzGuide;
}

QCheckBox* OVAlignmentDialog::centerVertBox() const
{
    return ui->checkBox_vertGuide;
}

QToolButton* OVAlignmentDialog::colorButton() const
{
    return ui->toolButton;
}

// Reads the box as it stands. Cancel puts nothing back, neither the boxes nor a picked colour, so
// a caller has to look at the dialog's result before it uses the answers.
bool OVAlignmentDialog::getShowGuides() const
{
    return ui->checkBox_showGuides->isChecked();
}

bool OVAlignmentDialog::getSnap() const
{
    return ui->checkBox_snap->isChecked();
}

bool OVAlignmentDialog::getShowCenterHorzGuide() const
{
    return ui->checkBox_horzGuide->isChecked();
}

bool OVAlignmentDialog::getShowCenterVertGuide() const
{
    return ui->checkBox_vertGuide->isChecked();
}

void OVAlignmentDialog::slotPickColor(QAction*)
{
    // The menu stays a child of the dialog until the dialog goes: a new one
    // for each pick, as a used one keeps answering its old choice.
    auto* menu = new OVSimpleColorMenu(this);
    menu->setColor(m_guideColor);
    // exec returns once the menu has closed, so the choice can be read on the next line.
    menu->exec(QCursor::pos());
    const QColor chosen = menu->getSelectedColor();
    // An invalid colour leaves the guide colour and both icons as they were.
    if (chosen.isValid())
        setGuideColor(chosen);
}
