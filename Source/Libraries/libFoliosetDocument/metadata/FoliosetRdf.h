// CFoliosetRdf: the document's response metadata, the triples of the
// assessment store's main graph that "metadata.rdf" holds. It writes the
// triples of title and question pages, changes stored answers and settings,
// answers queries on response pages and carries pasted and kept response
// data. Every graph it touches belongs to the shared assessment manager.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "IFoliosetRdf.h"
#include "stringbuffer.h"
#include "xmllists.h"

class CFoliosetNotifier;
class IAssessment;
class IAssessmentManager;
class IQuestion;
class ITitle;

// The settings of an assessment's title page, as stored and asked for.
enum enumAssessmentAttr {
    ASSESSMENT_TITLE = 0,
    ASSESSMENT_TOPIC = 1,
    ASSESSMENT_TYPE = 2,
    ASSESSMENT_TIMELIMIT = 3,
    ASSESSMENT_SUBJECT = 4,
    ASSESSMENT_FEEDBACK = 5,
    ASSESSMENT_DISPLAYAVERAGE = 6,
    ASSESSMENT_DISPLAYCORRECT = 7,
    ASSESSMENT_REMEMBERNAMES = 8
};

class CFoliosetRdf : public IFoliosetRdf
{
public:
    typedef std::map<Tallix::StringBuffer, Tallix::StringBuffer> ResourceMap;

    CFoliosetRdf(CFoliosetNotifier* notifier, boost::shared_ptr<IAssessmentManager>& manager);
    ~CFoliosetRdf() override;
    // Copies identity, maps and dirty flag; notifier and manager stay.
    CFoliosetRdf& operator=(const CFoliosetRdf& other);
    void CopyWorker(const CFoliosetRdf& other);

    // --- Dirty flag: only the crash-recovery writer clears it -----------------
    bool isDirty() override { return m_bDirty; }
    void setDirty() { m_bDirty = true; }
    void clearDirty() override { m_bDirty = false; }

    // --- The whole graph --------------------------------------------------------
    // Reads "metadata.rdf" into a new main graph; false when the file could
    // not be read or parsed (the main graph is then empty).
    bool loadGraphFromFile(CAtlString path);
    bool serializeRdfToFile(const CAtlString& path) override;
    Tallix::StringBuffer serializeMasterRdfToString();
    // Adds the RDF/XML file's triples to the main graph; false, and the flag
    // untouched, when nothing could be added.
    bool add(const CAtlString& path) override;
    boost::shared_ptr<Tallix::RDF::Graph> GetRdfGraph() override;

    // --- Identifier maps --------------------------------------------------------
    void fillMapWithPageResourceId(const CAtlString& resourceId, const CAtlString& pageGuid) override;
    void fillMapWithAnnotationResourceId(const CAtlString& resourceId, const CAtlString& objectGuid) override;
    void mapClean();
    const ResourceMap& pageResourceMap() const { return m_PageResources; }
    const ResourceMap& annotationResourceMap() const { return m_AnnotationResources; }
    // Kept assessment id to the id its copy came in under.
    const ResourceMap& assessmentResourceMap() const { return m_AssessmentResources; }

    // --- Assessment identity ----------------------------------------------------
    CAtlString getAssessmentGuid() override;
    void resetAssessmentGuid();
    Tallix::StringBuffer getFrontMatterUrn() const { return m_FrontMatterUrn; }
    void setFrontMatterUrn(const CAtlString& urn) override;
    void setAssessmentUrn(const CAtlString& urn) override;
    CAtlString getDocumentUrnPrefix() override;

    // --- Helpers ----------------------------------------------------------------
    // Appends the trimmed non-empty parts between any of the separators,
    // sorts the whole list and counts the parts appended.
    static int splitString(const unsigned short* text, Tallix::StringList& out, const unsigned short* separators);

    // --- Writing the triples of pages ----------------------------------------
    int addPageRdf(const boost::shared_ptr<INotePageModel>& page, boost::shared_ptr<INotePageController> controller,
                   bool intoTemp, bool fromKeepACopy) override;
    bool addTitleRdf(const boost::shared_ptr<INotePageModel>& page, bool fromKeepACopy, bool intoTemp,
                     bool intoSerialize);
    bool addQuestionRdf(const boost::shared_ptr<INotePageModel>& page,
                        boost::shared_ptr<INotePageController>& controller, bool intoTemp, bool intoSerialize);
    bool addAssessmentRdf();
    Tallix::StringBuffer rdfForAssessmentActivation() override;
    bool addAccumulationAssessmentTitlePage(const boost::shared_ptr<INotePageModel>& page,
                                            const unsigned short* title, const unsigned short* type);
    Tallix::StringBuffer serializePageRdfToString(const boost::shared_ptr<INotePageModel>& page,
                                                  boost::shared_ptr<INotePageController>& controller) override;
    bool serializePageRdfToFile(const boost::shared_ptr<INotePageModel>& page,
                                const boost::shared_ptr<INotePageController>& controller,
                                const CAtlString& path) override;

