#include "FrameworkResources.h"

#include <QtGlobal>

static void initResources()
{
    Q_INIT_RESOURCE(framework);
}

void InitFrameworkResources()
{
    static const bool done = (initResources(), true);
    (void)done;
}
