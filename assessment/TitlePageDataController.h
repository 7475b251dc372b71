// TitlePageDataController: the assessment store's sub-controller for the
// title pages of assessments. A title page carries the assessment's
// settings (title, subject, topic, type, time limit, remember names,
// feedback, correct-answer and class-average display) as literals; adding
// an assessment turns one title page into the store's one current
// assessment resource, and assessments kept from another lesson file can be
// copied in under new ids.
//
// A page id that holds a colon is already a resource URN; any other gets the
// document URN prefix (assessments: the response URN prefix). Getters read
// the keep-a-copy graph when asked, else the main graph; a missing graph
// reads as the empty text, a missing setting as the caller's default.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "rdfgraph.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class TitlePageDataController
{
public:
    typedef Tallix::StringBuffer String;
    typedef std::vector<boost::shared_ptr<Tallix::RDF::Triple>> Triples;

    TitlePageDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    String getAssessmentTitle(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentSubject(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentTopic(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentType(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentTimeLimit(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentFeedback(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentDisplayAverage(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentDisplayCorrect(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getRememberNames(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);

    // Each replaces every value of its setting in the main graph; false,
    // changing nothing, without a main graph.
    bool updateAssessmentTitle(const String& pageId, const String& value);
    bool updateAssessmentSubject(const String& pageId, const String& value);
    bool updateAssessmentTopic(const String& pageId, const String& value);
    bool updateAssessmentType(const String& pageId, const String& value);
    bool updateAssessmentTimeLimit(const String& pageId, const String& value);
    bool updateRememberNames(const String& pageId, const String& value);
    // Only the five feedback values are taken, and not for the id "null".
    bool updateAssessmentFeedback(const String& pageId, const String& value);
    // The two display settings are kept in the main and the temp graph
    // alike; only their two values are taken.
    bool updateAssessmentDisplayCorrectAnswer(const String& pageId, const String& value);
    bool updateAssessmentAverageFeedback(const String& pageId, const unsigned short* value);

    // The id always gets the document URN prefix, colon or not.
    bool isTitlePage(const String& pageId, const bool& fromKeepACopy);
    // Writes the page's ten statements into the serialize graph, else the
    // temp graph, else the main graph; nothing is removed first.
    // ignoredFlag is not read.
    bool addTitlePage(const String& pageId, const String& title, const String& subject, const String& topic,
                      const String& type, const String& feedback, const String& displayCorrect,
                      const String& displayAverage, const String& rememberNames, const bool& ignoredFlag,
                      const bool& toTemp, const bool& toSerialize);
    // Replaces every earlier assessment of the main and temp graphs by one
    // described from the title page's settings; false, writing nothing,
    // unless both graphs exist.
    bool addAssessment(const String& assessmentId, const String& titlePageId);
    // Removes the assessment resources' statements (not their time limit
    // or remember-names) from the main and the temp graph.
    void removePreviousAssessment();
    // Copies each assessment of the keep-a-copy graph into the main graph
    // under a new id, appending the old and new ids (without the response
    // URN prefix) to the lists.
    void replaceAssessment(Tallix::StringList& oldIds, Tallix::StringList& newIds);
    // Keeps, in order, the statements about assessment resources.
    void getOnlyAssessmentTriples(Triples& triples);

private:
    String getSetting(const String& pageId, const String& predicate, const String& defaultValue,
                      bool fromKeepACopy) const;
    bool replaceSetting(const String& pageId, const String& predicate, const String& value);
    bool replaceDisplaySetting(const String& pageId, const String& predicate, const String& value);

    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
