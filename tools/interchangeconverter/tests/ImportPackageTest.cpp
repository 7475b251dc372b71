// The importer: content files read through the streaming reader into a
// saved lesson, which is opened again to see its pages, objects and links;
// packages made with the zip layer, good and hostile.
#include "ConverterProcess.h"
#include "ImportFixture.h"
#include "IAnnotation4List.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "ZipTestFiles.h"
#include "ziphelper.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>


namespace {

// The counts tell where each image went: "a" stands ahead of p1 and joins "b" on page 0, which
// gives 2, the empty p2 still takes a place of its own with 0, and "c" and "d" give 2 on the last.
TEST_F(ImportContent, PagesArriveInOrderAndObjectsBeforeTheFirstPageLandOnIt)
{
    SavedLesson lesson(Import(Image("a") + "<svg:page id=\"p1\">" + Image("b") + "</svg:page>" +
                              "<svg:page id=\"p2\"></svg:page><svg:page id=\"p3\">" + Image("c") + Image("d") +
                              "</svg:page>"));
    // The checks from here on index into the saved lesson, so a lesson that did not open has to
    // end the test and not just mark it failed.
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Pages(), 3u);
    EXPECT_EQ(lesson.Objects(0), 2u);
    EXPECT_EQ(lesson.Objects(1), 0u);
    EXPECT_EQ(lesson.Objects(2), 2u);
}

TEST_F(ImportContent, UnprefixedElementsAndSkippedSwitchAlternativesMakeNothing)
{
    // Three things could add an object here that should not: the image without the svg prefix, and
    // the switch making both alternatives. Either would raise the count from 2 to 3.
    SavedLesson lesson(Import("<image xlink:href=\"pic.png\" width=\"4\" height=\"4\"/>"
                              "<svg:switch>" + Image("first") + Image("second") + "</svg:switch>" + Image("after")));
    ASSERT_TRUE(lesson.opened);
    EXPECT_EQ(lesson.Objects(0), 2u) << "one alternative of the switch, and the image after it";
    // The first alternative is a whole group, and it closes as soon as "a" has been made: "b" in
    // the same group is passed over as well as "c" beside it, so 1 is expected and not 2.
    SavedLesson grouped(Import("<svg:switch><svg:g>" + Image("a") + Image("b") + "</svg:g>" + Image("c") +
                               "</svg:switch>"));
    ASSERT_TRUE(grouped.opened);
    EXPECT_EQ(grouped.Objects(0), 1u) << "an image ends the first alternative inside the group";
}

TEST_F(ImportContent, LinksBecomePageLinksAddressesOrStayAsWritten)
{
    // The five links ahead of p1 put their images on page 0 at indexes 0 to 4, in the order
    // written, and the Link checks rely on that order. The "#p3" link comes first of all, when
    // none of the pages has been read.
    const QString lesson = Import("<svg:a xlink:href=\"#p3\">" + Image("early") + "</svg:a>" +
                                  "<svg:a xlink:href=\"#nowhere\">" + Image("lost") + "</svg:a>" +
                                  "<svg:a xlink:href=\"http://example.org/x\">" + Image("web") + "</svg:a>" +
                                  "<svg:a xlink:href=\"file:///etc/passwd\">" + Image("scheme") + "</svg:a>" +
                                  "<svg:a>" + Image("bare") + "</svg:a>" +
                                  "<svg:page id=\"p1\"/><svg:page id=\"p2\"/><svg:page id=\"p3\">" +
                                  Image("target") + "</svg:page>" + "<svg:a xlink:href=\"#target\">" +
                                  Image("toobject") + "</svg:a>");
    SavedLesson saved(lesson);
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 5u);
    // The expected link is built from the name the lesson itself gave its third page. The id "p3"
    // exists just in the content file and does not appear in the link.
    const QString third = QString("page://") + QString(saved.Page(2));
    EXPECT_EQ(saved.Link(0, 0), third) << "a page defined later is found after the parse";
    // The unresolved "#nowhere" is offered as it stands; objects keep only
    // link kinds they know, so it leaves no link.
    EXPECT_EQ(saved.Link(0, 1), QString());
    // An address is kept letter for letter, with neither a page nor an attachment looked up for
    // it.
    EXPECT_EQ(saved.Link(0, 2), QString("http://example.org/x"));
    EXPECT_EQ(saved.Link(0, 3), QString("file:///etc/passwd")) << "a scheme text stays a link, never a file";
    EXPECT_EQ(saved.Link(0, 4), QString()) << "a link without a target takes none of the previous one";
    // The last link stands after the closing tag of p3, and its image still counts on that page:
    // content between or after pages goes to the page opened last. Together with "target" that
    // makes 2.
    ASSERT_EQ(saved.Objects(2), 2u);
    // The target named is an image, not a page, so the lookup has to go from the object's id to
    // the page that holds it. Here that is the page the linking image stands on itself.
    EXPECT_EQ(saved.Link(2, 1), third) << "a link to an object is a link to its page";
}

