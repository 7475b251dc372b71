#include "OVSoundDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "FoliosetSettings.h"
#include "FormLayouts.h"
#include "OVAppInfo.h"
#include "OVContextHelp.h"
#include "QMimeDataUtils.h"
#include "SoundPlayer.h"

struct Ui_SoundDialog {
    QVBoxLayout* vboxLayout;
    QLabel* label_2;
    QHBoxLayout* hboxLayout;
    QLineEdit* SoundLineEdit;
    QPushButton* BrowsePushButton;
    QHBoxLayout* hboxLayout1;
    QPushButton* PlayPushButton;
    QGroupBox* groupBox;
    QHBoxLayout* hboxLayout2;
    QLabel* label;
    QRadioButton* CornerRadioButton;
    QRadioButton* ObjectRadioButton;
    QHBoxLayout* hboxLayout3;
    QPushButton* RemoveSoundPushButton;
    QPushButton* OkPushButton;
    QPushButton* CancelPushButton;
    QPushButton* HelpPushButton;

    static QPushButton* push(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    }

    static QSpacerItem* spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("SoundDialog"));
        dialog->resize(419, 198);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9, dialog);
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        vboxLayout->addWidget(label_2);

        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        SoundLineEdit = new QLineEdit(dialog);
        SoundLineEdit->setObjectName(QStringLiteral("SoundLineEdit"));
        hboxLayout->addWidget(SoundLineEdit);
        BrowsePushButton = push(dialog, hboxLayout, "BrowsePushButton");
        vboxLayout->addLayout(hboxLayout);

        hboxLayout1 = NamedLayout<QHBoxLayout>("hboxLayout1", 6, 0);
        PlayPushButton = push(dialog, hboxLayout1, "PlayPushButton");
        hboxLayout1->addItem(spacer());
        vboxLayout->addLayout(hboxLayout1);

        groupBox = new QGroupBox(dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        hboxLayout2 = NamedLayout<QHBoxLayout>("hboxLayout2", 6, 9, groupBox);
        label = new QLabel(groupBox);
        label->setObjectName(QStringLiteral("label"));
        hboxLayout2->addWidget(label);
        CornerRadioButton = new QRadioButton(groupBox);
        CornerRadioButton->setObjectName(QStringLiteral("CornerRadioButton"));
        CornerRadioButton->setChecked(true);
        hboxLayout2->addWidget(CornerRadioButton);
        ObjectRadioButton = new QRadioButton(groupBox);
        ObjectRadioButton->setObjectName(QStringLiteral("ObjectRadioButton"));
        hboxLayout2->addWidget(ObjectRadioButton);
        vboxLayout->addWidget(groupBox);

        hboxLayout3 = NamedLayout<QHBoxLayout>("hboxLayout3", 6, 0);
        RemoveSoundPushButton = push(dialog, hboxLayout3, "RemoveSoundPushButton");
        hboxLayout3->addItem(spacer());
        OkPushButton = push(dialog, hboxLayout3, "OkPushButton");
        // Enter in the file field accepts, as OK does.
        OkPushButton->setDefault(true);
        CancelPushButton = push(dialog, hboxLayout3, "CancelPushButton");
        HelpPushButton = push(dialog, hboxLayout3, "HelpPushButton");
        vboxLayout->addLayout(hboxLayout3);

        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("SoundDialog", "Insert Sound"));
        label_2->setText(QCoreApplication::translate("SoundDialog", "Sound to play:"));
        BrowsePushButton->setText(QCoreApplication::translate("SoundDialog", "Browse..."));
        PlayPushButton->setText(QCoreApplication::translate("SoundDialog", "Play"));
        groupBox->setTitle(QString());
        label->setText(QCoreApplication::translate("SoundDialog", "Launch by clicking:"));
        CornerRadioButton->setText(QCoreApplication::translate("SoundDialog", "Corner icon"));
        ObjectRadioButton->setText(QCoreApplication::translate("SoundDialog", "Object"));
        RemoveSoundPushButton->setText(QCoreApplication::translate("SoundDialog", "Remove Sound"));
        OkPushButton->setText(QCoreApplication::translate("SoundDialog", "Ok"));
        CancelPushButton->setText(QCoreApplication::translate("SoundDialog", "Cancel"));
        HelpPushButton->setText(QCoreApplication::translate("SoundDialog", "Help"));
    }
};

