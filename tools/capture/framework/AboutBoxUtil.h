// The build's version and date as texts for the about box, and the entry
// points of the online help and the tutorial.
#pragma once

#include "AtlString.h"

#include <QString>

class CAboutBoxUtil
{
public:
    CAboutBoxUtil() {}
    ~CAboutBoxUtil() {}

    static QString getBuildDate();
    static QString getBuildVersionNumber();
};

// The setting that names the online-help host, and its default.
extern const char* const ONLINE_HELP_HOST_KEY;
extern const char* const ONLINE_HELP_HOST_DEFAULT;

// The address of the help page of a topic (none: the index page).
QString HelpAddress(const CAtlString& topic);
// Opens the help page in the desktop's browser; the last three arguments
// are not used. The URL handler's answer.
bool DisplayHelp(CAtlString topic, unsigned int, int, CAtlString);
// The help pages' language: always "english".
CAtlString GetLanguage();
// There is no tutorial; answers true.
bool DisplayFoliosetTutorial(unsigned long, unsigned int);
