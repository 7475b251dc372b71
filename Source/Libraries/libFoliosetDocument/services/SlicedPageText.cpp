#include "SlicedPageText.h"

#include <unordered_set>

#include <QElapsedTimer>

#include "AnnotationTypes.h"
#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "PageChanges.h"
#include "StreamFactory.h"
#include "TemplateInfo.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"

namespace {

// The page's writer, telling how much it wrote and whether an object left
// a start tag open.
class CPieceWriter : public CMyWriter
{
public:
    explicit CPieceWriter(IStreamOnBuffer* buffer) : CMyWriter(CComPtr<IStream>(buffer)), m_pBuffer(buffer) {}
    CAtlStringA get_output() override { return m_pBuffer->DetachBufferAsString(); }
    size_t Size() { return size_t(m_pBuffer->GetSize()); }
    // Ends the start tag left open, as the next element would; true when
    // there was one.
    bool CloseOpenTag()
    {
        const size_t before = Size();
        FinishOpenElement();
        return Size() != before;
    }

private:
    CComPtr<IStreamOnBuffer> m_pBuffer;
};

CComPtr<CPieceWriter> NewWriter()
{
    IStreamOnBuffer* raw = nullptr;
    CStreamFactory::CreateWritableBufferStream(&raw);
    CComPtr<IStreamOnBuffer> buffer;
    buffer.Attach(raw);
    CComPtr<CPieceWriter> writer;
    writer.Attach(new CPieceWriter(buffer));
    return writer;
}

// The kinds whose text stands alone: a stroke's element tells nothing
// beyond itself and reads nothing of the objects before it. Anything else
// (holders, texts, pictures, fills) is written in the frame that finishes.
bool WritesAlone(IAnnotation4Base* object)
{
    switch (object->GetAnnotationType()) {
    case ANNOTATION_PEN:
    case ANNOTATION_HILIGHTER:
    case ANNOTATION_CALLIGRAPHIC:
        return true;
    default:
        return false;
    }
}

// The recovery folder's form of a page.
const XSAVE kMode = XSAVE_NORMAL;
// Bytes of strokes gone or changed that a text carried over may hold
// beyond those of the strokes it keeps.
const size_t kCompactSlack = 64 * 1024;
const long kPageNumber = 1;

} // namespace

CSlicedPageText::CSlicedPageText(boost::shared_ptr<INotePageModel> model, CSlicedPageText* earlier)
    : m_pModel(std::move(model)), m_nRevision(m_pModel->Changes().Revision())
{
    CAnnotationArray objects;
    m_pModel->GetAnnotationArray(objects);
    m_Taken.reserve(objects.GetCount());
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] != nullptr)
            m_Taken.push_back(Piece{objects[i]});
    std::unordered_set<IAnnotation4Base*> changed;
    if (earlier && CanCarryOver(*earlier, changed)) {
        CarryOver(*earlier, changed);
        return;
    }
    m_Pending.reserve(m_Taken.size());
    for (size_t i = 0; i < m_Taken.size(); ++i)
        m_Pending.push_back(i);
}

bool CSlicedPageText::CanCarryOver(const CSlicedPageText& earlier,
                                   std::unordered_set<IAnnotation4Base*>& changed) const
{
    if (earlier.m_pModel != m_pModel || earlier.m_bDistrusted)
        return false;
    // The same rule as the frame that finishes: what came or changed since
    // the earlier text began is made anew, and a change the page could not
    // tell by object (the page read anew, more changes than it keeps)
    // leaves nothing to carry over.
    CPageChanges::Sorted sorted;
    using Kind = CPageChanges::Kind;
    if (!m_pModel->Changes().SortedSince(earlier.m_nRevision, sorted,
                                         {Kind::Left, Kind::Order, Kind::Page, Kind::Protected}) ||
        sorted.other)
        return false;
    for (const std::vector<ANNOTATION_ID>* ids : {&sorted.entered, &sorted.changed}) {
        for (const ANNOTATION_ID id : *ids) {
            CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
            if (!object)
                return false;
            changed.insert(object.p);
        }
    }
    return true;
}

void CSlicedPageText::CarryOver(CSlicedPageText& earlier, const std::unordered_set<IAnnotation4Base*>& changed)
{
    // The earlier text's bytes are taken over where they lie, not copied:
    // copying a very full page's text would hold the window. The earlier
    // text keeps nothing it could lend again.
    m_Text.swap(earlier.m_Text);
    earlier.m_Text.clear();
    earlier.m_bDistrusted = true;
    // Mostly in the same order as before: matched in step, and by the
    // object once the order differs.
    std::unordered_map<IAnnotation4Base*, size_t> index;
    size_t cursor = 0, kept = 0;
    for (size_t i = 0; i < m_Taken.size(); ++i) {
        Piece& piece = m_Taken[i];
        const Piece* found = nullptr;
        if (cursor < earlier.m_Taken.size() && earlier.m_Taken[cursor].object == piece.object) {
            found = &earlier.m_Taken[cursor++];
        } else {
            if (index.empty())
                for (size_t e = 0; e < earlier.m_Taken.size(); ++e)
                    index.emplace(earlier.m_Taken[e].object.p, e);
            const auto at = index.find(piece.object.p);
            if (at != index.end()) {
                found = &earlier.m_Taken[at->second];
                cursor = at->second + 1;
            }
        }
        if (!found || found->end == found->begin || changed.count(piece.object.p) > 0) {
            m_Pending.push_back(i);
            continue;
        }
        piece.begin = found->begin;
        piece.end = found->end;
        kept += piece.end - piece.begin;
    }
    // Once most of the bytes are of strokes gone or changed, the rest are
    // put together again.
    if (m_Text.size() > 2 * kept + kCompactSlack)
        Compact();
}

