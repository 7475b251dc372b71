#include "OBSDK2Advanced.h"

COBSDK2AdvancedEventHandler::~COBSDK2AdvancedEventHandler() = default;
