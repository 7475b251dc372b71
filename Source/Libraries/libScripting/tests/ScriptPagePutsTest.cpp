// A page script changes page objects straight, with no command and no event:
// its property puts must still reach the page's list of changes, so that the
// recovery folder takes them, and a point the page refuses must not stay in
// the script's stroke.
#include "ApiScriptsTestSupport.h"

#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "CrashRecovery.h"
#include "NotePageModel.h"
#include "PageChanges.h"
#include "PageShapeCheck.h"
#include "RecoveryWriteTestSupport.h"
#include "ScriptingAccessors.h"
#include "ruby_core.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace script_page_puts {

using ScriptPagePutsTest = RubyTest;

CCrashRecovery& Writer()
{
    return recoveryWriter();
}

QByteArray PageFile(INotePageModel& page)
{
    QFile file(QString::fromWCharArray(Writer().GetNameOfPageFile(page.GetUniquePageID()).GetFilePathString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

CComPtr<IAnnotation4Base> Pen(size_t points, float x = 20.0f)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> list;
    for (size_t i = 0; i < points; ++i)
        list.Add(PointF(x + float(i % 500), 30.0f + float(i / 500)));
    EXPECT_EQ(pen->InitializeAnnotationFromVectorList(list), S_OK);
    return CComPtr<IAnnotation4Base>(pen.p);
}

CComPtr<IAnnotation4Base> Made(ANNOTATION_TYPE type)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(type, fakeHost().document->GetTempFileManager());
    object->put_RawPosition(RectF(200, 150, 120, 80));
    return object;
}

bool NotedProperty(INotePageModel& page, uint64_t since, ANNOTATION_ID id)
{
    bool noted = false;
    page.Changes().Since(since, [&](const CPageChanges::Change& change) {
        noted = noted || (change.kind == CPageChanges::Kind::Property && change.id == id);
    });
    return noted;
}

// Each property a script puts straight on an object of the page: the page
// notes it, the recovery folder is behind with a write due, and the write
// that comes takes it.
TEST_F(ScriptPagePutsTest, EveryPropertyAScriptPutsReachesThePageAndTheRecoveryFolder)
{
    QTemporaryDir pictures;
    const QString picture = pictures.path() + "/fill.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const std::string fill = "'" + picture.toStdString() + "'";
    const struct {
        const char* script;
        ANNOTATION_TYPE kind;
    } cases[] = {
        {"a.line_color = [1, 0, 0]", ANNOTATION_PEN},
        {"a.fill_color = [0, 1, 0, 128, 1]", ANNOTATION_SHAPE},
        {"a.transparency = 0.5", ANNOTATION_PEN},
        {"a.line_thickness = 9", ANNOTATION_PEN},
        {"a.line_dashstyle = 2", ANNOTATION_PEN},
        {"a.straightlineends = 3", ANNOTATION_STRAIGHTLINE},
        {"a.txt_image = PICTURE", ANNOTATION_SHAPE},
        {"a.mirror_horizontal!", ANNOTATION_SHAPE},
        {"a.mirror_vertical!", ANNOTATION_PEN},
        {"a.set_property({'mirrored_horizontal' => true})", ANNOTATION_PEN},
        {"a.set_property({'animation_type' => 'Spin', 'animation_speed' => 2})", ANNOTATION_SHAPE},
    };
    INotePageModel& page = *Page();
    for (const auto& c : cases) {
        std::string script = c.script;
        const size_t at = script.find("PICTURE");
        if (at != std::string::npos)
            script.replace(at, 7, fill);
        SCOPED_TRACE(script);
        page.EmptyModel();
        const ANNOTATION_ID id = AddObject(c.kind == ANNOTATION_PEN ? Pen(5) : Made(c.kind));
        Writer().WritePendingChanges();
        ASSERT_FALSE(Writer().HasPendingWrite());
        ASSERT_TRUE(PageFile(page) == PageText(page)) << "the folder follows before the script";
        const uint64_t before = page.Changes().Revision();

        EXPECT_EQ(Eval("a = Annotation.new(" + std::to_string(id) + "); " + script + "; :done"), ":done");
        EXPECT_TRUE(NotedProperty(page, before, id)) << "the page noted no property of the object";
        EXPECT_TRUE(PageFile(page) != PageText(page)) << "the script changed nothing the page writes";
        EXPECT_TRUE(Writer().HasPendingWrite()) << "the folder is behind and no write is due";
        RunPendingWrite(Writer());
        EXPECT_TRUE(PageFile(page) == PageText(page)) << "the write did not take the change";
    }
    page.EmptyModel();
}

// A page at its limit refuses a point more: the script's add_point raises
// with the page's reason, and neither the script's points nor the stroke's
// keep the point. A page with room takes it; what is no point is not kept.
TEST(ScriptPagePutsApiTest, APointThePageRefusesIsKeptNeitherByTheScriptNorByTheStroke)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        const PageShapeLimits limits;
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        // Ten points short of the limit, then a stroke of ten: the page is full.
        size_t held = 0;
        while (held + limits.mostPointsPerStroke <= limits.mostPointsPerPage - 10) {
            EXPECT_EQ(page->AddToForeground(page->AddToMasterList(Pen(limits.mostPointsPerStroke), true), 0xFFFFFFFFu),
                      S_OK);
            held += limits.mostPointsPerStroke;
        }
        const size_t rest = limits.mostPointsPerPage - 10 - held;
        if (rest > 0) {
            EXPECT_EQ(page->AddToForeground(page->AddToMasterList(Pen(rest), true), 0xFFFFFFFFu), S_OK);
        }
        CComPtr<IAnnotation4Base> stroke = Pen(10, 600.0f);
        const ANNOTATION_ID id = page->AddToMasterList(stroke, true);
        EXPECT_EQ(page->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        const auto points = [&] {
            CAtlArray<tagPenPointF> list;
            stroke->GetAnnotationAsVectorList(false, list, true);
            return list.GetCount();
        };
        evalInspect("$id = " + std::to_string(id));
        std::string problems = RunChecks({
            {"$l = Document.new.current_page.annotations.last; [$l.class, $l.annotation_id == $id, $l.points.size]",
             "[Line, true, 10]"},
            {"begin; $l.add_point([700, 700]); :kept; rescue RuntimeError => e; e.message; end",
             "\"the page has no room for the change\""},
            {"$l.points.size", "10"},
            {"Document.new.current_page.annotations.last.points.size", "10"},
        });
        if (points() != 10)
            problems += "the stroke holds " + std::to_string(points()) + " points, not 10\n";
        // A stroke taken off gives room: the point is taken.
        page->RemoveFromForeground(page->GetForegroundAnnotationByIndex(0));
        problems += RunChecks({
            {"$l.add_point([700, 700]).class", "Line"},
            {"$l.points.size", "11"},
            // Nor is what is no point kept.
            {"begin; $l.add_point(['left', 1]); :kept; rescue TypeError; $l.points.size; end", "11"},
        });
        if (points() != 11)
            problems += "with room, the stroke holds " + std::to_string(points()) + " points, not 11\n";
        return problems;
    });
}

