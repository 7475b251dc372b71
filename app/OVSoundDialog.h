// The modal "Insert Sound" dialog: chooses the sound file of the selected
// object (or of a new sound on the page), lets the teacher try it, and
// chooses whether a corner icon or the object itself starts it. It changes
// nothing itself; the whiteboard view reads the answers. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class ISoundPlayer;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class OVSoundDialog : public QDialog
{
    Q_OBJECT

public:
    // The file attached now (empty for none) and how it starts; the flag
    // has no effect.
    OVSoundDialog(const QString& soundFile, bool cornerLaunch, bool flag, QWidget* parent = nullptr);
    ~OVSoundDialog() override;

    // Read after exec(): an empty name means no sound.
    QString soundFileName() const { return m_fileName; }
    bool cornerLaunchType() const;
    void updateLaunchType(bool cornerIcon);
    // Takes the field's text; an empty name or an existing file is valid,
    // anything else is refused with a warning.
    bool isFileNameValid();

public slots:
    void slotBrowseButtonClicked();
    void slotPlayButtonClicked();
    void slotHelpButtonClicked();
    void slotRemoveSoundButtonClicked();
    void slotOkButtonClicked();
    void slotCancelButtonClicked();

private slots:
    void slotStopSoundPlayer();
    void slotSoundLineEditEdited();

private:
    void buildForm();

    QString m_fileName;
    const QString m_initialFileName;
    const bool m_initialCornerLaunch;
    std::shared_ptr<ISoundPlayer> m_player;
    QTimer* m_pollTimer = nullptr;
    QLineEdit* m_soundLineEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_playButton = nullptr;
    QRadioButton* m_cornerButton = nullptr;
    QRadioButton* m_objectButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};
