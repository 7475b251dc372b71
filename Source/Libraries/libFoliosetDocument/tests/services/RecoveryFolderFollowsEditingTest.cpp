// The recovery folder against a fresh write of the lesson, after every step
// of seeded random editing through the real document, page controllers and
// undo manager: once the writer has done what its timer does, every page
// file holds what writing its page now gives, the manifest and metadata.xml
// what writing them now gives, and the page the lesson was opened without
// stays as its file held it. A step that leaves the folder behind must leave
// a write due. Some steps change an object straight, as the layers and the
// add-on routes do, followed by what they announce; others change the page
// or an object with no word at all, as the page scripts and the window
// controls do; others try to change the page kept as stored, which refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "AtomicFileReplace.h"
#include "AutoUndoCommand.h"
#include "CrashRecovery.h"
#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "GeneratedPageText.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageExchangeStepsTestSupport.h"
#include "PageListController.h"
#include "PageObjectProperties.h"
#include "RecoveryWriteTestSupport.h"
#include "ScriptPutStepTestSupport.h"
#include "TableShadeProp.h"
#include "TemplateInfo.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "ziphelper.h"

namespace recovery_follows_editing {

const tagUNDOREDOTYPE kEdit = tagUNDOREDOTYPE(32);
const LONG kLocked = 28;

DWORD g_clock = 7000000;
DWORD Clock()
{
    return g_clock;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(missing)");
    return file.readAll();
}

QString Q(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString());
}

// The texts are the same but for numbers within a thousandth. Writing a
// turned group turns each member there and back, which moves the members'
// points in their last digits at every write.
bool SameBarNoise(const QByteArray& file, const QByteArray& fresh)
{
    if (file == fresh)
        return true;
    static const QRegularExpression number("-?[0-9]+(\\.[0-9]+)?");
    const QString a = QString::fromUtf8(file), b = QString::fromUtf8(fresh);
    QRegularExpressionMatchIterator x = number.globalMatch(a), y = number.globalMatch(b);
    int endA = 0, endB = 0;
    while (x.hasNext() && y.hasNext()) {
        const QRegularExpressionMatch m = x.next(), n = y.next();
        if (a.mid(endA, m.capturedStart() - endA) != b.mid(endB, n.capturedStart() - endB))
            return false;
        if (std::fabs(m.captured().toDouble() - n.captured().toDouble()) > 1e-3)
            return false;
        endA = m.capturedEnd();
        endB = n.capturedEnd();
    }
    return !x.hasNext() && !y.hasNext() && a.mid(endA) == b.mid(endB);
}

// Where the two texts part, for the failure message.
std::string FirstDifference(const QByteArray& file, const QByteArray& fresh)
{
    int at = 0;
    while (at < file.size() && at < fresh.size() && file[at] == fresh[at])
        ++at;
    const int from = std::max(0, at - 60);
    return "at byte " + std::to_string(at) + ": file \"" + file.mid(from, 140).toStdString() + "\" fresh \"" +
           fresh.mid(from, 140).toStdString() + "\"";
}

// A real document whose recovery writer is at hand.
class CFollowedDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    CCrashRecovery& Writer() { return dynamic_cast<CCrashRecovery&>(*GetCrashRecovery()); }
};

class RecoveryFolderFollowsEditingTest : public TempRootFixture, public ::testing::WithParamInterface<unsigned>
{
protected:
    RecoveryFolderFollowsEditingTest()
    {
        g_clock = 7000000;
        CNotePageController::SetTickSource(&Clock);
        // Thousands of writes: the folder need not reach the disk.
        AtomicFileReplace::SetScratchFolder(root.path().toStdString());
        const QString lesson = MakeLesson();
        document.reset(new CFollowedDocument(L"Untitled", &parent, L" ", L"", L"", -1));
        EXPECT_EQ(document->OpenFile(W(lesson), nullptr, true), S_OK);
        exchange.reset(new CExchangeSteps(
            *document, rng, [this](const CComPtr<IAnnotation4Base>& object) { return Keep(object); }, parent.pageFull));
        pages = document->GetRawPageListController();
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        kept = document->GetPageListModel()->GetIDFromIndex(1);
        EXPECT_TRUE(document->IsPageKeptAsStored(kept));
        keptLook = LookOf(kept);
        Show(PageAt(0));
    }
    ~RecoveryFolderFollowsEditingTest() override
    {
        document.reset();
        AtomicFileReplace::SetScratchFolder(std::string());
        CNotePageController::SetTickSource(nullptr);
    }

