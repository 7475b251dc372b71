// The response system's texts and tables: vote results read into answer
// records and student lists, the answer bins of response histograms, the
// feedback state and question XML of question pages, and the results tables
// and "results.xml" export built from the gradebook and the response graph.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "rdf.h"
#include "stringbuffer.h"
#include "xmlschema.h"

class CFontInfo;
class COrvelDirectoryPath;
class CQuestionAttributes;
class IFlashPanel;
class IFoliosetDocument;
class INotePageModel;
class IORVELXMLWriter;
class IPageListModel;
class TiXmlElement;
struct tagSTUDENT;

// One answer of one student to one question, as a vote gave it.
struct RESPONSE {
    CAtlString student;
    // "anonymous" in anonymous mode.
    CAtlString number;
    CAtlString name;
    // The question's page, in the text form of its PAGE_ID.
    CAtlString question;
    // Empty: no answer. Choice numbers separated by blanks, a number, or text.
    CAtlString value;
};

// One student of a vote.
class CStudentInfo
{
public:
    CStudentInfo() {}
    CStudentInfo(const CAtlString& id, const CAtlString& number, const CAtlString& name, const CAtlString& team,
                 const CAtlString& submitted)
        : id(id), number(number), name(name), team(team), submitted(submitted)
    {
    }
    CAtlString id;
    CAtlString number;
    CAtlString name;
    CAtlString team;
    // "true" once the student has submitted.
    CAtlString submitted;
};

// One answer bin while bins are built: its size and the positions of its
// responses in the response array.
struct tagRESPONSECOUNT {
    int count = 0;
    CAtlArray<int> indices;
};

// Question formats the response vocabulary has no constant for (choice,
// selection, decimal, fraction and math have theirs there).
extern const Tallix::StringBuffer QF_ORDERING;
extern const Tallix::StringBuffer QF_MATCHING;
extern const Tallix::StringBuffer QF_FRACTIONAL;
extern const Tallix::StringBuffer QF_SHORTANSWER;

// Shown texts; only the other bin's label is translated, its key stays "other".
extern CAtlString g_csAnonymousString;
extern CAtlString g_csOtherString;
extern CAtlString g_csQuestionSetFormat;
void CTallixUtils__SetTranslations(CAtlString anonymous, CAtlString other, CAtlString questionSet);

class CTallixUtils
{
public:
    // --- Votes and answer bins (TallixUtils.cpp) ---------------------------
    // Appends the vote's responses and students; 0x80070057 for text that
    // does not parse, 0 when a response was read, otherwise 1 when nobody
    // (also among the students already listed) has submitted, else 0.
    static int ParseVoteResults(bool anonymous, const CAtlStringA& text, CAtlArray<RESPONSE>& responses,
                                CAtlArray<CStudentInfo>& students, bool requireNumber, CAtlStringA& state);
    static int ParseVoteResults(bool anonymous, const CAtlStringA& text, CAtlArray<RESPONSE>& responses,
                                CAtlArray<CStudentInfo>& students, bool requireNumber);
    // The older response devices' answers need nothing read: always 1.
    static int U2ParseSutdentAnswer(bool anonymous, const CAtlStringA& text, CAtlArray<RESPONSE>& responses,
                                    CAtlArray<CStudentInfo>& students, bool requireNumber, CAtlStringA& state);
    // "<missing>" with the students who gave the page no answer (question
    // compared ignoring case), who are also appended to missing.
    static CAtlString MakeMissingList(PAGE_ID page, const CAtlArray<RESPONSE>& responses,
                                      const CAtlArray<CStudentInfo>& students, bool unused,
                                      CAtlArray<CStudentInfo>& missing);
    // "<waitingOn>" with the missing students who have not submitted.
    static CAtlString MakeWaitingOnList(PAGE_ID page, const CAtlArray<CStudentInfo>& missing,
                                        const CAtlArray<CStudentInfo>& students);
    // Selection answers as their sorted choice numbers; the attributes are
    // those of the page at the same position.
    static void NormalizeResults(const CAtlArray<PAGE_ID>& pages,
                                 const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& attributes,
                                 CAtlArray<RESPONSE>& responses);
    // The "bin" elements of the page's answers, by the question's format:
    // one per distinct answer (at most 11, the smallest merged into
    // "other") or one per choice.
    static CAtlString MakeResponseHistogram(PAGE_ID page, unsigned choiceCount, CQuestionAttributes attributes,
                                            const CAtlArray<RESPONSE>& responses);