TEST_F(ImportContent, OnlyFilesOfThePackageBecomeAttachments)
{
    WriteFile(folder.filePath("notes.txt"), "lesson notes");
    // The file outside really exists and can be read, so a missing link below comes from where the
    // file lies and not from a failed open.
    QTemporaryDir outside;
    WriteFile(outside.filePath("secret.txt"), "secret");
    // The climb is one level up and down into the other temporary folder, which reaches the file
    // when both folders have the same parent.
    const QString up = QString("../") + QFileInfo(outside.path()).fileName() + "/secret.txt";
    SavedLesson saved(Import("<svg:a xlink:href=\"notes.txt\">" + Image("kept") + "</svg:a>" +
                             "<svg:a xlink:href=\"" + up + "\">" + Image("up") + "</svg:a>" +
                             "<svg:a xlink:href=\"" + outside.filePath("secret.txt") + "\">" + Image("abs") +
                             "</svg:a>"));
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 3u);
    // The link names the copy inside the lesson, under attachments, and no longer the file in the
    // source folder.
    EXPECT_EQ(saved.Link(0, 0), QString("file://attachments/notes.txt"));
    EXPECT_EQ(saved.Link(0, 1), QString());
    EXPECT_EQ(saved.Link(0, 2), QString());
    // The count is checked beside the links because a file could be taken into the lesson without
    // a link showing it. One id means that neither way of naming the outside file brought it in.
    CAtlArray<tagATTACHMENT_ID> ids;
    saved.document->GetAttachmentsModel()->GetAttachmentIDs(ids);
    EXPECT_EQ(ids.GetCount(), 1u);
}

TEST_F(ImportContent, ElementRecordsFindObjectsByTheirIdAsWritten)
{
    // Each record tries one way of writing its values: plain true and false words, a ref with a
    // leading "#", and "no" where true or false is usual.
    SavedLesson saved(Import(Image("a") + Image("b") + Image("c") +
                             "<iwb:element ref=\"a\" flip=\"both\" replicate=\"false\" locked=\"true\"/>"
                             "<iwb:element ref=\"#b\" locked=\"true\"/>"
                             "<iwb:element ref=\"c\" highlight=\"true\" locked=\"no\"/>"));
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 3u);
    struct Row { unsigned index; bool flipped, cloner; long lock, alpha; };
    // Row 1 expects no lock although its record says locked="true": the ref "#b" is compared as
    // written and does not match the id "b". In row 2 "no" does not lock, and highlight halves the
    // alpha, 255 to 127. In row 0 flip="both" sets both directions and the lock flags read 30.
    const Row rows[] = {{0, true, true, 30, 255}, {1, false, false, 0, 255}, {2, false, false, 0, 127}};
    for (const Row& row : rows) {
        CComPtr<IAnnotation4Base> object = saved.Object(0, row.index);
        // Each of these objects carries the id of the property it asks for, and GetProperty fills
        // in its m_value, so they are made afresh for every row.
        CBoolProp horizontal(PROPID_FLIPHORIZONTAL), vertical(PROPID_FLIPVERTICAL), cloner(PROPID_CLONER);
        CLongProp lock(PROPID_LOCKFLAGS), alpha(PROPID_TRANSPARENCY);
        object->GetProperty(&horizontal);
        object->GetProperty(&vertical);
        object->GetProperty(&cloner);
        object->GetProperty(&lock);
        object->GetProperty(&alpha);
        EXPECT_EQ(horizontal.m_value, row.flipped) << row.index;
        EXPECT_EQ(vertical.m_value, row.flipped) << row.index;
        EXPECT_EQ(cloner.m_value, row.cloner) << row.index << ": any replicate value is true";
        EXPECT_EQ(lock.m_value, row.lock) << row.index;
        EXPECT_NEAR(alpha.m_value, row.alpha, 1) << row.index << ": objects store alpha in their own steps";
    }
}

TEST_F(ImportContent, ABackgroundRecordMakesTheImageThePagesBackground)
{
    // The picture is placed at 10,20 to 50,50 in viewbox units; the vertical
    // scale of 800/600 makes it 40 by 40 page units at 10,26.7. Expected
    // places: a factor of the page height h and an offset, per edge.
    struct Edge { float ofHeight, offset; };
    // An edge is worked out as ofHeight * h + offset. With h = 600, for example, scaled-to-fit
    // gives left -300 + 400 = 100 and right 300 + 400 = 700, a square 600 wide around the middle
    // of the 800 wide page.
    struct Row { const char* posture; Edge left, top, right, bottom; bool repeating; };
    // Worked out, y0 is 26.7 and y1 is 66.7, and their difference is the 40 units of height. The
    // horizontal edges need no such step because their scale is 1.
    const float y0 = 20 * 800.0f / 600, y1 = 50 * 800.0f / 600;
    const Row rows[] = {
        {"", {0, 10}, {0, y0}, {0, 50}, {0, y1}, false},
        {" background-posture=\"stretched-to-fill\"", {0, 0}, {0, 0}, {0, 800}, {1, 0}, false},
        // A square on a wide page: as high as the page, centred across.
        {" background-posture=\"scaled-to-fit\"", {-0.5f, 400}, {0, 0}, {0.5f, 400}, {1, 0}, false},
        {" background-posture=\"repeated\"", {0, 10}, {0, y0}, {0, 50}, {0, y1}, true},
    };
    for (const Row& row : rows) {
        // The posture attribute, with its leading space, is put into the record as a whole, so the
        // first row leaves a record with nothing but background="true" and tests the default
        // placing.
        SavedLesson saved(Import(Image("bg") + Image("kept") +
                                 QString("<iwb:element ref=\"bg\" background=\"true\"%1/>").arg(row.posture)));
        ASSERT_TRUE(saved.opened) << row.posture;
        EXPECT_EQ(saved.Objects(0), 1u) << row.posture << ": the background leaves the foreground";
        const boost::shared_ptr<INotePageModel> model = saved.document->GetPageListModel()->GetPageModel(saved.Page(0));
        // The page height is read from the saved page and not written into the table, as the
        // stretched and fitted rows depend on it.
        const float h = static_cast<float>(model->GetPageHeight());
        CComPtr<IAnnotation4Base> pattern = model->GetProtectedNonRepeatingPattern();
        ASSERT_TRUE(pattern != nullptr) << row.posture;
        float left = 0, top = 0, right = 0, bottom = 0;
        // The position is compared within one unit on each edge, which leaves room for rounding
        // such as 26.7 on the way through the saved file.
        pattern->get_RawPosition(&left, &top, &right, &bottom);
        EXPECT_NEAR(left, row.left.ofHeight * h + row.left.offset, 1) << row.posture;
        EXPECT_NEAR(top, row.top.ofHeight * h + row.top.offset, 1) << row.posture;
        EXPECT_NEAR(right, row.right.ofHeight * h + row.right.offset, 1) << row.posture;
        EXPECT_NEAR(bottom, row.bottom.ofHeight * h + row.bottom.offset, 1) << row.posture;
        // The non-repeating pattern is expected in all four rows, the repeated one included. What
        // sets the repeated row apart is that a repeating pattern is there as well.
        EXPECT_EQ(model->GetProtectedRepeatingPattern() != nullptr, row.repeating) << row.posture;
    }
}