    CCrashRecovery& Writer() { return document->Writer(); }
    QString Folder() const { return Q(document->GetWorkingDirectory().GetDirectoryPathString()); }

    // Three pages with a stroke each; the second nested deeper than a page
    // may be, so that it opens as a page kept as its file holds it.
    QString MakeLesson()
    {
        const QString lesson = root.path() + "/lesson.folioset";
        {
            boost::shared_ptr<CFoliosetDocument> source =
                CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
            EXPECT_EQ(source->InitializeNewEmptyFolioset(), S_OK);
            const tagGROUPID first = source->GetGroupListModel()->GetGroupFromIndex(0);
            source->GetPageListController()->AddPageWithGroup(first, 0xFFFFFFFFu, false);
            source->GetPageListController()->AddPageWithGroup(first, 0xFFFFFFFFu, false);
            for (unsigned i = 0; i < 3; ++i) {
                boost::shared_ptr<INotePageController> page = source->GetPageListController()->GetPageController(
                    source->GetPageListModel()->GetIDFromIndex(i));
                EXPECT_EQ(page->AddToForeground(page->AddToMasterList(Pen(20.0f + 30 * i, 40.0f), true), 0xFFFFFFFFu, nullptr,
                                      POINTER_ID(0)), S_OK);
            }
            EXPECT_EQ(source->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
        }
        const QString unpacked = root.path() + "/unpacked";
        EXPECT_TRUE(CZipHelper::UnzipToFolder(W(lesson), W(unpacked)));
        stored = QByteArray::fromStdString(GeneratedPageText::Page(GeneratedPageText::Nested(6001)));
        PutFile(unpacked + "/page1.svg", stored);
        QFile::remove(lesson);
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(W(unpacked), W(lesson)));
        return lesson;
    }

    PAGE_ID PageAt(unsigned index) { return document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(index); }
    unsigned PageCount() { return document->GetGroupListModel()->GetGroup(group)->GetNumberOfPages(); }

    void Show(const PAGE_ID& page) { document->GetDocUIState()->SetCurrentPage(page, true, false); }

