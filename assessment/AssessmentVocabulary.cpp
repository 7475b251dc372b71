/*
 * Defines the texts used as predicates, types, prefixes and values in response triples, each
 * joined once from a namespace or predicate and a local part. Including the header matters here:
 * its extern declarations give these const objects external linkage, which namespace-scope
 * constants otherwise lack in C++. Within this file they are built from top to bottom, so a
 * constant may only use those defined above it. The runtime's namespace texts are read during that
 * same static initialisation.
 */
#include "AssessmentVocabulary.h"

#include "namespaces.h"

using Tallix::StringBuffer;
using Tallix::U16;

namespace {

// Built here, in the order of this file: the values after the predicates
// they extend.
StringBuffer InTallix(const char16_t* local)
{
    // The two parts are joined with nothing between them, so any separator has to come from the
    // end of the namespace text.
    return StringBuffer(Tallix::Namespaces::Uri::Tallix) + StringBuffer(U16(local));
}

StringBuffer InDublinCore(const char16_t* local)
{
    return StringBuffer(Tallix::Namespaces::Uri::DC) + StringBuffer(U16(local));
}

// Extends a predicate's full text into one of its values. The fragment brings its own "#": with
// the questionformat predicate and "#choice" the result is the Tallix namespace followed by
// "questionformat#choice". Changing a predicate's text therefore changes its values as well.
StringBuffer Value(const StringBuffer& predicate, const char16_t* fragment)
{
    return predicate + StringBuffer(U16(fragment));
}

} // namespace

const StringBuffer RDF_PREDICATE_ASSESSMENTROLE = InTallix(u"assessmentrole");
// Title and subject come from Dublin Core, while the other assessment predicates use the Tallix
// namespace; moving them would make stored titles and subjects impossible to find.
const StringBuffer RDF_PREDICATE_ASSESSMENTTITLE = InDublinCore(u"title");
const StringBuffer RDF_PREDICATE_ASSESSMENTTOPIC = InTallix(u"topic");
// The stored name is "assessmenttypetitle", not the shorter form that the constant suggests.
// Likewise the math grading predicate below is stored as "mathgradingoption".
const StringBuffer RDF_PREDICATE_ASSESSMENTTYPE = InTallix(u"assessmenttypetitle");
const StringBuffer RDF_PREDICATE_ASSESSMENTTIMELIMIT = InTallix(u"timelimit");
const StringBuffer RDF_PREDICATE_ASSESSMENTSUBJECT = InDublinCore(u"subject");
const StringBuffer RDF_PREDICATE_ASSESSMENTREMEMBERNAMES = InTallix(u"remembernames");
const StringBuffer RDF_PREDICATE_ASSESSMENTFEEDBACK = InTallix(u"feedback");
const StringBuffer RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE = InTallix(u"displayaverage");
const StringBuffer RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT = InTallix(u"displaycorrect");
const StringBuffer RDF_PREDICATE_QUESTIONCHOICEVALUE = InTallix(u"choicevalue");
const StringBuffer RDF_PREDICATE_QUESTIONCHOICELABELSTYLE = InTallix(u"choicelabelstyle");
const StringBuffer RDF_PREDICATE_QUESTIONMATHGRADING = InTallix(u"mathgradingoption");
const StringBuffer RDF_PREDICATE_QUESTIONMINVALUE = InTallix(u"minimumvalue");
const StringBuffer RDF_PREDICATE_QUESTIONMAXVALUE = InTallix(u"maximumvalue");
const StringBuffer RDF_PREDICATE_QUESTIONEXACTMATCHES = InTallix(u"exactmatches");
const StringBuffer RDF_PREDICATE_QUESTIONEQUATION = InTallix(u"equation");
const StringBuffer RDF_PREDICATE_QUESTIONFORMAT = InTallix(u"questionformat");
const StringBuffer RDF_PREDICATE_QUESTIONPOINTS = InTallix(u"points");
const StringBuffer RDF_PREDICATE_QUESTIONNOTE = InTallix(u"note");
const StringBuffer RDF_PREDICATE_QUESTIONTAG = InTallix(u"tag");
const StringBuffer RDF_PREDICATE_QUESTIONANSWER = InTallix(u"answer");
const StringBuffer RDF_PREDICATE_QUESTIONCONFIGURATION = InTallix(u"questionconfiguration");

const StringBuffer RDF_PREDICATE_TYPE = StringBuffer(Tallix::Namespaces::Uri::RDF) + StringBuffer(U16(u"type"));

