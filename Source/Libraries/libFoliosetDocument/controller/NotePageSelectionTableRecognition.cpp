// Turning selected objects into structured ones: a hand-drawn table becomes
// a table object holding what was written in its cells, numbers written in
// a graph table's cells become text, and a 2D graph and its graph table are
// made from each other.
#include "NotePageSelection.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "IORVELInkRecognizer.h"
#include "ITableRecognizer.h"
#include "IToolManager.h"
#include "UndoRedoManager.h"
#include "MathUtilities.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TextSpansLinux.h"
#include "VOInkRecognizer.h"
#include "annotationhelper.h"
#include "FontInfoProp.h"

using namespace PageObjects;

namespace {

const int kLockInPlace = 30;
const tagUNDOREDOTYPE kUndoTableRecognition = tagUNDOREDOTYPE(63);
const ANNOTATION_TYPE kGraphTable = ANNOTATION_TYPE(29);
const float kPageWidth = 800.0f;
const PROPERTYID kFont = 28;

// A working-folder manager handed on without being owned.
boost::shared_ptr<ITempFileManager> Unowned(ITempFileManager* files)
{
    return boost::shared_ptr<ITempFileManager>(files, [](ITempFileManager*) {});
}

bool IsGroup(IAnnotation4Base* object)
{
    return ListOf(object) != nullptr;
}

// The flattened members of a group.
std::vector<CComPtr<IAnnotation4Base>> MembersOf(IAnnotation4Base* group, ITempFileManager* files)
{
    std::vector<CComPtr<IAnnotation4Base>> members;
    CComPtr<IAnnotation4List> list = CreateCollectionObject(files);
    CAnnotationManipulator::QueryAllSubAnnotations(group, list, true);
    for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i)
        members.push_back(list->GetSubAnnotationByIndex(i));
    return members;
}

// How a drawn table takes in the selected objects: which parts go into
// which cell, what lies outside, and which selected objects the table used.
class CTablePlacement
{
public:
    CTablePlacement(IAnnotation4Table* table, ITableRecognizer* recognizer, ITempFileManager* files)
        : m_table(table), m_recognizer(recognizer), m_files(files)
    {
    }

    int CellOf(IAnnotation4Base* object) const
    {
        return m_table->FindCell(CAnnotationManipulator::GetAnnotationCenter(object));
    }

    bool IsOutlineStroke(IAnnotation4Base* object) const
    {
        if (m_recognizer == nullptr)
            return false;
        CComPtr<IAnnotation4Base> held(object);
        return m_recognizer->CanBeRecognizeAsOutline(held);
    }

    // Sorts one selected object by where its parts lie.
    void Classify(unsigned index, IAnnotation4Base* object)
    {
        const bool outlineInk = CAnnotationManipulator::CanRecognizedAsTableOutLine(object);
        if (IsGroup(object)) {
            m_members[index] = MembersOf(object, m_files);
            bool inCell = false;
            for (size_t m = 0; m < m_members[index].size(); ++m) {
                IAnnotation4Base* member = m_members[index][m];
                const bool outline = IsOutlineStroke(member);
                if (outlineInk && outline) {
                    m_used.insert(index);
                    continue;
                }
                const int cell = CellOf(member);
                if (cell == -1) {
                    m_outsideMembers.emplace(index, m);
                } else {
                    m_cellEntries.emplace(cell, index);
                    inCell = true;
                }
            }
            if (inCell)
                m_used.insert(index);
            return;
        }
        if (outlineInk) {
            // The grid's own strokes are used up; strokes beside it stay.
            if (IsOutlineStroke(object))
                m_used.insert(index);
            return;
        }
        const int cell = CellOf(object);
        if (cell != -1) {
            m_cellEntries.emplace(cell, index);
            m_used.insert(index);
        }
    }

