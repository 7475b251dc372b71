#include "AssessmentDataController.h"
#include "AssessmentRdf.h"
#include "AssessmentXml.h"

#include "AssessmentTestSupport.h"

#include <boost/weak_ptr.hpp>

namespace {

using namespace AssessmentTest;

TEST(AssessmentHoldersTest, FreshHoldersHoldNothing)
{
    AssessmentRdf rdf;
    EXPECT_FALSE(rdf.getGraph());
    EXPECT_FALSE(rdf.getTempGraph());
    EXPECT_FALSE(rdf.getClipboardGraph());
    EXPECT_FALSE(rdf.getKeepACopyGraph());
    EXPECT_FALSE(rdf.getSerializeGraph());

    AssessmentXml xml;
    EXPECT_FALSE(xml.getXmlDocument());
    EXPECT_FALSE(xml.getMultiAssessmentXmlDocument());
    EXPECT_FALSE(xml.getKeepACopyOfThisXmlDocument());
    EXPECT_EQ(nullptr, xml.getAssessmentElement());
    EXPECT_EQ(nullptr, xml.getSubmissionsElement());
    EXPECT_EQ(nullptr, xml.getQuestionsElement());
    EXPECT_EQ(nullptr, xml.getPresentationsElement());
    EXPECT_TRUE(xml.GetSubmissionsMap()->empty());
}

TEST(AssessmentHoldersTest, ResettingTheSerializeGraphLeavesTheOthers)
{
    AssessmentRdf rdf;
    const GraphPtr graphs[] = {GraphPtr(new Tallix::RDF::Graph()), GraphPtr(new Tallix::RDF::Graph()),
                               GraphPtr(new Tallix::RDF::Graph()), GraphPtr(new Tallix::RDF::Graph()),
                               GraphPtr(new Tallix::RDF::Graph())};
    rdf.setGraph(graphs[0]);
    rdf.setTempGraph(graphs[1]);
    rdf.setClipboardGraph(graphs[2]);
    rdf.setKeepACopyGraph(graphs[3]);
    rdf.setSerializeGraph(graphs[4]);
    rdf.resetSerializeGraph();
    EXPECT_FALSE(rdf.getSerializeGraph());
    EXPECT_EQ(graphs[0], rdf.getGraph());
    EXPECT_EQ(graphs[1], rdf.getTempGraph());
    EXPECT_EQ(graphs[2], rdf.getClipboardGraph());
    EXPECT_EQ(graphs[3], rdf.getKeepACopyGraph());
}

TEST(AssessmentHoldersTest, SubControllersOverOneHolderSeeTheSameData)
{
    const boost::shared_ptr<AssessmentXml> xml(new AssessmentXml());
    const boost::shared_ptr<AssessmentRdf> rdf(new AssessmentRdf());
    AssessmentDataController first(xml, rdf);
    AssessmentDataController second(xml, rdf);
    EXPECT_TRUE(second.isEmpty());
    rdf->setGraph(GraphOf("<rdf:Description rdf:about='urn:folioset:p1'><tallix:note>n</tallix:note>"
                          "</rdf:Description>"));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());

    xml->setMultiAssessmentXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='a1'/>")));
    EXPECT_EQ(1, Count(second.getAssessmentXml(S(u"a1")), "/tallix:gradebook/tallix:assessment[@xml:id='a1']"));
}

TEST(AssessmentHoldersTest, SettingADocumentLeavesTheRecordedElements)
{
    AssessmentXml xml;
    const XmlDocumentPtr first = Parse(Gradebook("<tallix:assessment xml:id='a1'><tallix:questions/>"
                                                 "<tallix:presentations/><tallix:submissions/></tallix:assessment>"));
    xml.setMultiAssessmentXmlDocument(first);
    xercesc::DOMElement* assessment = Select(first, "//tallix:assessment");
    xercesc::DOMElement* questions = Select(first, "//tallix:questions");
    xml.setAssessmentElement(assessment);
    xml.setQuestionsElement(questions);
    xml.setPresentationsElement(Select(first, "//tallix:presentations"));
    xml.setSubmissionsElement(Select(first, "//tallix:submissions"));

    xml.setMultiAssessmentXmlDocument(Parse(Gradebook("")));
    xml.setXmlDocument(Parse(Gradebook("")));
    EXPECT_EQ(assessment, xml.getAssessmentElement());
    EXPECT_EQ(questions, xml.getQuestionsElement());
    EXPECT_NE(nullptr, xml.getPresentationsElement());
    EXPECT_NE(nullptr, xml.getSubmissionsElement());
    xml.setQuestionsElement(nullptr);
    EXPECT_EQ(nullptr, xml.getQuestionsElement());
}

// A recorded element points into its document; replacing or dropping that
// document elsewhere must not leave the store holding freed memory.
TEST(AssessmentHoldersTest, ARecordedElementKeepsItsDocumentAlive)
{
    AssessmentXml xml;
    XmlDocumentPtr gradebook = Parse(Gradebook("<tallix:assessment xml:id='a1'/>"));
    const boost::weak_ptr<Tallix::XmlDocument> watch(gradebook);
    xml.setMultiAssessmentXmlDocument(gradebook);
    xml.setAssessmentElement(Select(gradebook, "//tallix:assessment"));
    gradebook.reset();
    xml.setMultiAssessmentXmlDocument(Parse(Gradebook("")));
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ("a1", Utf8(Tallix::StringBuffer(Tallix::XmlSchema::GetAttribute(
                        xml.getAssessmentElement(), T(u"xml:id"), Tallix::Namespaces::Defaults, nullptr))));

    // Recording another element lets the old document go.
    xml.setAssessmentElement(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(AssessmentHoldersTest, AnElementWithItsDocumentGivenKeepsThatDocument)
{
    AssessmentXml xml;
    XmlDocumentPtr built = Parse(Gradebook("<tallix:assessment xml:id='a1'><tallix:questions/></tallix:assessment>"));
    const boost::weak_ptr<Tallix::XmlDocument> watch(built);
    xml.setQuestionsElement(Select(built, "//tallix:questions"), built);
    // Not a document the store holds: only the given share keeps it.
    built.reset();
    EXPECT_FALSE(watch.expired());
    xml.setQuestionsElement(nullptr, XmlDocumentPtr());
    EXPECT_TRUE(watch.expired());
}

TEST(AssessmentHoldersTest, DestroyingTheXmlHolderReleasesEverything)
{
    boost::weak_ptr<Tallix::XmlDocument> entry;
    boost::weak_ptr<Tallix::XmlDocument> multi;
    {
        AssessmentXml xml;
        XmlDocumentPtr submissions = Parse(Gradebook(""));
        entry = submissions;
        (*xml.GetSubmissionsMap())[CAtlString(L"submissions.a1")] = submissions;
        XmlDocumentPtr gradebook = Parse(Gradebook(""));
        multi = gradebook;
        xml.setMultiAssessmentXmlDocument(gradebook);
    }
    EXPECT_TRUE(entry.expired());
    EXPECT_TRUE(multi.expired());
}

} // namespace