// A point that would give a stroke more points than one may hold raises
// for that cause on a page with room, and neither the script's points nor
// the stroke's keep it.
TEST(ScriptPagePutsApiTest, APointPastWhatAStrokeMayHoldRaisesItsOwnCause)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        const PageShapeLimits limits;
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        CComPtr<IAnnotation4Base> stroke = Pen(limits.mostPointsPerStroke);
        const ANNOTATION_ID id = page->AddToMasterList(stroke, true);
        EXPECT_EQ(page->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        evalInspect("$id = " + std::to_string(id));
        std::string problems = RunChecks({
            {"$l = Document.new.current_page.annotations.last; $l.annotation_id == $id", "true"},
            {"begin; $l.add_point([700, 700]); :kept; rescue RuntimeError => e; e.message; end",
             "\"a pen stroke can hold at most 100000 points\""},
            {"$l.points.size", "100000"},
        });
        CAtlArray<tagPenPointF> list;
        stroke->GetAnnotationAsVectorList(false, list, true);
        if (list.GetCount() != limits.mostPointsPerStroke)
            problems += "the stroke holds " + std::to_string(list.GetCount()) + " points\n";
        return problems;
    });
}

// A point on a page kept as its file holds it raises for that cause, not as
// a page without room, and neither the script's points nor the stroke's
// keep it.
TEST(ScriptPagePutsApiTest, APointOnAPageKeptAsStoredRaisesItsOwnCause)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        CComPtr<IAnnotation4Base> stroke = Pen(10);
        const ANNOTATION_ID id = page->AddToMasterList(stroke, true);
        EXPECT_EQ(page->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        CNotePageModel* kept = dynamic_cast<CNotePageModel*>(page);
        if (kept == nullptr)
            return "the page is no page model";
        kept->KeepAsStored();
        evalInspect("$id = " + std::to_string(id));
        std::string problems = RunChecks({
            {"$l = Document.new.current_page.annotations.last; $l.annotation_id == $id", "true"},
            {"begin; $l.add_point([700, 700]); :kept; rescue RuntimeError => e; e.message; end",
             "\"the page is kept as its file holds it\""},
            {"$l.points.size", "10"},
        });
        CAtlArray<tagPenPointF> list;
        stroke->GetAnnotationAsVectorList(false, list, true);
        if (list.GetCount() != 10)
            problems += "the stroke holds " + std::to_string(list.GetCount()) + " points\n";
        return problems;
    });
}

} // namespace script_page_puts
