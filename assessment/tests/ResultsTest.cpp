// An assessment's results in the gradebook: total points, imported
// submissions, each submission's marks, the class's average marks and score.
#include "AssessmentFactory.h"
#include "IAssessment.h"
#include "Results.h"
#include "ResultsDataController.h"
#include "Student.h"
#include "format.h"

#include "AssessmentTestSupport.h"

#include <functional>

namespace {

using namespace AssessmentTest;

// Goes through the id of the assessment, not that of the submissions, so it still finds the
// element after an import has put submissions with another id in its place.
const std::string kSubmissions = "/tallix:gradebook/tallix:assessment[@xml:id='a1']/tallix:submissions";

// One assessment, one class of three: responses marked 1 and 2, none, and
// one whose mark is no number.
const std::string kClass =
    "<tallix:assessment xml:id='a1' tallix:points='10'><tallix:questions/>"
    "<tallix:submissions xml:id='submissions.a1' tallix:started='s' tallix:stopped='t'>"
    "<tallix:submission tallix:studentid='s1'><tallix:response tallix:computermarks='1'/>"
    "<tallix:response tallix:computermarks='2'/></tallix:submission>"
    "<tallix:submission tallix:studentid='s2'/>"
    "<tallix:submission tallix:studentid='s3'><tallix:response tallix:computermarks='x'/></tallix:submission>"
    "</tallix:submissions></tallix:assessment>"
    "<tallix:assessment xml:id='a2'><tallix:submissions xml:id='submissions.a2'>"
    "<tallix:submission tallix:marks='5'/></tallix:submissions></tallix:assessment>";

// Writes the number as the library does, so an endless fraction such as 10/3 need not be spelled
// out in the expected values.
std::string Number(double value)
{
    return Utf8(Tallix::FormatDouble(value));
}

// The controller is asked from the store on each use, because loading metadata gives the store a
// new one. UseGradebook replaces the whole gradebook, which lets a test start over in the middle.
class ResultsTest : public StoreTest
{
protected:
    boost::shared_ptr<ResultsDataController> results() const { return store_->getResultsDataController(); }
    XmlDocumentPtr gradebook() const { return store_->getMultiAssessmentXmlDocument(); }
    void UseGradebook(const std::string& body) { store_->setMultiAssessmentXmlDocument(Parse(Gradebook(body))); }

