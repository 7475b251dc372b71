#include "OBSDK2BoardSettingsEventHandler.h"

COBSDK2BoardSettingsEventHandler::~COBSDK2BoardSettingsEventHandler() = default;