TEST_F(ImportContent, ALinkToASoundOfThePackageGivesTheObjectThatSound)
{
    // The text is no playable sound, so the import has to accept the file without decoding it.
    WriteFile(folder.filePath("tune.mp3"), "ID3 not really a tune");
    SavedLesson saved(Import("<svg:a xlink:href=\"tune.mp3\">" + Image("a") + "</svg:a>"));
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 1u);
    CStringProp sound(PROPID_SOUND);
    EXPECT_TRUE(SUCCEEDED(saved.Object(0, 0)->GetProperty(&sound)));
    // The check is just that some sound is set: the name under which the lesson stores it is not
    // fixed here.
    EXPECT_FALSE(QString(sound.m_value).isEmpty());
    EXPECT_EQ(saved.Link(0, 0), QString()) << "a sound, not a link";
}

TEST_F(ImportContent, AGroupRecordGroupsItsMembersAndSvgGroupsNothing)
{
    // The record picks "a" from inside the svg group and "c" from outside it. Three images less
    // the two grouped, plus the group itself, leave 2 objects.
    SavedLesson saved(Import("<svg:g>" + Image("a") + Image("b") + "</svg:g>" + Image("c") +
                             "<iwb:group><iwb:element ref=\"a\"/><iwb:element ref=\"c\"/></iwb:group>"));
    ASSERT_TRUE(saved.opened);
    EXPECT_EQ(saved.Objects(0), 2u) << "a group of two and the one left out";
}

// Three strokes of a stroke's most points grouped, beside two more: the
// page holds as many points as a page may, before and after the group, and
// arrives with the group and every stroke. The stroke that comes past that
// is left out, and named with its page; the next page arrives whole.
TEST_F(ImportContent, APageOfLongStrokesKeepsItsGroupAndNamesTheStrokeItHadNoRoomFor)
{
    const PageShapeLimits limits;
    const size_t most = limits.mostPointsPerStroke;
    // With 100000 points a stroke and 500000 a page, five strokes fill the page to the last point.
    // If either limit changes, the test stops here, before the counts below lose their meaning.
    ASSERT_EQ(limits.mostPointsPerPage, 5 * most) << "the page is filled by five longest strokes";
    // "f" has just 10 points but meets a full page. The group record comes after p2 has closed and
    // still has to find its members on the first page.
    SavedLesson saved(Import("<svg:page id=\"p1\">" + Polyline("a", most, 100) + Polyline("b", most, 150) +
                             Polyline("c", most, 200) + Polyline("d", most, 250) + Polyline("e", most, 300) +
                             Polyline("f", 10, 350) + "</svg:page><svg:page id=\"p2\">" + Polyline("g", 10, 100) +
                             "</svg:page><iwb:group><iwb:element ref=\"a\"/><iwb:element ref=\"b\"/>"
                             "<iwb:element ref=\"c\"/></iwb:group>"));
    // The 467 is the 350 given to Polyline times the vertical scale of 800/600, rounded. Comparing
    // the whole list also shows that none of the other six strokes was reported.
    EXPECT_EQ(leftOut, std::vector<std::string>{"page 1: a pen stroke 9 wide and 1 high, at 10 from the left and 467 "
                                                "from the top of a page 800 across, was left out: it does not fit on "
                                                "the page: a page holds at most 500000 points of pen strokes, and it "
                                                "would take this one past them"});
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Pages(), 2u);
    // Five strokes less the three grouped, plus the group, make 3.
    ASSERT_EQ(saved.Objects(0), 3u) << "the group and the two strokes beside it";
    // StrokePointsOf needs somewhere to put the longest stroke's length. The value is not checked
    // here.
    size_t longest = 0;
    // The count for the page reaches into the group: 300000 points inside it and 200000 beside it.
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*saved.document->GetPageListModel()->GetPageModel(saved.Page(0))),
              5 * most);
    CComPtr<IAnnotation4Base> group;
    // The group is looked for by its type, so the test does not depend on where in the page's
    // order it was put. If there is none the pointer stays null, and the assertion after the loop
    // stops the test before it is used.
    for (unsigned i = 0; i < 3; ++i)
        if (saved.Object(0, i)->GetAnnotationType() == ANNOTATION_COLLECTION)
            group = saved.Object(0, i);
    ASSERT_NE(group, nullptr);
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> members(group);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->GetCount(), 3u);
    EXPECT_EQ(CPagePointBudget::StrokePointsOf(group, longest), 3 * most);
    // The second page starts with its own room: the 10 points of "g" fit although the page before
    // it was full.
    EXPECT_EQ(saved.Objects(1), 1u);
}