    // Submissions are counted from 1, as XPath does, so 3 is the student whose mark is no number.
    std::string Submission(int i, const std::string& name) const
    {
        return Attribute(gradebook(), kSubmissions + "/*[" + std::to_string(i) + "]", name);
    }
};

TEST_F(ResultsTest, TotalPointsLeaveOutOnlyQuestionsMarkedUnsupported)
{
    // Only the exact word false leaves a question out: in the first row 2 + 3 = 5 without the 1.5,
    // while "False" in the third still counts, 2 + 1 = 3. Missing or empty points add nothing, but
    // text that is no number turns the whole total into NaN.
    const struct {
        std::string questions;
        const char* points;
    } cases[] = {
        {"<q tallix:points='2'/><q tallix:points='3'/><q tallix:points='1.5' tallix:supported='false'/>", "5"},
        {"<q tallix:points='2'/><q tallix:points='0.5'/>", "2.5"},
        {"<q tallix:points='2' tallix:supported='False'/><q tallix:points='1' tallix:supported='true'/>", "3"},
        {"<q/><q tallix:points=''/><q tallix:points='4'/>", "4"},
        {"<q tallix:points='two'/><q tallix:points='1'/>", "NaN"},
        {"", "0"},
    };
    for (const auto& c : cases) {
        std::string questions = c.questions;
        // The rows use a short tag to stay readable. The replacement starts with "<t", so the
        // search, which goes on one character later, cannot match it again.
        for (size_t at = questions.find("<q"); at != std::string::npos; at = questions.find("<q", at + 1))
            questions.replace(at, 2, "<tallix:question");
        XmlDocumentPtr document = Parse(Gradebook("<tallix:assessment xml:id='a1'><tallix:questions>" + questions +
                                                  "</tallix:questions></tallix:assessment>"));
        EXPECT_TRUE(results()->calculateTotalPoints(document));
        EXPECT_EQ(c.points, Attribute(document, "//tallix:assessment", "tallix:points")) << c.questions;
    }
    // Every assessment of the document, one without questions included; the
    // store's own gradebook is not touched.
    UseGradebook(kClass);
    XmlDocumentPtr document = Parse(Gradebook(
        "<tallix:assessment xml:id='x1'><tallix:questions><tallix:question tallix:points='3'/></tallix:questions>"
        "</tallix:assessment><tallix:assessment xml:id='x2'/>"));
    EXPECT_TRUE(results()->calculateTotalPoints(document));
    EXPECT_EQ("3", Attribute(document, "//tallix:assessment[@xml:id='x1']", "tallix:points"));
    EXPECT_EQ("0", Attribute(document, "//tallix:assessment[@xml:id='x2']", "tallix:points"));
    EXPECT_EQ("10", Attribute(gradebook(), "//tallix:assessment[@xml:id='a1']", "tallix:points"));
    XmlDocumentPtr none;
    // A null document also gives true, so the result does not tell whether a total was written.
    EXPECT_TRUE(results()->calculateTotalPoints(none));
}

TEST_F(ResultsTest, TheTotalIsReadFromTheGradebookAsItIsNow)
{
    // No gradebook, no points attribute and an unknown assessment all give 0, so a caller cannot
    // tell these apart from a real total of 0.
    EXPECT_EQ(0.0, results()->getTotalPoints(S(u"a1")));
    UseGradebook(kClass);
    EXPECT_EQ(10.0, results()->getTotalPoints(S(u"a1")));
    EXPECT_EQ(0.0, results()->getTotalPoints(S(u"a2")));
    EXPECT_EQ(0.0, results()->getTotalPoints(S(u"a9")));
    // Written into the store's own gradebook, the new total is read back.
    UseGradebook("<tallix:assessment xml:id='a1' tallix:points='1'><tallix:questions>"
                 "<tallix:question tallix:points='4'/></tallix:questions></tallix:assessment>");
    // The stored attribute is what counts: 1 is returned although the question is worth 4, until
    // the total is calculated anew.
    EXPECT_EQ(1.0, results()->getTotalPoints(S(u"a1")));
    // This pointer leads to the document the store itself holds, so the new total needs no handing
    // back.
    XmlDocumentPtr own = gradebook();
    results()->calculateTotalPoints(own);
    EXPECT_EQ(4.0, results()->getTotalPoints(S(u"a1")));
}

TEST_F(ResultsTest, EachSubmissionIsMarkedWithTheSumOfItsComputerMarks)
{
    UseGradebook(kClass);
    results()->addSubmissionsToAssessmentXml(S(u"a1"));
    // 1 + 2 = 3 for the first student and 0 for the one without responses. The mark "x" makes the
    // sum of the third NaN but does not disturb the others.
    EXPECT_EQ("3", Submission(1, "tallix:marks"));
    EXPECT_EQ("0", Submission(2, "tallix:marks"));
    EXPECT_EQ("NaN", Submission(3, "tallix:marks"));
    EXPECT_EQ("", Attribute(gradebook(), kSubmissions, "tallix:started"));
    EXPECT_EQ("", Attribute(gradebook(), kSubmissions, "tallix:stopped"));
    EXPECT_EQ("true", Attribute(gradebook(), kSubmissions, "tallix:importedresults"));
    // The other assessment is left as it was.
    EXPECT_EQ("<none>", Attribute(gradebook(), "//tallix:submissions[@xml:id='submissions.a2']",
                                  "tallix:importedresults"));

    // The whole gradebook is compared as text, so any change made for an unknown assessment would
    // show.
    const std::string before = Print(gradebook());
    results()->addSubmissionsToAssessmentXml(S(u"a9"));
    EXPECT_EQ(before, Print(gradebook()));
}

TEST_F(ResultsTest, AverageMarksAndScoreOfTheClass)
{
    // The average divides by all submissions, those without marks counting as 0: (4 + 6 + 0) / 3.
    // The score is the sum of the marks over the points, 10 / 20 = 0.5. Without submissions the
    // average is NaN and the score 0; points of 0 or none give a score of 0 and avoid the
    // division, while points that are no number give NaN.
    const struct {
        std::string marks; // the submissions' marks attributes
        const char* points;
        std::string average;
        std::string score;
    } cases[] = {
        {"<s tallix:marks='4'/><s tallix:marks='6'/><s tallix:marks=''/>", "10", Number(10.0 / 3), "1"},
        {"<s tallix:marks='4'/><s tallix:marks='6'/><s/>", "20", Number(10.0 / 3), "0.5"},
        {"<s tallix:marks='1.5'/>", "3", "1.5", "0.5"},
        {"", "10", "NaN", "0"},
        {"<s tallix:marks='4'/>", "0", "4", "0"},
        {"<s tallix:marks='4'/>", "", "4", "0"},
        {"<s tallix:marks='4'/>", "many", "4", "NaN"},
        {"<s tallix:marks='x'/><s tallix:marks='2'/>", "10", "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        std::string submissions = c.marks;
        for (size_t at = submissions.find("<s"); at != std::string::npos; at = submissions.find("<s", at + 1))
            submissions.replace(at, 2, "<tallix:submission");
        UseGradebook("<tallix:assessment xml:id='a1' tallix:points='" + std::string(c.points) +
                     "'><tallix:submissions>" + submissions + "</tallix:submissions></tallix:assessment>");
        results()->calculateAverageMarks(S(u"a1"));
        EXPECT_EQ(c.average, Attribute(gradebook(), kSubmissions, "tallix:averagemarks")) << c.marks << c.points;
        EXPECT_EQ(c.score, Attribute(gradebook(), kSubmissions, "tallix:score")) << c.marks << c.points;
    }
    const std::string before = Print(gradebook());
    results()->calculateAverageMarks(S(u"a9"));
    EXPECT_EQ(before, Print(gradebook()));
    // With no gradebook at all the calls must return without effect, and the total reads as 0.
    store_->setMultiAssessmentXmlDocument(XmlDocumentPtr());
    results()->calculateAverageMarks(S(u"a1"));
    results()->addSubmissionsToAssessmentXml(S(u"a1"));
    results()->saveSubmissionXmlMap();
    EXPECT_EQ(0.0, results()->getTotalPoints(S(u"a1")));
}

TEST_F(ResultsTest, ImportedSubmissionsReplaceTheAssessmentsOwn)
{
    // Adds an assessment without an id, for which no import can be looked up.
    UseGradebook(kClass + "<tallix:assessment><tallix:submissions/></tallix:assessment>");
    const XmlDocumentPtr first = Parse("<tallix:submissions xmlns:tallix='" + kTallix + "' xml:id='first'/>");
    const XmlDocumentPtr second = Parse("<tallix:submissions xmlns:tallix='" + kTallix +
                                        "' xml:id='second'><tallix:submission/></tallix:submissions>");
    results()->importSubmissions(first, S(u"a1"));
    results()->importSubmissions(second, S(u"a1"));
    // The map goes by "submissions." followed by the assessment's id, so the second import takes
    // the place of the first instead of standing beside it.
    ASSERT_EQ(1u, store_->getSubmissionsMap()->count(CAtlString(L"submissions.a1")));
    EXPECT_EQ(second, store_->getSubmissionsMap()->at(CAtlString(L"submissions.a1")));

    // Importing merely fills the map; this step puts the element into the gradebook in place of
    // the old one.
    results()->saveSubmissionXmlMap();
    const std::string once = Print(gradebook());
    EXPECT_EQ(1, Count(gradebook(), "//tallix:assessment[@xml:id='a1']/tallix:submissions"));
    EXPECT_EQ("second", Attribute(gradebook(), kSubmissions, "xml:id"));
    EXPECT_EQ(1, Count(gradebook(), kSubmissions + "/tallix:submission"));
    // The assessment without an id and the one without an import keep theirs.
    EXPECT_EQ(1, Count(gradebook(), "//tallix:assessment[not(@xml:id)]/tallix:submissions"));
    EXPECT_EQ("submissions.a2", Attribute(gradebook(), "//tallix:assessment[@xml:id='a2']/tallix:submissions",
                                          "xml:id"));
    // Saving a second time must neither add the submissions again nor lose them.
    results()->saveSubmissionXmlMap();
    EXPECT_EQ(once, Print(gradebook()));
}

// An entry without a document has nothing to take the place of the
// submissions; they are not thrown away for it.
TEST_F(ResultsTest, AnImportWithoutADocumentKeepsTheSubmissions)
{
    UseGradebook(kClass);
    const std::string before = Print(gradebook());
    results()->importSubmissions(XmlDocumentPtr(), S(u"a1"));
    // Unlike the null pointer before it, this is a document that exists but was given no root
    // element. Both must leave the old submissions in place.
    results()->importSubmissions(Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr)), S(u"a2"));
    results()->saveSubmissionXmlMap();
    EXPECT_EQ(before, Print(gradebook()));
}

