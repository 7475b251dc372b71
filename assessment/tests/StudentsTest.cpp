/*
 * Checks how students and their answers become submission and response elements in a gradebook XML
 * document. The fixture gives the store a document where assessment a1 has a submissions element
 * and a2 has none, then makes an assessment object for a1. Tests add students through that object,
 * add responses through the returned student, and read the result back by XPath. The store's
 * document is shared state that some tests replace or take away, to show which document a student
 * then writes to.
 */
#include "Student.h"

#include "AssessmentFactory.h"
#include "IAssessment.h"
#include "StudentDataController.h"

#include "AssessmentTestSupport.h"

#include <boost/weak_ptr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

namespace {

using namespace AssessmentTest;

// Tied to a1's submissions element, so a submission written anywhere else is not counted. All
// matches share one parent, so a suffix such as "[2]" picks the second submission in document
// order.
const std::string kSubmission = "/tallix:gradebook/tallix:assessment[@xml:id='a1']/tallix:submissions/tallix:submission";

// Label and detail hold their own field names as text, so a test can search the printed gradebook
// for those words to see whether either was written.
Student::QResponse Response(const char16_t* question, const char16_t* marks, const char16_t* text)
{
    Student::QResponse response;
    response.label = S(u"label");
    response.computerMarks = S(marks);
    response.questionId = S(question);
    response.detail = S(u"detail");
    response.responseText = S(text);
    return response;
}

class StudentsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because store_ comes from the base fixture and is used on the
        // next line.
        StoreTest::SetUp();
        store_->setMultiAssessmentXmlDocument(
            Parse(Gradebook("<tallix:assessment xml:id='a1'><tallix:submissions xml:id='submissions.a1'/>"
                            "</tallix:assessment><tallix:assessment xml:id='a2'/>")));
        assessment_ = AssessmentFactory::createAssessment(store_, S(u"a1"));
    }

    // Asks the store on each call instead of keeping a pointer, so after a test swaps the document
    // this gives the new one.
    XmlDocumentPtr gradebook() { return store_->getMultiAssessmentXmlDocument(); }

    boost::shared_ptr<IAssessment> assessment_;
};

TEST_F(StudentsTest, ASubmissionCarriesTheStudentAndEmptyMarks)
{
    const boost::shared_ptr<Student> student =
        assessment_->addStudent(S(u"s1"), S(u"7"), S(u"Müller"), S(u"Zoë"), false);
    ASSERT_TRUE(student);
    // Fatal on purpose: the attribute checks below, and the element fetched after them, mean
    // something only when exactly one submission matches.
    ASSERT_EQ(1, Count(gradebook(), kSubmission));
    const struct {
        const char* name;
        const char* value;
    } attributes[] = {
        {"tallix:studentid", "s1"}, {"tallix:number", "7"},     {"marked", ""},
        {"tallix:submitted", ""},   {"tallix:started", ""},     {"tallix:marked", ""},
        {"tallix:bonusmarks", "0"}, {"tallix:absent", "false"}, {"vCard:Family", "Müller"},
        {"vCard:Given", "Zoë"},
    };
    for (const auto& a : attributes)
        EXPECT_EQ(a.value, Attribute(gradebook(), kSubmission, a.name)) << a.name;
    xercesc::DOMElement* submission = Select(gradebook(), kSubmission);
    // The table above has ten rows, so a count of ten means the submission has no attribute that
    // the table leaves out.
    EXPECT_EQ(10u, submission->getAttributes()->getLength());
    // The plain "marked" is in no namespace; the other one is the response system's.
    EXPECT_TRUE(Tallix::XmlSchema::HasAttribute(submission, T(u"marked"), nullptr));
    EXPECT_TRUE(Tallix::XmlSchema::HasAttribute(submission, T(u"marked"), Tallix::Namespaces::Uri::Tallix));
    EXPECT_EQ("Zoë", Utf8(student->getGivenName()));
    EXPECT_EQ("Müller", Utf8(student->getFamilyName()));
}

