#include "OBSDK3TestEventHandler.h"

COBSDK3TestEventHandler::~COBSDK3TestEventHandler() = default;
