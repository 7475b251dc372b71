#include "BoardNote.h"

#include "OVAppInfo.h"

BoardNote::BoardNote(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, OVAppInfo::applicationName(), text, QMessageBox::Ok, parent)
{
    setWindowModality(Qt::NonModal);
}

void BoardNote::showAgain()
{
    hide();
    show();
    raise();
    activateWindow();
}
