#include "BuildVersion.h"

#ifndef FOLIOSET_BUILD_VERSION
#define FOLIOSET_BUILD_VERSION "0.0.0.0"
#endif

const char* buildVersionNumber()
{
    return FOLIOSET_BUILD_VERSION;
}

const char* buildDate()
{
    return __TIME__ " " __DATE__;
}
