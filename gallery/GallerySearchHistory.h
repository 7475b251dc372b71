// The most recent search texts, newest first, kept in the user's
// preferences for the side panel to offer again.
#pragma once

#include "GalleryStringCollection.h"
#include "WinTypes.h"

class CGallerySearchHistory
{
public:
    static const int MAX_SEARCH_HISTORY = 40;
    static const wchar_t* const PREFERENCES_KEY_NAME;
    static const wchar_t* const PREFERENCES_VALUE_NAME_FORMAT;

    // Reads the stored texts up to the first empty one.
    CGallerySearchHistory();
    ~CGallerySearchHistory();
    CGallerySearchHistory(const CGallerySearchHistory&) = delete;
    CGallerySearchHistory& operator=(const CGallerySearchHistory&) = delete;

    // Moves or inserts the text at the front, dropping the oldest beyond
    // the limit, stores the list and tells the observers.
    void Add(const wchar_t* text);
    // Forgets every text, in the preferences too.
    void RemoveAll();
    CGalleryStringEnumerator GetEnumerator() const;
    uint32_t GetCount() const;

    // The preference key of the list.
    static CAtlString GetKeyPath();

private:
    void Write(int number, const wchar_t* text);
    void AddOwnedCopy(uint32_t at, const wchar_t* text);

    CGalleryStringCollection* m_pList = nullptr;
};
