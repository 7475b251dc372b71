// Texts stamped into the program when it is built. The build version
// number itself comes from the platform layer (buildVersionNumber), which
// every program of the suite shares.
#pragma once

#include "BuildVersion.h"

// "[:built " + buildDate() + ":]".
const char* buildString();
// The compiler's build time and date: "hh:mm:ss Mmm dd yyyy".
const char* buildDate();
// "[:Orvel Technologies " + buildVersionNumber() + ":]".
const char* buildVersion();
// "major.minor".
const char* applicationVersion();

extern const char* APP_VERSION;
extern const char* BUILD_ID;
extern const char* BUILD_ID_NUM;