TEST_F(ResultsTest, TheFacadeWorksOnItsOwnAssessment)
{
    UseGradebook(kClass);
    const boost::shared_ptr<Results> facade = AssessmentFactory::createAssessment(store_, S(u"a1"))->getResults();
    // The order matters: the average is taken from the marks that this call writes. The third
    // student's NaN then carries over into the class average.
    facade->addSubmissionsToAssessmentXml();
    facade->calculateAverageMarks();
    EXPECT_EQ("3", Submission(1, "tallix:marks"));
    EXPECT_EQ("NaN", Attribute(gradebook(), kSubmissions, "tallix:averagemarks"));
    EXPECT_EQ("<none>", Attribute(gradebook(), "//tallix:submissions[@xml:id='submissions.a2']",
                                  "tallix:averagemarks"));
    EXPECT_EQ(10.0, facade->getTotalPoints());

    const XmlDocumentPtr imported = Parse("<tallix:submissions xmlns:tallix='" + kTallix + "' xml:id='new'/>");
    facade->importSubmissions(imported);
    facade->saveSubmissionXmlMap();
    EXPECT_EQ("new", Attribute(gradebook(), kSubmissions, "xml:id"));
    // This assessment has no id, which shows that the total is worked out for the document passed
    // in and not looked up by the facade's own assessment.
    XmlDocumentPtr document = Parse(Gradebook("<tallix:assessment><tallix:questions>"
                                              "<tallix:question tallix:points='2'/></tallix:questions>"
                                              "</tallix:assessment>"));
    EXPECT_TRUE(facade->calculateTotalPoints(document));
    EXPECT_EQ("2", Attribute(document, "//tallix:assessment", "tallix:points"));

    // A store that loads its metadata makes a new results controller; the
    // facade made before follows it.
    const std::string path = Path("metadata.rdf");
    WriteFile(path, "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/>");
    // Holding the old controller keeps its address in use, so the comparison below cannot be
    // fooled by a new one created at the same place.
    const boost::shared_ptr<ResultsDataController> before = results();
    store_->initialize(S(u""), S(path));
    ASSERT_NE(before, results());
    // A facade that had kept the first controller would go on working with one the store has given
    // up. The gradebook was not part of the load, so the total is still 10.
    EXPECT_EQ(10.0, facade->getTotalPoints());
}

} // namespace