// A group record that names an object twice groups it once: the page holds
// what it held, so even a page of 480000 points takes the group, and the
// lesson holds each stroke once.
TEST_F(ImportContent, AGroupRecordThatNamesAnObjectTwiceGroupsItOnce)
{
    // The second case is chosen so that a double count shows: 400000 beside, 50000 and 30000 make
    // 480000, which fits, while "b" counted twice would make 510000, past the 500000 a page may
    // hold.
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    const struct {
        const char* what;
        QString beside;
        unsigned strokesBeside;
    } cases[] = {
        {"a page with room", "", 0},
        {"a page of 480000 points",
         Polyline("p", most, 100) + Polyline("q", most, 150) + Polyline("r", most, 200) + Polyline("s", most, 250), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedLesson saved(Import(c.beside + Polyline("a", 50000, 300) + Polyline("b", 30000, 350) +
                                 "<iwb:group><iwb:element ref=\"a\"/><iwb:element ref=\"b\"/>"
                                 "<iwb:element ref=\"b\"/></iwb:group>"));
        // An empty list means that neither a stroke nor the group was turned away for lack of
        // room.
        EXPECT_EQ(leftOut, std::vector<std::string>{});
        ASSERT_TRUE(saved.opened);
        ASSERT_EQ(saved.Objects(0), c.strokesBeside + 1) << "the strokes beside and the group";
        // The group comes after the strokes beside it, so its index equals their number: 0 on the
        // page with room, 4 on the full one.
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> members(saved.Object(0, c.strokesBeside));
        ASSERT_TRUE(members);
        EXPECT_EQ(members->GetCount(), 2u);
        // The expected sums are 0 + 80000 and 400000 + 80000. A stroke left on the page as well as
        // in the group would push them higher.
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*saved.document->GetPageListModel()->GetPageModel(saved.Page(0))),
                  c.strokesBeside * most + 80000);
    }
}

// A group record takes only objects that stand on the page: a stroke an
// earlier record grouped, or one made background, stays where it is, so the
// lesson holds each stroke once.
TEST_F(ImportContent, AGroupRecordTakesOnlyObjectsThatStandOnThePage)
{
    // The lengths 50, 30 and 20 differ so that the sum tells which strokes are there. In the first
    // case they make 100, and "b" held by both groups would make 130. In the second "a" has left
    // for the background, and 30 + 20 make 50.
    const QString strokes = Polyline("a", 50, 300) + Polyline("b", 30, 350) + Polyline("c", 20, 400);
    const struct {
        const char* what;
        QString records;
        // One number for each object on the page, in page order: the members of a group, or 0 for
        // an object that is not one. {2, 1} says that the second record still makes a group, with
        // "c" alone in it.
        std::vector<unsigned> members;
        size_t points;
    } cases[] = {
        {"a stroke in two records",
         "<iwb:group><iwb:element ref=\"a\"/><iwb:element ref=\"b\"/></iwb:group>"
         "<iwb:group><iwb:element ref=\"b\"/><iwb:element ref=\"c\"/></iwb:group>",
         {2, 1}, 100},
        {"a background stroke in a record",
         "<iwb:group><iwb:element ref=\"a\" background=\"true\"/><iwb:element ref=\"b\"/>"
         "<iwb:element ref=\"c\"/></iwb:group>",
         {2}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedLesson saved(Import(strokes + c.records));
        ASSERT_TRUE(saved.opened);
        std::vector<unsigned> members;
        for (unsigned i = 0; i < saved.Objects(0); ++i) {
            // Asking an object that is no group for the list interface leaves the pointer null,
            // which is what the 0 below stands for.
            CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(saved.Object(0, i));
            members.push_back(group ? group->GetCount() : 0u);
        }
        EXPECT_EQ(members, c.members);
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*saved.document->GetPageListModel()->GetPageModel(saved.Page(0))),
                  c.points);
    }
}

