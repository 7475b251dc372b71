#include "OBSDK3BoardSettingsEventHandler.h"

COBSDK3BoardSettingsEventHandler::~COBSDK3BoardSettingsEventHandler() = default;
