/*
 * Checks CFoliosetAssessmentXml, which loads, queries, merges and writes the assessment gradebook
 * of a document. The gradebook itself lives in the IDataController it is built on, so tests
 * compare what the wrapper returns with what the store holds, and use a second store when a result
 * must come from disk. Most tests start from the text in kGradebook, or from that text with its
 * submission cut out, and inspect the outcome with XPath through Count. The last tests go through
 * a whole CFoliosetDocument, first with an unpacked folder and then with pages imported from
 * another lesson.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "DataController.h"
#include "DocumentFixtures.h"
#include "FoliosetAssessmentXml.h"
#include "ITempFileManager.h"
#include "TempFileManager.h"
#include "TemplateInfo.h"
#include "ziphelper.h"
#include "NotePageModel.h"
#include "QuestionPartTestObjects.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

// Turns a literal into the string type the Tallix calls take.
Tallix::StringBuffer S(const char16_t* text)
{
    return Tallix::StringBuffer(Tallix::U16(text));
}

// Builds a document from text, so a test can write its input in place.
XmlDocumentPtr Parse(const std::u16string& text)
{
    return Tallix::XmlSchema::NewDoc(Tallix::U16(text.c_str()));
}

// Returns how many nodes the path selects. The default namespaces are passed in, which is why
// paths can use prefixes such as tallix: and xlink: without declaring them.
int Count(const XmlDocumentPtr& xml, const char16_t* path)
{
    return Tallix::XPathExpression(xml, Tallix::U16(path), Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults)
        .Count;
}

// PrintDoc yields 16-bit units as unsigned short, and the cast lets Qt read them. They are copied
// within the one expression, so no pointer into the printed buffer outlives it. Used for failure
// messages and to compare two documents by their text.
std::string Printed(const XmlDocumentPtr& xml)
{
    return QString::fromStdU16String(
               reinterpret_cast<const char16_t*>(
                   static_cast<const unsigned short*>(Tallix::XmlSchema::PrintDoc(xml, false))))
        .toStdString();
}

// One assessment "assessment.1" with a question "q1" for the page whose
// GUID is "page-1", and its submissions.
const std::u16string kGradebook =
    u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/' xml:id='gradebook'>"
    u"<tallix:assessment xml:id='assessment.1'>"
    u"<tallix:questions><tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page-1'/></tallix:questions>"
    u"<tallix:presentations/>"
    u"<tallix:submissions xml:id='submissions.assessment.1'><tallix:submission tallix:studentid='s1'/>"
    u"</tallix:submissions>"
    u"</tallix:assessment></tallix:gradebook>";

// Joins a store and the wrapper on top of it, with the temp root of the base class for files.
class FoliosetAssessmentXmlTest : public TempRootFixture
{
protected:
    FoliosetAssessmentXmlTest() : store(new DataController()), xml(store) {}

    // Nothing is created here: a name with a folder that does not exist, such as
    // missing/assessment.xml, serves as a path that cannot be written.
    QString Path(const char* name) const { return root.path() + "/" + name; }

    // Must stay declared before xml, since members are initialised in this order and xml is built
    // from the store.
    boost::shared_ptr<IDataController> store;
    CFoliosetAssessmentXml xml;
};

TEST_F(FoliosetAssessmentXmlTest, EarlierRunsGoToTheStoreFromTextOrFile)
{
    EXPECT_FALSE(xml.getMultiAssessmentXmlDoc());
    ASSERT_TRUE(xml.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(kGradebook.c_str()))));
    // The same pointer, not an equal copy: a change made through one of the two is seen through
    // the other.
    EXPECT_EQ(xml.getMultiAssessmentXmlDoc(), store->getMultiAssessmentXmlDocument());
    EXPECT_EQ(Count(xml.getMultiAssessmentXmlDoc(), u"/tallix:gradebook/tallix:assessment"), 1);

    (*xml.GetSubmissionsMap())[L"submissions.assessment.1"] = Parse(u"<s/>");
    QFile file(Path("assessment.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString::fromStdU16String(kGradebook).toUtf8());
    // Closing flushes the buffered text; without it the load below could read an empty or cut-off
    // file.
    file.close();
    ASSERT_TRUE(xml.loadXmlFromFile(W(Path("assessment.xml"))));
    EXPECT_TRUE(xml.GetSubmissionsMap()->empty()) << "a new gradebook drops the old submissions";
    EXPECT_EQ(Count(xml.getMultiAssessmentXmlDoc(), u"//tallix:question"), 1);

    // Both a missing file and text that does not parse are reported by the return value, not by an
    // exception.
    EXPECT_FALSE(xml.loadXmlFromFile(W(Path("missing.xml"))));
    EXPECT_FALSE(xml.loadXmlFromString(S(u"<not closed")));
}

TEST_F(FoliosetAssessmentXmlTest, TheFileStepWritesNothingWithoutRecordedAnswers)
{
    // Having nothing to write counts as success, so S_OK does not tell a caller that a file
    // exists.
    EXPECT_EQ(xml.serializeXmlToFile(W(Path("assessment.xml"))), S_OK) << "no gradebook";
    EXPECT_FALSE(QFile::exists(Path("assessment.xml")));

    std::u16string unanswered = kGradebook;
    const std::u16string submission = u"<tallix:submission tallix:studentid='s1'/>";
    // Cuts the one submission out of the text and leaves the element around it. If kGradebook is
    // changed so that this string no longer occurs in it, find returns npos and erase throws
    // std::out_of_range.
    unanswered.erase(unanswered.find(submission), submission.size());
    ASSERT_TRUE(xml.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(unanswered.c_str()))));
    EXPECT_EQ(xml.serializeXmlToFile(W(Path("assessment.xml"))), S_OK) << "a gradebook without answers";
    EXPECT_FALSE(QFile::exists(Path("assessment.xml")));
}

// A file there that still holds answers the store no longer has (they
// were cleared) is written again from the store, without them; any other
// file is left as it is.
TEST_F(FoliosetAssessmentXmlTest, TheFileStepTakesClearedAnswersOutOfTheFileThere)
{
    std::u16string unanswered = kGradebook;
    const std::u16string submission = u"<tallix:submission tallix:studentid='s1'/>";
    unanswered.erase(unanswered.find(submission), submission.size());
    // Each case pairs what is on disk with what the store holds; a null store text means that no
    // gradebook is loaded. Only the pair of a file with answers and a store without them leads to
    // a rewrite.
    const struct {
        const char* what;
        const std::u16string* file;
        const std::u16string* store;
        bool rewritten;
    } cases[] = {
        {"answers cleared since the file was written", &kGradebook, &unanswered, true},
        {"a file without answers", &unanswered, &unanswered, false},
        {"no gradebook to write in its place", &kGradebook, nullptr, false},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps the gradebook of an earlier case from reaching the last
        // one, which needs to have none.
        boost::shared_ptr<IDataController> own(new DataController());
        CFoliosetAssessmentXml step(own);
        if (c.store) {
            ASSERT_TRUE(step.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(c.store->c_str())))) << c.what;
        }
        const QByteArray before = QString::fromStdU16String(*c.file).toUtf8();
        QFile file(Path("assessment.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        // The step opens the same path by itself, so the text has to be on disk and the handle
        // released first.
        file.close();
        EXPECT_EQ(step.serializeXmlToFile(W(Path("assessment.xml"))), S_OK) << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        file.close();
        // Compares bytes, so a file that must be left alone may not even be written again with
        // different spacing.
        EXPECT_EQ(after != before, c.rewritten) << c.what;
        if (c.rewritten) {
            // Reads the result back as a document: the submission has gone while the question is
            // still there, so the answers were removed and not the whole content.
            const XmlDocumentPtr written = Tallix::XmlSchema::DocFromFile(Tallix::StringBuffer(W(Path("assessment.xml"))));
            EXPECT_EQ(Count(written, u"//tallix:submission"), 0) << c.what;
            EXPECT_EQ(Count(written, u"//tallix:question"), 1) << c.what << ": the gradebook itself stays";
        }
    }
}

TEST_F(FoliosetAssessmentXmlTest, TheFileStepWritesTheGradebookOfRecordedAnswersAndTheFlagIsTheDocumentsOwn)
{
    ASSERT_TRUE(xml.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(kGradebook.c_str()))));
    // Loading a gradebook does not mark it as changed; the flag moves when it is set or cleared
    // explicitly.
    EXPECT_FALSE(xml.isDirty());
    xml.setDirty();
    EXPECT_TRUE(xml.isDirty());
    EXPECT_EQ(xml.serializeXmlToFile(W(Path("assessment.xml"))), S_OK);
    EXPECT_TRUE(xml.isDirty()) << "writing leaves the flag to the crash-recovery writer";
    xml.clearDirty();
    EXPECT_FALSE(xml.isDirty());

    // The file is read into a second store. Through the first one the submission would be found
    // even if the file had been written without it.
    boost::shared_ptr<IDataController> other(new DataController());
    CFoliosetAssessmentXml reread(other);
    ASSERT_TRUE(reread.loadXmlFromFile(W(Path("assessment.xml"))));
    EXPECT_EQ(Count(reread.getMultiAssessmentXmlDoc(), u"//tallix:submission[@tallix:studentid = 's1']"), 1);

    // Here there are answers to write but the folder does not exist, so the step reports an error,
    // unlike the cases with nothing to write.
    EXPECT_EQ(xml.serializeXmlToFile(W(Path("missing/assessment.xml"))), E_FAIL);
}

TEST_F(FoliosetAssessmentXmlTest, SubmissionsAreFoundByTheirKey)
{
    // A reference to the wrapper's own map, so the last check sees the effect of
    // clearSubmissionsMap on it.
    SubmissionsMap& map = *xml.GetSubmissionsMap();
    const XmlDocumentPtr mine = Parse(u"<mine/>");
    const XmlDocumentPtr unnamed = Parse(u"<unnamed/>");
    // The key is "submissions." followed by the assessment id: asking for assessment.1 finds
    // submissions.assessment.1. An empty id is the exception, as it gets no prefix.
    map[L"submissions.assessment.1"] = mine;
    map[L""] = unnamed;
    EXPECT_EQ(xml.getSubmissions(S(u"assessment.1")), mine);
    EXPECT_EQ(xml.getSubmissions(Tallix::StringBuffer()), unnamed) << "an empty id looks up the empty key";
    // The result is never null in the cases here, so a caller has to look at the root element to
    // learn that nothing was found.
    const XmlDocumentPtr none = xml.getSubmissions(S(u"assessment.2"));
    ASSERT_TRUE(none) << "an unknown key gives a new empty document";
    EXPECT_EQ(Tallix::XmlSchema::DocumentElement(none), nullptr);
    xml.clearSubmissionsMap();
    EXPECT_TRUE(map.empty());
}

TEST_F(FoliosetAssessmentXmlTest, AssessmentQueriesReachTheStoresAssessment)
{
    ASSERT_TRUE(xml.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(kGradebook.c_str()))));
    // The page is named by its bare GUID, while the gradebook stores urn:folioset:page-1, so the
    // lookup has to add the prefix. A page without a question gives an empty string.
    EXPECT_EQ(xml.getQuestionId(S(u"page-1"), S(u"assessment.1")), S(u"q1"));
    EXPECT_EQ(xml.getQuestionId(S(u"page-2"), S(u"assessment.1")).length(), 0);
    EXPECT_TRUE(xml.isQuestionXmlIdFound(S(u"assessment.1"), S(u"q1")));
    // The question exists, but in another assessment: the search stays inside the one that is
    // named.
    EXPECT_FALSE(xml.isQuestionXmlIdFound(S(u"assessment.2"), S(u"q1")));
    // The submissions come back as a document of their own, with the submissions element as its
    // root.
    EXPECT_EQ(Count(xml.getSubmissionsNode(S(u"assessment.1")), u"/tallix:submissions/tallix:submission"), 1);
    EXPECT_EQ(Count(xml.getDummySubmissionNode(), u"/tallix:submissions[@xml:id='submissions.assessment.543']"), 1);

    XmlDocumentPtr page;
    // Fills page with the new document and returns the element that bodies are appended to. That
    // element belongs to the document, so page must be kept as long as the pointer is used.
    xercesc::DOMElement* presentations = xml.CreatePageXmlHeader(page);
    ASSERT_NE(presentations, nullptr);
    xml.AppendPageXmlBody(presentations, L"page3.svg", L"page-3");
    // No document was given, so the header has no size attribute. The body turns the GUID page-3
    // into a URN and puts the page's file name into the content link.
    EXPECT_EQ(Count(page, u"/tallix:presentations[not(@tallix:targetfilesize)]/tallix:presentation"
                          u"[@tallix:resourceid='urn:folioset:page-3']/tallix:content[@xlink:href='page3.svg']"),
              1)
        << Printed(page);
}

TEST_F(FoliosetAssessmentXmlTest, APageHeaderOfADocumentCarriesTheSizeOfItsWorkingSet)
{
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    QFile extra(QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
                "/extra.bin");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    // Puts a known amount into the working folder, so the size cannot be zero and a missing or
    // empty attribute would be noticed.
    extra.write(QByteArray(4096, 'x'));
    extra.close();
    // Taken after the extra file is closed and before the header is made, with nothing written in
    // between, so both see the same folder.
    const int32_t size = document->GetTempFileManager()->GetSizeOfWorkingSet();
    // At least, not exactly, because the new document may have files of its own in the folder.
    ASSERT_GE(size, 4096);
    XmlDocumentPtr page;
    xml.CreatePageXmlHeader(document.get(), page);
    const std::u16string expected =
        u"/tallix:presentations[@tallix:targetfilesize='" + QString::number(size).toStdU16String() + u"']";
    EXPECT_EQ(Count(page, reinterpret_cast<const char16_t*>(expected.c_str())), 1) << Printed(page);
}

TEST_F(FoliosetAssessmentXmlTest, MergingAddsEmptyQuestionsAndPresentations)
{
    XmlDocumentPtr gradebook = Parse(kGradebook);
    // A count of 0 leaves the gradebook with its one question.
    xml.mergeAssessmentXmls(gradebook, 0);
    EXPECT_EQ(Count(gradebook, u"//tallix:questions/*"), 1);
    xml.mergeAssessmentXmls(gradebook, 2);
    // The conditions leave out q1, which has an xml:id, so what is counted is the two added
    // questions: no id and no content.
    EXPECT_EQ(Count(gradebook, u"//tallix:questions/tallix:question[not(@xml:id)][not(node())]"), 2)
        << Printed(gradebook);
    EXPECT_EQ(Count(gradebook, u"//tallix:presentations/tallix:presentation[not(node())]"), 2);

    // Without a presentations element the questions are still added, but no such element is
    // created to hold presentations.
    XmlDocumentPtr noPresentations = Parse(
        u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'><tallix:assessment>"
        u"<tallix:questions/></tallix:assessment></tallix:gradebook>");
    xml.mergeAssessmentXmls(noPresentations, 3);
    EXPECT_EQ(Count(noPresentations, u"//tallix:question"), 3);
    EXPECT_EQ(Count(noPresentations, u"//tallix:presentation"), 0);
}

TEST_F(FoliosetAssessmentXmlTest, AnAnswerIsCorrectWhenItIsOneOfTheWordsExactly)
{
    // The correct answers are a list of words split at blanks. B is found in "A B C"; b and AB are
    // not, because the whole word and its letter case must match. A double blank between words
    // does no harm, "A B" is not a word of the list, and an empty answer is wrong even when the
    // list is empty.
    const struct {
        const wchar_t* answer;
        const wchar_t* correct;
        bool expected;
    } cases[] = {
        {L"B", L"A B C", true},  {L"b", L"A B C", false}, {L"A", L"A B C", true}, {L"AB", L"A B C", false},
        {L"C", L"A  B C", true}, {L"", L"", false},        {L"A", L"", false},     {L"A B", L"A B C", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml.isCorrect(c.answer, c.correct), c.expected)
            << QString::fromWCharArray(c.answer).toStdString() << " in '"
            << QString::fromWCharArray(c.correct).toStdString() << "'";
}

// A question page with a question worth 5 points and choices labelled 1 and
// 2 whose values are v-one and v-two.
class AssessmentQuestionPageTest : public FoliosetAssessmentXmlTest
{
protected:
    // The document is passed by address to the page, so it has to be declared before the page
    // below.
    AssessmentQuestionPageTest() : page(new CNotePageModel(&document, L"page0.svg", L"Question"))
    {
        // Registers the page under its file name, which is how hasQuestionBeenRun finds it from
        // the document.
        document.pageModels->pages[L"page0.svg"] = page;
        document.pageModels->order.push_back(L"page0.svg");
        // The order of these calls fixes the places the points test uses: the question is at 0,
        // the choices are at 1 and 2.
        Place(ANNOTATION_TYPE(14), "<questiontext format='choice' points='5'/>", "");
        Place(ANNOTATION_TYPE(21), "<choicetext label='1'/>", "v-one");
        Place(ANNOTATION_TYPE(28), "<choicetext label='2'/>", "v-two");
    }

    // Puts one object with its description on top of the page, so later calls lie above earlier
    // ones. The value property is left out entirely when the text is empty, as for the question.
    void Place(ANNOTATION_TYPE type, const char* description, const char* value)
    {
        CComPtr<CMadePart> part(new CMadePart(type, RectF(0, 0, 100, 40), false));
        part->PutProperty(CStringAProp(76, description));
        if (*value)
            part->PutProperty(CStringAProp(106, value));
        // The object has to enter the master list first; what that returns is what the foreground
        // takes.
        EXPECT_EQ(page->AddToForeground(page->AddToMasterList(CComPtr<IAnnotation4Base>(part.p), true), CNotePageModel::kOnTop), S_OK);
    }

    // Declared before page, so it is made first and destroyed last.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> page;
};

TEST_F(AssessmentQuestionPageTest, ChoiceValuesFollowTheRawLabelsInTheirOrder)
{
    // Values follow the order of the labels asked for, not of the choices on the page, and a
    // repeated label repeats its value. No choice has label 9, so its value is empty: "9 1" gives
    // v-one, while "1 9" gives v-one with a trailing blank. Two blanks in a row do not make an
    // extra entry.
    const struct {
        const wchar_t* labels;
        const wchar_t* values;
    } cases[] = {
        {L"2 1", L"v-two v-one"},
        {L"9 1", L"v-one"},          // no blank for an empty first value
        {L"1 9", L"v-one "},         // an empty later value leaves its blank
        {L"1", L"v-one"},
        {L"", L""},
        {L"2  2", L"v-two v-two"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml.getChoiceValueFromRaw(page, c.labels), CAtlString(c.values))
            << QString::fromWCharArray(c.labels).toStdString();
}

TEST_F(AssessmentQuestionPageTest, PointsComeFromTheQuestionAtItsPlace)
{
    // The 5 is the points attribute in the description of the object at place 0.
    EXPECT_EQ(xml.getQuestionPoints(page, 0), CAtlString(L"5"));
    EXPECT_EQ(xml.getQuestionPoints(page, 1), CAtlString()) << "a choice has no points";
    // The page has three objects, so 3 is the first place past the end. It throws, whereas a place
    // that holds something other than a question gives an empty string.
    EXPECT_THROW(xml.getQuestionPoints(page, 3), std::out_of_range);
}

TEST_F(AssessmentQuestionPageTest, AQuestionRanWhenItsPageOrAnElementNamesIt)
{
    // Read from the page, so the test does not depend on how the page makes its identifier.
    const Tallix::StringBuffer urn(page->GetPageUrn());
    Tallix::XmlElementList none;
    // The list of elements is empty, so the match can only come from comparing the id with the
    // page's URN.
    EXPECT_TRUE(xml.hasQuestionBeenRun(&document, none, L"page0.svg", urn)) << "the page's own URN";
    EXPECT_FALSE(xml.hasQuestionBeenRun(&document, none, L"page0.svg", S(u"q1")));

    // Three elements: an unrelated id, the page's URN in capitals and the URN exactly. Just the
    // third should match.
    const std::u16string text = u"<r xmlns:tallix='http://schemas.orvel.com/tallix/'><tallix:q tallix:resourceid='"
                                u"other'/><tallix:q tallix:resourceid='" +
                                QString::fromStdWString(page->GetPageUrn().GetString()).toUpper().toStdU16String() +
                                u"'/><tallix:q tallix:resourceid='" +
                                QString::fromStdWString(page->GetPageUrn().GetString()).toStdU16String() + u"'/></r>";
    const XmlDocumentPtr elements = Parse(text);
    Tallix::XmlElementList all = Tallix::XmlSchema::GetAllChildElements(Tallix::XmlSchema::DocumentElement(elements));
    // The elements are used by index below, so a wrong count has to end the test here.
    ASSERT_EQ(all.Count, 3);
    EXPECT_TRUE(xml.hasQuestionBeenRun(&document, all, L"page0.svg", S(u"q1")));
    // The same list without the exact match; the answer turns from true to false because of that
    // one element.
    Tallix::XmlElementList upperOnly;
    upperOnly.Add(all[0]);
    upperOnly.Add(all[1]);
    EXPECT_FALSE(xml.hasQuestionBeenRun(&document, upperOnly, L"page0.svg", S(u"q1"))) << "letter case counts";
    // The list still has the exact URN, but it is compared with that of the named page, and
    // without a page there is nothing to compare with.
    EXPECT_FALSE(xml.hasQuestionBeenRun(&document, all, L"page9.svg", S(u"q1"))) << "no such page";
}

TEST_F(FoliosetAssessmentXmlTest, AnElementIsWrittenPrettyAsUtf8)
{
    const XmlDocumentPtr doc = Parse(u"<a><b t='\u00e9t\u00e9'/></a>");
    ASSERT_TRUE(xml.serializeXmlElement(Tallix::XmlSchema::DocumentElement(doc), W(Path("element.xml"))));
    QFile file(Path("element.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // U+00E9 takes the two bytes C3 A9 in UTF-8; Latin-1 would have written the single byte E9.
    EXPECT_TRUE(bytes.contains("\xc3\xa9t\xc3\xa9")) << bytes.toStdString();
    // The source text has no line break, so one in the output must come from the printing.
    EXPECT_TRUE(bytes.contains("\n")) << "pretty-printed";
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
    EXPECT_FALSE(xml.serializeXmlElement(Tallix::XmlSchema::DocumentElement(doc), W(Path("missing/element.xml"))));
}

TEST_F(FoliosetAssessmentXmlTest, ResettingTheGradebookReplacesItByItsWrittenCopy)
{
    // Without a gradebook the reset does nothing, and in particular does not create an empty one.
    xml.resetGradebookXML();
    EXPECT_FALSE(xml.getMultiAssessmentXmlDoc()) << "nothing to reset";
    ASSERT_TRUE(xml.loadXmlFromString(Tallix::StringBuffer(Tallix::U16(kGradebook.c_str()))));
    // Holding this pointer keeps the old document alive, so the new one cannot be given the same
    // address and the comparison below is meaningful.
    const XmlDocumentPtr before = xml.getMultiAssessmentXmlDoc();
    xml.resetGradebookXML();
    const XmlDocumentPtr after = xml.getMultiAssessmentXmlDoc();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    // The copy is a different object with the same text, so pointers taken from the old document
    // before a reset no longer lead to the current gradebook.
    EXPECT_EQ(Printed(after), Printed(before));
}

TEST_F(FoliosetAssessmentXmlTest, ADocumentMakesItsOwnAndLoadsTheGradebookOfItsFile)
{
    // A new document has its wrapper from the start, but no gradebook in it yet.
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_TRUE(document->GetXml());
    EXPECT_TRUE(boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(document->GetXml()));
    EXPECT_FALSE(document->GetXml()->getMultiAssessmentXmlDoc());

    // An unpacked lesson whose folder holds a gradebook.
    const QString folder = QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString());
    QFile page(folder + "/page0.svg");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg width=\"800\" height=\"600\"/>");
    page.close();
    QFile gradebook(folder + "/assessment.xml");
    ASSERT_TRUE(gradebook.open(QIODevice::WriteOnly));
    gradebook.write(QString::fromStdU16String(kGradebook).toUtf8());
    // Both files are closed before the folder is processed, so their whole text is on disk.
    gradebook.close();
    // The folder given is the document's own working directory, so the gradebook is picked up from
    // where it lies.
    ASSERT_EQ(document->ProcessUnzippedFolder(COrvelDirectoryPath(W(folder)), nullptr, nullptr), S_OK);
    const XmlDocumentPtr loaded = document->GetXml()->getMultiAssessmentXmlDoc();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Count(loaded, u"/tallix:gradebook/tallix:assessment[@xml:id='assessment.1']"), 1);
    // The wrapper and the document's store give the same object, as in the tests that join the two
    // by hand.
    EXPECT_EQ(document->GetAssessmentStore()->getMultiAssessmentXmlDocument(), loaded);
}

// A document that records what its response graph is handed.
class CImportingDocument : public CFoliosetDocument
{
public:
    // Notes each call as a word and a file name. The folder is dropped because the lesson may be
    // unpacked anywhere, and the expected strings must not depend on that.
    class CRecordingRdf : public CFakeRdf
    {
    public:
        bool add(const CAtlString& path) override
        {
            calls.push_back("add " + QFileInfo(QString::fromStdWString(path.GetString())).fileName().toStdString());
            return true;
        }
        // A set append flag is added to the note, so the expected "keep metadata.rdf" also states
        // that the copy was not appended.
        void keepACopyOfThisRdf(const CAtlString& path, bool append) override
        {
            calls.push_back("keep " + QFileInfo(QString::fromStdWString(path.GetString())).fileName().toStdString() +
                            (append ? " appended" : ""));
        }
        std::vector<std::string> calls;
    };
    using CFoliosetDocument::CFoliosetDocument;
    // Hands the recorder to code that asks the document for its response graph.
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return rdf; }
    // Made by an initialiser here because the inherited constructors take no argument for it. It
    // exists only after the base constructor has finished.
    boost::shared_ptr<CRecordingRdf> rdf{new CRecordingRdf()};
};

TEST_F(FoliosetAssessmentXmlTest, PagesFromAnotherFileBringTheirResponseDataToTheDocument)
{
    boost::shared_ptr<CImportingDocument> document(new CImportingDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    // The page loader is called on the concrete class, so the interface pointer has to be cast and
    // checked.
    CTempFileManager* files = dynamic_cast<CTempFileManager*>(document->GetTempFileManager());
    ASSERT_NE(files, nullptr);

    const QString other = root.path() + "/other";
    QDir().mkpath(other);
    // The manifest is broken on purpose: loading pages must succeed without it and still bring in
    // the response data and the assessment.
    const std::vector<std::pair<const char*, QByteArray>> entries = {
        {"page0.svg", "<svg width=\"800\" height=\"600\"/>"},
        {"imsmanifest.xml", "<broken"},
        {"metadata.rdf", "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/>"},
        {"assessment.xml", QString::fromStdU16String(kGradebook).toUtf8()}};
    for (const auto& entry : entries) {
        // The QFile is destroyed at the end of each round, which closes it, so all entries are
        // complete before the folder is zipped.
        QFile file(other + "/" + entry.first);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.second);
    }
    // Lies beside the folder being zipped, not in it, so the archive does not take in itself.
    const COrvelFilePath lesson(W(root.path() + "/other.folioset"));
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(other)), lesson));

    CTemplateInfoArray pages;
    CAtlArray<CAtlString> titles;
    CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>> groups;
    // With true the incoming data is kept apart: the graph is told to keep a copy and the
    // assessment goes into a separate document of the store.
    ASSERT_EQ(files->LoadPagesFromFoliosetFile(lesson, pages, titles, groups, true), S_OK);
    EXPECT_EQ(document->rdf->calls, std::vector<std::string>{"keep metadata.rdf"});
    const XmlDocumentPtr kept = document->GetAssessmentStore()->getKeepACopyOfThisXmlDocument();
    ASSERT_TRUE(kept) << "the pages' assessment is kept to match them against";
    EXPECT_EQ(Count(kept, u"/tallix:gradebook/tallix:assessment[@xml:id='assessment.1']"), 1);

    // Forgets the first load, so the next comparison covers the second one alone.
    document->rdf->calls.clear();
    // With false the same lesson is merged instead: the graph gets an add and no keep.
    ASSERT_EQ(files->LoadPagesFromFoliosetFile(lesson, pages, titles, groups, false), S_OK);
    EXPECT_EQ(document->rdf->calls, std::vector<std::string>{"add metadata.rdf"});
    // Without a copy kept, the pages' assessment joins the document's own.
    EXPECT_EQ(Count(document->GetXml()->getMultiAssessmentXmlDoc(),
                    u"/tallix:gradebook/tallix:assessment[@xml:id='assessment.1']"),
              1);
}

} // namespace