    // Copies of the parts of one selected object that belong in the cell.
    void CopyPartsInCell(int cell, unsigned index, IAnnotation4Base* object, bool crowded,
                         CAnnotationArray& copies) const
    {
        auto members = m_members.find(index);
        if (members == m_members.end()) {
            if (!(crowded && IsOutlineStroke(object)))
                copies.Add(CAnnotationManipulator::CloneAnnotation(object, m_files));
            return;
        }
        for (const CComPtr<IAnnotation4Base>& member : members->second)
            if (CellOf(member) == cell && !IsOutlineStroke(member))
                copies.Add(CAnnotationManipulator::CloneAnnotation(member, m_files));
    }

    std::vector<unsigned> ObjectsInCell(int cell) const
    {
        std::vector<unsigned> indexes;
        auto range = m_cellEntries.equal_range(cell);
        for (auto it = range.first; it != range.second; ++it)
            if (std::find(indexes.begin(), indexes.end(), it->second) == indexes.end())
                indexes.push_back(it->second);
        return indexes;
    }

    std::vector<CComPtr<IAnnotation4Base>> OutsideMembers(unsigned index) const
    {
        std::vector<CComPtr<IAnnotation4Base>> outside;
        auto members = m_members.find(index);
        auto range = m_outsideMembers.equal_range(index);
        for (auto it = range.first; members != m_members.end() && it != range.second; ++it)
            outside.push_back(members->second[it->second]);
        return outside;
    }

    bool HasCellEntries() const { return !m_cellEntries.empty(); }
    bool IsUsed(unsigned index) const { return m_used.count(index) != 0; }

private:
    IAnnotation4Table* m_table;
    ITableRecognizer* m_recognizer;
    ITempFileManager* m_files;
    std::multimap<int, unsigned> m_cellEntries;
    std::multimap<unsigned, size_t> m_outsideMembers;
    std::map<unsigned, std::vector<CComPtr<IAnnotation4Base>>> m_members;
    std::set<unsigned> m_used;
};

// The look-alike characters a handwritten number is read as, in the order
// they are replaced.
const struct {
    wchar_t from;
    wchar_t to;
} kDigitLookAlikes[] = {{L'I', L'1'}, {L'|', L'1'},     {L'l', L'1'}, {0x0399, L'1'}, {0x039F, L'0'}, {0x0627, L'1'},
                        {L'o', L'0'}, {L'/', L'1'},     {L'(', L'1'}, {L')', L'1'},   {L'O', L'0'},   {L'q', L'9'},
                        {L'g', L'9'}, {L'z', L'2'},     {L'Z', L'2'}, {L's', L'5'},   {L'S', L'5'},   {L'T', L'7'}};

CAtlString WithDigits(CAtlString text)
{
    for (const auto& pair : kDigitLookAlikes)
        text.Replace(pair.from, pair.to);
    return text;
}

} // namespace

