/*
 * Checks helper functions that turn ids into URNs, split text into a sorted list, and read the
 * object of the first matching statement in a graph. The calls are static and each test makes its
 * own lists and graphs, so nothing carries over between tests.
 */
#include "DataControllerHelper.h"

#include "AssessmentVocabulary.h"

#include "AssessmentTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace AssessmentTest;

typedef Tallix::RDF::Node::Types Types;

std::vector<std::string> Entries(const Tallix::StringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(Utf8(Tallix::StringBuffer(list[i])));
    return out;
}

// The colon rule is part of the stored format: any colon means "already a URN".
TEST(DataControllerHelperTest, UrnsArePrefixedUnlessTheyHoldAColon)
{
    const std::string document = Utf8(FOLIOSET_URN);
    const std::string response = Utf8(TALLIX_URN);
    struct Case {
        const char* id;
        std::string urn;
        std::string tallixUrn;
    };
    // Without a colon the prefix is put in front, so an empty id gives the bare prefix. One colon
    // in any place is enough to keep the id: odd:name stays as it is and gets neither prefix.
    const Case cases[] = {
        {"page3.svg", document + "page3.svg", response + "page3.svg"},
        {"annotation.42", document + "annotation.42", response + "annotation.42"},
        {"", document, response},
        {"urn:folioset:page3.svg", "urn:folioset:page3.svg", "urn:folioset:page3.svg"},
        {"odd:name", "odd:name", "odd:name"},
        {"trailing:", "trailing:", "trailing:"},
        {":leading", ":leading", ":leading"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.urn, Utf8(DataControllerHelper::getUrn(S(c.id)))) << c.id;
        EXPECT_EQ(c.tallixUrn, Utf8(DataControllerHelper::getTallixUrn(S(c.id)))) << c.id;
    }
}

TEST(DataControllerHelperTest, SplitStringKeepsTidiedPiecesAndSortsTheWholeList)
{
    Tallix::StringList list;
    // The blanks at both ends and the runs between the words give no empty pieces, so the count is
    // 3.
    EXPECT_EQ(3, DataControllerHelper::splitString(T(u"  B   A  b "), list, T(u" ")));
    // B and b are equal when case is ignored and keep their input order.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "b"}), Entries(list));

    // Entries from before the call are sorted with the new ones.
    Tallix::StringList earlier;
    earlier.Add(T(u"zeta"));
    earlier.Add(T(u"Alpha"));
    // The result counts only the new piece, 1, while the list now holds 3 entries.
    EXPECT_EQ(1, DataControllerHelper::splitString(T(u"beta"), earlier, T(u" ")));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "zeta"}), Entries(earlier));

    Tallix::StringList unsorted;
    unsorted.Add(T(u"b"));
    unsorted.Add(T(u"a"));
    // Nothing is added, yet the list is sorted all the same, so a call with empty text can reorder
    // its entries.
    EXPECT_EQ(0, DataControllerHelper::splitString(T(u""), unsorted, T(u" ")));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Entries(unsorted));
}

TEST(DataControllerHelperTest, SplitStringSplitsAtAnyOfSeveralDelimiters)
{
    Tallix::StringList list;
    // The third argument is a set of characters, not a sequence: c,,b;a splits at each comma and
    // semicolon, and the empty piece between the commas is dropped.
    EXPECT_EQ(3, DataControllerHelper::splitString(T(u"c,,b;a"), list, T(u",;")));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Entries(list));
}

TEST(DataControllerHelperTest, FirstTripleObjectTextReadsLiteralsAndResources)
{
    // One predicate has a literal object and the other a resource, and both are read as their
    // plain text.
    const GraphPtr graph = GraphOf("<rdf:Description rdf:about='urn:folioset:p1'>"
                                   "<tallix:assessmentrole>" + kTallix + "assessmentrole#question</tallix:assessmentrole>"
                                   "<tallix:answer rdf:resource='urn:folioset:p2'/>"
                                   "</rdf:Description>");
    const Tallix::StringBuffer subject = S(u"urn:folioset:p1");
    EXPECT_EQ(Utf8(AR_QUESTION), Utf8(DataControllerHelper::getFirstTripleObjectText(graph, subject, Types::Uri,
                                                                                      RDF_PREDICATE_ASSESSMENTROLE)));
    EXPECT_EQ("urn:folioset:p2", Utf8(DataControllerHelper::getFirstTripleObjectText(graph, subject, Types::Uri,
                                                                                     RDF_PREDICATE_QUESTIONANSWER)));
    // A missing predicate, an unknown subject and a null graph all give an empty text, so a caller
    // cannot tell these cases apart.
    EXPECT_EQ("", Utf8(DataControllerHelper::getFirstTripleObjectText(graph, subject, Types::Uri,
                                                                      RDF_PREDICATE_QUESTIONNOTE)));
    EXPECT_EQ("", Utf8(DataControllerHelper::getFirstTripleObjectText(graph, S(u"urn:folioset:p9"), Types::Uri,
                                                                      RDF_PREDICATE_ASSESSMENTROLE)));
    EXPECT_EQ("", Utf8(DataControllerHelper::getFirstTripleObjectText(GraphPtr(), subject, Types::Uri,
                                                                      RDF_PREDICATE_ASSESSMENTROLE)));
}

} // namespace
