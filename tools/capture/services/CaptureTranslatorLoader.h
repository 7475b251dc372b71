// How the capture tool finds and installs its translator: the install
// folder and the chosen language are read straight from the suite's shared
// settings files, and a language code's id keeps the hexadecimal digits
// before the first other character.
#pragma once

#include "AtlString.h"
#include "OVLocale.h"

#include <QString>

class QApplication;

namespace capture
{

// The main product's install folder, as the install-path store keeps it.
extern const char* const kFoliosetInstallKey;
// The board drivers' folder, as the install-path store keeps it.
extern const char* const kBoardDriversInstallKey;
// The translations of the board software, when a caller names none.
extern const char* const kBoardSoftwareProduct;

// Installs the translator of the group's chosen language: 1 when one was
// installed, else 0. Group 1 is the main product ("Folioset" when the
// product is empty), group 0 the board software; any other reads nothing.
int LoadTranslator(eOrvelAppGroup group, QApplication& application, CAtlString product);

// The id of the languages-list entry with this "Code"; 0 when none.
int GetLangId(CAtlString code);
// Hexadecimal digits up to the first other character ("04g9" gives 4).
int AsciiHexToLangID(const wchar_t* text);

// The locale operations that the capture tool carries beside the loader.
class OVLocale
{
public:
    // Installs the product's translator from the application's
    // "LanguagesFolder" for the user's current language; the second text is
    // not used. 1 when installed, or for an English language without one.
    static int LoadExplicitTranslator(const QString& application, const QString& unused, const QString& product,
                                      QApplication& app);
    // The system locale; the argument is not used.
    static QString GetCurrentLocaleDirName(const QString& unused);
    // The value under the application's machine-wide key, else under its
    // per-user key; true when either is not empty.
    static bool GetPathForApp(QString& out, const QString& application, const QString& valueName);

    // Installs the process's one capture translator for the locale.
    static bool InstallTranslator(const QString& locale, const QString& product, const QString& folder);
};

} // namespace capture
