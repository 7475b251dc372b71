// The response vocabulary of the assessment store: the predicates, URN
// prefixes and value URIs of the response metadata graph ("metadata.rdf").
// Every unit that writes or reads response triples uses these texts; they
// are part of the stored format and never change once documents carry them.
//
// The constants are built during static initialisation from the runtime's
// namespace texts; read them only once main() has started (or from code
// that main() runs).
#pragma once

#include "stringbuffer.h"

// ---- Predicates ------------------------------------------------------------
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTROLE;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTTITLE;   // Dublin Core
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTTOPIC;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTTYPE;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTTIMELIMIT;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTSUBJECT; // Dublin Core
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTREMEMBERNAMES;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTFEEDBACK;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE;
extern const Tallix::StringBuffer RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONCHOICEVALUE;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONCHOICELABELSTYLE;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONMATHGRADING;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONMINVALUE;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONMAXVALUE;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONEXACTMATCHES;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONEQUATION;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONFORMAT;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONPOINTS;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONNOTE;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONTAG;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONANSWER;
extern const Tallix::StringBuffer RDF_PREDICATE_QUESTIONCONFIGURATION;

// rdf:type, whose objects are the only resources the store writes as URIs.
extern const Tallix::StringBuffer RDF_PREDICATE_TYPE;

// ---- Resource types --------------------------------------------------------
// The document's own vocabulary names the kinds of its resources.
extern const Tallix::StringBuffer FOLIOSET_NAMESPACE;
extern const Tallix::StringBuffer RDF_TYPE_PAGE;       // title and question pages
extern const Tallix::StringBuffer RDF_TYPE_ANNOTATION; // choice and answer-entry objects
extern const Tallix::StringBuffer RDF_TYPE_ASSESSMENT; // in the response vocabulary

// ---- URN prefixes ----------------------------------------------------------
// Pages and page objects of lesson documents.
extern const Tallix::StringBuffer FOLIOSET_URN;
// Assessments as the response system names them.
extern const Tallix::StringBuffer TALLIX_URN;

// ---- Values (stored as literals) -------------------------------------------
// The _EMPTY constants are the bare value prefixes (predicate and "#").
extern const Tallix::StringBuffer QF_EMPTY;
extern const Tallix::StringBuffer QF_CHOICE;
extern const Tallix::StringBuffer QF_SELECTION;
extern const Tallix::StringBuffer QF_FRACTION;
extern const Tallix::StringBuffer QF_DECIMAL;
extern const Tallix::StringBuffer QF_TEXT;
extern const Tallix::StringBuffer QF_MATH;

extern const Tallix::StringBuffer CL_EMPTY;
extern const Tallix::StringBuffer CL_ALPHA;
extern const Tallix::StringBuffer CL_YESNO;
extern const Tallix::StringBuffer CL_TRUEFALSE;

extern const Tallix::StringBuffer DC_SHOW;
extern const Tallix::StringBuffer DC_NEVER;
extern const Tallix::StringBuffer CAFB_NEVER;
extern const Tallix::StringBuffer CAFB_SHOW;

extern const Tallix::StringBuffer FB_AFTERASSESSMENT;
extern const Tallix::StringBuffer FB_NEVER;
extern const Tallix::StringBuffer FB_AFTERSTUDENT;
extern const Tallix::StringBuffer FB_AFTERRESPONSE;
extern const Tallix::StringBuffer FB_NEVERANDNOSAVE;

extern const Tallix::StringBuffer AR_QUESTION;
extern const Tallix::StringBuffer AR_FRONTMATTER;
extern const Tallix::StringBuffer AR_ASSESSMENT;

// The one response-device edition this system configures questions for.
// Both names stand for the same stored value; each reader reports it in
// its own words.
extern const Tallix::StringBuffer QCONFIG_KIVO;
extern const Tallix::StringBuffer& QCONFIG_MERVO;
extern const Tallix::StringBuffer QCONFIG_EMPTY;

extern const Tallix::StringBuffer MGO_EMPTY;
