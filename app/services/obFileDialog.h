// A file dialog that stays usable from the interactive board: while shown,
// its window is attached to the shared board client, which sends it the
// board's contacts as mouse input.
#pragma once

#include "OBSDK2.h"

#include <QFileDialog>

class obFileDialog : public QFileDialog, public COBSDK2EventHandler
{
    Q_OBJECT
public:
    obFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    ~obFileDialog() override;

    // The board client's notice that data waits; may come on its thread.
    bool OnOBSDK2MessageReceived() override;
    bool OnMessageReceived();

    // One existing file, or an empty string when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);

signals:
    void OBSDKProcessDataSignal();

public slots:
    void OBSDKProcessDataSlot();

protected:
    void showEvent(QShowEvent* event) override;

private:
    COBSDK2 m_board{false};
    COBSDKWnd m_window;
};
