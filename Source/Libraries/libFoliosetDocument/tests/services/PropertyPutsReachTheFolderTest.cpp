// A property put straight on an object of a page, as a page script, a layer
// or an add-on puts it, with no command and no event: the page notes it
// where the object takes it, so the recovery folder is behind with a write
// due and a run killed after that write loses nothing. Reading, drawing and
// writing the page put nothing on it.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "IAnnotation4List.h"
#include "annotationhelper.h"
#include "CrashRecoveryFolders.h"
#include "DocumentFixtures.h"
#include "DrawPageHelper.h"
#include "FontInfoProp.h"
#include "GeneratedPageText.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IOpenTextEdit.h"
#include "IPageListModel.h"
#include "PageChanges.h"
#include "PageObjectProperties.h"
#include "RecoveryWriteTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "xmlannotation.h"

namespace property_puts_reach_the_folder {

CComPtr<IAnnotation4Base> Pen(float x, float y)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    for (int i = 0; i < 5; ++i)
        points.Add(PointF(x + 13.0f * i, y + 8.0f * i));
    pen->InitializeAnnotationFromVectorList(points);
    return CComPtr<IAnnotation4Base>(pen.p);
}

CComPtr<IAnnotation4Base> FromText(const std::string& xml)
{
    CComPtr<IAnnotation4Base> object;
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
    return object;
}

// The kinds of change noted for the object since the revision.
std::vector<CPageChanges::Kind> KindsNoted(INotePageModel& model, uint64_t since, ANNOTATION_ID id)
{
    std::vector<CPageChanges::Kind> kinds;
    model.Changes().Since(since, [&](const CPageChanges::Change& change) {
        if (change.id == id)
            kinds.push_back(change.kind);
    });
    return kinds;
}

// An edit open on a text of the page, which lends the text to a write as the
// text layer does: the text, hidden under the editor, shows for the write
// and is hidden again.
class CLendingEdit : public IOpenTextEdit
{
public:
    PAGE_ID EditedPage() const override { return page; }
    void WriteWithLiveText(const std::function<void()>& write) override
    {
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 255));
        write();
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0));
        ++lent;
    }
    PAGE_ID page;
    CComPtr<IAnnotation4Base> object;
    int lent = 0;
};

class PropertyPutsReachTheFolderTest : public TempRootFixture
{
protected:
    PropertyPutsReachTheFolderTest()
    {
        document.reset(new CWatchedDocument());
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        controller = document->GetPageListModel()->GetPageController(page);
        model = document->GetPageListModel()->GetPageModel(page);
    }