    // The shown page, which undo and redo may change.
    void FollowShownPage()
    {
        shown = document->GetDocUIState()->GetCurrentPage();
        controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(shown));
        model = controller ? controller->GetModel() : boost::shared_ptr<CNotePageModel>();
    }

    // A door's answer in a random step: the page may refuse, when it is full
    // or kept as stored.
    void Note(HRESULT answer) { refused = refused || FAILED(answer); }
    void Note(bool taken) { refused = refused || !taken; }
    bool refused = false;

    CComPtr<IAnnotation4Base> Keep(const CComPtr<IAnnotation4Base>& object)
    {
        made.push_back(object);
        return object;
    }

    CComPtr<IAnnotation4Base> Pen(float x, float y)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (int i = 0; i < 5; ++i)
            points.Add(PointF(x + 3.0f * i, y + 8.0f * i));
        pen->InitializeAnnotationFromVectorList(points);
        return Keep(CComPtr<IAnnotation4Base>(pen.p));
    }

    // A short stroke in the middle of that place.
    CComPtr<IAnnotation4Base> Dot(const RectF& place)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (int i = 0; i < 5; ++i)
            points.Add(PointF(place.X + place.Width * (0.4f + 0.05f * i), place.Y + place.Height * (0.4f + 0.05f * i)));
        pen->InitializeAnnotationFromVectorList(points);
        return Keep(CComPtr<IAnnotation4Base>(pen.p));
    }

    CComPtr<IAnnotation4Base> Shape()
    {
        CComPtr<IAnnotation4Base> shape = CreateAnnotationObject(ANNOTATION_SHAPE, document->GetTempFileManager());
        shape->put_RawPosition(RectF(float(rng() % 600), float(rng() % 900), float(20 + rng() % 100),
                                     float(20 + rng() % 100)));
        return Keep(shape);
    }

    CComPtr<IAnnotation4Base> Text()
    {
        const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
        CComPtr<IAnnotation4Base> text =
            CTextHelper::CreateTextAnnotation(L"note", &font, document->GetTempFileManager(), 100, 40, true);
        const float x = float(rng() % 600), y = float(rng() % 900);
        text->put_RawPosition(x, y, x + 120, y + 40, true);
        return Keep(text);
    }

    CComPtr<IAnnotation4Base> Table()
    {
        CComPtr<IAnnotation4Base> table;
        table.Attach(CAnnotationFactory::MakeTable(document->GetTempFileManager(), 2 + rng() % 2, 2 + rng() % 2));
        const float y = float(rng() % 800);
        table->put_RawPosition(20, y, 420, y + 120, true);
        return Keep(table);
    }

    ANNOTATION_ID Place(const CComPtr<IAnnotation4Base>& object)
    {
        CAutoUndoCommand command(document.get(), kEdit, 0);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        Note(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)));
        return id;
    }

    std::vector<ANNOTATION_ID> Foreground(ANNOTATION_TYPE type = ANNOTATION_TYPE(-1))
    {
        std::vector<ANNOTATION_ID> ids;
        for (unsigned i = 0; model && i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            // An id a redo brings back after a restore of the page may name
            // none; lookups pass over it.
            if (object == nullptr)
                continue;
            if (type == ANNOTATION_TYPE(-1) || object->GetAnnotationType() == type)
                ids.push_back(PageObjects::IdOf(object));
        }
        return ids;
    }

    ANNOTATION_ID Any(ANNOTATION_TYPE type = ANNOTATION_TYPE(-1))
    {
        const std::vector<ANNOTATION_ID> ids = Foreground(type);
        return ids.empty() ? -1 : ids[rng() % ids.size()];
    }

    CComPtr<IAnnotation4Base> Object(ANNOTATION_ID id) { return model->FindInMasterList(id); }

    // Two objects of the page grouped as Edit > Group groups them; the
    // group's id, or -1.
    ANNOTATION_ID GroupSome()
    {
        std::vector<ANNOTATION_ID> ids = Foreground();
        if (ids.size() < 2)
            return -1;
        std::shuffle(ids.begin(), ids.end(), rng);
        CAtlArray<ANNOTATION_ID> list, notGrouped;
        list.Add(ids[0]);
        list.Add(ids[1]);
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
        ANNOTATION_ID made = -1;
        return SUCCEEDED(controller->DoGroup(list, notGrouped, POINTER_ID(-1), made)) ? made : -1;
    }

    IAnnotation4Table* TableOf(ANNOTATION_ID id)
    {
        heldTable = PageObjects::Query<IAnnotation4Table>(Object(id), UUID_IAnnotation4Table);
        return heldTable.p;
    }

    // One random step; its name.
    std::string Step()
    {
        FollowShownPage();
        if (!controller)
            return "no page shown";
        const unsigned kind = rng() % 90;
        // Objects taken off and others put in their place, at the limit.
        if (kind >= 89)
            return exchange->Burst(*controller, stepWrong);
        if (kind >= 48)
            return Step();
        if (kind < 13)
            return ObjectStep(kind);
        if (kind < 17)
            return StraightStep(kind - 13);
        if (kind < 21)
            return TableOrInkStep(kind - 17);
        if (kind < 30)
            return PageStep(kind - 21);
        return UntoldStep(kind - 30);
    }

    // A burst of exchanges at the limit on a page that takes changes.
    std::string WeighedBurst()
    {
        FollowShownPage();
        for (unsigned i = 0; (!model || model->IsKeptAsStored()) && i < PageCount(); ++i) {
            Show(PageAt(i));
            FollowShownPage();
        }
        return controller ? exchange->Burst(*controller, stepWrong) : "no page shown";
    }

    // Changes with no event, as the page scripts, the window controls and a
    // dropped sound make them, and the doors a download, a drop and a
    // background come through; and changes tried on the page kept as stored.
    std::string UntoldStep(unsigned kind)
    {
        switch (kind) {
        case 0:
            model->BackupModel();
            return "backup_page";
        case 1:
            Note(model->RestoreModel());
            return "restore_page";
        case 2:
            Note(model->RestoreDelta());
            return "restore_delta";
        case 3:
            model->EmptyModel();
            return "clear_page!";
        case 4: {
            // Line#add_point on a stroke of the page.
            const ANNOTATION_ID id = Any(ANNOTATION_PEN);
            if (id == -1)
                return "add_point to nothing";
            CAtlArray<tagPenPointF> held;
            Object(id)->GetAnnotationAsVectorList(false, held, true);
            CAtlArray<PointF> points;
            for (size_t i = 0; i < held.GetCount(); ++i)
                points.Add(PointF(held[i].x, held[i].y));
            points.Add(PointF(float(rng() % 700), float(rng() % 900)));
            Object(id)->InitializeAnnotationFromVectorList(points);
            return "add_point";
        }
        case 5: {
            // Annotation#position=.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "position= of nothing";
            RectF rect;
            Object(id)->get_RawPosition(&rect);
            const float x = float(rng() % 600), y = float(rng() % 900);
            Object(id)->put_RawPosition(x, y, x + rect.Width, y + rect.Height, false);
            return "position=";
        }
        case 6: {
            // The window controls lock a widget, no command open, nothing said.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "lock nothing in place";
            CLongProp lock(PROPID_LOCKFLAGS, 0);
            Object(id)->GetProperty(&lock);
            Object(id)->PutProperty(CLongProp(PROPID_LOCKFLAGS, lock.m_value != 0 ? 0 : kLocked));
            return "lock in place";
        }
        case 7: {
            // A sound dropped onto an object, announced without a command.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "sound on nothing";
            CStringProp before(PROPID_SOUND);
            Object(id)->GetProperty(&before);
            const CStringProp after(PROPID_SOUND, rng() % 2 ? L"sound.mp3" : L"other.mp3");
            Object(id)->PutProperty(after);
            document->GetNotifier()->PropertyChanged(shown, id, &before, &after, POINTER_ID(-1));
            return "sound dropped on";
        }
        case 8: {
            // A stroke that came without points, filled in after it came.
            CComPtr<CoAnnotationPen> pen;
            pen.Attach(new CoAnnotationPen(nullptr));
            Place(Keep(CComPtr<IAnnotation4Base>(pen.p)));
            CAtlArray<PointF> points;
            for (int i = 0; i < 4; ++i)
                points.Add(PointF(float(rng() % 700), float(rng() % 900)));
            pen->InitializeAnnotationFromVectorList(points);
            return "a stroke filled in after it came";
        }
        case 9: {
            // A gallery background, a page form's protected layer.
            CAutoUndoCommand command(document.get(), kEdit, 0);
            if (rng() % 2)
                Note(controller->SetProtectedRepeatingPattern(Pen(float(rng() % 500), float(rng() % 900))));
            else
                Note(controller->SetProtectedNonRepeatingPattern(Pen(float(rng() % 500), float(rng() % 900))));
            return "protected pattern";
        }
        case 10: {
            // What a download brought, in its placeholder's place.
            const ANNOTATION_ID placeholder = Place(Shape());
            Note(controller->SubstituteAnnotation(placeholder, Pen(float(rng() % 500), float(rng() % 900))));
            return "download substituted";
        }
        case 12:
            // Page#set_page_script, straight to the model.
            Note(model->SetPageScript(rng() % 2 ? L"puts 1" : L"puts 2"));
            return "set_page_script";
        case 13: {
            // Page#put_annotations_order, no command open.
            std::vector<ANNOTATION_ID> ids = Foreground();
            std::shuffle(ids.begin(), ids.end(), rng);
            CAtlArray<ANNOTATION_ID> order;
            for (ANNOTATION_ID id : ids)
                order.Add(id);
            Note(controller->PutAnnotationOrder(order));
            return "put_annotations_order";
        }
        case 11: {
            // A stroke dropped into a table's cell.
            const ANNOTATION_ID id = Any(ANNOTATION_TYPE(15));
            if (id == -1)
                return "drop into no table";
            CComPtr<IAnnotation4Base> stroke = Pen(0, 0);
            controller->AddToMasterList(stroke, true);
            CAnnotationArray dropped;
            dropped.Add(stroke);
            RectF rect;
            Object(id)->get_RawPosition(&rect);
            CAtlArray<int> cells;
            Note(controller->DropOnTable(TableOf(id), PointF(rect.X + 5, rect.Y + 5), dropped, &cells,
                                         POINTER_ID(-1)));
            return "drop into a table cell";
        }
        case 14: {
            // A stroke put straight into a group on the page, as a writing
            // group takes the next stroke of its pen: listed as it was drawn,
            // a timed write in between, then only the group tells. Mostly
            // within the group, as the dot of an i, its bounds left as they were.
            // A page without a group gets one first.
            ANNOTATION_ID id = Any(ANNOTATION_COLLECTION);
            if (id == -1)
                id = GroupSome();
            CComPtr<IAnnotation4List> members = id == -1 ? CComPtr<IAnnotation4List>() : PageObjects::ListOf(Object(id));
            if (members == nullptr)
                return "join no group";
            RectF within;
            Object(id)->get_RawPosition(&within);
            CComPtr<IAnnotation4Base> stroke = rng() % 4 == 0 ? Pen(float(rng() % 500), float(rng() % 900))
                                                              : Dot(within);
            controller->AddToMasterList(stroke, true);
            Writer().WritePendingChanges();
            Note(members->InsertAnnotation(stroke, -1));
            return "a stroke joins a group on the page";
        }
        case 15: {
            // What a route changes on an object and then announces, the host's
            // undo off so that no command is open: a colour put straight, or a
            // table's shade, which is no property put the page hears.
            const ANNOTATION_ID table = Any(ANNOTATION_TYPE(15));
            if (table != -1 && rng() % 2) {
                CTableShadeProp before, after;
                Object(table)->GetProperty(&before);
                TableOf(table)->SetShow(rng() % 2 == 0);
                Object(table)->GetProperty(&after);
                document->GetNotifier()->PropertyChanged(shown, table, &before, &after, POINTER_ID(-1));
                return "shade announced";
            }
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "colour on nothing";
            CColorProp before(PROPID_LINECOLOR, 0);
            Object(id)->GetProperty(&before);
            const CColorProp after(PROPID_LINECOLOR, rng() % 2 ? 0xFF0000FFu : 0xFF00FF00u);
            Object(id)->PutProperty(after);
            document->GetNotifier()->PropertyChanged(shown, id, &before, &after, POINTER_ID(-1));
            return "colour announced";
        }
        case 16:
            // A property a page script puts, straight on the object.
            return PutAsAScript(Object(Any()), rng);
        default: {
            // The page kept as stored, changed by every route it has.
            if (!document->GetPageListModel()->IsValidPageID(kept))
                return "no kept page to change";
            auto keptPage = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(kept));
            EXPECT_EQ(keptPage->SetPageName(L"Renamed"), CNotePageModel::kKeptAsStored);
            EXPECT_EQ(keptPage->SetPageHeight(1500), CNotePageModel::kKeptAsStored);
            EXPECT_EQ(keptPage->SetBackgroundColor(0x00FF00), CNotePageModel::kKeptAsStored);
            EXPECT_EQ(keptPage->SetScreenCurtain(CRect(0, 0, 800, 200), 15, true), CNotePageModel::kKeptAsStored);
            EXPECT_EQ(keptPage->SetPageScript(L"puts 1"), CNotePageModel::kKeptAsStored);
            EXPECT_EQ(keptPage->AddToForeground(keptPage->AddToMasterList(Pen(10, 10), true),
                                                CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)),
                      CNotePageModel::kKeptAsStored);
            return "changes on the kept page";
        }
        }
    }

    // Objects put on, taken off and changed through the controller, and undo.
    std::string ObjectStep(unsigned kind)
    {
        switch (kind) {
        case 0:
            Place(Shape());
            return "add a shape";
        case 1:
            Place(Text());
            return "add a text";
        case 2:
            Place(Table());
            return "add a table";
        case 3: {
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "delete nothing";
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
            controller->RemoveFromForeground(id, POINTER_ID(-1));
            return "delete";
        }
        case 4: {
            std::vector<ANNOTATION_ID> ids = Foreground();
            if (ids.size() < 2)
                return "group nothing";
            std::shuffle(ids.begin(), ids.end(), rng);
            CAtlArray<ANNOTATION_ID> list, refused;
            for (size_t i = 0; i < std::min<size_t>(3, ids.size()); ++i)
                list.Add(ids[i]);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
            ANNOTATION_ID made = -1;
            if (FAILED(controller->DoGroup(list, refused, POINTER_ID(-1), made)))
                return "group refused";
            return "group";
        }
        case 5: {
            const ANNOTATION_ID id = Any(ANNOTATION_COLLECTION);
            if (id == -1)
                return "ungroup nothing";
            CAtlArray<ANNOTATION_ID> members;
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
            Note(controller->UngroupForegroundAnnotation(id, members, POINTER_ID(-1)));
            return "ungroup";
        }
        case 6:
        case 7:
            document->GetUndoRedoManager()->Undo();
            return "undo";
        case 8:
            document->GetUndoRedoManager()->Redo();
            return "redo";
        case 9: {
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "move nothing";
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->OffsetAnnotation(id, float(rng() % 80) - 40, float(rng() % 300) - 100, 1.0f,
                                         POINTER_ID(-1));
            return "move";
        }
        case 10: {
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "rotate nothing";
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(30), 0);
            controller->PutRotation(id, float(rng() % 90), POINTER_ID(-1), nullptr);
            return "rotate";
        }
        case 11: {
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "lock nothing";
            CLongProp lock(PROPID_LOCKFLAGS, 0);
            Object(id)->GetProperty(&lock);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(6), 0);
            controller->PutAnnotationProperty(id, CLongProp(PROPID_LOCKFLAGS, lock.m_value != 0 ? 0 : kLocked),
                                              nullptr, POINTER_ID(-1));
            return "lock";
        }
        case 12: {
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "link nothing";
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->PutAnnotationProperty(id, CStringProp(PROPID_LINK, rng() % 2 ? L"http://example.com/" : L""),
                                              nullptr, POINTER_ID(-1));
            return "link";
        }
        }
        return "";
    }

    // Objects changed straight, as the layers and add-on routes change them,
    // followed by what they announce.
    std::string StraightStep(unsigned kind)
    {
        CFoliosetNotifier* notifier = document->GetNotifier();
        switch (kind) {
        case 0: {
            // An add-on route moves the object itself and announces the move;
            // with the host's undo turned off no command is open.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "route move nothing";
            CComPtr<IAnnotation4Base> object = Object(id);
            RectF before, after;
            object->get_RawPosition(&before);
            after = before;
            after.X += float(rng() % 60) - 30;
            after.Width = std::max(5.0f, before.Width + float(rng() % 40) - 20);
            std::unique_ptr<CAutoUndoCommand> command(rng() % 2 ? new CAutoUndoCommand(document.get(), kEdit, 0)
                                                                : nullptr);
            object->put_RawPosition(after.X, after.Y, after.X + after.Width, after.Y + after.Height, true);
            object->get_RawPosition(&after);
            notifier->AnnotationMoved(shown, id, before, after, POINTER_ID(-1));
            model->NoteGeometryChanged(id);
            return command ? "route move" : "route move without undo";
        }
        case 1: {
            // The same route turns the object and announces the turn.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "route turn nothing";
            CComPtr<IAnnotation4Base> object = Object(id);
            const float before = object->get_Rotation();
            object->put_Rotation(float(rng() % 360), nullptr);
            const float after = object->get_Rotation();
            std::unique_ptr<CAutoUndoCommand> command(rng() % 2 ? new CAutoUndoCommand(document.get(), kEdit, 0)
                                                                : nullptr);
            if (after != before)
                notifier->AnnotationRotated(shown, id, before, after, POINTER_ID(-1), nullptr);
            return command ? "route turn" : "route turn without undo";
        }
        case 2: {
            // A layer ends an interaction by putting the property back and
            // then through the controller, in one command.
            const ANNOTATION_ID id = Any();
            if (id == -1)
                return "setting nothing";
            CComPtr<IAnnotation4Base> object = Object(id);
            CLongProp before(PROPID_TRANSPARENCY, 0);
            object->GetProperty(&before);
            const CLongProp now(PROPID_TRANSPARENCY, LONG(rng() % 200));
            object->PutProperty(now);
            CAutoUndoCommand command(document.get(), kEdit, 0);
            object->PutProperty(before);
            controller->PutAnnotationProperty(id, now, nullptr, POINTER_ID(-1));
            return "layer setting";
        }
        case 3: {
            // A layer changes the table straight and announces the change in
            // a command, as a touch that shows a hidden cell does.
            const ANNOTATION_ID id = Any(ANNOTATION_TYPE(15));
            if (id == -1)
                return "table shade nothing";
            CComPtr<IAnnotation4Base> object = Object(id);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(87), 1);
            CColorProp before(PROPID_LINECOLOR, 0), after(PROPID_LINECOLOR, ULONG(rng() % 0xFFFFFF));
            object->GetProperty(&before);
            object->PutProperty(after);
            notifier->PropertyChanged(shown, id, &before, &after, POINTER_ID(-1));
            return "table changed straight";
        }
        }
        return "";
    }

    // Table cells changed through the controller, writing and erasing.
    std::string TableOrInkStep(unsigned kind)
    {
        CFoliosetNotifier* notifier = document->GetNotifier();
        switch (kind) {
        case 0: {
            const ANNOTATION_ID id = Any(ANNOTATION_TYPE(15));
            if (id == -1)
                return "cell colour nothing";
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->SetCellFillColor(id, int(rng() % 4), ULONG(rng() % 0xFFFFFF));
            return "cell colour";
        }
        case 1: {
            const ANNOTATION_ID id = Any(ANNOTATION_TYPE(15));
            if (id == -1)
                return "cell layout nothing";
            IAnnotation4Table* table = TableOf(id);
            CAtlArray<int> cells;
            cells.Add(0);
            CAutoUndoCommand command(document.get(), kEdit, 0);
            switch (rng() % 3) {
            case 0:
                cells.Add(1);
                controller->MergeTableCells(table, cells);
                return "merge cells";
            case 1:
                controller->InsertTableRow(table, cells, true);
                return "insert a row";
            default:
                controller->MakeAllCellsSameSize(table);
                return "cells the same size";
            }
        }
        case 2: {
            // A quick burst of writing, each stroke put on the page as the
            // stroke layer puts it: the first starts a group, the next join
            // it. Half the bursts go on with the last one's writing after
            // the pause in which the timed write came.
            const bool goesOn = writing.page == shown && rng() % 2 == 0;
            if (!goesOn)
                writing = Writing{shown, PointF(float(rng() % 500), float(rng() % 900))};
            const unsigned strokes = 1 + rng() % 6;
            CUndoRedoManager* undo = document->GetUndoRedoManager();
            for (unsigned i = 0; i < strokes; ++i) {
                g_clock += 100;
                writing.at.X += 12.0f;
                const ANNOTATION_ID id = controller->AddToMasterList(Pen(writing.at.X, writing.at.Y), true);
                notifier->UserAnnotationCreated(shown, -1);
                const int command = undo->StartCommand(tagUNDOREDOTYPE(19), POINTER_ID(1), 0, CAtlString());
                controller->AddGroupableWritingToPage(id, POINTER_ID(1));
                undo->FinishCommand(command, POINTER_ID(1));
            }
            g_clock += 1500;
            return goesOn ? "writing goes on" : "writing burst";
        }
        case 3: {
            const float y = float(rng() % 900);
            Place(Pen(float(rng() % 500), y));
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
            controller->DoEraseCircleInForegroundList(PointF(float(rng() % 600), y + float(rng() % 40)), 12);
            controller->CleanupEraserMess(1.0f);
            return "erase";
        }
        }
        return "";
    }

    // The page's own attributes, and pages added, moved, deleted and shown.
    std::string PageStep(unsigned kind)
    {
        switch (kind) {
        case 0: {
            CAutoUndoCommand command(document.get(), kEdit, 0);
            Note(controller->SetPageName(rng() % 2 ? L"Renamed" : L"Other name"));
            return "rename the page";
        }
        case 1: {
            boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document->GetTempFileManager()));
            form->m_nPageHeight = 900;
            form->m_Annotations.Add(Shape());
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->PutPageFormOnPage(form);
            return "page form";
        }
        case 2: {
            CAutoUndoCommand command(document.get(), kEdit, 0);
            Note(controller->SetBackgroundColor(ULONG(rng() % 0xFFFFFF)));
            return "background";
        }
        case 3: {
            const PAGE_ID page = PageAt(rng() % PageCount());
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(40), 0);
            pages->MovePage(page, rng() % PageCount(), rng() % 2 == 0);
            return "reorder";
        }
        case 4: {
            if (PageCount() < 3)
                return "delete no page";
            const PAGE_ID page = PageAt(rng() % PageCount());
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(41), 0);
            pages->DeletePage(page);
            return page == kept ? "delete the kept page" : "delete a page";
        }
        case 5: {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(42), 0);
            pages->AddPageWithGroup(group, rng() % (PageCount() + 1), rng() % 2 == 0);
            return "add a page";
        }
        case 6:
            // The extend-page strip grows the page outside any command.
            Note(controller->SetPageHeight(std::min(controller->GetModel()->GetPageHeight() + 300, 6000)));
            return "extend the page";
        default: {
            const bool listed = document->GetPageListModel()->IsValidPageID(kept);
            const PAGE_ID page = listed && rng() % 4 == 0 ? kept : PageAt(rng() % PageCount());
            Show(page);
            return page == kept ? "show the kept page" : "page change";
        }
        }
    }

    // What the stand-in of the page kept as stored shows.
    std::string LookOf(const PAGE_ID& page)
    {
        boost::shared_ptr<INotePageModel> stand = document->GetPageListModel()->GetPageModel(page);
        if (!stand)
            return "(gone)";
        std::ostringstream look;
        CRect shade;
        const ULONG shadeType = stand->GetScreenCurtain(shade);
        look << Q(stand->GetPageName()).toStdString() << " " << stand->GetPageHeight() << " "
             << stand->GetBackgroundColor() << " " << shadeType << " " << Q(stand->GetPageScript()).toStdString()
             << " " << stand->GetForegroundAnnotationCount();
        return look.str();
    }

    // Every page file, the manifest and metadata.xml against a fresh write;
    // the first that differ.
    std::string Differences()
    {
        std::ostringstream out;
        // The stand-in takes nothing that its file would drop.
        if (document->GetPageListModel()->IsValidPageID(kept) && LookOf(kept) != keptLook)
            out << "the page kept as stored took a change: " << LookOf(kept) << " (was " << keptLook << "); ";
        CAtlArray<PAGE_ID> ids;
        document->GetPageListModel()->GetPageIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            const QByteArray file = Bytes(Folder() + "/" + Q(ids[i]));
            // The page kept as stored stays byte for byte as its file was.
            const bool asStored = document->IsPageKeptAsStored(ids[i]);
            const QByteArray fresh =
                asStored ? stored : PageText(*document->GetPageListModel()->GetPageModel(ids[i]));
            if (asStored ? file != fresh : !SameBarNoise(file, fresh))
                out << Q(ids[i]).toStdString() << (ids[i] == shown ? " (shown)" : "") << " "
                    << FirstDifference(file, fresh) << "; ";
        }
        QTemporaryDir again(root.path() + "/fresh-XXXXXX");
        if (FAILED(Writer().WriteDocumentFilesInto(COrvelDirectoryPath(W(again.path())))))
            return out.str() + "no fresh manifest; ";
        for (const char* name : {"imsmanifest.xml", "metadata.xml"}) {
            const QByteArray file = Bytes(Folder() + "/" + name), fresh = Bytes(again.path() + "/" + name);
            if (file != fresh)
                out << name << " " << FirstDifference(file, fresh) << "; ";
        }
        return out.str();
    }

    CAgreeingParent parent;
    boost::shared_ptr<CFollowedDocument> document;
    boost::shared_ptr<CPageListController> pages;
    tagGROUPID group;
    PAGE_ID kept, shown;
    QByteArray stored;
    std::string keptLook;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<CNotePageModel> model;
    CComPtr<IAnnotation4Table> heldTable;
    // Where the last burst of writing ended.
    struct Writing {
        PAGE_ID page;
        PointF at;
    } writing;
    std::vector<CComPtr<IAnnotation4Base>> made;
    std::mt19937 rng;
    std::unique_ptr<CExchangeSteps> exchange;
    // What an exchange step left that it should not have.
    std::string stepWrong;
};

