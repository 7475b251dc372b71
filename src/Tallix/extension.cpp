#include "extension.h"

#include "preferences.h"

#include "Preference.h"

#include <unicode/uchar.h>

#include <stdexcept>

namespace Tallix {

const unsigned short* const Extension::ExportResultsMenuExtensionType = U16(u"ExportResultsMenu");
const unsigned short* const Extension::ImportQuestionsMenuExtensionType = U16(u"ImportQuestionsMenu");
const unsigned short* const Extension::ReportsMenuExtensionType = U16(u"ReportsMenu");
const unsigned short* const Extension::ImportClasslistMenuExtensionType = U16(u"ImportStudentsMenu");
const unsigned short* const Extension::ImportResultsMenuExtensionType = U16(u"ImportResultsMenu");
const unsigned short* const Extension::ExportDataMenuExtensionType = U16(u"ExportDataMenu");

const unsigned short* const Extension::MetadataXmlPreference = U16(u"MetadataXml");
const unsigned short* const Extension::AppPathPreference = U16(u"AppPath");
const unsigned short* const Extension::ArgsPreference = U16(u"Args");
const unsigned short* const Extension::EnabledPreference = U16(u"Enabled");

namespace {

StringBuffer KeyBelow(const unsigned short* parent, const unsigned short* child)
{
    return StringBuffer(parent) + StringBuffer(U16(u"\\")) + StringBuffer(child);
}

void ReplaceAll(icu::UnicodeString& text, const StringBuffer& from, const StringBuffer& to)
{
    if (from.length() > 0)
        text.findAndReplace(from, to);
}

} // namespace

Extension::Extension()
    : Enabled(false)
{
}

StringBuffer Extension::Key() const
{
    return KeyBelow(KeyBelow(Preferences::Path, Type), Name);
}

int Extension::GetPreferences(const unsigned short* type, const unsigned short* name)
{
    Type = StringBuffer(type);
    Name = StringBuffer(name);
    const StringBuffer key = Key();
    using Preferences::File;
    MetadataXml = Preferences::ReadStringValue(false, File, key, MetadataXmlPreference, nullptr);
    AppPath = Preferences::ReadStringValue(false, File, key, AppPathPreference, nullptr);
    Args = Preferences::ReadStringValue(false, File, key, ArgsPreference, nullptr);
    Enabled = Preferences::ReadIntegerValue(false, File, key, EnabledPreference, 0) != 0;
    return (MetadataXml.length() > 0 && AppPath.length() > 0) ? 0 : 1;
}

int Extension::SetPreferences() const
{
    const StringBuffer key = Key();
    using Preferences::File;
    bool written = Preferences::WriteStringValue(false, File, key, MetadataXmlPreference, MetadataXml);
    written = Preferences::WriteStringValue(false, File, key, AppPathPreference, AppPath) && written;
    written = Preferences::WriteStringValue(false, File, key, ArgsPreference, Args) && written;
    written = Preferences::WriteIntegerValue(false, File, key, EnabledPreference, Enabled ? 1 : 0) && written;
    return written ? 0 : 1;
}

int Extension::DeletePreferences() const
{
    const CAtlString key = Key().CreateCAtlString();
    const CAtlString domain = StringBuffer(Preferences::File).CreateCAtlString();
    RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, key, domain);
    // SetPreferences writes machine-wide; remove it there as well, or the
    // extension would still be listed wherever that file is writable.
    RecursivePreferenceDelete(PREFERENCE_SCOPE_SYSTEM, key, domain);
    return 0;
}

std::vector<StringBuffer> Extension::ReplaceArguments(const Header::Collection& headers) const
{
    std::vector<StringBuffer> arguments;
    SplitArguments(Args, arguments);
    const StringBuffer guid(U16(u"%GUID%"));
    const StringBuffer metadata(U16(u"%METADATAXML%"));
    for (StringBuffer& argument : arguments) {
        ReplaceAll(argument, guid, Name);
        ReplaceAll(argument, metadata, MetadataXml);
        for (int i = 0; i < headers.Count; ++i)
            ReplaceAll(argument, headers(i).Name, headers(i).Value);
        argument = StringBuffer(static_cast<const icu::UnicodeString&>(argument));
    }
    return arguments;
}

int Extension::GetExtensions(const unsigned short* type, Collection& collection)
{
    CAtlArray<CAtlString> names;
    ListPreferences(PREFERENCE_SCOPE_SYSTEM, KeyBelow(Preferences::Path, type).CreateCAtlString(), names,
                    StringBuffer(Preferences::File).CreateCAtlString());
    for (size_t i = 0; i < names.GetCount(); ++i) {
        Extension extension;
        if (extension.GetPreferences(type, StringBuffer(names[i])) == 0)
            collection.Add(extension);
    }
    return collection.Count == 0 ? 1 : 0;
}

void Extension::SplitArguments(const unsigned short* text, std::vector<StringBuffer>& arguments)
{
    SplitArguments(text, arguments, SplitRules());
}

void Extension::SplitArguments(const unsigned short* text, std::vector<StringBuffer>& arguments,
                               const SplitRules& rules)
{
    const StringBuffer line(text);
    icu::UnicodeString current;
    UChar quote = 0;
    bool escaped = false;
    bool begun = false;
    for (int i = 0; i < line.length(); ++i) {
        const UChar c = line.charAt(i);
        if (escaped) {
            if (c == u'\\' || (quote == u'"' && c == u'"') || (quote == u'\'' && c == u'\'')) {
                current.append(c);
            } else {
                current.append(u'\\');
                current.append(c);
            }
            escaped = false;
            begun = true;
        } else if (quote == 0 && (rules.isWhiteSpace ? rules.isWhiteSpace(c) : u_isUWhiteSpace(c))) {
            if (begun)
                arguments.push_back(StringBuffer(current));
            current.remove();
            begun = false;
        } else if (quote != 0 && c == quote) {
            quote = 0;
            begun = true;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            if (rules.openingQuoteBeginsArgument)
                begun = true;
        } else if (c == u'\\') {
            escaped = true;
            begun = true;
        } else {
            current.append(c);
            begun = true;
        }
    }
    if (begun)
        arguments.push_back(StringBuffer(current));
}

Extension::Collection::Collection()
    : count_(0), Count(count_)
{
}

Extension::Collection::Collection(const Collection& other)
    : items_(other.items_), count_(other.count_), Count(count_)
{
}

Extension::Collection& Extension::Collection::operator=(const Collection& other)
{
    items_ = other.items_;
    count_ = other.count_;
    return *this;
}

int Extension::Collection::Add(const Extension& extension)
{
    items_.push_back(extension);
    count_ = static_cast<int>(items_.size());
    return count_ - 1;
}

void Extension::Collection::RemoveAt(int index)
{
    if (index < 0 || index >= count_)
        return;
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
}

Extension& Extension::Collection::operator[](int index)
{
    if (index < 0 || index >= count_)
        throw std::out_of_range("vector::_M_range_check");
    return items_[static_cast<size_t>(index)];
}

const Extension& Extension::Collection::operator[](int index) const
{
    if (index < 0 || index >= count_)
        throw std::out_of_range("vector::_M_range_check");
    return items_[static_cast<size_t>(index)];
}

int Extension::Collection::IndexOf(const unsigned short* name) const
{
    for (int i = 0; i < count_; ++i)
        if (CompareStringLiterals(items_[static_cast<size_t>(i)].Name, name, true))
            return i;
    return -1;
}

} // namespace Tallix
