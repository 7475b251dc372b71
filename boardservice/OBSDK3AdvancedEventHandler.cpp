#include "OBSDK3AdvancedEventHandler.h"

COBSDK3AdvancedEventHandler::~COBSDK3AdvancedEventHandler() = default;
