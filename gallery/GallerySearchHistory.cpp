#include "GallerySearchHistory.h"

#include "Gallery.h"
#include "Preference.h"

const wchar_t* const CGallerySearchHistory::PREFERENCES_KEY_NAME = L"Recent Search Items";
const wchar_t* const CGallerySearchHistory::PREFERENCES_VALUE_NAME_FORMAT = L"Item%01d";

namespace {

CAtlString ValueName(int number)
{
    CAtlString name;
    name.Format(CGallerySearchHistory::PREFERENCES_VALUE_NAME_FORMAT, number);
    return name;
}

} // namespace

CAtlString CGallerySearchHistory::GetKeyPath()
{
    // Joined without a separator: stored lists live under this very key.
    return CAtlString(CGallery::PreferencesPath) + PREFERENCES_KEY_NAME;
}

CGallerySearchHistory::CGallerySearchHistory()
{
    if (FAILED(CGalleryStringCollection::CreateInstance(&m_pList)))
        return;
    for (int number = 1; number <= MAX_SEARCH_HISTORY; ++number) {
        unsigned long status = 0;
        const CAtlString text = GetPreferenceString(PREFERENCE_SCOPE_USER, GetKeyPath(), ValueName(number),
                                                    CAtlString(), &status, CGallery::PreferenceFile);
        if (text.IsEmpty())
            break;
        AddOwnedCopy(m_pList->GetCount(), text);
    }
}

void CGallerySearchHistory::AddOwnedCopy(uint32_t at, const wchar_t* text)
{
    wchar_t* copy = nullptr;
    if (FAILED(CGallery::AllocateString(text, &copy)))
        return;
    if (FAILED(m_pList->InsertAt(at, copy, true)))
        CGallery::FreeString(&copy);
}

CGallerySearchHistory::~CGallerySearchHistory()
{
    CGalleryStringCollection::DeleteInstance(&m_pList);
}

void CGallerySearchHistory::Write(int number, const wchar_t* text)
{
    WritePreferenceString(PREFERENCE_SCOPE_USER, GetKeyPath(), ValueName(number), CAtlString(text ? text : L""),
                          CGallery::PreferenceFile);
}

void CGallerySearchHistory::Add(const wchar_t* text)
{
    if (!m_pList)
        return;
    for (uint32_t i = m_pList->GetCount(); i-- > 0;)
        if (CGallery::CompareStrings(m_pList->GetAt(i), text) == 0)
            m_pList->RemoveAt(i);
    while (m_pList->GetCount() >= static_cast<uint32_t>(MAX_SEARCH_HISTORY))
        m_pList->RemoveAt(m_pList->GetCount() - 1);
    AddOwnedCopy(0, text);
    const uint32_t count = m_pList->GetCount();
    for (uint32_t i = 0; i < count; ++i)
        Write(static_cast<int>(i + 1), m_pList->GetAt(i));
    Write(MAX_SEARCH_HISTORY + 1, L"");
    CGallery::NotifyObservers(GN_SearchHistoryChange, static_cast<CGalleryObject*>(nullptr));
}

void CGallerySearchHistory::RemoveAll()
{
    if (m_pList)
        m_pList->Clear();
    for (int number = 1; number <= MAX_SEARCH_HISTORY + 1; ++number)
        Write(number, L"");
}

CGalleryStringEnumerator CGallerySearchHistory::GetEnumerator() const
{
    return m_pList ? m_pList->GetEnumerator() : CGalleryStringEnumerator(nullptr, nullptr);
}

uint32_t CGallerySearchHistory::GetCount() const
{
    return m_pList ? m_pList->GetCount() : 0;
}