    ANNOTATION_ID Place(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(0)), S_OK);
        return id;
    }

    // A page of every kind the puts below reach: a stroke, a shape, a text,
    // a group of two strokes and a table holding a stroke in a cell.
    void FillPage()
    {
        pen = Place(Pen(20, 30));
        CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_SHAPE, document->GetTempFileManager());
        made->put_RawPosition(RectF(300, 40, 120, 80));
        shape = Place(made);
        const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
        CComPtr<IAnnotation4Base> note =
            CTextHelper::CreateTextAnnotation(L"note", &font, document->GetTempFileManager(), 100, 40, true);
        note->put_RawPosition(40, 300, 160, 340, true);
        text = Place(note);
        CAtlArray<ANNOTATION_ID> members, refused;
        members.Add(Place(Pen(400, 300)));
        members.Add(Place(Pen(450, 320)));
        member = members[1];
        ASSERT_EQ(controller->DoGroup(members, refused, POINTER_ID(-1), group), S_OK);
        table = Place(FromText("<g class=\"table\"><svg class=\"cell\" x=\"100\" y=\"500\" width=\"100\" "
                               "height=\"100\"><st_cellset/>" +
                               GeneratedPageText::Stroke(4) + "</svg></g>"));
        IAnnotation4Base* content = nullptr;
        CComPtr<IAnnotation4Table> grid =
            PageObjects::Query<IAnnotation4Table>(model->FindInMasterList(table), UUID_IAnnotation4Table);
        ASSERT_TRUE(grid && grid->GetCellContent(0, &content) && content != nullptr);
        inCell = PageObjects::IdOf(content);
        ASSERT_NE(inCell, -1) << "the cell's stroke is listed";
        document->Writer().WritePendingChanges();
    }

    QByteArray PageFile()
    {
        QFile file(QString::fromWCharArray(document->Writer().GetNameOfPageFile(page).GetFilePathString()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

public:
    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID page;
    boost::shared_ptr<INotePageController> controller;
    boost::shared_ptr<INotePageModel> model;
    ANNOTATION_ID pen = -1, shape = -1, text = -1, group = -1, member = -1, table = -1, inCell = -1;
};

// Each put straight on an object of the page, whatever the object's kind:
// the page notes the object's property, the folder is behind with a write
// due, and the write takes it. The same put again changes nothing and is
// not noted; a put through the page's route is noted once; a lock is noted
// as a mark, as ever.
TEST_F(PropertyPutsReachTheFolderTest, APropertyPutStraightOnAnObjectIsNotedAndWritten)
{
    FillPage();
    typedef PropertyPutsReachTheFolderTest T;
    const CFontInfo red(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0x0000FF);
    const struct {
        const char* change;
        ANNOTATION_ID T::*object;
        std::function<CAnnProp*()> record;
    } cases[] = {
        {"a stroke's colour", &T::pen, [] { return new CColorProp(PROPID_LINECOLOR, 0x00FF00); }},
        {"a stroke's transparency", &T::pen, [] { return new CLongProp(PROPID_TRANSPARENCY, 60); }},
        {"a stroke's thickness", &T::pen, [] { return new CLongProp(PROPID_LINETHICKNESS, 11); }},
        {"a shape mirrored", &T::shape, [] { return new CBoolProp(PROPID_FLIPHORIZONTAL, true); }},
        {"a shape's fill colour", &T::shape, [] { return new CColorProp(PROPID_FILLCOLOR, 0x0000FF); }},
        {"a shape's animation, as set_property puts it", &T::shape,
         [] { return new CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")); }},
        {"a text's font", &T::text, [red] { return new CFontInfoProp(28, red); }},
        {"a group's colour", &T::group, [] { return new CColorProp(PROPID_LINECOLOR, 0xFF0000); }},
        {"a group member's colour", &T::member, [] { return new CColorProp(PROPID_LINECOLOR, 0x00FFFF); }},
        {"a stroke's colour in a table's cell", &T::inCell, [] { return new CColorProp(PROPID_LINECOLOR, 0xFF00FF); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const ANNOTATION_ID id = this->*c.object;
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
        ASSERT_TRUE(object);
        // The folder follows the page before the put, whatever came before.
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(page), S_OK);
        ASSERT_FALSE(document->Writer().HasPendingWrite());
        ASSERT_TRUE(PageFile() == PageText(*model));
        const std::unique_ptr<CAnnProp> record(c.record());
        const uint64_t before = model->Changes().Revision();
        ASSERT_TRUE(SUCCEEDED(object->PutProperty(*record)));
        const std::vector<CPageChanges::Kind> kinds = KindsNoted(*model, before, id);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), CPageChanges::Kind::Property), 1)
            << "the put is noted once as the object's property";
        EXPECT_TRUE(PageFile() != PageText(*model)) << "the put changed nothing the page writes";
        EXPECT_TRUE(document->Writer().HasPendingWrite()) << "the folder is behind and no write is due";
        RunPendingWrite(document->Writer());
        EXPECT_TRUE(PageFile() == PageText(*model)) << "the write did not take the put";
    }
    // The same values put again leave the page as it was.
    uint64_t before = model->Changes().Revision();
    EXPECT_EQ(model->FindInMasterList(pen)->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00FF00)), S_OK);
    EXPECT_EQ(model->FindInMasterList(pen)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 60)), S_OK);
    EXPECT_EQ(model->FindInMasterList(shape)->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true)), S_OK);
    EXPECT_EQ(model->Changes().Revision(), before) << "the same values put again";
    EXPECT_FALSE(document->Writer().HasPendingWrite());
    // A put through the page's own route is noted once as well.
    before = model->Changes().Revision();
    ASSERT_EQ(controller->PutAnnotationProperty(pen, CColorProp(PROPID_LINECOLOR, 0x336699), nullptr, POINTER_ID(-1)),
              S_OK);
    EXPECT_EQ(KindsNoted(*model, before, pen), std::vector<CPageChanges::Kind>{CPageChanges::Kind::Property});
    EXPECT_EQ(model->Changes().Revision(), before + 1) << "one put, one change of the page";
    // A lock is noted as a mark, as ever.
    before = model->Changes().Revision();
    ASSERT_EQ(model->FindInMasterList(pen)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 28)), S_OK);
    EXPECT_EQ(KindsNoted(*model, before, pen), std::vector<CPageChanges::Kind>{CPageChanges::Kind::Marked});
}

