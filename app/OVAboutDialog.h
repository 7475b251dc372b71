// The about box: the program's name and version.
#pragma once

#include <QDialog>

class OVAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVAboutDialog(QWidget* parent);
};
