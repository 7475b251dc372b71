// Tallix::Extension: an external program registered in the preferences that
// adds a command to one of the response system's menus, with its metadata,
// program path, argument template and enabled flag.
#pragma once

#include "headers.h"
#include "stringbuffer.h"

#include <vector>

namespace Tallix {

class Extension
{
public:
    static const unsigned short* const ExportResultsMenuExtensionType;
    static const unsigned short* const ImportQuestionsMenuExtensionType;
    static const unsigned short* const ReportsMenuExtensionType;
    static const unsigned short* const ImportClasslistMenuExtensionType;
    static const unsigned short* const ImportResultsMenuExtensionType;
    static const unsigned short* const ExportDataMenuExtensionType;

    static const unsigned short* const MetadataXmlPreference;
    static const unsigned short* const AppPathPreference;
    static const unsigned short* const ArgsPreference;
    static const unsigned short* const EnabledPreference;

    class Collection
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other);

        int Add(const Extension& extension);
        void RemoveAt(int index);
        // Throws std::out_of_range outside 0 to Count - 1.
        Extension& operator[](int index);
        const Extension& operator[](int index) const;
        // The first whose name equals `name` ignoring case, or -1.
        int IndexOf(const unsigned short* name) const;

    private:
        std::vector<Extension> items_;
        int count_;

    public:
        const int& Count;
    };

    Extension();

    // Reads the extension `name` of menu `type`: 0 when it has both metadata
    // and a program path, 1 otherwise.
    int GetPreferences(const unsigned short* type, const unsigned short* name);
    // Machine-wide; 0, or 1 when a value could not be written.
    int SetPreferences() const;
    int DeletePreferences() const;

    // The argument template split into arguments, then the placeholders
    // "%GUID%", "%METADATAXML%" and each header's name replaced inside each
    // argument. Values are never split again, so a header value cannot add
    // arguments or reach a shell.
    std::vector<StringBuffer> ReplaceArguments(const Header::Collection& headers) const;

    // Appends the complete extensions of a menu type; 0 when the collection
    // then holds any, 1 when it is empty.
    static int GetExtensions(const unsigned short* type, Collection& collection);
    // Where command-line splitters of the suite differ: whether opening a
    // quote begins an argument (so that a quote left open at the end gives
    // one, possibly empty), and which characters are white space.
    struct SplitRules {
        bool openingQuoteBeginsArgument = false;
        bool (*isWhiteSpace)(UChar32 c) = nullptr; // null: ICU's white space
    };
    // Splits a command line with quotes and backslash escapes, appending.
    static void SplitArguments(const unsigned short* text, std::vector<StringBuffer>& arguments);
    static void SplitArguments(const unsigned short* text, std::vector<StringBuffer>& arguments,
                               const SplitRules& rules);

    StringBuffer Type;
    StringBuffer Name;
    StringBuffer MetadataXml;
    StringBuffer AppPath;
    StringBuffer Args;
    bool Enabled;

private:
    StringBuffer Key() const;
};

} // namespace Tallix
