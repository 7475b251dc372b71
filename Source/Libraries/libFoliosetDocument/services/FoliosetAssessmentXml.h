// CFoliosetAssessmentXml: the document's side of the gradebook of its
// assessments. The gradebook documents, the submissions and the questions
// live in the document's assessment store; this class adds what the
// document knows (pages, groups, objects, whether the data changed since
// it was last written) and hands the document's values to the store.
#pragma once

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "IFoliosetAssessmentXml.h"
#include "stringbuffer.h"
#include "xmllists.h"

class IAssessment;
class IQuestion;
class IDataController;
class INotePageModel;

class CFoliosetAssessmentXml : public IFoliosetAssessmentXml
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    explicit CFoliosetAssessmentXml(boost::shared_ptr<IDataController>& store);

    // --- Assessments built from pages and their objects ---------------------
    // Builds the assessment that holds the page (the current page when
    // empty): from the title page before it up to the next title page of
    // its group; the id of the last page looked at.
    PAGE_ID CreateAssessmentXml(IFoliosetDocument* document, XmlDocumentPtr& xml, const PAGE_ID& page, bool fresh,
                                const CAtlString& text) override;
    // Hands the page's question, choices and answer boxes to the store's
    // assessment; true and nothing added for a page without a question.
    bool addPageXml(IFoliosetDocument* document, const boost::shared_ptr<INotePageModel>& page,
                    const Tallix::StringBuffer& assessmentId);
    // Brings the given assessment, or the renewed kept copy, into the
    // gradebook; nothing when skip is set.
    void appendAssessment(IFoliosetDocument* document, const XmlDocumentPtr& xml, bool first, bool skip) override;
    XmlDocumentPtr replaceGuidInKeepACopyOfThisAssessment(IFoliosetDocument* document);
    // Keep a question's answer choices in the gradebook in step with the
    // choice objects of its page.
    void addAnnotation(ANNOTATION_ID id, const PAGE_ID& page, IFoliosetDocument* document);
    void deleteAnnotation(ANNOTATION_ID id, const boost::shared_ptr<INotePageModel>& page,
                          IFoliosetDocument* document) override;
    // Enters the students of an older page's results panel into the
    // assessment.
    void translateOldResult(IFoliosetDocument* document, const CAtlString& assessmentGuid, const CAtlString& pageFile,
                            ILoadSaveProgressNotify* progress) override;

    void setDirty() override { m_bDirty = true; }
    void clearDirty() override { m_bDirty = false; }
    bool isDirty() override { return m_bDirty; }

    // The gradebook of earlier runs, from text or from a file; the store's
    // answer.
    bool loadXmlFromString(const Tallix::StringBuffer& text);
    bool loadXmlFromFile(const CAtlString& path) override;
    // Writes the store's gradebook to the path when it holds answers the
    // students gave, or when the file there still holds answers that were
    // cleared since; otherwise nothing, and success.
    HRESULT serializeXmlToFile(const CAtlString& path) override;
    // Whether any submissions container of the gradebook holds a submission.
    bool holdsRecordedAnswers();
    // Kept for the callers that build a gradebook's frame; nothing is built.
    HRESULT createAssessmentXmlDocStructure(IFoliosetDocument* document, XmlDocumentPtr& xml,
                                            Tallix::StringBuffer& submissionsId, bool leaveSubmissions,
                                            const Tallix::StringBuffer& text);
    void importSubmissions(const XmlDocumentPtr& xml, const Tallix::StringBuffer& text);
    double totalTallixPoints(const Tallix::StringBuffer& assessmentId);
    void keepACopyOfThisAssessment(const XmlDocumentPtr& xml) override;

    XmlDocumentPtr getMultiAssessmentXmlDoc() override;
    SubmissionsMap* GetSubmissionsMap() override;
    void clearSubmissionsMap();
    // The submissions of the assessment ("submissions." and its id; the
    // class's own key for an empty id); a new empty document when the map
    // holds none.
    XmlDocumentPtr getSubmissions(const Tallix::StringBuffer& assessmentId);
    XmlDocumentPtr getSubmissionsNode(const Tallix::StringBuffer& assessmentId);
    XmlDocumentPtr getDummySubmissionNode();
    // The gradebook XML of the assessment the document files the page under.
    XmlDocumentPtr getAssessmentXml(IFoliosetDocument* document, const PAGE_ID& page);
    // The id of the assessment's question for the page; empty when none.
    Tallix::StringBuffer getQuestionId(const Tallix::StringBuffer& pageGuid, const Tallix::StringBuffer& assessmentId);
    bool isQuestionXmlIdFound(const Tallix::StringBuffer& assessmentId, const Tallix::StringBuffer& questionId);
    bool RemoveUnsupportedQuestionsFromXml(XmlDocumentPtr& xml);
    // The presentations element added to a page's gradebook; the second form
    // writes the size of the document's working set into it.
    xercesc::DOMElement* CreatePageXmlHeader(XmlDocumentPtr& xml);
    xercesc::DOMElement* CreatePageXmlHeader(IFoliosetDocument* document, XmlDocumentPtr& xml);
    void AppendPageXmlBody(xercesc::DOMElement*& presentations, const CAtlString& fileReference,
                           const CAtlString& resourceId);
    // Appends count empty "question" and "presentation" elements to the
    // gradebook's questions and presentations elements (where it has them).
    void mergeAssessmentXmls(XmlDocumentPtr& xml, int count);
    // Whether the question ran: the page's URN is the question id, or one
    // of the elements names the URN in "tallix:resourceid" (exact case).
    bool hasQuestionBeenRun(IFoliosetDocument* document, const Tallix::XmlElementList& elements, const PAGE_ID& page,
                            const Tallix::StringBuffer& questionId);
    // The points of the question object at that place in the page's object
    // list; an index past the list throws the list's out-of-range error.
    CAtlString getQuestionPoints(const boost::shared_ptr<INotePageModel>& page, unsigned index);
    // The choice values of the blank-separated choice labels, in their
    // order, one blank between them (none before a first empty value).
    CAtlString getChoiceValueFromRaw(const boost::shared_ptr<INotePageModel>& page, const CAtlString& rawLabels);
    // Whether the answer is one of the blank-separated correct answers,
    // exactly, letter case included.
    bool isCorrect(const CAtlString& answer, const CAtlString& correctAnswers);
    // The element pretty-printed into the file as UTF-8 (emptied first);
    // false when the file cannot be written.
    bool serializeXmlElement(xercesc::DOMElement* element, const CAtlString& path);
    // Writes the store's gradebook out and reads it back as a fresh
    // document, which the store then holds.
    void resetGradebookXML();

private:
    boost::shared_ptr<IAssessment> AssessmentOf(const Tallix::StringBuffer& id);
    boost::shared_ptr<IAssessment> TemplateAssessment();
    // The question of a choice object's page and the object's GUID; null
    // when the object, its kind or the assessment id is missing.
    boost::shared_ptr<IQuestion> QuestionOfChoice(ANNOTATION_ID id, const boost::shared_ptr<INotePageModel>& page,
                                                  IFoliosetDocument* document, Tallix::StringBuffer& assessmentId,
                                                  Tallix::StringBuffer& objectGuid, CAtlString& objectText);

    // The submissions key of an empty assessment id; never changed.
    Tallix::StringBuffer m_Key;
    boost::shared_ptr<IDataController> m_pStore;
    bool m_bDirty = false;
};

// The first group, in group order, that holds the page; empty when the
// document has no group or none holds the page.
tagGROUPID GetGroupForAPage(const PAGE_ID& page, IFoliosetDocument* document);