// A group of the page takes a member straight, as a writing group takes the
// next stroke of its pen, or puts one in another's place, with nothing
// announced: the folder is behind with a write due, and the write takes the
// group as it is now, within its bounds or beyond them.
TEST_F(PropertyPutsReachTheFolderTest, AMemberAGroupTakesStraightReachesThePageFile)
{
    FillPage();
    const struct {
        const char* change;
        std::function<HRESULT(IAnnotation4List*, IAnnotation4Base*)> take;
        // Where the member comes: within the group's bounds, or beyond.
        float x, y;
    } cases[] = {
        {"taken in, within the group", [](IAnnotation4List* g, IAnnotation4Base* m) { return g->InsertAnnotation(m, -1); },
         420, 305},
        {"taken in, beyond the group", [](IAnnotation4List* g, IAnnotation4Base* m) { return g->InsertAnnotation(m, -1); },
         600, 600},
        {"put in another's place",
         [](IAnnotation4List* g, IAnnotation4Base* m) {
             return CAnnotationManipulator::ReplaceMember(g, g->GetSubAnnotationByIndex(0), m);
         },
         410, 310},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(page), S_OK);
        ASSERT_FALSE(document->Writer().HasPendingWrite());
        ASSERT_TRUE(PageFile() == PageText(*model));
        CComPtr<IAnnotation4List> members = PageObjects::ListOf(model->FindInMasterList(group));
        ASSERT_TRUE(members);
        CComPtr<IAnnotation4Base> stroke = Pen(c.x, c.y);
        controller->AddToMasterList(stroke, true);
        ASSERT_EQ(c.take(members, stroke), S_OK);
        EXPECT_TRUE(document->Writer().HasPendingWrite()) << "the folder is behind and no write is due";
        RunPendingWrite(document->Writer());
        EXPECT_TRUE(PageFile() == PageText(*model)) << "the write did not take the group's member";
        EXPECT_NE(PageFile().count("<polyline"), 0);
    }
}