    // --- Question pages (TallixUtilsPages.cpp) -----------------------------
    // Fills the page's response panel and sets it to "livefeedback"; the
    // question's attributes (empty, count untouched, without a question).
    static boost::shared_ptr<CQuestionAttributes> PutPageInFeedbackState(boost::shared_ptr<IFoliosetDocument> document,
                                                                         PAGE_ID page, unsigned& choiceCount,
                                                                         CComPtr<IFlashPanel>& panel);
    // A cover page has no feedback state: always empty.
    static CAtlString PutCoverPageInFeedbackState(boost::shared_ptr<INotePageModel> page);
    // Anonymous, "after-submission", for every page.
    static void GetFeedbackAndAnonymousSettings(boost::shared_ptr<INotePageModel> page, CAtlStringA& feedback,
                                                bool& anonymous);
    // Whether the gradebook holds submissions for the question set of the page.
    static bool DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page);
    // Whether any assessment of the gradebook has submissions.
    static bool DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document);
    // Creates the question on the page, or on a new page after it when it
    // already holds a question; the page goes in front of the question sets
    // just before it. The question's answer: a page kept as stored refuses
    // it before anything moves.
    static HRESULT AddQuickQuestion(const CAtlStringA& questionXml, boost::shared_ptr<IFoliosetDocument> document,
                                    PAGE_ID page, const CFontInfo* font);
    // "<questions>" with the pages' question XML; empty when a page holds
    // no valid question.
    static CAtlStringA MakeQuestionXML(boost::shared_ptr<IFoliosetDocument> document, const CAtlArray<PAGE_ID>& pages,
                                       const CAtlStringA& feedback);

    // --- The gradebook (TallixUtilsGradebook.cpp) --------------------------
    // Adds the submission's student; false for an absent one.
    static bool RetrieveStudentInfo(xercesc::DOMElement* submission, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students);
    static void RetrieveStudentsInfo(xercesc::DOMElement* submissions,
                                     CAtlArray<boost::shared_ptr<tagSTUDENT>>& students);

    // --- Results tables and export (TallixUtilsResults.cpp) ----------------
    // The rows and question attributes of one assessment; an empty student
    // id takes every student.
    static void MakeResultsTable(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                 xercesc::DOMElement* submissions, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                 CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                                 CAtlArray<CAtlString>& numbers, const CAtlString& student);
    static void MakeResultsTable(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                 xercesc::DOMElement* submissions, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                 CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions);
    // The results of the one question with that resource id.
    static void MakeSingleStudentResultsTable(xercesc::DOMElement* assessment,
                                              const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                              xercesc::DOMElement* submissions,
                                              CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                              CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                                              const CAtlString& questionId, const CAtlString& student);
    // Writes "results.xml" into the folder: one "resultsblock" per
    // assessment with submissions.
    static void MakeResultsForExport(const COrvelDirectoryPath& folder, const boost::shared_ptr<IFoliosetDocument>& document,
                                     int unused, bool formatNumbers);
};

// --- Helpers of the same units ---------------------------------------------
void AddStudent(CAtlArray<TiXmlElement*>& elements, bool anonymous, const CAtlString& id, TiXmlElement* unused,
                CAtlArray<CStudentInfo>& students, bool requireNumber);
CAtlString MakeBin(PAGE_ID page, CQuestionAttributes attributes, int index, const CAtlArray<RESPONSE>& responses);
CAtlString MakeShortAnswerBins(PAGE_ID page, const CAtlArray<RESPONSE>& responses, CAtlString correct, int unused);
CAtlString MakeNumericBins(PAGE_ID page, const CAtlArray<RESPONSE>& responses, const CAtlString& correct,
                           bool selection);
// "1 3" as "A,C"; no range check.
void ConvertNumericToAlpha(const Tallix::StringBuffer& numbers, Tallix::StringBuffer& letters);

bool FindStudent(CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, const Tallix::StringBuffer& id,
                 boost::shared_ptr<tagSTUDENT>& student);
void GetQuestionAttribute(xercesc::DOMElement* question, xercesc::DOMElement* presentations,
                          const boost::shared_ptr<Tallix::RDF::Graph>& graph, CQuestionAttributes& attributes);
void GetStudentsResponses(xercesc::DOMElement* submission, const CQuestionAttributes& attributes,
                          xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                          CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, const Tallix::StringBuffer& student);
Tallix::StringBuffer RetrieveCorrectAnswerForSingleChoice(xercesc::DOMElement* question,
                                                          const boost::shared_ptr<Tallix::RDF::Graph>& graph);
Tallix::StringBuffer RetrieveCorrectAnswerForMultipleChoice(xercesc::DOMElement* question,
                                                            const boost::shared_ptr<Tallix::RDF::Graph>& graph);
Tallix::StringBuffer FindCorrectDecimal(xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph);
Tallix::StringBuffer FindCorrectShortAnswer(xercesc::DOMElement* question,
                                            const boost::shared_ptr<Tallix::RDF::Graph>& graph);
Tallix::StringBuffer FindCorrectMathAnswer(xercesc::DOMElement* question,
                                           const boost::shared_ptr<Tallix::RDF::Graph>& graph);
Tallix::StringBuffer TranslateChoicevalueForSingleChoice(xercesc::DOMElement* question,
                                                         const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                         const Tallix::StringBuffer& value);
Tallix::StringBuffer TranslateChoicevalueForMultipleChoice(xercesc::DOMElement* question,
                                                           const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                           const Tallix::StringBuffer& values,
                                                           bool keepAnswerOrder = false);

void WriteStudentReponses(IORVELXMLWriter* writer, const CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                          const CAtlArray<CAtlString>& numbers,
                          const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions, bool formatNumbers);
void WriteAnswerKey(IORVELXMLWriter* writer, const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                    const CAtlArray<CAtlString>& numbers, bool formatNumbers);
// The question display names of the pages, appended.
void GetQuestionNumbers(const boost::shared_ptr<IPageListModel>& pages, const CAtlArray<PAGE_ID>& ids,
                        CAtlArray<CAtlString>& numbers);
// "thumbnail<number>.png" per page, at most width by three quarters of it.
void CreateThumbnails(const COrvelDirectoryPath& folder, const boost::shared_ptr<IPageListModel>& pages,
                      const CAtlArray<PAGE_ID>& ids, const CAtlArray<CAtlString>& numbers, int width);
