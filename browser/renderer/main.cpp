// PageRenderer: renders the web page of one web-page object off screen for
// the browser plug-in, which starts it with the name of its local server.
#include "PageRenderer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        fputs("In suffcient arguments\n", stdout);
        return -1;
    }
    int result = 0;
    {
        PageRenderer renderer;
        renderer.initialize(arguments.at(1));
        // Shown, yet never on screen.
        renderer.setVisible(true);
        result = application.exec();
    }
    return result;
}
