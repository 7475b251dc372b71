/*
 * Defines the shared tool manager pointer, which starts out empty.
 */
#include "IToolManager.h"

boost::shared_ptr<IToolManager> pGlobalToolManager;