// A link around a stroke the page has no room for goes with the stroke:
// none reaches the stroke read before it, whatever kind it is, and the
// sound and the attachment are never taken into the lesson.
TEST_F(ImportContent, AnObjectThePageRefusedTakesItsLinkWithIt)
{
    // Both files are present in the folder, so their absence from the lesson can be put down to
    // the refused stroke and not to a failed lookup.
    WriteFile(folder.filePath("tune.mp3"), "ID3 not really a tune");
    WriteFile(folder.filePath("notes.txt"), "lesson notes");
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    const auto linked = [](const char* href, const char* id) {
        return QString("<svg:a xlink:href=\"%1\">").arg(href) + Polyline(id, 10, 350) + "</svg:a>";
    };
    // The five long strokes use up the page's 500000 points, so each linked stroke of 10 points is
    // refused. "e" is the object read just before them and would be the first to receive a stray
    // link. "#p2" names a page not yet read, which tries the path that is settled after the parse.
    SavedLesson saved(Import("<svg:page id=\"p1\">" + Polyline("a", most, 100) + Polyline("b", most, 150) +
                             Polyline("c", most, 200) + Polyline("d", most, 250) + Polyline("e", most, 300) +
                             linked("http://example.org/", "web") + linked("tune.mp3", "sound") +
                             linked("notes.txt", "file") + linked("#p2", "later") +
                             "</svg:page><svg:page id=\"p2\">" + Polyline("g", 10, 100) + "</svg:page>"));
    EXPECT_EQ(leftOut.size(), 4u);
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 5u);
    // All five strokes are looked at, not just the last, for both a link and a sound.
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved.Link(0, i).toStdString(), "");
        CStringProp sound(PROPID_SOUND);
        saved.Object(0, i)->GetProperty(&sound);
        EXPECT_EQ(QString(sound.m_value).toStdString(), "");
    }
    // The attachment count covers notes.txt, which could end up in the lesson without an object
    // pointing to it.
    CAtlArray<tagATTACHMENT_ID> attachments;
    saved.document->GetAttachmentsModel()->GetAttachmentIDs(attachments);
    EXPECT_EQ(attachments.GetCount(), 0u);
}

// A link around an element that makes no object (its file is not in the
// package) is no one's: the object read before takes none of it, be it a
// link, a sound, an attachment or a page link resolved at the end.
TEST_F(ImportContent, ALinkAroundAnElementThatMadeNoObjectReachesNoEarlierObject)
{
    WriteFile(folder.filePath("tune.mp3"), "ID3 not really a tune");
    WriteFile(folder.filePath("notes.txt"), "lesson notes");
    // The link's target and the element's own file are separate arguments: the link targets can be
    // found, and it is the element's file that was never written.
    const auto linked = [](const char* href, const char* element, const char* file) {
        return QString("<svg:a xlink:href=\"%1\"><svg:%2 xlink:href=\"%3\" x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"
                       "</svg:a>")
            .arg(href, element, file);
    };
    // "kept" comes first so that there is an earlier object to receive a link wrongly. The four
    // links after it cover an address, a sound, an attachment and a page read later.
    SavedLesson saved(Import("<svg:page id=\"p1\">" + Image("kept") +
                             linked("http://example.org/", "image", "missing.png") +
                             linked("tune.mp3", "video", "missing.flv") + linked("notes.txt", "image", "gone.jpg") +
                             linked("#p2", "image", "none.gif") + "</svg:page><svg:page id=\"p2\"/>"));
    ASSERT_TRUE(saved.opened);
    // One object shows that none of the four elements was made, which the checks below take for
    // granted.
    ASSERT_EQ(saved.Objects(0), 1u);
    EXPECT_EQ(saved.Link(0, 0).toStdString(), "");
    CStringProp sound(PROPID_SOUND);
    saved.Object(0, 0)->GetProperty(&sound);
    EXPECT_EQ(QString(sound.m_value).toStdString(), "");
    CAtlArray<tagATTACHMENT_ID> attachments;
    saved.document->GetAttachmentsModel()->GetAttachmentIDs(attachments);
    EXPECT_EQ(attachments.GetCount(), 0u);
}

// A link around a rectangle and then an element that makes no object (a
// picture missing from the package, or a stroke the page refuses): the
// rectangle is the last object made inside it and takes the link, be it an
// address, a sound or a page link resolved at the end.
TEST_F(ImportContent, ALinkReachesTheLastObjectMadeInsideItWhenALaterElementMakesNone)
{
    WriteFile(folder.filePath("tune.mp3"), "ID3 not really a tune");
    const QString rect = "<svg:rect id=\"r\" x=\"10\" y=\"10\" width=\"50\" height=\"30\" fill=\"#ff0000\"/>";
    const QString missing = "<svg:image xlink:href=\"missing.png\" x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>";
    // One point more than a stroke may have: it is refused for its own length, however empty the
    // page is, so this case needs no strokes to fill the page first.
    const QString refused = Polyline("long", PageShapeLimits().mostPointsPerStroke + 1, 100);
    // The three outcomes are checked in different places: an address and a page link show in the
    // object's link, a sound in its sound property with the link left empty.
    enum Expect { kAddress, kSound, kPageLink };
    const struct {
        const char* href;
        QString after;
        Expect expect;
    } cases[] = {
        {"http://example.org/", missing, kAddress},
        {"tune.mp3", missing, kSound},
        {"#p2", missing, kPageLink},
        {"http://example.org/", refused, kAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.href) + (c.after == missing ? " around a missing picture" : " around a refused stroke"));
        // The rectangle and the element that fails share one link, in this order, so at the link's
        // end the last element read and the last object made are not the same.
        SavedLesson saved(Import(QString("<svg:page id=\"p1\"><svg:a xlink:href=\"%1\">").arg(c.href) + rect +
                                 c.after + "</svg:a></svg:page><svg:page id=\"p2\"/>"));
        ASSERT_TRUE(saved.opened);
        ASSERT_EQ(saved.Objects(0), 1u) << "only the rectangle was made";
        CStringProp sound(PROPID_SOUND);
        saved.Object(0, 0)->GetProperty(&sound);
        const QString link = saved.Link(0, 0);
        switch (c.expect) {
        case kAddress:
            EXPECT_EQ(link.toStdString(), "http://example.org/");
            break;
        case kSound:
            EXPECT_FALSE(QString(sound.m_value).isEmpty()) << "the rectangle plays the sound";
            EXPECT_EQ(link.toStdString(), "");
            break;
        case kPageLink:
            // The page opens after the link has closed, so the rectangle has to be remembered
            // until the pages are known.
            EXPECT_EQ(link.toStdString(), (QString("page://") + QString(saved.Page(1))).toStdString());
            break;
        }
    }
}