namespace {

const int kPollMilliseconds = 500;

OVSoundDialog::Prompts& testPrompts()
{
    static OVSoundDialog::Prompts prompts;
    return prompts;
}

QString chooseFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (testPrompts().chooseFile)
        return testPrompts().chooseFile(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    if (testPrompts().warn)
        testPrompts().warn(parent, title, text);
    else
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

std::shared_ptr<ISoundPlayer> makePlayer(const QString& file)
{
    if (testPrompts().makePlayer)
        return testPrompts().makePlayer(file);
    QString name = file;
    return std::make_shared<CSoundPlayer>(name);
}

} // namespace

void OVSoundDialog::setPromptsForTesting(const Prompts& prompts)
{
    testPrompts() = prompts;
}

OVSoundDialog::OVSoundDialog(const QString& soundFile, bool cornerLaunch, bool, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_SoundDialog)
    , m_fileName(soundFile)
    , m_initialFileName(soundFile)
    , m_initialCornerLaunch(cornerLaunch)
{
    ui->setupUi(this);
    connect(ui->BrowsePushButton, &QPushButton::clicked, this, &OVSoundDialog::slotBrowseButtonClicked);
    connect(ui->PlayPushButton, &QPushButton::clicked, this, &OVSoundDialog::slotPlayButtonClicked);
    connect(ui->HelpPushButton, &QPushButton::clicked, this, &OVSoundDialog::slotHelpButtonClicked);
    connect(ui->RemoveSoundPushButton, &QPushButton::clicked, this, &OVSoundDialog::slotRemoveSoundButtonClicked);
    connect(ui->OkPushButton, &QPushButton::clicked, this, &OVSoundDialog::slotOkButtonClicked);
    connect(ui->CancelPushButton, &QPushButton::clicked, this, &OVSoundDialog::slotCancelButtonClicked);
    connect(ui->SoundLineEdit, &QLineEdit::textEdited, this, &OVSoundDialog::slotSoundLineEditEdited);
    ui->SoundLineEdit->setText(soundFile);

    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &OVSoundDialog::slotStopSoundPlayer);
    m_pollTimer->start(kPollMilliseconds);
    updateLaunchType(cornerLaunch);
    slotSoundLineEditEdited();
}

// Releasing the player stops a sound still being tried.
OVSoundDialog::~OVSoundDialog() = default;

bool OVSoundDialog::cornerLaunchType() const
{
    return ui->CornerRadioButton->isChecked();
}

void OVSoundDialog::updateLaunchType(bool cornerIcon)
{
    (cornerIcon ? ui->CornerRadioButton : ui->ObjectRadioButton)->setChecked(true);
}

bool OVSoundDialog::isFileNameValid()
{
    m_fileName = ui->SoundLineEdit->displayText();
    if (m_fileName.isEmpty() || QFile::exists(m_fileName))
        return true;
    warn(this, OVAppInfo::applicationName(), tr("The specified sound file does not exist."));
    return false;
}

void OVSoundDialog::slotSoundLineEditEdited()
{
    const bool named = !ui->SoundLineEdit->text().isEmpty();
    ui->PlayPushButton->setEnabled(named);
    ui->OkPushButton->setEnabled(named);
}

void OVSoundDialog::slotBrowseButtonClicked()
{
    QSettings settings;
    const QString folder = settings.value(FoliosetSettings::LastQVTBrowsedDirKey, QDir::homePath()).toString();
    const QString filter = MimeUtils::getFileFilterString({eSoundFile}, true);
    const QString chosen = chooseFile(this, tr("Insert File"), folder, filter);
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    settings.setValue(FoliosetSettings::LastQVTBrowsedDirKey, QFileInfo(chosen).path());
    ui->SoundLineEdit->setText(chosen);
    slotSoundLineEditEdited();
}

void OVSoundDialog::slotPlayButtonClicked()
{
    if (m_player) {
        m_player.reset();
        ui->PlayPushButton->setText(tr("Play"));
        return;
    }
    if (!isFileNameValid())
        return;
    m_player = makePlayer(m_fileName);
    if (!m_player)
        return;
    ui->PlayPushButton->setText(tr("Stop"));
    m_player->Play();
    QTimer::singleShot(kPollMilliseconds, this, &OVSoundDialog::slotStopSoundPlayer);
}

// A sound that ended or failed gives the Play button back; one still
// loading, playing or buffering is left alone.
void OVSoundDialog::slotStopSoundPlayer()
{
    if (m_player && !m_player->IsPlaying()) {
        m_player.reset();
        ui->PlayPushButton->setText(tr("Play"));
    }
}

void OVSoundDialog::slotHelpButtonClicked()
{
    OVContextHelp::displayHelpTopic(OVContextHelp::AttachingSounds);
}

void OVSoundDialog::slotRemoveSoundButtonClicked()
{
    ui->SoundLineEdit->clear();
    m_fileName.clear();
    updateLaunchType(true);
    slotOkButtonClicked();
}

void OVSoundDialog::slotOkButtonClicked()
{
    if (isFileNameValid())
        accept();
}

void OVSoundDialog::slotCancelButtonClicked()
{
    m_fileName = m_initialFileName;
    updateLaunchType(m_initialCornerLaunch);
    reject();
}
