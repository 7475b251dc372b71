// The magnifier: a frame dragged over the screen and a viewer showing what
// lies inside it twice as large.
#include "Picker.h"
#include "ScreenToolController.h"
#include "Viewer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PrepareScreenTool(&application);
    QCoreApplication::setApplicationName(QObject::tr("Magnifier"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvel Technologies"));

    // Both are windows of their own; they live until the program ends.
    Picker* picker = new Picker(nullptr);
    Viewer* viewer = new Viewer(nullptr);
    viewer->move(Viewer::StartPosition(ScreenGeometry(0)));
    viewer->setPicker(picker);
    picker->setViewer(viewer);
    picker->show();
    picker->raise();
    viewer->show();
    viewer->raise();
    return application.exec();
}
