// The text of a very full page made a slice at a time on the GUI thread, so
// that its recovery write never holds the window for long. The strokes the
// page holds when the text is begun are written a slice at a time between
// turns of the event loop; the frame that finishes the text writes the page
// as it is then, putting in the text made earlier of each stroke the page
// noted no change of since, so that the text is byte for byte what a write
// of the page in that frame makes. A text begun from the page's last one
// takes the strokes the page noted no change of since that one began as
// they were made there, their bytes where they lie: only what came or
// changed is sliced again, and nothing of that text is copied.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "WinTypes.h"

class IAnnotation4Base;
class INotePageModel;

class CSlicedPageText
{
public:
    // `earlier`, the last text made of the same page, gives up its strokes:
    // once they are taken it has none to lend again.
    explicit CSlicedPageText(boost::shared_ptr<INotePageModel> model, CSlicedPageText* earlier = nullptr);
    ~CSlicedPageText();
    CSlicedPageText(const CSlicedPageText&) = delete;
    CSlicedPageText& operator=(const CSlicedPageText&) = delete;

    // Writes strokes for about that long (at least one); true once every
    // stroke taken at the start is written.
    bool WriteSlice(int ms);
    bool IsSliced() const { return m_nNext >= m_Pending.size(); }
    // A change the page does not note came (a property put straight on an
    // object and announced): no text made earlier is used.
    void Distrust() { m_bDistrusted = true; }
    // The page's whole text as it is now, in the recovery folder's form.
    HRESULT Finish(std::string& text);
    // How many strokes the last Finish took from the text made earlier.
    size_t ReusedByFinish() const { return m_nReused; }
    // How many strokes were taken from the earlier text at the start.
    size_t CarriedOver() const { return m_Taken.size() - m_Pending.size(); }

private:
    struct Piece {
        CComPtr<IAnnotation4Base> object;
        // Where its text lies in m_Text; empty when it is written at the end.
        size_t begin = 0, end = 0;
    };
    boost::shared_ptr<INotePageModel> m_pModel;
    uint64_t m_nRevision;
    // Whether the earlier text's strokes still serve; `changed` gets the
    // objects the page noted a change of since that text began.
    bool CanCarryOver(const CSlicedPageText& earlier, std::unordered_set<IAnnotation4Base*>& changed) const;
    void CarryOver(CSlicedPageText& earlier, const std::unordered_set<IAnnotation4Base*>& changed);
    // Puts the bytes of the strokes kept together again.
    void Compact();

    std::vector<Piece> m_Taken;
    // The pieces of m_Taken still to be sliced, in order.
    std::vector<size_t> m_Pending;
    size_t m_nNext = 0;
    std::string m_Text;
    bool m_bDistrusted = false;
    // Each piece by its object, made once the order is found changed.
    std::unordered_map<IAnnotation4Base*, size_t> m_Index;
    size_t m_nReused = 0;
};
