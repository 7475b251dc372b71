#include "OBSDK2TestEventHandler.h"

COBSDK2TestEventHandler::~COBSDK2TestEventHandler() = default;