void CSlicedPageText::Compact()
{
    std::string compact;
    compact.reserve(m_Text.size() / 2);
    for (Piece& piece : m_Taken) {
        if (piece.end == piece.begin)
            continue;
        const size_t begin = compact.size();
        compact.append(m_Text, piece.begin, piece.end - piece.begin);
        piece.begin = begin;
        piece.end = compact.size();
    }
    m_Text.swap(compact);
}

CSlicedPageText::~CSlicedPageText() = default;

bool CSlicedPageText::WriteSlice(int ms)
{
    // Called inside a page write (an event loop run from within one), the
    // fills it has written would be lost: the slice waits.
    if (IsSliced() || SDBrushHelper::m_bSaveSVG)
        return IsSliced();
    QElapsedTimer slice;
    slice.start();
    CComPtr<CPieceWriter> writer = NewWriter();
    const size_t base = m_Text.size();
    std::vector<size_t> kept;
    SDBrushHelper::BeginSaveSVG();
    for (size_t count = 1; m_nNext < m_Pending.size(); ++count) {
        const size_t index = m_Pending[m_nNext++];
        Piece& piece = m_Taken[index];
        if (WritesAlone(piece.object)) {
            const size_t begin = writer->Size();
            const HRESULT written = piece.object->SaveToXML(kMode, writer, kPageNumber);
            const bool leftOpen = writer->CloseOpenTag();
            const size_t end = writer->Size();
            // Its text is kept only when it stands alone: it starts an
            // element (which ends any tag open before it), ends every
            // element it starts and writes no fill that a later object
            // would then leave out.
            if (SDBrushHelper::AnyBrushSaved()) {
                SDBrushHelper::BeginSaveSVG();
            } else if (written == S_OK && !leftOpen && end > begin + 1) {
                piece.begin = base + begin;
                piece.end = base + end;
                kept.push_back(index);
            }
        }
        if (count % 32 == 0 && slice.elapsed() >= ms)
            break;
    }
    SDBrushHelper::EndSaveSVG();
    const CAtlStringA text = writer->get_output();
    m_Text.append(text.GetString(), size_t(text.GetLength()));
    // An object whose text does not open an element is written at the end.
    for (const size_t i : kept) {
        const char* at = m_Text.data() + m_Taken[i].begin;
        if (at[0] != '<' || at[1] == '/')
            m_Taken[i].begin = m_Taken[i].end = 0;
    }
    return IsSliced();
}

HRESULT CSlicedPageText::Finish(std::string& text)
{
    m_nReused = 0;
    std::unordered_set<IAnnotation4Base*> changed;
    bool trusted = !m_bDistrusted;
    if (trusted) {
        // Objects that came or changed since the start are written anew;
        // the page's own list tells which.
        CPageChanges::Sorted sorted;
        using Kind = CPageChanges::Kind;
        trusted = m_pModel->Changes().SortedSince(m_nRevision, sorted,
                                                  {Kind::Left, Kind::Order, Kind::Page, Kind::Protected}) &&
                  !sorted.other;
        for (const std::vector<ANNOTATION_ID>* ids : {&sorted.entered, &sorted.changed}) {
            for (size_t i = 0; trusted && i < ids->size(); ++i) {
                CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList((*ids)[i]);
                // An object the page no longer knows may have changed on
                // its way out.
                trusted = object != nullptr;
                changed.insert(object.p);
            }
        }
    }

    boost::shared_ptr<CTemplateInfo> form;
    if (FAILED(m_pModel->GetTemplateInfoFromPage(&form)) || !form)
        return E_FAIL;
    CComPtr<CPieceWriter> writer = NewWriter();
    // Where in the writer's text each piece made earlier goes.
    std::vector<std::pair<size_t, const Piece*>> inserts;
    size_t cursor = 0, matched = 0;
    const auto each = [&](IORVELXMLWriter* out, IAnnotation4Base* object) -> HRESULT {
        const Piece* piece = nullptr;
        if (trusted && changed.count(object) == 0) {
            if (cursor < m_Taken.size() && m_Taken[cursor].object == object) {
                piece = &m_Taken[cursor++];
                ++matched;
            } else if (matched < m_Taken.size()) {
                // The order changed, or objects went: found by the object.
                if (m_Index.empty())
                    for (size_t i = 0; i < m_Taken.size(); ++i)
                        m_Index.emplace(m_Taken[i].object.p, i);
                const auto found = m_Index.find(object);
                if (found != m_Index.end()) {
                    piece = &m_Taken[found->second];
                    cursor = found->second + 1;
                    ++matched;
                }
            }
        }
        if (piece == nullptr || piece->end == piece->begin)
            return object->SaveToXML(kMode, out, kPageNumber);
        writer->CloseOpenTag();
        inserts.emplace_back(writer->Size(), piece);
        return S_OK;
    };
    HRESULT result = form->WritePageToXML(writer, kMode, kPageNumber, each);
    if (FAILED(result))
        return result;
    const CAtlStringA made = writer->get_output();
    size_t length = size_t(made.GetLength());
    for (const auto& insert : inserts)
        length += insert.second->end - insert.second->begin;
    text.clear();
    text.reserve(length);
    size_t at = 0;
    for (const auto& insert : inserts) {
        text.append(made.GetString() + at, insert.first - at);
        text.append(m_Text, insert.second->begin, insert.second->end - insert.second->begin);
        at = insert.first;
    }
    text.append(made.GetString() + at, size_t(made.GetLength()) - at);
    m_nReused = inserts.size();
    return S_OK;
}