bool CNotePageSelection::DoPlaceRecognizedTable(CComPtr<IAnnotation4Base>& tableObject,
                                                boost::shared_ptr<ITableRecognizer>& recognizer)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (IsTableSelection() || m_pController == nullptr)
        return false;
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(tableObject, UUID_IAnnotation4Table);
    if (table == nullptr)
        return false;
    table->SelfAdjust();
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    if (files == nullptr)
        return false;
    CUndoRedoManager* undo = m_pDocument->GetUndoRedoManager();
    const int command = undo ? undo->StartCommand(kUndoTableRecognition, POINTER_ID(-1), 0, CAtlString()) : 0;

    const PAGE_ID page = m_pController->GetUniquePageID();
    // Listed but not yet on the page: what its cells take takes no room
    // until the table comes on in the place of the ink it was made of.
    const ANNOTATION_ID tableId = m_pController->AddToMasterList(tableObject, true);

    CAtlArray<ANNOTATION_ID> selected;
    CopySelectedIds(selected);
    CTablePlacement placement(table, recognizer.get(), files);
    for (unsigned i = 0; i < selected.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pageModel->FindInMasterList(selected[i]);
        if (object != nullptr)
            placement.Classify(i, object);
    }

    if (placement.HasCellEntries()) {
        for (int cell = 0; cell < table->GetCellCount(); ++cell) {
            const std::vector<unsigned> inCell = placement.ObjectsInCell(cell);
            if (inCell.empty())
                continue;
            CAnnotationArray copies;
            for (unsigned index : inCell)
                placement.CopyPartsInCell(cell, index, m_pageModel->FindInMasterList(selected[index]),
                                          inCell.size() > 1, copies);
            CComPtr<IAnnotation4Base> content;
            if (inCell.size() == 1 && !IsGroup(m_pageModel->FindInMasterList(selected[inCell[0]]))) {
                content = copies.GetCount() ? copies[0] : CComPtr<IAnnotation4Base>();
            } else {
                CComPtr<IAnnotation4List> group = CreateCollectionObject(files);
                for (size_t c = 0; group != nullptr && c < copies.GetCount(); ++c)
                    group->InsertAnnotation(copies[c], -1);
                content = Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
            }
            if (content == nullptr)
                continue;
            m_pController->AddToMasterList(content, true);
            CAnnotationArray dropped;
            dropped.Add(content);
            CAtlArray<CTableDropUndo> records;
            CAtlArray<int> cells;
            table->DropAnnotationsAt(cell, dropped, records, &cells);
        }
    }

    // Only what the table used leaves the page: its grid strokes and the
    // objects copied into cells, each with its parts outside the grid put
    // back as objects of their own. Anything else stays where it was.
    CAtlArray<ANNOTATION_ID> leaving;
    std::vector<CNotePageModel::CForegroundEntry> coming{{tableId, CNotePageModel::kAtToolBoundary}};
    for (unsigned i = 0; i < selected.GetCount(); ++i) {
        if (!placement.IsUsed(i) || !ConfirmDeleteIfNecessary(selected[i]))
            continue;
        for (const CComPtr<IAnnotation4Base>& member : placement.OutsideMembers(i)) {
            CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(member, files);
            if (copy != nullptr)
                coming.push_back({m_pController->AddToMasterList(copy, true), CNotePageModel::kAtToolBoundary});
        }
        leaving.Add(selected[i]);
    }
    // The table and the parts outside it take the place of the ink as one
    // change, weighed as a whole before anything leaves: the page holds
    // about what it held. A refusal (told) leaves the ink where it was.
    const bool taken = SUCCEEDED(m_pageModel->CheckExchange(leaving, coming));
    for (size_t i = 0; taken && i < leaving.GetCount(); ++i)
        m_pController->RemoveFromForeground(leaving[i], POINTER_ID(-1));
    const bool placed =
        taken && SUCCEEDED(m_pController->AddToForeground(tableId, CNotePageModel::kAtToolBoundary, nullptr,
                                                           POINTER_ID(-1)));
    if (!placed) {
        if (undo)
            undo->FinishCommand(command, POINTER_ID(-1));
        return false;
    }
    m_pDocument->GetNotifier()->UserAnnotationCreated(page, tableId);
    for (size_t i = 1; i < coming.size(); ++i)
        if (FAILED(m_pController->AddToForeground(coming[i].id, coming[i].index, nullptr, POINTER_ID(-1))))
            break;

    UnselectAll(true);
    AddSelection(tableId, -1);
    if (undo)
        undo->FinishCommand(command, POINTER_ID(-1));
    return true;
}

bool CNotePageSelection::CanRecognizeContent2GraphTable()
{
    if (IsLockedSelection(kLockInPlace, false) || m_table == nullptr)
        return false;
    CComPtr<IAnnotation4Base> graphTable = Query<IAnnotation4Base>(m_table, UUID_IAnnotation4Base);
    if (graphTable == nullptr || graphTable->GetAnnotationType() != kGraphTable)
        return false;
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object == nullptr || object->GetAnnotationType() == ANNOTATION_TABLE ||
            object->GetAnnotationType() == kGraphTable)
            continue;
        std::vector<CComPtr<IAnnotation4Base>> parts;
        if (IsGroup(object))
            parts = MembersOf(object, files);
        else
            parts.push_back(object);
        for (const CComPtr<IAnnotation4Base>& part : parts)
            if (m_table->FindCell(CAnnotationManipulator::GetAnnotationCenter(part)) != -1 &&
                CAnnotationManipulator::HasOnlyPenAnnotations(part))
                return true;
    }
    return false;
}