TEST_F(StudentsTest, AbsentStudentsAndDuplicatesAreWrittenAsGiven)
{
    // Same id and number twice: the second call adds another submission instead of finding or
    // updating the first. The absent flag differs so that the two can be told apart by position.
    assessment_->addStudent(S(u"s1"), S(u"1"), S(u""), S(u""), true);
    assessment_->addStudent(S(u"s1"), S(u"1"), S(u""), S(u""), false);
    ASSERT_EQ(2, Count(gradebook(), kSubmission));
    EXPECT_EQ("true", Attribute(gradebook(), kSubmission + "[1]", "tallix:absent"));
    EXPECT_EQ("false", Attribute(gradebook(), kSubmission + "[2]", "tallix:absent"));
    EXPECT_EQ("", Attribute(gradebook(), kSubmission + "[1]", "vCard:Family"));
}

// Marks are compared as numbers: "00", "0.0" and " 0" used to count as
// correct answers, only the exact text "0" as incorrect.
TEST_F(StudentsTest, ResponsesAreGradedByTheirMarksAsNumbers)
{
    // The skipped flag wins over the marks: "3" with the flag set is still "skipped". Without it,
    // text that reads as zero is incorrect and "abc", which is no number, is correct. "0.5" guards
    // against reading marks as whole numbers, which would cut it to 0 and grade it incorrect.
    const struct {
        const char16_t* marks;
        bool skipped;
        const char* correct;
    } cases[] = {
        {u"0", false, "incorrect"},  {u"00", false, "incorrect"},  {u"0.0", false, "incorrect"},
        {u" 0", false, "incorrect"}, {u"", false, "incorrect"},    {u"-0", false, "incorrect"},
        {u"+0", false, "incorrect"}, {u"1", false, "correct"},     {u"0.5", false, "correct"},
        {u"10", false, "correct"},   {u"abc", false, "correct"},   {u"0", true, "skipped"},
        {u"3", true, "skipped"},     {u"", true, "skipped"},
    };
    const boost::shared_ptr<Student> student = assessment_->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    for (const auto& c : cases)
        student->addOldResponseToSubmission(Response(u"q1", c.marks, u"B"), c.skipped);
    const std::string responses = kSubmission + "/tallix:response";
    // All fourteen rows answer the same question q1, and each must give a response of its own; a
    // later answer does not replace an earlier one.
    ASSERT_EQ(static_cast<int>(sizeof cases / sizeof cases[0]), Count(gradebook(), responses));
    // XPath positions start at 1, so the first row is "[1]".
    int i = 1;
    for (const auto& c : cases) {
        const std::string response = responses + "[" + std::to_string(i++) + "]";
        EXPECT_EQ(c.correct, Attribute(gradebook(), response, "tallix:correct")) << Utf8(S(c.marks)) << c.skipped;
        // Grading does not tidy the stored marks: "00" is graded as zero but is still written as
        // "00".
        EXPECT_EQ(Utf8(S(c.marks)), Attribute(gradebook(), response, "tallix:computermarks"));
    }
}

TEST_F(StudentsTest, ResponsesAreAppendedInOrderWithTheirFixedAttributes)
{
    const boost::shared_ptr<Student> student = assessment_->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    student->addOldResponseToSubmission(Response(u"q1", u"1", u"first <answer>"), false);
    student->addOldResponseToSubmission(Response(u"q1", u"0", u"second"), false);
    const std::string responses = kSubmission + "/tallix:response";
    ASSERT_EQ(2, Count(gradebook(), responses));
    // The angle brackets must come back as text. Written unescaped, they would turn into markup
    // and the answer would be changed.
    EXPECT_EQ("first <answer>", TextOf(gradebook(), responses + "[1]"));
    EXPECT_EQ("second", TextOf(gradebook(), responses + "[2]"));
    for (const char* i : {"[1]", "[2]"}) {
        const std::string response = responses + i;
        EXPECT_EQ("q1", Attribute(gradebook(), response, "tallix:questionid"));
        EXPECT_EQ("", Attribute(gradebook(), response, "tallix:submitted"));
        EXPECT_EQ("+0", Attribute(gradebook(), response, "tallix:teachermarks"));
        EXPECT_EQ("", Attribute(gradebook(), response, "tallix:duration"));
    }
    // The label and detail of an old response are not written.
    EXPECT_EQ(std::string::npos, Print(gradebook()).find("label"));
    EXPECT_EQ(std::string::npos, Print(gradebook()).find("detail"));
}

