// Registry-style preferences: key paths in Windows form ("Software\A\B"),
// value names and a scope, mapped onto keys of a QSettings file.
#pragma once

#include "AtlString.h"
#include "AtlContainers.h"
// Units that include this header also get TiXmlHelper::TRUE_STRING and
// TiXmlHelper::FALSE_STRING.
#include "XMLHelper.h"

class QSettings;
class QString;

// Scope 0 is the whole machine; any other value is the current user.
enum
{
    PREFERENCE_SCOPE_SYSTEM = 0,
    PREFERENCE_SCOPE_USER = 1
};

// Results of the writers, deleters and of the readers' status.
enum : unsigned long
{
    PREFERENCE_OK = 0,
    PREFERENCE_NOT_FOUND = 2,      // readers: the key does not exist
    PREFERENCE_NO_SETTINGS = 2,    // writers: no settings object could be made
    PREFERENCE_ACCESS_DENIED = 5,  // the settings file could not be written
    PREFERENCE_INVALID_DATA = 13   // the settings file is malformed
};

// Backslashes become '/', and leading and trailing '/' are removed.
CAtlString ConvertSeparators(const CAtlString& keyPath);

// A new settings object owned by the caller. The system scope is the
// machine-wide file only where that file is and may be written, else the
// user's file; nothing is ever made among the machine's settings.
QSettings* CreateQSettingsObject(int scope);

CAtlString GetPreferenceString(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                               const CAtlString& defaultValue, unsigned long* status,
                               const CAtlString& domain = CAtlString());
int GetPreferenceInt(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                     int defaultValue, unsigned long* status,
                     const CAtlString& domain = CAtlString());

unsigned long WritePreferenceString(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                                    const CAtlString& value, const CAtlString& domain = CAtlString());
unsigned long WritePreferenceInt(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                                 int value, const CAtlString& domain = CAtlString());

unsigned long DeletePreference(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                               const CAtlString& domain = CAtlString());
unsigned long RecursivePreferenceDelete(int scope, const CAtlString& keyPath,
                                        const CAtlString& domain = CAtlString());

// Appends subkey names, then value names, directly under keyPath.
unsigned long ListPreferences(int scope, const CAtlString& keyPath, CAtlArray<CAtlString>& names,
                              const CAtlString& domain = CAtlString());

bool CanWriteToDefaultSettingsPath(QSettings* settings, const QString& organisation,
                                   const QString& application);