HRESULT CNotePageSelection::DoGraphTableContentRecognition()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (pInkRecognizer_G == nullptr)
        pInkRecognizer_G = CreateMultiLanguageInkRecognizer(true);
    if (pInkRecognizer_G == nullptr)
        return E_FAIL;
    CComPtr<IAnnotation4Base> graphTable = Query<IAnnotation4Base>(m_table, UUID_IAnnotation4Base);
    if (graphTable == nullptr || graphTable->GetAnnotationType() != kGraphTable || m_pController == nullptr)
        return E_FAIL;
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    const ANNOTATION_ID graphTableId = IdOf(graphTable);

    // Copies of what was written in each cell, and who wrote it.
    std::map<int, CComPtr<IAnnotation4List>> writing;
    std::map<int, std::vector<ANNOTATION_ID>> writers;
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object == nullptr || object->GetAnnotationType() == ANNOTATION_TABLE ||
            object->GetAnnotationType() == kGraphTable)
            continue;
        const int cell = m_table->FindCell(CAnnotationManipulator::GetAnnotationCenter(object));
        if (cell == -1)
            continue;
        CComPtr<IAnnotation4List>& collection = writing[cell];
        if (collection == nullptr)
            collection = CreateCollectionObject(files);
        if (collection != nullptr)
            collection->InsertAnnotation(CAnnotationManipulator::CloneAnnotation(object, files), -1);
        writers[cell].push_back(GetIDAt(i));
    }

    std::vector<int> filled;
    for (const auto& entry : writing) {
        const int cell = entry.first;
        // The first two cells are the column headers.
        if (cell == 0 || cell == 1 || entry.second == nullptr)
            continue;
        CAtlArray<CAtlString> candidates;
        if (FAILED(CAnnotationManipulator::DoTextRecognitionOnAnnotation(
                Query<IAnnotation4Base>(entry.second, UUID_IAnnotation4Base), pInkRecognizer_G, candidates)))
            continue;
        CAtlString number;
        bool found = false;
        for (size_t c = 0; c < candidates.GetCount() && !found; ++c) {
            number = WithDigits(candidates[c]);
            found = CMathUtilities::IsNumericalString(number);
        }
        if (!found)
            continue;
        CFontInfoProp font(kFont);
        CComPtr<IAnnotation4Base> prototype =
            pGlobalToolManager ? pGlobalToolManager->CreateTextPrototype(Unowned(files)) : CComPtr<IAnnotation4Base>();
        if (prototype != nullptr)
            prototype->GetProperty(&font);
        CComPtr<IAnnotation4Base> text =
            CTextHelper::CreateTextAnnotation(number, &font.m_value, files, int(kPageWidth), 400, true);
        if (text == nullptr)
            continue;
        const ANNOTATION_ID textId = m_pController->AddToMasterList(text, true);
        if (FAILED(m_pController->ReplaceTableContent(graphTableId, textId, cell, true, m_pointerId)))
            continue;
        filled.push_back(cell);
    }
    for (int cell : filled)
        for (ANNOTATION_ID id : writers[cell])
            if (ConfirmDeleteIfNecessary(id))
                m_pController->RemoveFromForeground(id, m_pointerId);
    UnselectAll(true);
    return S_OK;
}

void CNotePageSelection::DoGenerateTable()
{
    if (GetCount() != 1)
        return;
    CComPtr<IAnnotation4Base> graph = GetAt(0);
    if (!CAnnotationManipulator::Is2DGraphAnnotation(graph))
        return;
    CComPtr<IAnnotation4Graph2D> settings = Query<IAnnotation4Graph2D>(graph, UUID_IAnnotation4Graph2D);
    // The graph keeps its scale while its data moves into the table.
    if (settings)
        settings->SetBoolSetting(L"AutoScaling", false);
    GenerateTable();
    if (settings)
        settings->SetBoolSetting(L"AutoScaling", true);
    InvalidateAnnotation(IdOf(graph));
}

