#include "BuildInfo.h"

#include <string>

#ifndef FOLIOSET_APP_VERSION
#define FOLIOSET_APP_VERSION "1.0"
#endif

const char* buildString()
{
    static const std::string text = std::string("[:built ") + buildDate() + ":]";
    return text.c_str();
}

const char* buildVersion()
{
    static const std::string text = std::string("[:Orvel Technologies ") + buildVersionNumber() + ":]";
    return text.c_str();
}

const char* applicationVersion()
{
    return FOLIOSET_APP_VERSION;
}

const char* APP_VERSION = applicationVersion();
const char* BUILD_ID = buildVersion();
const char* BUILD_ID_NUM = buildVersionNumber();
