// The descriptive record of every gallery object: identifier, version,
// item format, titles and keywords per language, sort override, the
// identifier it was copied from, the languages it is shown or hidden in,
// its creation time and the program versions it requires.
#pragma once

#include <cstdint>

#include "Gallery.h"
#include "WinTypes.h"

class CGalleryKeyedStringCollection;
class CGalleryLanguageStringCollection;
class CGallerySerializationStream;
class COrvelFilePath;
class IORVELXMLWriter;
class TiXmlElement;

class CGalleryMetadata
{
public:
    // The entry of a gallery item file that holds the item's metadata.
    static const wchar_t* const MetadataXml;
    // The namespace of the gallery's own elements, prefix "orvelgallery".
    static const char* const GalleryNamespace;

    static HRESULT CreateInstance(CGalleryMetadata** out);
    static void DeleteInstance(CGalleryMetadata** metadata);

    HRESULT Initialize();
    void Finalize();
    void Dispose();

    const wchar_t* GetIdentifier() const { return m_pwszIdentifier; }
    const wchar_t* GetVersion() const { return m_pwszVersion; }
    const wchar_t* GetSortOverride() const { return m_pwszSortOverride; }
    const wchar_t* GetFormat() const { return m_pwszFormat; }
    const wchar_t* GetOriginalId() const { return m_pwszOriginalId; }
    const wchar_t* GetShowInLanguages() const { return m_pwszShowInLanguages; }
    const wchar_t* GetHideInLanguages() const { return m_pwszHideInLanguages; }
    CGalleryLanguageStringCollection* GetTitle() const { return m_pTitle; }
    CGalleryLanguageStringCollection* GetKeywords() const { return m_pKeywords; }
    CGalleryKeyedStringCollection* GetMinimumRequirements() const { return m_pMinimumRequirements; }
    CGalleryKeyedStringCollection* GetMaximumRequirements() const { return m_pMaximumRequirements; }
    uint32_t GetCreationDateTime() const { return m_creationDateTime; }
    // The time, the identifier and the sort override order the objects: a
    // change of them counts as a change of the gallery's content.
    void SetCreationDateTime(uint32_t seconds)
    {
        m_creationDateTime = seconds;
        CGallery::ContentChanged();
    }

    HRESULT SetIdentifier(const wchar_t* text) { return Ordering(CGallery::AllocateString(text, &m_pwszIdentifier)); }
    HRESULT SetVersion(const wchar_t* text) { return CGallery::AllocateString(text, &m_pwszVersion); }
    HRESULT SetSortOverride(const wchar_t* text)
    {
        return Ordering(CGallery::AllocateString(text, &m_pwszSortOverride));
    }
    HRESULT SetFormat(const wchar_t* text) { return CGallery::AllocateString(text, &m_pwszFormat); }
    HRESULT SetOriginalId(const wchar_t* text) { return CGallery::AllocateString(text, &m_pwszOriginalId); }
    HRESULT SetShowInLanguages(const wchar_t* text) { return CGallery::AllocateString(text, &m_pwszShowInLanguages); }
    HRESULT SetHideInLanguages(const wchar_t* text) { return CGallery::AllocateString(text, &m_pwszHideInLanguages); }

    // Titles, keywords and texts replaced by this record's; requirements
    // appended; the target remembers the first original of a chain of copies.
    HRESULT CopyTo(CGalleryMetadata* target) const;
    // Whether the program-version table meets every minimum and maximum.
    bool MeetsRequirements() const;
    // The program names of the minimum, then the maximum requirements, once each.
    void GetDefinedRequirements(CAtlArray<CAtlString>& programs) const;
    // The hide list, then the show list, against the language (empty: the
    // current one).
    bool IsVisibleInLanguage(const wchar_t* language) const;
    bool PerformSanityChecks(bool deep) const;

    // Seconds since 1970.
    static uint32_t NowDateTime();
    // The local date "%d-%02d-%02d", with the time "...T%02d:%02d:%02d".
    static CAtlString FormatDateTime(uint32_t seconds, bool withTime);
    static CAtlString NewVersion(bool withTime);
    // A date or date and time of 1971 to 2037 as local time; 0 for anything else.
    static uint32_t ParseDateTime(const wchar_t* text);

    // The record as LOM XML ("lom:lom"): embedded in a manifest, or (not
    // embedded) declaring its two namespaces. Stops at the first failing
    // call of the writer and answers it.
    HRESULT Write(IORVELXMLWriter* writer, bool embedded) const;
    // Replaces the "metadata.xml" of a gallery item file: whole, with a new
    // stand-alone document; else the existing one with this record's fields
    // set and all else kept (a damaged one is replaced whole). E_FAIL when
    // the archive cannot be updated; it is then left as it was.
    HRESULT Write(const COrvelFilePath& itemFile, bool whole) const;
    // Fills the record from a "lom:lom" element; what is missing keeps its
    // value. E_INVALIDARG for a null element.
    HRESULT Load(TiXmlElement* root);
    // The same from the "metadata.xml" of a gallery item file; the reading
    // failure when it cannot be unpacked or parsed.
    HRESULT Load(const COrvelFilePath& itemFile);
    // The element's first text becomes the text in UTF-8 (an empty one the
    // empty marker); an element without text gets one. Other children stay.
    static void SetElementTextValue(TiXmlElement* element, const wchar_t* text);

    // The 48-byte record of a cache image, then its texts and collections.
    HRESULT Serialize(CGallerySerializationStream* stream) const;
    // Fills the record from the one at offset of an image of length bytes;
    // E_POINTER, with every text empty and no collections, for an offset
    // outside the image or a missing collection.
    HRESULT Fixup(const unsigned char* base, uint32_t length, uint32_t offset);

private:
    static HRESULT Ordering(HRESULT result)
    {
        CGallery::ContentChanged();
        return result;
    }
    CGalleryMetadata() = default;
    ~CGalleryMetadata() { Finalize(); }
    CGalleryMetadata(const CGalleryMetadata&) = delete;
    CGalleryMetadata& operator=(const CGalleryMetadata&) = delete;

    void Reset();

    wchar_t* m_pwszIdentifier = nullptr;
    wchar_t* m_pwszVersion = nullptr;
    wchar_t* m_pwszSortOverride = nullptr;
    wchar_t* m_pwszFormat = nullptr;
    CGalleryLanguageStringCollection* m_pTitle = nullptr;
    CGalleryLanguageStringCollection* m_pKeywords = nullptr;
    uint32_t m_creationDateTime = 0;
    wchar_t* m_pwszOriginalId = nullptr;
    wchar_t* m_pwszShowInLanguages = nullptr;
    wchar_t* m_pwszHideInLanguages = nullptr;
    CGalleryKeyedStringCollection* m_pMinimumRequirements = nullptr;
    CGalleryKeyedStringCollection* m_pMaximumRequirements = nullptr;
};