namespace {

// Every way the students' answers come into the store is heard, once, by
// the store's listener and counted; reading a gradebook and calls that
// find no assessment take nothing in.
TEST_F(ResultsTest, EveryWayAnswersAreTakenInIsHeard)
{
    UseGradebook(kClass);
    int heard = 0;
    // The listener refers to the local counter, so it may not outlive this test; it is taken away
    // again near the end.
    store_->setAnswersListener([&heard] { ++heard; });
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    const boost::shared_ptr<Results> facade = assessment->getResults();
    boost::shared_ptr<Student> student;
    const XmlDocumentPtr imported =
        Parse("<tallix:submissions xmlns:tallix='" + kTallix + "' xml:id='new'><tallix:submission/></tallix:submissions>");
    // The rows depend on their order: saving needs the import before it, and the older answer
    // needs the student that the row above has created. Since the lambdas capture by reference,
    // student is read when the row runs, not when the table is built.
    const struct {
        const char* way;
        std::function<void()> take;
        int heard;
    } ways[] = {
        {"import", [&] { facade->importSubmissions(imported); }, 1},
        {"into the gradebook", [&] { facade->saveSubmissionXmlMap(); }, 1},
        {"marks", [&] { facade->addSubmissionsToAssessmentXml(); }, 1},
        {"class figures", [&] { facade->calculateAverageMarks(); }, 1},
        {"a student", [&] { student = assessment->addStudent(S(u"s9"), S(u"9"), S(u"Lee"), S(u"Ann"), false); }, 1},
        {"an older answer", [&] { student->addOldResponseToSubmission(Student::QResponse(), false); }, 1},
        {"marks of no assessment", [&] { results()->addSubmissionsToAssessmentXml(S(u"none")); }, 0},
        {"figures of no assessment", [&] { results()->calculateAverageMarks(S(u"none")); }, 0},
        {"a student of no assessment",
         [&] { AssessmentFactory::createAssessment(store_, S(u"none"))->addStudent(S(u"s"), S(u""), S(u""), S(u""), false); },
         0},
        {"a gradebook read", [&] { UseGradebook(kClass); }, 0},
        {"a gradebook read from text",
         [&] { store_->initializePreviouslyRunAssessmentDataFromString(Tallix::StringBuffer(Gradebook(kClass).c_str())); },
         0},
    };
    // Taken as a starting point because the counter keeps running and is not reset between rows,
    // unlike heard.
    unsigned long count = store_->getAnswersTakenCount();
    for (const auto& w : ways) {
        heard = 0;
        w.take();
        EXPECT_EQ(w.heard, heard) << w.way;
        // Listener and counter must agree: the count grows by exactly the number of calls heard,
        // and stands still for rows that take nothing in.
        EXPECT_EQ(count + static_cast<unsigned long>(w.heard), store_->getAnswersTakenCount()) << w.way;
        count = store_->getAnswersTakenCount();
    }
    // An import without a listener must still work; the call is simply not reported.
    store_->setAnswersListener(nullptr);
    facade->importSubmissions(imported);
    EXPECT_EQ(0, heard) << "a listener taken away hears nothing";
}

} // namespace
