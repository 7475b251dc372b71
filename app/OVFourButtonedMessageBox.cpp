/*
 * Builds a question dialog with an icon, a message and four buttons, and reports the choice as a
 * QMessageBox button code. The constructor makes the buttons through addButton and finds them
 * again by object name to connect their clicks. Each click handler passes its code to finishWith,
 * which stores it as the dialog's result and hides the dialog, so a caller of exec() gets, for
 * example, QMessageBox::YesToAll.
 */
#include "OVFourButtonedMessageBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The unnamed int is ignored: whatever the caller passes, the same four buttons appear.
OVFourButtonedMessageBox::OVFourButtonedMessageBox(QWidget* parent, int, const QString& boxTitle,
                                                   const QString& boxText)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageBoxWith4Buttons"));
    resize(460, 125);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("vboxLayout"));
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(rows, 0, 0);

    auto* messageRow = new QHBoxLayout;
    messageRow->setObjectName(QStringLiteral("hboxLayout"));
    messageRow->setSpacing(6);
    messageRow->setContentsMargins(0, 0, 0, 0);
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName(QStringLiteral("dialogIconLabel"));
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("dialogMessage"));
    messageRow->addWidget(m_pIcon);
    messageRow->addWidget(m_pMessage);
    rows->addLayout(messageRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("hboxLayout1"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    // The texts are only marked for translation here; addButton looks them up under the same
    // context name, so both places must agree on MessageBoxWith4Buttons. Yes is created first,
    // which makes it the button that Enter presses when the dialog opens.
    buttonRow->addWidget(addButton("yesButton", QT_TRANSLATE_NOOP("MessageBoxWith4Buttons", "Yes")));
    buttonRow->addWidget(addButton("yesAllButton", QT_TRANSLATE_NOOP("MessageBoxWith4Buttons", "Yes to All")));
    buttonRow->addWidget(addButton("noButton", QT_TRANSLATE_NOOP("MessageBoxWith4Buttons", "No")));
    buttonRow->addWidget(addButton("cancelButton", QT_TRANSLATE_NOOP("MessageBoxWith4Buttons", "Cancel")));
    buttonRow->addStretch();
    rows->addLayout(buttonRow);

    setWindowTitle(boxTitle);
    m_pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pIcon->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    m_pMessage->setAlignment(Qt::AlignLeft);
    m_pMessage->setText(boxText);

    // These names must match the ones given to addButton. For a name that is not found findChild
    // returns null, connect only prints a warning, and that button does nothing when clicked.
    connect(findChild<QPushButton*>(QStringLiteral("yesButton")), &QPushButton::clicked, this,
            &OVFourButtonedMessageBox::OnYesButton);
    connect(findChild<QPushButton*>(QStringLiteral("yesAllButton")), &QPushButton::clicked, this,
            &OVFourButtonedMessageBox::OnYesAllButton);
    connect(findChild<QPushButton*>(QStringLiteral("noButton")), &QPushButton::clicked, this,
            &OVFourButtonedMessageBox::OnNoButton);
    connect(findChild<QPushButton*>(QStringLiteral("cancelButton")), &QPushButton::clicked, this,
            &OVFourButtonedMessageBox::OnCancelButton);
}

QPushButton* OVFourButtonedMessageBox::addButton(const char* objectName, const char* text)
{
    auto* button = new QPushButton(QCoreApplication::translate("MessageBoxWith4Buttons", text), this);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// Unlike accept(), reject() or done(), hiding emits no finished signal, so a caller has to read
// the result.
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

void OVFourButtonedMessageBox::OnYesAllButton()
{
    finishWith(QMessageBox::YesToAll);
}

void OVFourButtonedMessageBox::OnNoButton()
{
    finishWith(QMessageBox::No);
}

void OVFourButtonedMessageBox::OnCancelButton()
{
    finishWith(QMessageBox::Cancel);
}
