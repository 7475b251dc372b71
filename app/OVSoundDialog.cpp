/*
 * Edits a sound file name and a launch choice, and keeps both as answers to read once the dialog
 * has closed. Typed text stays in the line edit until isFileNameValid() copies it to m_fileName,
 * which happens when a sound is started and on OK; Browse sets both at once. The Cancel button
 * puts the initial values back, while Remove Sound empties the name and accepts through the OK
 * path. A repeating timer watches the player, so that the Play button comes back when a sound
 * ends.
 */
#include "OVSoundDialog.h"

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
#include <QTimer>
#include <QVBoxLayout>

#include "FoliosetSettings.h"
#include "OVAppInfo.h"
#include "OVContextHelp.h"
#include "QMimeDataUtils.h"
#include "SoundPlayer.h"

namespace {

// Both the period of the repeating check and the delay of the single check after Play.
const int kPollMilliseconds = 500;

QPushButton* Button(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take Enter away from OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

OVSoundDialog::OVSoundDialog(const QString& soundFile, bool cornerLaunch, bool, QWidget* parent)
    : QDialog(parent), m_fileName(soundFile), m_initialFileName(soundFile), m_initialCornerLaunch(cornerLaunch)
{
    buildForm();
    connect(m_browseButton, &QPushButton::clicked, this, &OVSoundDialog::slotBrowseButtonClicked);
    connect(m_playButton, &QPushButton::clicked, this, &OVSoundDialog::slotPlayButtonClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &OVSoundDialog::slotHelpButtonClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &OVSoundDialog::slotRemoveSoundButtonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &OVSoundDialog::slotOkButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &OVSoundDialog::slotCancelButtonClicked);
    connect(m_soundLineEdit, &QLineEdit::textEdited, this, &OVSoundDialog::slotSoundLineEditEdited);
    m_soundLineEdit->setText(soundFile);

    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &OVSoundDialog::slotStopSoundPlayer);
    m_pollTimer->start(kPollMilliseconds);
    updateLaunchType(cornerLaunch);
    // setText() does not emit textEdited, so the button states for the initial name are set by
    // this call: an empty name starts with Play and OK disabled.
    slotSoundLineEditEdited();
}

// Releasing the player stops a sound still being tried.
OVSoundDialog::~OVSoundDialog() = default;

void OVSoundDialog::buildForm()
{
    setObjectName(QStringLiteral("SoundDialog"));
    setWindowTitle(tr("Insert Sound"));
    resize(419, 198);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("Sound to play:"), this));

    auto* fileRow = new QHBoxLayout;
    m_soundLineEdit = new QLineEdit(this);
    m_soundLineEdit->setObjectName(QStringLiteral("SoundLineEdit"));
    m_browseButton = Button("BrowsePushButton", tr("Browse..."), this);
    fileRow->addWidget(m_soundLineEdit);
    fileRow->addWidget(m_browseButton);
    column->addLayout(fileRow);

    auto* playRow = new QHBoxLayout;
    m_playButton = Button("PlayPushButton", tr("Play"), this);
    playRow->addWidget(m_playButton);
    playRow->addStretch(1);
    column->addLayout(playRow);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* launchRow = new QHBoxLayout(group);
    launchRow->addWidget(new QLabel(tr("Launch by clicking:"), group));
    // The two radio buttons share the group box as parent, which makes them exclusive;
    // cornerLaunchType() therefore needs to look at one of them only.
    m_cornerButton = new QRadioButton(tr("Corner icon"), group);
    m_cornerButton->setObjectName(QStringLiteral("CornerRadioButton"));
    m_cornerButton->setChecked(true);
    m_objectButton = new QRadioButton(tr("Object"), group);
    m_objectButton->setObjectName(QStringLiteral("ObjectRadioButton"));
    launchRow->addWidget(m_cornerButton);
    launchRow->addWidget(m_objectButton);
    column->addWidget(group);

    auto* buttonRow = new QHBoxLayout;
    m_removeButton = Button("RemoveSoundPushButton", tr("Remove Sound"), this);
    m_okButton = Button("OkPushButton", tr("Ok"), this);
    // Enter in the file field accepts, as OK does.
    m_okButton->setDefault(true);
    m_cancelButton = Button("CancelPushButton", tr("Cancel"), this);
    m_helpButton = Button("HelpPushButton", tr("Help"), this);
    buttonRow->addWidget(m_removeButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addWidget(m_helpButton);
    column->addLayout(buttonRow);
}

