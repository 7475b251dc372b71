// "Screen Beam": a black cover over one screen with a movable see-through hole.
#include "ScreenToolController.h"
#include "Spotlight.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PrepareScreenTool(&application);
    // The hole's preferences are kept under these names.
    QCoreApplication::setApplicationName(QStringLiteral("Screen Beam"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvel Technologies"));
    {
        Spotlight spotlight;
    }
    return 0;
}