TEST_F(StudentsTest, AStudentOfAnUnknownAssessmentWritesNothing)
{
    const std::string before = Print(gradebook());
    // Three ways to have no place for a submission: a2 exists but lacks a submissions element, a9
    // is not in the gradebook, and the last id is empty. The missing parts are not created.
    for (const char16_t* id : {u"a2", u"a9", u""}) {
        const boost::shared_ptr<Student> student =
            AssessmentFactory::createAssessment(store_, S(id))->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
        student->addOldResponseToSubmission(Response(u"q1", u"1", u"B"), false);
        // The names come from the student object, which is usable even though no submission was
        // written for it.
        EXPECT_EQ("G", Utf8(student->getGivenName()));
        EXPECT_EQ("F", Utf8(student->getFamilyName()));
    }
    EXPECT_EQ(before, Print(gradebook()));
    // One level down the failure is visible: the controller returns null, while addStudent above
    // still hands out a student.
    EXPECT_EQ(nullptr, store_->getStudentDataController()->addStudentSubmission(S(u"a9"), S(u"s"), S(u""), S(u""),
                                                                                S(u""), false));

    // assessment_ was made while a document was set. With the document gone, addStudent must still
    // return a student that can be called, and neither call may create a new document.
    store_->setMultiAssessmentXmlDocument(XmlDocumentPtr());
    const boost::shared_ptr<Student> student = assessment_->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    student->addOldResponseToSubmission(Response(u"q1", u"1", u"B"), false);
    EXPECT_FALSE(store_->getMultiAssessmentXmlDocument());
}

TEST_F(StudentsTest, AStudentWithoutValuesWritesNothing)
{
    const std::string before = Print(gradebook());
    // Built directly from the store, not by addStudent, so there is no submission that a response
    // could be appended to.
    Student student(store_);
    student.addOldResponseToSubmission(Response(u"q1", u"1", u"B"), false);
    EXPECT_EQ("", Utf8(student.getGivenName()));
    EXPECT_EQ("", Utf8(student.getFamilyName()));
    EXPECT_EQ(before, Print(gradebook()));
}

// The gradebook is replaced when it is written and read back; a student made
// before that must not write into freed memory.
TEST_F(StudentsTest, AStudentOutlivingItsGradebookWritesIntoItsOwnCopy)
{
    boost::shared_ptr<Student> student = assessment_->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    // A weak pointer watches the old document without keeping it alive; a shared pointer here
    // would make the expiry check below pass whatever the student does.
    const boost::weak_ptr<Tallix::XmlDocument> old(gradebook());
    // The store gives up the old document here, so the check that follows shows that something
    // else still owns it.
    store_->setMultiAssessmentXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='a1'/>")));
    ASSERT_FALSE(old.expired());
    student->addOldResponseToSubmission(Response(u"q1", u"1", u"B"), false);
    EXPECT_EQ(1, Count(old.lock(), kSubmission + "/tallix:response"));
    // Searches the entire new document, whose a1 has no submissions element, so a response put at
    // any depth would be found.
    EXPECT_EQ(0, Count(gradebook(), "//tallix:response"));
    // The submission stays in the gradebook when the student goes.
    const boost::shared_ptr<Tallix::XmlDocument> kept = old.lock();
    // The shared pointer is taken before this reset, because the student may hold the last
    // reference and a later lock could then give null.
    student.reset();
    EXPECT_EQ(1, Count(kept, kSubmission));
}

} // namespace