// The teacher's run is killed a moment after a script coloured, mirrored
// and faded a stroke: the folder the next start offers holds all three.
TEST_F(PropertyPutsReachTheFolderTest, APutStraightOnAnObjectSurvivesAKill)
{
    document.reset();
    const pid_t child = fork();
    if (child == 0) {
        CWatchedDocument* killed = new CWatchedDocument();
        killed->InitializeNewEmptyFolioset();
        const PAGE_ID shown = killed->GetPageListModel()->GetIDFromIndex(0);
        killed->GetDocUIState()->SetCurrentPage(shown, true, false);
        boost::shared_ptr<INotePageController> page = killed->GetPageListModel()->GetPageController(shown);
        const ANNOTATION_ID id = page->AddToMasterList(Pen(20, 30), true);
        if (page->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(0)) != S_OK)
            _exit(1);
        RunPendingWrite(killed->Writer());
        CComPtr<IAnnotation4Base> stroke = killed->GetPageListModel()->GetPageModel(shown)->FindInMasterList(id);
        stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF));
        stroke->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
        stroke->PutProperty(CLongProp(PROPID_TRANSPARENCY, 51));
        RunPendingWrite(killed->Writer());
        _exit(0);
    }
    const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
    ASSERT_FALSE(folder.IsEmptyPath());
    boost::shared_ptr<IFoliosetDocument> recovered =
        OpenCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
    ASSERT_TRUE(recovered);
    CAnnotationArray objects;
    recovered->GetPageListModel()->GetPageModel(recovered->GetPageListModel()->GetIDFromIndex(0))->GetAnnotationArray(
        objects);
    ASSERT_EQ(objects.GetCount(), 1u);
    CColorProp colour(PROPID_LINECOLOR);
    CBoolProp mirrored(PROPID_FLIPHORIZONTAL);
    CLongProp alpha(PROPID_TRANSPARENCY);
    objects[0]->GetProperty(&colour);
    objects[0]->GetProperty(&mirrored);
    objects[0]->GetProperty(&alpha);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
    EXPECT_TRUE(mirrored.m_value);
    EXPECT_EQ(alpha.m_value, 51);
}

// Reading a page's objects, drawing the page and writing it, over and over,
// leave the page as it was: nothing is noted and no write comes of them,
// though a write turns a group's members and lends an open edit's text.
TEST_F(PropertyPutsReachTheFolderTest, AReadDrawnAndWrittenPageTellsNothing)
{
    FillPage();
    controller->PutRotation(group, 30.0f, POINTER_ID(-1), nullptr);
    CLendingEdit edit;
    edit.page = page;
    edit.object = model->FindInMasterList(text);
    // The text layer hides the text under its editor.
    ASSERT_EQ(edit.object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0)), S_OK);
    document->Writer().SetOpenTextEdit(&edit);
    struct Ended {
        CCrashRecovery& writer;
        CLendingEdit& edit;
        ~Ended() { writer.OpenTextEditEnded(&edit); }
    } ended{document->Writer(), edit};
    RunPendingWrite(document->Writer());
    const uint64_t before = model->Changes().Revision();
    for (int i = 0; i < 2; ++i) {
        CAnnotationArray objects;
        model->GetAnnotationArray(objects);
        for (size_t k = 0; k < objects.GetCount(); ++k) {
            for (PROPERTYID id : {PROPID_LINECOLOR, PROPID_TRANSPARENCY, PROPID_FLIPHORIZONTAL, PROPID_LOCKFLAGS}) {
                CLongProp number(id);
                CColorProp colour(id);
                CBoolProp flag(id);
                objects[k]->GetProperty(&number);
                objects[k]->GetProperty(&colour);
                objects[k]->GetProperty(&flag);
            }
            CAtlArray<tagPenPointF> points;
            objects[k]->GetAnnotationAsVectorList(true, points, false);
        }
        boost::shared_ptr<SDImage> canvas(new SDBitmap(800, 700));
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(canvas);
        ASSERT_TRUE(context);
        DrawPageHelper(context, false, false, objects, 0xFFFFFF, 700, nullptr, nullptr, nullptr, 1.0f);
        DrawPageHelper(context, true, true, objects, 0xFFFFFF, 700, nullptr, nullptr, nullptr, 0.25f);
        PageText(*model);
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(page), S_OK);
        // Typed into the edit: the timed write lends its text.
        document->Writer().NoteOpenTextChanged(page);
        document->Writer().WritePendingChanges();
    }
    EXPECT_GE(edit.lent, 2);
    EXPECT_EQ(model->Changes().Revision(), before);
    EXPECT_FALSE(document->Writer().HasPendingWrite()) << "a write came of reading, drawing or writing the page";
}

} // namespace property_puts_reach_the_folder