bool OVSoundDialog::cornerLaunchType() const
{
    return m_cornerButton->isChecked();
}

// Checks the wanted button instead of unchecking the other, since an exclusive group ignores a
// request to uncheck its checked button.
void OVSoundDialog::updateLaunchType(bool cornerIcon)
{
    (cornerIcon ? m_cornerButton : m_objectButton)->setChecked(true);
}

bool OVSoundDialog::isFileNameValid()
{
    // Stored before the test, so m_fileName holds the field's text even when the answer is false.
    m_fileName = m_soundLineEdit->displayText();
    if (m_fileName.isEmpty() || QFile::exists(m_fileName))
        return true;
    QMessageBox::warning(this, OVAppInfo::applicationName(), tr("The specified sound file does not exist."),
                         QMessageBox::Ok);
    return false;
}

void OVSoundDialog::slotSoundLineEditEdited()
{
    // Only emptiness is tested while typing; whether the file exists is checked on Play or OK, so
    // a half-typed path brings up no warning.
    const bool named = !m_soundLineEdit->text().isEmpty();
    m_playButton->setEnabled(named);
    m_okButton->setEnabled(named);
}

void OVSoundDialog::slotBrowseButtonClicked()
{
    QSettings settings;
    // The home folder serves until a browsed folder has been stored. A cancelled file dialog
    // changes neither the setting nor the field.
    const QString folder = settings.value(FoliosetSettings::LastQVTBrowsedDirKey, QDir::homePath()).toString();
    const QString filter = MimeUtils::getFileFilterString({eSoundFile}, true);
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Insert File"), folder, filter);
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    settings.setValue(FoliosetSettings::LastQVTBrowsedDirKey, QFileInfo(chosen).path());
    m_soundLineEdit->setText(chosen);
    // Called by hand because setText() does not emit textEdited.
    slotSoundLineEditEdited();
}

void OVSoundDialog::slotPlayButtonClicked()
{
    // The button is a toggle: a player exists exactly while it reads Stop, so player and text must
    // change together.
    if (m_player) {
        m_player.reset();
        m_playButton->setText(tr("Play"));
        return;
    }
    if (!isFileNameValid())
        return;
    QString file = m_fileName;
    m_player = std::make_shared<CSoundPlayer>(file);
    m_playButton->setText(tr("Stop"));
    m_player->Play();
    // Checks once more, a full interval after the start; the repeating timer's next tick can come
    // at any moment within that interval. If the player is gone by then, the slot does nothing.
    QTimer::singleShot(kPollMilliseconds, this, &OVSoundDialog::slotStopSoundPlayer);
}

// A sound that ended or failed gives the Play button back.
void OVSoundDialog::slotStopSoundPlayer()
{
    if (m_player && !m_player->IsPlaying()) {
        m_player.reset();
        m_playButton->setText(tr("Play"));
    }
}

void OVSoundDialog::slotHelpButtonClicked()
{
    OVContextHelp::displayHelpTopic(OVContextHelp::AttachingSounds);
}

void OVSoundDialog::slotRemoveSoundButtonClicked()
{
    // The field must be cleared before the OK slot runs, because isFileNameValid() reads the name
    // from it again and accepts an empty one. The corner icon becomes the launch choice again.
    m_soundLineEdit->clear();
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
    // Browse or Play may already have changed m_fileName, so the values passed in are restored
    // before the dialog is rejected.
    m_fileName = m_initialFileName;
    updateLaunchType(m_initialCornerLaunch);
    reject();
}
