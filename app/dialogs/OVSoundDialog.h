// The modal "Insert Sound" dialog: chooses the sound file of the selected
// object (or of a new sound on the page), lets the teacher try it, and
// chooses whether a corner icon or the object itself starts it. It changes
// nothing itself; the whiteboard view reads the answers. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class ISoundPlayer;
class QTimer;
struct Ui_SoundDialog;

class OVSoundDialog : public QDialog
{
    Q_OBJECT

public:
    // The file attached now (empty for none) and how it starts; the third
    // argument has no effect.
    OVSoundDialog(const QString& soundFile, bool cornerLaunch, bool, QWidget* parent = nullptr);
    ~OVSoundDialog() override;

    // Read after exec(): an empty name means no sound.
    QString soundFileName() const { return m_fileName; }
    bool cornerLaunchType() const;
    void updateLaunchType(bool cornerIcon);
    // Takes the field's text; an empty name or an existing file is valid,
    // anything else is refused with a warning.
    bool isFileNameValid();

    // What the dialog asks of the desktop; tests answer in its place. An
    // empty function is the real file dialog, warning box or player.
    struct Prompts {
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>
            chooseFile;
        std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
        std::function<std::shared_ptr<ISoundPlayer>(const QString& file)> makePlayer;
    };
    static void setPromptsForTesting(const Prompts& prompts);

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
    std::unique_ptr<Ui_SoundDialog> ui;
    QString m_fileName;
    const QString m_initialFileName;
    const bool m_initialCornerLaunch;
    std::shared_ptr<ISoundPlayer> m_player;
    QTimer* m_pollTimer = nullptr;
};
