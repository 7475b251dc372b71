#include "PropertiesTabImpl.h"

OVPropertiesTabWindow::OVPropertiesTabWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint)
{
    setSizeGripEnabled(false);
}
