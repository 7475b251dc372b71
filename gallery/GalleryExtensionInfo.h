// A gallery extension: a named entry of the gallery's preferences that
// tells it of something outside its own folders, above all a shared content
// location (team content) given by the path of its "imsmanifest.xml", and
// further commands for the tools and shortcut menus and sign-on providers.
// Entries are read, written, listed and deleted here, with the helpers for
// identifiers and command lines their users need.
#pragma once

#include <cstdint>

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryObject;

// Check intervals of a shared content location, in seconds.
struct GalleryUpdateCheckInterval {
    int32_t defaultWritable;
    int32_t defaultReadOnly;
    int32_t minimum;
    int32_t maximum;
};

class CGalleryExtensionInfo
{
public:
    static const CAtlString TeamContentExtensionType;
    static const CAtlString PersonalTeamContentExtensionType;
    static const CAtlString ToolsMenuExtensionType;
    static const CAtlString RepositoryShortcutMenuExtensionType;
    static const CAtlString ManifestShortcutMenuExtensionType;
    static const CAtlString OrganizationShortcutMenuExtensionType;
    static const CAtlString ActivityShortcutMenuExtensionType;
    static const CAtlString FileShortcutMenuExtensionType;
    static const CAtlString SignOnProviderExtensionType;
    static const CAtlString ImsManifestXmlPreference;
    static const CAtlString MetadataXmlPreference;
    static const CAtlString AppPathPreference;
    static const CAtlString ArgsPreference;
    static const CAtlString EnabledPreference;
    static const CAtlString LocalePreference;
    static const CAtlString UpdateCheckIntervalPreference;

    static const GalleryUpdateCheckInterval UpdateCheckInterval_LocalFilesystem;
    static const GalleryUpdateCheckInterval UpdateCheckInterval_RemoteFilesystem;

    CGalleryExtensionInfo() = default;
    CGalleryExtensionInfo(const CGalleryExtensionInfo& other);
    CGalleryExtensionInfo& operator=(const CGalleryExtensionInfo& other);

    // Reads the entry of that type and identifier; the interval is held
    // to its limits. True when the entry is unusable: no manifest path and
    // no metadata path or no program.
    bool GetPreferences(const CAtlString& type, const CAtlString& identifier);
    // Writes the entry in its store, its locale list anew; an interval of 0
    // writes none. 0.
    int SetPreferences() const;
    // Removes the entry from its own store and from the user's. 0.
    int DeletePreferences() const;

    // Appends the usable entries of the type; true when the array is empty
    // afterwards.
    static bool GetExtensions(const CAtlString& type, CAtlArray<CGalleryExtensionInfo>& out);
    // The first entry with that manifest path; all bits set when none.
    static uint32_t IndexOf(const CAtlArray<CGalleryExtensionInfo>& extensions, const COrvelFilePath& manifestPath);
    // The first entry with that identifier, case aside; all bits set when none.
    static uint32_t IndexOf(const CAtlArray<CGalleryExtensionInfo>& extensions, const CAtlString& identifier);

    static bool IsPersonal(const CAtlString& type) { return type == PersonalTeamContentExtensionType; }
    bool IsPersonal() const { return IsPersonal(m_type); }

    // The host of an http identifier that the gallery did not make itself;
    // E_FAIL for any other.
    static HRESULT GetDomainFromIdentifier(const CAtlString& identifier, CAtlString& domain);
    // The shortcut-menu type for the object's kind; empty for other kinds.
    static const CAtlString& GetExtensionType(const CGalleryObject* object);

    // The argument template with its macros filled in for the object (or
    // for none). For display: a command is run from ReplaceArgumentList.
    CAtlString ReplaceArguments(const CGalleryObject* object) const;
    // The template split into arguments first, then the macros filled in
    // inside each one, so that no identifier, href or path of content can
    // add an argument of its own. What a command is started from.
    void ReplaceArgumentList(const CGalleryObject* object, CAtlArray<CAtlString>& arguments) const;
    // Splits a command line at white space outside quotes, with backslash
    // escapes, and appends the arguments.
    static void SplitArguments(const CAtlString& line, CAtlArray<CAtlString>& arguments);

    CAtlString m_type;
    CAtlString m_identifier;
    CAtlString m_manifestPath;
    CAtlString m_metadataPath;
    CAtlString m_appPath;
    CAtlString m_args;
    CAtlArray<CAtlString> m_locales;
    bool m_enabled = false;
    int32_t m_updateCheckInterval = 0;

private:
    CAtlString Key() const;
    int Scope() const;
    void FillMacros(const CGalleryObject* object, CAtlString& text) const;
};