// A link in an alternative of a switch that is passed over reaches nothing:
// not the alternative's object read before it, with the previous link's
// text, when its end comes.
TEST_F(ImportContent, ALinkInASkippedAlternativeReachesNoObjectReadBeforeIt)
{
    // "b" is the switch's choice, and the link around "c" lies in what is passed over. The two
    // addresses differ so that a failure shows which link's text reached "b".
    SavedLesson saved(Import("<svg:a xlink:href=\"http://example.org/first\">" + Image("a") + "</svg:a><svg:switch>" +
                             Image("b") + "<svg:a xlink:href=\"http://example.org/second\">" + Image("c") +
                             "</svg:a></svg:switch>"));
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Objects(0), 2u) << "the first image and the switch's first alternative";
    EXPECT_EQ(saved.Link(0, 0).toStdString(), "http://example.org/first");
    EXPECT_EQ(saved.Link(0, 1).toStdString(), "") << "the switch's image stands outside every link";
}

// A link around a switch reaches the alternative the switch made, even
// when an alternative passed over holds a link of its own: that one's
// start and end are passed over together, be the outer link an address or
// a page link resolved at the end.
TEST_F(ImportContent, ALinkAroundASwitchReachesItsObjectPastALinkInAnAlternativePassedOver)
{
    // The two targets take different paths: the address can be set when the link ends, the page
    // link has to wait for p2.
    for (const char* href : {"http://example.org/outer", "#p2"}) {
        SCOPED_TRACE(href);
        // The inner link closes before the outer one does. If its end were handled while its start
        // was passed over, it would close the outer link early.
        SavedLesson saved(Import(QString("<svg:page id=\"p1\"><svg:a xlink:href=\"%1\"><svg:switch>").arg(href) +
                                 Image("b") + "<svg:a xlink:href=\"http://example.org/inner\">" + Image("c") +
                                 "</svg:a></svg:switch></svg:a></svg:page><svg:page id=\"p2\"/>"));
        ASSERT_TRUE(saved.opened);
        ASSERT_EQ(saved.Objects(0), 1u) << "the switch's first alternative";
        // The page's name is known once the lesson is open, so the expected text is worked out
        // here and not in the list of targets.
        const std::string expected = href[0] == '#' ? (QString("page://") + QString(saved.Page(1))).toStdString()
                                                    : std::string(href);
        EXPECT_EQ(saved.Link(0, 0).toStdString(), expected);
    }
}

