/*
 * Asks a question and turns the pressed button into a QMessageBox code. The constructor builds the
 * form, fills in title, icon and text, and connects each button to its own slot. The slots differ
 * only in the code they pass to finishWith, which stores it and hides the box, so that exec()
 * returns it. Escape and the window's close button bypass these slots, so callers have to expect 0
 * as well as Cancel.
 */
#include "OVFourButtonedMessageBox.h"

#include "FormLayouts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

struct Ui_MessageBoxWith4Buttons {
    QGridLayout* gridLayout;
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QLabel* dialogIconLabel;
    QLabel* dialogMessage;
    QHBoxLayout* hboxLayout1;
    QPushButton* yesButton;
    QPushButton* yesAllButton;
    QPushButton* noButton;
    QPushButton* cancelButton;

    static QLabel* label(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        layout->addWidget(label);
        return label;
    }

    static QPushButton* button(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
        return button;
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("MessageBoxWith4Buttons"));
        dialog->resize(460, 125);
        gridLayout = NamedLayout<QGridLayout>("gridLayout", 6, 9, dialog);
        // Layouts made without a parent get one when they are added to an outer layout; the labels
        // and buttons have the dialog as parent from the start.
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 0);
        gridLayout->addLayout(vboxLayout, 0, 0);

        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        dialogIconLabel = label(dialog, hboxLayout, "dialogIconLabel");
        dialogMessage = label(dialog, hboxLayout, "dialogMessage");
        vboxLayout->addLayout(hboxLayout);

        // The spacers on both sides keep the buttons centred.
        hboxLayout1 = NamedLayout<QHBoxLayout>("hboxLayout1", 6, 0);
        hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // The order of these calls sets both the places in the row and the tab order. None is made
        // the default explicitly, so Enter presses the button that has the focus.
        yesButton = button(dialog, hboxLayout1, "yesButton");
        yesAllButton = button(dialog, hboxLayout1, "yesAllButton");
        noButton = button(dialog, hboxLayout1, "noButton");
        cancelButton = button(dialog, hboxLayout1, "cancelButton");
        hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout->addLayout(hboxLayout1);

        retranslateUi(dialog);
    }

    // Blanks the title, icon and message besides setting the button texts. The constructor
    // therefore fills them in after setupUi, and calling this again later would wipe them.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QString());
        dialogIconLabel->setText(QString());
        dialogMessage->setText(QString());
        yesButton->setText(QCoreApplication::translate("MessageBoxWith4Buttons", "Yes"));
        yesAllButton->setText(QCoreApplication::translate("MessageBoxWith4Buttons", "Yes to All"));
        noButton->setText(QCoreApplication::translate("MessageBoxWith4Buttons", "No"));
        cancelButton->setText(QCoreApplication::translate("MessageBoxWith4Buttons", "Cancel"));
    }
};

OVFourButtonedMessageBox::OVFourButtonedMessageBox(QWidget* parent, int, const QString& boxTitle,
                                                   const QString& boxText)
    : QDialog(parent), ui(new Ui_MessageBoxWith4Buttons)
{
    ui->setupUi(this);
    setWindowTitle(boxTitle);
    ui->dialogIconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Size and picture both come from the current style, so the icon matches other message boxes
    // in that style.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->dialogIconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size));
    ui->dialogMessage->setAlignment(Qt::AlignLeft);
    // The label does not wrap words, so a long line widens the box; line breaks have to be in the
    // text.
    ui->dialogMessage->setText(boxText);

    connect(ui->yesButton, &QPushButton::clicked, this, &OVFourButtonedMessageBox::OnYesButton);
    connect(ui->yesAllButton, &QPushButton::clicked, this, &OVFourButtonedMessageBox::OnYesAllButton);
    connect(ui->noButton, &QPushButton::clicked, this, &OVFourButtonedMessageBox::OnNoButton);
    connect(ui->cancelButton, &QPushButton::clicked, this, &OVFourButtonedMessageBox::OnCancelButton);
}

OVFourButtonedMessageBox::~OVFourButtonedMessageBox() = default;

// Because this hides the box instead of calling done(), the finished(), accepted() and rejected()
// signals are not emitted. The answer is available from exec() or result().
void OVFourButtonedMessageBox::finishWith(int code)
{
    // Hiding a dialog ends exec() with the result it holds.
    setResult(code);
    hide();
}

void OVFourButtonedMessageBox::OnYesButton()
{
    finishWith(QMessageBox::Yes);
}

// Only reports the choice; the box keeps no memory of it, so applying it to the following files is
// up to the caller.
void OVFourButtonedMessageBox::OnYesAllButton()
{
    finishWith(QMessageBox::YesToAll);
}

void OVFourButtonedMessageBox::OnNoButton()
{
    finishWith(QMessageBox::No);
}

// This code is nonzero, so a caller can tell the button from a box closed in another way.
void OVFourButtonedMessageBox::OnCancelButton()
{
    finishWith(QMessageBox::Cancel);
}