// Saved documents carry these type URIs: never change them.
const StringBuffer FOLIOSET_NAMESPACE(U16(u"http://schemas.orvel.com/folioset/"));
const StringBuffer RDF_TYPE_PAGE = FOLIOSET_NAMESPACE + StringBuffer(U16(u"Page"));
const StringBuffer RDF_TYPE_ANNOTATION = FOLIOSET_NAMESPACE + StringBuffer(U16(u"Annotation"));
// Unlike the page and annotation types, this one lives in the Tallix namespace, so a test against
// the folioset namespace does not match it.
const StringBuffer RDF_TYPE_ASSESSMENT = InTallix(u"Assessment");

// Resource names in saved documents begin with these: never change them.
const StringBuffer FOLIOSET_URN(U16(u"urn:folioset:"));
const StringBuffer TALLIX_URN(U16(u"urn:tallix:"));

// The bare prefix ends in "#", so each format value below is this text plus a word; QF_CHOICE, for
// example, is QF_EMPTY followed by "choice".
const StringBuffer QF_EMPTY = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#");
const StringBuffer QF_CHOICE = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#choice");
const StringBuffer QF_SELECTION = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#selection");
const StringBuffer QF_FRACTION = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#fraction");
const StringBuffer QF_DECIMAL = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#decimal");
// Stored as "#short-answer", so searching documents for "#text" finds nothing.
const StringBuffer QF_TEXT = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#short-answer");
const StringBuffer QF_MATH = Value(RDF_PREDICATE_QUESTIONFORMAT, u"#math");

const StringBuffer CL_EMPTY = Value(RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, u"#");
const StringBuffer CL_ALPHA = Value(RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, u"#upper-alpha");
const StringBuffer CL_YESNO = Value(RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, u"#yes-no");
const StringBuffer CL_TRUEFALSE = Value(RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, u"#true-false");

// Complete texts of their own, not values of a predicate.
const StringBuffer DC_SHOW = InTallix(u"correctAnswerFeedback#show");
const StringBuffer DC_NEVER = InTallix(u"correctAnswerFeedback#never");
// The names before "#" here, correctAnswerFeedback and classAverageFeedback, differ from the
// displaycorrect and displayaverage predicates, so Value() could not build these four texts.
const StringBuffer CAFB_NEVER = InTallix(u"classAverageFeedback#never");
const StringBuffer CAFB_SHOW = InTallix(u"classAverageFeedback#show");

const StringBuffer FB_AFTERASSESSMENT = Value(RDF_PREDICATE_ASSESSMENTFEEDBACK, u"#show-after-assessment-deactivated");
const StringBuffer FB_NEVER = Value(RDF_PREDICATE_ASSESSMENTFEEDBACK, u"#never");
const StringBuffer FB_AFTERSTUDENT = Value(RDF_PREDICATE_ASSESSMENTFEEDBACK, u"#show-after-student-submission");
const StringBuffer FB_AFTERRESPONSE = Value(RDF_PREDICATE_ASSESSMENTFEEDBACK, u"#show-after-response-submission");
// This text begins with the whole of FB_NEVER's fragment, "#never", so the two must be told apart
// by comparing complete values, not by a prefix test.
const StringBuffer FB_NEVERANDNOSAVE = Value(RDF_PREDICATE_ASSESSMENTFEEDBACK, u"#never-and-prevent-saving");

const StringBuffer AR_QUESTION = Value(RDF_PREDICATE_ASSESSMENTROLE, u"#question");
const StringBuffer AR_FRONTMATTER = Value(RDF_PREDICATE_ASSESSMENTROLE, u"#frontmatter");
const StringBuffer AR_ASSESSMENT = Value(RDF_PREDICATE_ASSESSMENTROLE, u"#assessment");

// What the question side writes into "metadata.rdf" for a configured question.
const StringBuffer QCONFIG_KIVO = Value(RDF_PREDICATE_QUESTIONCONFIGURATION, u"#ResponseKivo");
// A reference, not a second string: both names reach one object, so comparing a stored value with
// either gives the same answer and cannot tell the names apart.
const StringBuffer& QCONFIG_MERVO = QCONFIG_KIVO;
const StringBuffer QCONFIG_EMPTY = Value(RDF_PREDICATE_QUESTIONCONFIGURATION, u"#");

// For math grading only the bare prefix is defined; a complete option is this text followed by the
// option's own word.
const StringBuffer MGO_EMPTY = Value(RDF_PREDICATE_QUESTIONMATHGRADING, u"#");