// A stroke longer than one may be is left out wherever it stands, named
// with the page it was meant for as the lesson counts its pages, and for
// what it is: no page has room for it, however empty.
TEST_F(ImportContent, AStrokeLeftOutIsNamedWithThePageItWasMeantFor)
{
    // 100001 points, one past the limit that the expected text gives as 100000.
    const size_t tooLong = PageShapeLimits().mostPointsPerStroke + 1;
    const std::string tooLongWhy = "it has a pen stroke of more than 100000 points, more than one stroke can hold";
    // The 133 is the 100 given to Polyline times 800/600, rounded down from 133.3. It is the same
    // in all three cases, so just the page number in front changes.
    const std::string where =
        "a pen stroke 699 wide and 2 high, at 10 from the left and 133 from the top of a page 800 across, was left out: ";
    const struct {
        const char* what;
        QString body;
        std::string line;
    } cases[] = {
        {"with no page element", Polyline("long", tooLong, 100) + Polyline("short", 10, 200),
         "page 1: " + where + tooLongWhy},
        {"before the first page element",
         Polyline("long", tooLong, 100) + "<svg:page id=\"p1\">" + Polyline("short", 10, 200) + "</svg:page>",
         "page 1: " + where + tooLongWhy},
        {"on the second page",
         "<svg:page id=\"p1\">" + Polyline("short", 10, 200) + "</svg:page><svg:page id=\"p2\">" +
             Polyline("long", tooLong, 100) + "</svg:page>",
         "page 2: " + where + tooLongWhy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedLesson saved(Import(c.body));
        // The list holds the lines of the latest import alone, so each round expects exactly one.
        EXPECT_EQ(leftOut, std::vector<std::string>{c.line});
        ASSERT_TRUE(saved.opened);
        EXPECT_EQ(saved.Objects(0), 1u) << "the short stroke arrives";
    }
}

TEST_F(ImportContent, TheViewboxSetsTheScales)
{
    struct Row { const char* attributes; float x, y; };
    // Each scale is a size divided by the viewbox's. With no width or height given the expected
    // values are 800/800 and 800/600; with 800 and 400 over a viewbox of 400 by 400 they are 2 and
    // 1. The origin 5 5 has no effect, and "px" may follow either number. The spelling viewBox is
    // not read, and a viewbox of size zero falls back to 1 and so avoids a division by zero.
    const Row rows[] = {
        {"viewbox=\"0 0 800 600\"", 1.0f, 800.0f / 600},
        {"viewbox=\"5 5 400 400\" width=\"800px\" height=\"400\"", 2.0f, 1.0f},
        {"viewbox=\"0 0 400 400\" width=\"800\" height=\"400px\"", 2.0f, 1.0f},
        {"viewBox=\"0 0 400 400\"", 1.0f, 1.0f},
        {"viewbox=\"0 0 0 0\"", 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        // Each row writes the same file anew and reads it with a new importer, so no scale is
        // carried over from the row before.
        const QString xml = folder.filePath("scales.xml");
        WriteFile(xml, QString("<?xml version=\"1.0\"?><iwb><svg:svg %1></svg:svg></iwb>")
                           .arg(row.attributes).toUtf8());
        CParseIWBFile importer(Path(xml), Path(folder.filePath("s.folioset")));
        EXPECT_EQ(importer.Parse(Path(xml)), 0) << row.attributes;
        EXPECT_FLOAT_EQ(importer.GetHorizontalScale(), row.x) << row.attributes;
        EXPECT_FLOAT_EQ(importer.GetVerticalScale(), row.y) << row.attributes;
    }
}

TEST_F(ImportContent, MalformedXmlIsReportedAndWritesNothing)
{
    const QString xml = folder.filePath("bad.xml");
    // The page element is still open when iwb closes, so the fault shows up after reading has
    // already begun.
    WriteFile(xml, "<?xml version=\"1.0\"?><iwb><svg:page></iwb>");
    const QString lesson = folder.filePath("bad.folioset");
    CParseIWBFile importer(Path(xml), Path(lesson));
    // Parse returns an int, and E_INVALIDARG becomes a negative number in it, so callers can tell
    // it from the 0 of success.
    EXPECT_EQ(importer.Parse(Path(xml)), static_cast<int>(E_INVALIDARG));
    EXPECT_FALSE(QFile::exists(lesson));
}

// This needs no fixture and no files: the destination is worked out from the source's path alone,
// by changing its ending, and /x does not have to exist.
TEST(ImportDestination, AnEmptyDestinationIsTheSourceAsALesson)
{
    CParseIWBFile importer(COrvelFilePath(CAtlString(L"/x/lesson.iwb")), COrvelFilePath());
    EXPECT_EQ(QString(importer.GetDestination().GetFilePathString()), QString("/x/lesson.folioset"));
}

// Packages made with the zip layer from a folder.
class ImportPackage : public ImportContent
{
protected:
    // Packs whatever the content folder holds at the moment of the call, so a test can change the
    // folder and pack again under another name. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value; after a failure the path is still returned.
    QString Zip(const char* name)
    {
        const QString package = folder.filePath(name);
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(content.path())),
                                                Path(package)));
        return package;
    }
    // Passes on the importer's own result, 0 for success, so that tests can also look at the kind
    // of failure.
    int Convert(const QString& package, const QString& lesson)
    {
        CParseIWBFile importer(Path(package), Path(lesson));
        return importer.ParseZipFile();
    }
    // Kept apart from the folder that takes the packages and lessons, so that neither is packed
    // into the next package.
    QTemporaryDir content;
};

TEST_F(ImportPackage, APackageBecomesALessonAndLeavesNoWorkFolder)
{
    WriteFile(content.filePath("content.xml"), Document("<svg:page id=\"p\">" + Image("a") + "</svg:page>").toUtf8());
    WritePicture(content.filePath("pic.png"));
    // With no picture lying beside the package and the lesson, the object counted at the end has
    // to get its picture from the package.
    QFile::remove(folder.filePath("pic.png"));
    const QString lesson = folder.filePath("out.folioset");
    // The list is taken before the import and compared afterwards, as folders of that name may
    // already be in the temporary directory.
    const QStringList before = QDir(QDir::tempPath()).entryList(QStringList() << "iwbfilter*", QDir::Dirs);
    EXPECT_EQ(Convert(Zip("in.iwb"), lesson), 0);
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QStringList() << "iwbfilter*", QDir::Dirs), before);
    SavedLesson saved(lesson);
    ASSERT_TRUE(saved.opened);
    EXPECT_EQ(saved.Objects(0), 1u);
}

TEST_F(ImportPackage, FailuresAreReportedAndWriteNothing)
{
    // All three failures aim at this one path, so the single check at the end covers each of them.
    const QString lesson = folder.filePath("none.folioset");
    WriteFile(folder.filePath("notazip.iwb"), "this is no zip");
    EXPECT_NE(Convert(folder.filePath("notazip.iwb"), lesson), 0);
    // This package is a sound zip, and fails because it holds no content.xml.
    WriteFile(content.filePath("readme.txt"), "no content file");
    EXPECT_NE(Convert(Zip("noxml.iwb"), lesson), 0);
    // The content folder lives through the whole test, so the file of the last case has to go
    // before the next package is made.
    QFile::remove(content.filePath("readme.txt"));
    WriteFile(content.filePath("content.xml"), "<?xml version=\"1.0\"?><iwb><svg:svg>");
    // Less than 0 and not just unequal to 0: the reader's errors are negative, and this one has to
    // come through the unpacking step unchanged in sign.
    EXPECT_LT(Convert(Zip("broken.iwb"), lesson), 0) << "the reader's error comes back";
    EXPECT_FALSE(QFile::exists(lesson));
}

