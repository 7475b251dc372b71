// Texts stamped into the program when it is built. The build version
// number and date themselves come from the platform layer
// (buildVersionNumber, buildDate), which every program of the suite shares.
#pragma once

#include "BuildVersion.h"

// "[:built " + buildDate() + ":]".
const char* buildString();
// "[:Orvel Technologies " + buildVersionNumber() + ":]".
const char* buildVersion();
// "major.minor".
const char* applicationVersion();

extern const char* APP_VERSION;
extern const char* BUILD_ID;
extern const char* BUILD_ID_NUM;