// Each seed runs on a freshly opened lesson and stops at its first difference.
TEST_P(RecoveryFolderFollowsEditingTest, EveryFileOfTheFolderIsWhatAFreshWriteGivesAfterEachStep)
{
    const int kSteps = 300;
    rng.seed(GetParam());
    ASSERT_EQ(Differences(), "") << "the folder as opened";
    // Whatever the seed, its run meets one exchange at the limit that the
    // page takes only by counting off what goes.
    const int weighedAt = int(GetParam() * 37u % unsigned(kSteps / 2));
    std::string trail;
    for (int step = 0; step < kSteps; ++step) {
        const std::string name = step == weighedAt ? WeighedBurst() : Step();
        trail += name + ", ";
        if (!stepWrong.empty()) {
            ADD_FAILURE() << "seed " << GetParam() << " step " << step << " (" << name << "): " << stepWrong
                          << "\nsteps: " << trail;
            return;
        }
        const std::string behind = Differences();
        if (!behind.empty() && !Writer().HasPendingWrite()) {
            ADD_FAILURE() << "seed " << GetParam() << " step " << step << " (" << name
                          << "): the folder is behind and no write is due: " << behind << "\nsteps: " << trail;
            return;
        }
        // What the writer's timer does a moment after the change.
        Writer().WritePendingChanges();
        const std::string wrong = Differences();
        if (!wrong.empty()) {
            ADD_FAILURE() << "seed " << GetParam() << " step " << step << " (" << name << "): " << wrong
                          << "\nsteps: " << trail;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecoveryFolderFollowsEditingTest, ::testing::Range(1u, 13u));

} // namespace recovery_follows_editing