void CNotePageSelection::GenerateTable()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CComPtr<IAnnotation4Base> graph = GetAt(0);
    if (!CAnnotationManipulator::Is2DGraphAnnotation(graph) || m_pController == nullptr)
        return;
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    const SizeF page(kPageWidth, float(m_pageModel->GetPageHeight()));
    CComPtr<IAnnotation4Base> table = CreateGraphTableAnnotation(Unowned(files), 2, 2);
    if (table == nullptr)
        return;
    CAnnotationManipulator::PositionAnnotationRelativeToLeftOrRight(graph, table, page);
    const ANNOTATION_ID tableId = m_pController->AddToMasterList(table, true);
    if (FAILED(m_pController->AddToForeground(tableId, CNotePageModel::kAtToolBoundary, nullptr, m_pointerId)))
        return;

    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(graph, files);
    const ANNOTATION_ID graphId = IdOf(graph);
    const ANNOTATION_ID copyId = copy != nullptr ? m_pController->AddToMasterList(copy, true) : -1;
    // The table stands only beside the graph it reads.
    if (copy == nullptr || FAILED(m_pController->ReplaceAnnotation(graphId, copyId, -1, true, m_pointerId))) {
        m_pController->RemoveFromForeground(tableId, m_pointerId);
        return;
    }

    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID pageId = m_pController->GetUniquePageID();
    CComPtr<IAnnotation4Base> connection = CAnnotationManipulator::Connect(copy, table);
    ANNOTATION_ID connectionId = -1;
    if (connection != nullptr) {
        connectionId = m_pController->AddToMasterList(connection, true);
        if (FAILED(m_pController->AddToForeground(connectionId, CNotePageModel::kAtToolBoundary, nullptr,
                                                  m_pointerId)))
            connectionId = -1;
    }
    RemoveSelection(graphId, -1);
    CAnnotationManipulator::GetDataFromConnections(copy);
    AddSelection(copyId, -1);
    for (ANNOTATION_ID id : {tableId, copyId, connectionId})
        if (id != -1)
            InvalidateAnnotation(id);
    notifier->UserAnnotationCreated(pageId, tableId);
    if (connectionId != -1)
        notifier->UserAnnotationCreated(pageId, connectionId);
}

void CNotePageSelection::DoGenerateGraph()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (GetCount() != 1 || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Base> table = GetAt(0);
    if (table == nullptr || table->GetAnnotationType() != kGraphTable)
        return;
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    CComPtr<IAnnotation4Base> graph = CreateAnnotationObject(ANNOTATION_GRAPH2D, files);
    if (graph == nullptr)
        return;
    graph->OffsetBoundingRect(10.0f, 10.0f);
    const SizeF page(kPageWidth, float(m_pageModel->GetPageHeight()));
    CAnnotationManipulator::PositionAnnotationRelativeToLeftOrRight(table, graph, page);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID pageId = m_pController->GetUniquePageID();
    const ANNOTATION_ID graphId = m_pController->AddToMasterList(graph, true);
    if (FAILED(m_pController->AddToForeground(graphId, CNotePageModel::kAtToolBoundary, nullptr, m_pointerId)))
        return;
    notifier->UserAnnotationCreated(pageId, graphId);
    CComPtr<IAnnotation4Base> connection = CAnnotationManipulator::Connect(table, graph);
    if (connection != nullptr) {
        const ANNOTATION_ID connectionId = m_pController->AddToMasterList(connection, true);
        if (SUCCEEDED(m_pController->AddToForeground(connectionId, CNotePageModel::kAtToolBoundary, nullptr,
                                                     m_pointerId)))
            notifier->UserAnnotationCreated(pageId, connectionId);
    }
    CAnnotationManipulator::DistributeDataToConnections(table, true);
    RemoveSelection(table);
}
