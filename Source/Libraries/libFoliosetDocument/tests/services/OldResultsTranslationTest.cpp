/*
 * Tests the translation of voting results stored in an old SVG page file into students entered
 * under an assessment of the gradebook. The fixture builds a document with two pages and a
 * gradebook whose questions point at them. A test then builds response markup, writes it to a page
 * file and has it translated, and reads the outcome back from the gradebook by XPath. Where the
 * order of work matters, a recorder passed to the translation keeps its progress calls. What was
 * entered stays in the gradebook between translations, until another gradebook is loaded.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetAssessmentXml.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

std::string Text(const unsigned short* text)
{
    // The cast relies on both types being 16 bits wide. The text has to be non-null and end in a
    // zero, since a std::u16string is built from the pointer on the way.
    return QString::fromStdU16String(reinterpret_cast<const char16_t*>(text)).toStdString();
}

// Records the progress calls in order.
class CProgress : public ILoadSaveProgressNotify
{
public:
    // Not recorded, so the expected call lists say nothing about finished pages.
    int OnPageFinished(unsigned) override { return 0; }
    int OnPageConverted(unsigned k) override
    {
        calls.push_back(std::to_string(k));
        return 0;
    }
    void SetCaptionWhenConvertingPages() override { calls.push_back("caption"); }
    std::vector<std::string> calls;
};

// A document with two pages whose questions "q1" and "q2" belong to
// "assessment.1" of the gradebook; older page files are written by the
// test.
class OldResultsTranslationTest : public NewDocumentFixture
{
protected:
    OldResultsTranslationTest()
    {
        first = document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0);
        second = pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        // The guid ties a page to its question: "page-1" here is the end of q1's resourceid,
        // "urn:folioset:page-1". Answers in a page file name the page by its PAGE_ID instead, so
        // both have to lead to the same page.
        EXPECT_TRUE(document->GetPageListModel()->GetPageModel(first)->setNewPageGuid(L"page-1"));
        EXPECT_TRUE(document->GetPageListModel()->GetPageModel(second)->setNewPageGuid(L"page-2"));
        EXPECT_TRUE(xml().loadXmlFromString(Tallix::StringBuffer(Tallix::U16(
            u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'>"
            u"<tallix:assessment xml:id='assessment.1'><tallix:questions>"
            u"<tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page-1'/>"
            u"<tallix:question xml:id='q2' tallix:resourceid='urn:folioset:page-2'/>"
            u"</tallix:questions><tallix:submissions xml:id='submissions.assessment.1'/>"
            u"</tallix:assessment></tallix:gradebook>"))));
    }

    // The cast pointer is a temporary, so the reference is good only while the document keeps the
    // object. The gradebook has to be of this class, as the result is used unchecked.
    CFoliosetAssessmentXml& xml() { return *boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(document->GetXml()); }

    // Writes a page file whose panel holds the data and translates it.
    void Translate(const std::string& panelAttributes, const std::string& data, CProgress* progress = nullptr)
    {
        const QString path = root.path() + "/old.svg";
        QFile file(path);
        // Truncating lets a test translate several times through the same path without remains of
        // a longer earlier file. A failed open leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("<svg width='800' height='600'><g><flashpanel " + panelAttributes + ">" + data +
                    "</flashpanel></g></svg>")
                       .c_str());
        // Closed before translating, so that buffered bytes are in the file when it is read.
        file.close();
        xml().translateOldResult(document.get(), L"assessment.1", W(path), progress);
    }

    std::string Responses(const std::string& page, const std::string& answers)
    {
        // Nothing is escaped: answers are meant to be markup, and the page must not hold a single
        // quote.
        return "<responses questionid='" + page + "'>" + answers + "</responses>";
    }

    std::string PageId(const PAGE_ID& page) { return std::string(CAtlStringA(page.GetString()).GetString()); }

    // "key number given family" of each student entered, in order.
    std::vector<std::string> Students()
    {
        const Tallix::XPathExpression found(xml().getMultiAssessmentXmlDoc(),
                                            Tallix::U16(u"//tallix:submissions/tallix:submission"),
                                            Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
        std::vector<std::string> students;
        for (int i = 0; i < found.Count; ++i) {
            std::string entry;
            // An empty value still adds its bar, so a student without a number reads
            // "student.1||A|B" and the fields keep their places.
            for (const char16_t* name : {u"tallix:studentid", u"tallix:number", u"vCard:Given", u"vCard:Family"})
                entry += (entry.empty() ? "" : "|") +
                         Text(Tallix::XmlSchema::GetAttribute(static_cast<xercesc::DOMElement*>(found[i]), Tallix::U16(name),
                                                              Tallix::Namespaces::Defaults, Tallix::U16(u"")));
            students.push_back(entry);
        }
        return students;
    }

    PAGE_ID first;
    PAGE_ID second;
};

TEST_F(OldResultsTranslationTest, StudentsAreNamedFromTheirWords)
{
    Translate("panelstate='results'",
              "<paneldata>" +
                  Responses(PageId(first),
                            "<a rawlabel='1'>"
                            "<s id='1' number='11' plaintext='Ann Lee Smith'/>"
                            "<s id='2' number='12' plaintext='Cher'/>"
                            "<s id='3' number='13' plaintext='anonymous'/>"
                            "<s id='4' number='14' plaintext='Anonymous'/>"
                            "<s id='5' number='15' plaintext=''/>"
                            "<s id='' number='7' plaintext='By Number'/>"
                            "<s plaintext='Nobody'/><s plaintext='Nobody Else'/>"
                            "</a>") +
                  "</paneldata>");
    // The first two words become given and family name, so "Ann Lee Smith" loses "Smith", and a
    // single word serves as both. Only the lower-case "anonymous" leaves the names empty. An empty
    // id falls back on the number, giving student.7. With neither, the id is just "student.", so
    // "Nobody Else" counts as already entered.
    EXPECT_EQ(Students(), (std::vector<std::string>{
                              "student.1|11|Ann|Lee", "student.2|12|Cher|Cher", "student.3|13||",
                              "student.4|14|Anonymous|Anonymous", "student.5|15||", "student.7|7|By|Number",
                              "student.||Nobody|Nobody"}));
}

TEST_F(OldResultsTranslationTest, AStudentIsEnteredOnceAcrossAnswersAndQuestions)
{
    CProgress progress;
    // This panel type holds its responses in a summary element, where the plain results panel has
    // them directly under paneldata.
    Translate("panelstate='results' paneltype='votetitleblock'",
              "<paneldata><summary>" +
                  Responses(PageId(first), "<a rawlabel='1'><s id='1' plaintext='A B'/></a>"
                                           "<a rawlabel='2'><s id='1' plaintext='A B'/><s id='2' plaintext='C'/></a>"
                                           "<a rawlabel=''><s id='3' plaintext='Not Counted'/></a>"
                                           "<missing rawlabel=''><s id='4' plaintext='Was Missing'/></missing>") +
                  Responses("", "<a rawlabel='1'><s id='5' plaintext='Skipped Question'/></a>") +
                  Responses(PageId(second), "<a rawlabel='3'><s id='2' plaintext='C'/><s id='6' plaintext='D'/></a>") +
                  "</summary></paneldata>",
              &progress);
    // Students stand in the order they are first met. An empty rawlabel drops student 3 under an
    // "a" element, but student 4 under "missing" is entered all the same.
    EXPECT_EQ(Students(), (std::vector<std::string>{"student.1||A|B", "student.2||C|C", "student.4||Was|Missing",
                                                    "student.6||D|D"}));
    // The second element has an empty questionid and makes no calls, yet the third is reported as
    // 3, not 2.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"caption", "1", "caption", "3"}))
        << "a skipped element still counts";
}

TEST_F(OldResultsTranslationTest, PanelsThatAreNotResultsOrLackTheirDataChangeNothing)
{
    // The same valid answer goes into every case, so only the panel's attributes or the elements
    // around it can keep the student out.
    const std::string answered = Responses(PageId(first), "<a rawlabel='1'><s id='1' plaintext='A B'/></a>");
    const struct {
        const char* attributes;
        std::string data;
    } cases[] = {
        {"panelstate='Results'", "<paneldata>" + answered + "</paneldata>"},
        {"panelstate='livefeedback'", "<paneldata>" + answered + "</paneldata>"},
        {"", "<paneldata>" + answered + "</paneldata>"},
        {"panelstate='results'", "<other>" + answered + "</other>"},
        {"panelstate='results' paneltype='votetitleblock'", "<paneldata>" + answered + "</paneldata>"},
    };
    // The cases share one gradebook, so a student entered by one would make the later checks fail
    // too.
    for (const auto& c : cases) {
        Translate(c.attributes, c.data);
        EXPECT_TRUE(Students().empty()) << c.attributes << " " << c.data;
    }
    // No file was ever written under this name, so this is the case of a page file that can't be
    // opened.
    xml().translateOldResult(document.get(), L"assessment.1", W(root.path() + "/missing.svg"), nullptr);
    EXPECT_TRUE(Students().empty());
}

TEST_F(OldResultsTranslationTest, AnUnknownPageOrQuestionEndsTheTranslationKeepingWhatCameBefore)
{
    const PAGE_ID extra =
        document->GetPageListController()->AddPageWithGroup(document->GetGroupListModel()->GetGroupFromIndex(0),
                                                            0xFFFFFFFFu, false);
    // The page exists, but no question in the gradebook points at page-3.
    EXPECT_TRUE(document->GetPageListModel()->GetPageModel(extra)->setNewPageGuid(L"page-3"));
    for (const std::string& stopper : {std::string("page-none.svg"), PageId(extra)}) {
        // Loaded afresh for each stopper. Otherwise student.1 from the first pass would satisfy
        // the check even if the second pass entered nobody.
        xml().loadXmlFromString(Tallix::StringBuffer(Tallix::U16(
            u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'>"
            u"<tallix:assessment xml:id='assessment.1'><tallix:questions>"
            u"<tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page-1'/>"
            u"<tallix:question xml:id='q2' tallix:resourceid='urn:folioset:page-2'/>"
            u"</tallix:questions><tallix:submissions xml:id='submissions.assessment.1'/>"
            u"</tallix:assessment></tallix:gradebook>")));
        CProgress progress;
        Translate("panelstate='results'",
                  "<paneldata>" + Responses(PageId(first), "<a rawlabel='1'><s id='1' plaintext='A B'/></a>") +
                      Responses(stopper, "<a rawlabel='1'><s id='2' plaintext='C D'/></a>") +
                      Responses(PageId(second), "<a rawlabel='1'><s id='3' plaintext='E F'/></a>") + "</paneldata>",
                  &progress);
        // Student 3 answers a known question but comes after the stopper, so is left out. An empty
        // questionid, by contrast, skips just its own element.
        EXPECT_EQ(Students(), std::vector<std::string>{"student.1||A|B"}) << stopper;
        // The stopper ends the work before any call is made for it, so there is no second caption.
        EXPECT_EQ(progress.calls, (std::vector<std::string>{"caption", "1"})) << stopper;
    }
}

} // namespace
