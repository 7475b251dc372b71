// ScreenCurtain: a grey shade over one screen, dragged open from its edges.
#include "ScreenCurtain.h"
#include "ScreenToolController.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PrepareScreenTool(&application);
    {
        ScreenCurtain curtain;
    }
    return 0;
}