TEST_F(ImportPackage, APackageWithAnEntryThatLeadsOutsideItsFolderIsRefusedWhole)
{
    // The page itself is good and would import, so a refusal can be put down to the second entry
    // alone.
    const std::string page = Document("<svg:page id=\"p\"><svg:rect x=\"1\" y=\"1\" width=\"9\" "
                                      "height=\"9\"/></svg:page>").toStdString();
    // The target folder exists, so a file that was written there would be found by the check
    // below.
    QTemporaryDir inner;
    const std::string stray = QDir(inner.path()).filePath("stray.txt").toStdString();
    const std::string up = "../" + QFileInfo(inner.path()).fileName().toStdString() + "/stray.txt";
    // Three ways to leave the folder: a plain climb, a climb that starts behind a folder name, and
    // an absolute path.
    for (const std::string& name : {up, "images/../../" + up, stray}) {
        SCOPED_TRACE(name);
        const QString package = folder.filePath("hostile.iwb");
        // The package is written from a list of names and contents, as names like these could not
        // come from packing a real folder.
        ziptest::makeZip(package.toStdString(), {{"content.xml", page}, {name, "outside"}});
        const QString lesson = folder.filePath("hostile.folioset");
        EXPECT_NE(Convert(package, lesson), 0);
        EXPECT_FALSE(QFile::exists(lesson));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(stray)));
    }
}

// An entry of the saved lesson, empty when it has none of that name.
QByteArray LessonEntry(const QString& lesson, const QString& name)
{
    // Starts as null so that the free below does nothing when no buffer was handed out.
    BYTE* bytes = nullptr;
    DWORD size = 0;
    QByteArray data;
    // The bytes are copied into the array here, which is why the buffer can be freed before the
    // array is returned.
    if (CZipHelper::UnzipToMemory(Path(lesson), CAtlString(name), bytes, size))
        data = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    // The buffer belongs to the caller and is freed on both paths, whether the entry was found or
    // not.
    std::free(bytes);
    return data;
}

TEST_F(ImportPackage, EachPageKeepsItsOwnPictureWhenPicturesAreNamedAgain)
{
    // Each picture is used twice with the other one in between, so a mix-up between a picture's
    // first and second use puts the wrong one on a page.
    const QString pages[] = {"red", "blue", "red", "blue"};
    QString body;
    for (int i = 0; i < 4; ++i)
        body += QString("<svg:page id=\"p%1\"><svg:image xlink:href=\"images/%2.png\" x=\"1\" y=\"1\" width=\"9\" "
                        "height=\"9\"/></svg:page>").arg(i).arg(pages[i]);
    WriteFile(content.filePath("content.xml"), Document(body).toUtf8());
    // Saving an image does not create its folder, so this has to come first.
    ASSERT_TRUE(QDir(content.path()).mkpath("images"));
    // The pictures differ in size as well as in colour, so a swap shows up in both checks below.
    QImage red(8, 6, QImage::Format_RGB32), blue(5, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(red.save(content.filePath("images/red.png"), "PNG"));
    ASSERT_TRUE(blue.save(content.filePath("images/blue.png"), "PNG"));
    const QString lesson = folder.filePath("named.folioset");
    ASSERT_EQ(Convert(Zip("named.iwb"), lesson), 0);
    SavedLesson saved(lesson);
    ASSERT_TRUE(saved.opened);
    ASSERT_EQ(saved.Pages(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The name the lesson gives a page is also the name of its entry in the file, so the
        // page's text can be read directly, without going through the model.
        const QString page = QString::fromUtf8(LessonEntry(lesson, QString(saved.Page(i))));
        // The picture's entry name is taken from the page itself, so the test does not depend on
        // how the import names its pictures.
        const QRegularExpressionMatch link = QRegularExpression("xlink:href=\"([^\"]+)\"").match(page);
        ASSERT_TRUE(link.hasMatch()) << page.toStdString();
        // An entry that is missing or cannot be decoded gives a null image of size 0 by 0, which
        // the size check reports.
        const QImage picture = QImage::fromData(LessonEntry(lesson, link.captured(1)));
        const QImage& expected = i % 2 == 0 ? red : blue;
        EXPECT_EQ(picture.size(), expected.size());
        EXPECT_EQ(picture.pixel(0, 0), expected.pixel(0, 0));
        EXPECT_EQ(saved.Objects(i), 1u);
    }
}

TEST_F(ImportPackage, TheProgramImportsAPackageAndExportsItAgain)
{
    WriteFile(content.filePath("content.xml"),
              Document("<svg:page id=\"p1\">" + Image("a") + "</svg:page><svg:page id=\"p2\">" + Image("b") +
                       "</svg:page>").toUtf8());
    WritePicture(content.filePath("pic.png"));
    const QString lesson = folder.filePath("program.folioset");
    // This runs the built program as a process of its own, with the package and the lesson as its
    // two arguments, where the other tests call the importer directly.
    const ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {Zip("program.iwb"), lesson});
    // The exit code means something only if the program came to its end, so this is checked first.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    SavedLesson saved(lesson);
    ASSERT_TRUE(saved.opened);
    EXPECT_EQ(saved.Pages(), 2u);
    const QString again = folder.filePath("again.iwb");
    // The exported content is checked as text. The space after "<svg:page " keeps longer element
    // names with the same beginning out of the count.
    const QString exported = ExportContent(lesson, again);
    EXPECT_EQ(exported.count("<svg:page "), 2);
    EXPECT_EQ(exported.count("<svg:image"), 2);
}

} // namespace
