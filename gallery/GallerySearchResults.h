// The gallery's search: CGallerySearchResults runs a search for the words
// of a text over the gallery's folders on a worker and is at the same time
// the node (kind 5) that shows what the last search found.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryObject.h"
#include "GallerySearchIndex.h"
#include "GalleryThreadBase.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryFile;

enum eGalleryMatchType {
    GMT_Approximate = 0,
    GMT_Exact = 1,
    GMT_NearMiss = 2
};

class CGallerySearchResults : public CGalleryThreadBase, public CGalleryObject
{
public:
    // E_INVALIDARG for a null or occupied out-pointer.
    static HRESULT CreateInstance(CGallerySearchResults** out);
    // Waits for a running search, frees the object (unless it lies in a
    // loaded image) and clears the caller's pointer.
    static void DeleteInstance(CGallerySearchResults** results);

    CGallerySearchResults() : CGalleryObject(GOT_SearchResults) {}
    ~CGallerySearchResults() override;

    // Starts a search for the text, on this thread when synchronous. E_FAIL,
    // changing nothing, while a search runs; E_FAIL and no results for an
    // empty text (the way the results are cleared).
    HRESULT SetSearchText(const wchar_t* text, bool synchronous);
    // The folders the next searches cover; none means the gallery's
    // top-level folders.
    void SetTopLevelActivitiesToSearch(const CAtlArray<CGalleryActivity*>& activities);

    const CAtlString& GetSearchText() const { return m_strSearchText; }
    // The objects found, in display order; they belong to the gallery tree.
    CAtlArray<CGalleryObject*>& GetList() { return m_list; }
    CAtlArray<CAtlString>& GetSuggestions() { return m_suggestions; }
    bool IsFinished() const { return m_finished; }
    // Whether the last search found something.
    bool GetSuccessful() const { return m_list.GetCount() != 0; }
    // The set of a read-only folder.
    static constexpr uint32_t Actions = 0x1240;
    uint32_t GetActions() const { return Actions; }
    // Puts a text that holds white space in double quotes.
    static void QuoteSuggestion(CAtlString& suggestion);

    // The search proper: files matching every word exactly somewhere, files
    // matching only approximately, and folders in which every word occurs.
    // E_INVALIDARG for a missing collection, S_FALSE for a text without words.
    HRESULT Search(const wchar_t* text, CAtlArray<CGalleryObject*>* exactFiles,
                   CAtlArray<CGalleryObject*>* nearFiles, CAtlArray<CGalleryObject*>* activities,
                   CAtlArray<CAtlString>* suggestions);

    // The words a text is searched and compared by: split at white space,
    // decomposed, letters in lower case, digits of any script as ASCII
    // digits, marks and punctuation dropped.
    static void GetCanonicalWords(const wchar_t* text, CAtlArray<CAtlString>& words);
    // Whether the word w begins with the search word t allowing no edit for
    // up to 5 characters and one (a transposition, an extra, a missing or a
    // different character) for longer ones; the first characters must agree.
    static bool ApproximateMatch(const CAtlString& t, const CAtlString& w);
    // Whether the canonical search word matches a word of the text.
    static bool MatchText(const CAtlString& word, const wchar_t* text, eGalleryMatchType type);
    // The same against a text's canonical words already made.
    static bool MatchWords(const CAtlString& word, const CAtlArray<CAtlString>& words, eGalleryMatchType type);

protected:
    int32_t ThreadProc() override;

private:
    struct SearchState;
    HRESULT SearchHelper(CGalleryActivity* activity, SearchState& state);
    bool SearchIndexed(const CAtlArray<CGalleryActivity*>& roots, SearchState& state);
    // The found flags decide whether the folder itself is a result (true
    // when it is).
    bool FinishFolder(CGalleryActivity* activity, SearchState& state);
    // The list from what the index found, in order: false when the index's
    // order cannot give it (then the objects are sorted as they are).
    bool ListInOrder(const CAtlArray<CGalleryObject*>& exactFiles, const CAtlArray<CGalleryObject*>& activities,
                     const CAtlArray<CGalleryObject*>& nearFiles);
    static void KeptWordsOfFile(const CGalleryFile& file, SearchState& state,
                                std::vector<CGallerySearchIndex::Word>& out);
    bool ItemPasses(CGalleryFile* file, SearchState& state, bool& exact);

    CAtlString m_strSearchText;
    CAtlArray<CGalleryObject*> m_list;
    CAtlArray<CAtlString> m_suggestions;
    CAtlArray<CGalleryActivity*> m_topLevelActivities;
    std::atomic<bool> m_finished{true};
    // The index the last search went by; null when it walked.
    std::shared_ptr<const CGallerySearchIndex> m_index;
    // Where in the index the last search's finds are, beside the
    // collections it filled: items in Files(), folders in Folders().
    struct Positions {
        std::vector<uint32_t> exact, nearFiles, folders;
    };
    Positions m_positions;
};
