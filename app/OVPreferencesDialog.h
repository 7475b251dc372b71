// The preferences dialog. So far a frame with OK and Cancel: the pages of
// settings come with the dialogs' own work.
#pragma once

#include <QDialog>

class OVPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVPreferencesDialog(QWidget* parent);

signals:
    // The proxy settings were changed.
    void updateProxySettings();
};