    // --- Changing stored answers and settings ----------------------------------
    bool updatePoints(const unsigned short* questionUri, boost::shared_ptr<INotePageController> controller,
                      boost::shared_ptr<CQuestionAttributes> attributes, ANNOTATION_ID objectId,
                      const unsigned short* points);
    bool updateMathGradingOption(const unsigned short* questionUri, boost::shared_ptr<INotePageController>& controller,
                                 boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                                 const unsigned short* option);
    bool updateTag(const unsigned short* questionId, boost::shared_ptr<INotePageController>& controller,
                   boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                   const unsigned short* tags);
    bool updateNote(const unsigned short* questionId, boost::shared_ptr<INotePageController>& controller,
                    boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                    const unsigned short* note);
    bool updateChoiceValue(const unsigned short* choiceUri, const unsigned short* const& value);
    void updateQuestionFromMasterGraph(const boost::shared_ptr<INotePageModel>& page) override;
    void updateAnswerChoiceValue(const unsigned short* questionUri, boost::shared_ptr<INotePageModel> page,
                                 boost::shared_ptr<INotePageController> controller,
                                 boost::shared_ptr<CQuestionAttributes> attributes, ANNOTATION_ID objectId,
                                 const Tallix::StringList& values, bool) override;
    // The stored value of a choice, brought into line with the object: the
    // object's own value wins, and the object takes the result.
    Tallix::StringBuffer getChoiceValueFromMasterGraph(const unsigned short* choiceUri,
                                                       CComPtr<IAnnotation4Base>& choiceObject,
                                                       const unsigned short* objectValue);
    CAtlString getChoiceValueFromMasterGraph(const CAtlString& urn, IAnnotation4Base* part,
                                             const CAtlString& fallback) override;
    bool updateRememberNames(const unsigned short* titlePageId, const unsigned short* value);
    bool updateAssessmentFeedback(const unsigned short* titlePageId, const unsigned short* value);
    bool updateAverageFeedback(const unsigned short* titlePageUri, const unsigned short* value);
    bool updateCorrectAnswerFeedback(const unsigned short* titlePageUri, const unsigned short* value);
    bool updateAssessmentTitlePage(enumAssessmentAttr attribute, const unsigned short* titlePageId,
                                   const unsigned short* value);

    // --- Queries ----------------------------------------------------------------
    bool isTitlePage(const CAtlString& pageId, bool fromKeepACopy) override;
    bool isQuestionPage(const CAtlString& pageId, bool fromKeepACopy) override;
    CAtlString getQuestionFormat(const CAtlString& questionUri) override;
    bool isShortAnswerQuestion(const unsigned short* questionUri);
    bool isNumericQuestion(const unsigned short* questionUri);
    bool isMathQuestion(const unsigned short* questionUri);
    bool isOpinionQuestion(const unsigned short* questionId);
    CAtlString getQuestionConfiguration(const CAtlString& questionUri, bool fromKeepACopy) override;
    Tallix::StringBuffer getQuestionGradingOption(const unsigned short* questionUri);
    Tallix::StringBuffer getPointsFromMasterGraph(const unsigned short* questionUri,
                                                  const unsigned short* defaultPoints);
    CAtlString getAnswerValueFromMasterGraph(const CAtlString& questionUri, const CAtlString& defaultValue) override;
    int getNumberOfAnswers(const CAtlString& questionUri) override;
    Tallix::StringBuffer getAssessmentRole(const unsigned short* uri);
    Tallix::StringList fromChoiceValueToAnnotationList(const unsigned short* value, bool isAnswerText);
    Tallix::StringBuffer getAssessmentInfoFromMasterGraph(enumAssessmentAttr attribute, const unsigned short* pageUri,
                                                          const unsigned short* defaultValue, bool fromKeepACopy);
    CAtlString getAssessmentInfoFromMasterGraph(int attribute, const CAtlString& pageUrn,
                                                const CAtlString& defaultText, bool fromKeepACopy) override;

    // --- Pasted and kept response data, deleting a page's triples ------------
    void resetTempGraph() override;
    void replaceAssessmentIdInTempGraph(bool keepIdentifiers);
    void keepACopyOfThisRdf(const CAtlString& path, bool append) override;
    Tallix::StringBuffer getChoiceValueFromKeepACopyGraph(CAtlString& choiceGuid,
                                                          CComPtr<IAnnotation4Base>& choiceObject);
    CAtlString getChoiceValueFromKeepACopyGraph(const CAtlString& id, IAnnotation4Base* part) override;
    void RemoveAnswers();
    void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>& objects,
                       const boost::shared_ptr<INotePageModel>& page) override;
    bool deleteAnnotationRdfFromPage(const CAtlArray<CComPtr<IAnnotation4Base>>& objects,
                                     const boost::shared_ptr<INotePageModel>& page);

    // Shared with the document; the undo records and the results read the
    // store's graphs through it.
    boost::shared_ptr<IAssessmentManager> m_pAssessmentManager;

private:
    boost::shared_ptr<IAssessment> Assessment();
    boost::shared_ptr<IQuestion> Question(const Tallix::StringBuffer& id);
    boost::shared_ptr<ITitle> Title(const Tallix::StringBuffer& id);
    // Only ever raises the flag: a change that did nothing keeps an earlier
    // change pending for the recovery copy.
    void MarkDirtyIf(bool changed) { m_bDirty = m_bDirty || changed; }
    Tallix::StringBuffer MappedPage(const Tallix::StringBuffer& pageGuid);
    // A new serialize graph holding the page's triples alone.
    void WriteIntoSerializeGraph(const boost::shared_ptr<INotePageModel>& page,
                                 boost::shared_ptr<INotePageController>& controller);

    bool m_bDirty;
    Tallix::StringBuffer m_AssessmentGuid;
    Tallix::StringBuffer m_FrontMatterUrn;
    ResourceMap m_PageResources;
    ResourceMap m_AnnotationResources;
    ResourceMap m_AssessmentResources;
    CFoliosetNotifier* m_pNotifier;
};

// Whether the text starts with the document URN prefix.
bool HasDocumentUrnPrefix(const Tallix::StringBuffer& text);
// The part after the last ":" of a text with the document URN prefix; the
// text itself otherwise.
Tallix::StringBuffer StripDocumentUrn(const Tallix::StringBuffer& text);
// The integers of a text of parts separated by single spaces, one per part
// (0 for a part without digits), as many as there are parts.
void getCorrectChoice(const CAtlString& text, std::vector<int>& out);
