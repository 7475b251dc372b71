/*
 * Gives access to the gradebook XML and the assessments in it, with nearly all state kept in the
 * data controller m_pStore. Calls about one assessment first get it from AssessmentFactory by id;
 * calls tied to no particular one use the template assessment. Loading, saving and the submissions
 * map go straight to the store, so answers reflect what was last loaded or set there. The
 * remaining methods read question data from a page's objects, compare answers and write XML to
 * files.
 */
#include "FoliosetAssessmentXml.h"

#include <cstdio>
#include <cwchar>

#include <boost/make_shared.hpp>

#include "AssessmentFactory.h"
#include "IAssessment.h"
#include "IDataController.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "namespaces.h"
#include "orvelfileutils.h"
#include "utf8utils.h"
#include "xmlhelpers.h"
#include "xmlschema.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::XmlSchema;

namespace {

// The assessment through which page headers, page bodies, the empty
// submission and the appending of assessments are reached.
const char16_t kTemplateAssessment[] = u"assessment.543";
// Put before an assessment id to form a key of the submissions map: the id "7" is looked up as
// "submissions.7".
const char16_t kSubmissionsPrefix[] = u"submissions.";
const char16_t kQuestionsPath[] = u"/tallix:gradebook/tallix:assessment/tallix:questions";
const char16_t kPresentationsPath[] = u"/tallix:gradebook/tallix:assessment/tallix:presentations";

// The element belongs to the document passed in, so it may be used only while that document lives.
// Callers test the result for null.
xercesc::DOMElement* FirstElement(const CFoliosetAssessmentXml::XmlDocumentPtr& xml, const char16_t* path)
{
    const Tallix::XPathExpression found(xml, Tallix::U16(path), Tallix::XPathVariables::Empty,
                                        Tallix::Namespaces::Defaults);
    return found;
}

// Appends the blank-separated words of the text, empty words left out.
void Words(const CAtlString& text, CAtlArray<CAtlString>& words)
{
    // Tokenize sets the position to -1 once the text is used up, which ends the loop; that last
    // call yields an empty word, hence the test. The text "1  3 " gives "1" and "3", and an empty
    // text gives nothing.
    int position = 0;
    while (position >= 0) {
        const CAtlString word = text.Tokenize(L" ", position);
        if (!word.IsEmpty())
            words.Add(word);
    }
}

// A null page gives an empty array, so callers can search the result without testing the page.
CAnnotationArray ObjectsOf(const boost::shared_ptr<INotePageModel>& page)
{
    CAnnotationArray objects;
    if (page)
        page->GetAnnotationArray(objects);
    return objects;
}

// Whether any submissions container of the gradebook holds a submission.
bool HoldsAnswers(const CFoliosetAssessmentXml::XmlDocumentPtr& gradebook)
{
    xercesc::DOMElement* root = gradebook ? XmlSchema::DocumentElement(gradebook) : nullptr;
    if (!root)
        return false;
    // A gradebook may hold several containers, and those without a submission are passed over
    // until one has a child element.
    const Tallix::XmlElementList containers =
        XmlSchema::GetElementsByTagName(root, Tallix::U16(u"tallix:submissions"), Tallix::Namespaces::Defaults);
    for (int i = 0; i < containers.Count; ++i) {
        if (Tallix::XmlNodeHelpers::FirstChildElement(containers[i]))
            return true;
    }
    return false;
}

// A missing file and one that cannot be parsed both count as holding no answers.
bool FileHoldsAnswers(const CAtlString& path)
{
    if (!COrvelFilePath(path).FileExists())
        return false;
    return HoldsAnswers(XmlSchema::DocFromFile(StringBuffer(path)));
}

} // namespace

CFoliosetAssessmentXml::CFoliosetAssessmentXml(boost::shared_ptr<IDataController>& store) : m_pStore(store) {}

// Looks the assessment up anew on each call, so this class keeps no assessment that could outlive
// a newly loaded gradebook.
boost::shared_ptr<IAssessment> CFoliosetAssessmentXml::AssessmentOf(const StringBuffer& id)
{
    return AssessmentFactory::createAssessment(m_pStore, id);
}

boost::shared_ptr<IAssessment> CFoliosetAssessmentXml::TemplateAssessment()
{
    return AssessmentOf(StringBuffer(Tallix::U16(kTemplateAssessment)));
}

bool CFoliosetAssessmentXml::loadXmlFromString(const StringBuffer& text)
{
    return m_pStore->initializePreviouslyRunAssessmentDataFromString(text);
}

bool CFoliosetAssessmentXml::loadXmlFromFile(const CAtlString& path)
{
    return m_pStore->initialize(StringBuffer(path), StringBuffer());
}

bool CFoliosetAssessmentXml::holdsRecordedAnswers()
{
    return HoldsAnswers(m_pStore->getMultiAssessmentXmlDocument());
}

// S_OK also means that there was nothing to write, so it does not prove that a file exists at the
// path. The store is asked first, and the old file is parsed only when the store has a gradebook
// without answers.
HRESULT CFoliosetAssessmentXml::serializeXmlToFile(const CAtlString& path)
{
    // A lesson without answers is written as it always was, unless the file
    // there still holds answers since cleared: those must not come back.
    if (!holdsRecordedAnswers() && !(m_pStore->getMultiAssessmentXmlDocument() && FileHoldsAnswers(path)))
        return S_OK;
    return m_pStore->serializeXmlToFile(StringBuffer(path)) ? S_OK : E_FAIL;
}

HRESULT CFoliosetAssessmentXml::createAssessmentXmlDocStructure(IFoliosetDocument*, XmlDocumentPtr&, StringBuffer&,
                                                                bool, const StringBuffer&)
{
    return S_OK;
}

void CFoliosetAssessmentXml::importSubmissions(const XmlDocumentPtr&, const StringBuffer&) {}

double CFoliosetAssessmentXml::totalTallixPoints(const StringBuffer&)
{
    return 0.0;
}

void CFoliosetAssessmentXml::keepACopyOfThisAssessment(const XmlDocumentPtr& xml)
{
    m_pStore->keepACopyOfThisAssessment(xml);
}

CFoliosetAssessmentXml::XmlDocumentPtr CFoliosetAssessmentXml::getMultiAssessmentXmlDoc()
{
    return m_pStore->getMultiAssessmentXmlDocument();
}

SubmissionsMap* CFoliosetAssessmentXml::GetSubmissionsMap()
{
    return m_pStore->getSubmissionsMap();
}

// The store may have no map, in which case there is nothing to clear.
void CFoliosetAssessmentXml::clearSubmissionsMap()
{
    if (SubmissionsMap* map = GetSubmissionsMap())
        map->clear();
}

// Finds submissions in the store's map, whereas getSubmissionsNode asks the assessment itself. A
// missing map or key gives a new empty document, so callers can tell "none" from the content and
// not from a null pointer.
CFoliosetAssessmentXml::XmlDocumentPtr CFoliosetAssessmentXml::getSubmissions(const StringBuffer& assessmentId)
{
    const XmlDocumentPtr empty = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    // An empty id stands for the current key, which is used as it is, without the prefix.
    const StringBuffer key =
        assessmentId.length() == 0 ? m_Key : StringBuffer(Tallix::U16(kSubmissionsPrefix)) + assessmentId;
    SubmissionsMap* map = GetSubmissionsMap();
    if (!map)
        return empty;
    SubmissionsMap::const_iterator found = map->find(key.CreateCAtlString());
    return found != map->end() ? found->second : empty;
}

CFoliosetAssessmentXml::XmlDocumentPtr CFoliosetAssessmentXml::getSubmissionsNode(const StringBuffer& assessmentId)
{
    return AssessmentOf(assessmentId)->getSubmissionsNode();
}

CFoliosetAssessmentXml::XmlDocumentPtr CFoliosetAssessmentXml::getDummySubmissionNode()
{
    return TemplateAssessment()->getDummySubmissionNode();
}

// The document must not be null, as it is asked which assessment the page belongs to.
CFoliosetAssessmentXml::XmlDocumentPtr CFoliosetAssessmentXml::getAssessmentXml(IFoliosetDocument* document,
                                                                                 const PAGE_ID& page)
{
    return AssessmentOf(StringBuffer(document->getAssessmentGuid(page)))->getAssessmentXml();
}

StringBuffer CFoliosetAssessmentXml::getQuestionId(const StringBuffer& pageGuid, const StringBuffer& assessmentId)
{
    return AssessmentOf(assessmentId)->getQuestionId(pageGuid);
}

bool CFoliosetAssessmentXml::isQuestionXmlIdFound(const StringBuffer& assessmentId, const StringBuffer& questionId)
{
    return AssessmentOf(assessmentId)->isQuestionGuidFound(questionId);
}

bool CFoliosetAssessmentXml::RemoveUnsupportedQuestionsFromXml(XmlDocumentPtr& xml)
{
    return TemplateAssessment()->removeUnsupportedQuestionsFromXml(xml);
}

xercesc::DOMElement* CFoliosetAssessmentXml::CreatePageXmlHeader(XmlDocumentPtr& xml)
{
    xercesc::DOMElement* presentations = nullptr;
    // The call hands the presentations element back through its second argument; it is what
    // AppendPageXmlBody later adds to. The size is left empty here.
    TemplateAssessment()->createPresentationsXmlHeader(xml, presentations, StringBuffer());
    return presentations;
}

xercesc::DOMElement* CFoliosetAssessmentXml::CreatePageXmlHeader(IFoliosetDocument* document, XmlDocumentPtr& xml)
{
    // Without a document or a temporary file manager the size stays empty, and the header is the
    // same as from the other overload.
    ITempFileManager* files = document ? document->GetTempFileManager() : nullptr;
    StringBuffer size;
    if (files) {
        CAtlString text;
        text.Format(L"%d", static_cast<int>(files->GetSizeOfWorkingSet()));
        size = StringBuffer(text);
    }
    xercesc::DOMElement* presentations = nullptr;
    TemplateAssessment()->createPresentationsXmlHeader(xml, presentations, size);
    return presentations;
}

// Expects the element that CreatePageXmlHeader returned and adds one presentation per call.
void CFoliosetAssessmentXml::AppendPageXmlBody(xercesc::DOMElement*& presentations, const CAtlString& fileReference,
                                               const CAtlString& resourceId)
{
    TemplateAssessment()->addPresentationElement(presentations, StringBuffer(fileReference), StringBuffer(resourceId));
}

void CFoliosetAssessmentXml::mergeAssessmentXmls(XmlDocumentPtr& xml, int count)
{
    if (count < 1 || !xml)
        return;
    // Both lists are looked up once, before anything is added, because the elements stay valid
    // while their document grows.
    xercesc::DOMElement* questions = FirstElement(xml, kQuestionsPath);
    xercesc::DOMElement* presentations = FirstElement(xml, kPresentationsPath);
    // Adds question and presentation in pairs so that the two lists grow in step: a count of 3
    // appends three of each. If the document has only one of the lists, that one alone is filled.
    for (int i = 0; i < count; ++i) {
        if (questions)
            XmlSchema::CreateElement(questions, Tallix::U16(u"question"), Tallix::Namespaces::Uri::Tallix, true);
        if (presentations)
            XmlSchema::CreateElement(presentations, Tallix::U16(u"presentation"), Tallix::Namespaces::Uri::Tallix,
                                     true);
    }
}

// A page counts as run when its URN equals the question id or the resource id of any listed
// element. If the page cannot be found, the answer is false.
bool CFoliosetAssessmentXml::hasQuestionBeenRun(IFoliosetDocument* document, const Tallix::XmlElementList& elements,
                                                const PAGE_ID& page, const StringBuffer& questionId)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (!model)
        return false;
    const StringBuffer urn(model->GetPageUrn());
    if (urn == questionId)
        return true;
    for (int i = 0; i < elements.Count; ++i) {
        const unsigned short* named =
            XmlSchema::GetAttribute(elements[i], Tallix::U16(u"tallix:resourceid"), Tallix::Namespaces::Defaults,
                                    static_cast<const unsigned short*>(nullptr));
        // Null is the default for an element without the attribute; it is skipped, as there is
        // nothing to compare.
        if (named && urn == named)
            return true;
    }
    return false;
}

// The index counts the page's objects in the order the page returns them and must be below their
// number, so the page has to exist and hold objects.
CAtlString CFoliosetAssessmentXml::getQuestionPoints(const boost::shared_ptr<INotePageModel>& page, unsigned index)
{
    CAnnotationArray objects = ObjectsOf(page);
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    CQuestionUtilities::GetQuestionAttributes(objects[index], attributes);
    return MakeWideStringFromUTF8String(attributes->points);
}

CAtlString CFoliosetAssessmentXml::getChoiceValueFromRaw(const boost::shared_ptr<INotePageModel>& page,
                                                         const CAtlString& rawLabels)
{
    CAnnotationArray objects = ObjectsOf(page);
    CAtlArray<CAtlString> labels;
    Words(rawLabels, labels);
    CAtlString values;
    for (size_t i = 0; i < labels.GetCount(); ++i) {
        // A word that does not start with a number is read as label 0.
        const CAtlString value = CQuestionUtilities::GetChoiceValueFromRawLabel(
            objects, static_cast<int>(std::wcstol(labels[i].GetString(), nullptr, 10)));
        // The blank goes in only between values, not before the first. If labels 1 and 3 stand for
        // A and C, the raw text "1 3" becomes "A C".
        if (values.IsEmpty())
            values = value;
        else
            values += L" " + value;
    }
    return values;
}

// Matching any single one of the correct answers is enough, and the comparison is exact, including
// case. Against "A B" the answer "B" is correct, but "A B" is not, since no word contains a blank.
// An empty list of correct answers makes every answer wrong.
bool CFoliosetAssessmentXml::isCorrect(const CAtlString& answer, const CAtlString& correctAnswers)
{
    CAtlArray<CAtlString> words;
    Words(correctAnswers, words);
    for (size_t i = 0; i < words.GetCount(); ++i) {
        if (words[i] == answer)
            return true;
    }
    return false;
}

bool CFoliosetAssessmentXml::serializeXmlElement(xercesc::DOMElement* element, const CAtlString& path)
{
    // Opening for writing empties an existing file at once, so after a failure its old content is
    // gone.
    FILE* file = ::fopen(MakeUTF8StringFromUnicodeString(path).GetString(), "wb");
    if (!file)
        return false;
    const Tallix::ByteBuffer text = Tallix::UTF16to8(XmlSchema::PrintElement(element, false));
    // An element that prints as no text leaves an empty file, which counts as success.
    bool written = true;
    if (text.Length > 0)
        written = ::fwrite(static_cast<const unsigned char*>(text), 1, static_cast<size_t>(text.Length), file) ==
                  static_cast<size_t>(text.Length);
    // A short write (a full disk) is a failure, not a cut file taken for
    // the whole element.
    return ::fclose(file) == 0 && written;
}

// Replaces the store's document with one parsed afresh from its own saved text, by way of a
// temporary file. Elements taken from the earlier document should not be used afterwards.
void CFoliosetAssessmentXml::resetGradebookXML()
{
    if (!getMultiAssessmentXmlDoc())
        return;
    // This name only serves to find the temporary directory; the copy itself is always called
    // Gradebook.xml there.
    const COrvelFilePath named = COrvelFilePath::CreateTempFileName(L".xml", L"Gradebook");
    const COrvelFilePath file = named.GetDirectoryPath().CreateFilePath(L"Gradebook.xml");
    const StringBuffer path(file.GetFilePathString());
    if (!m_pStore->serializeXmlToFile(path))
        return;
    // A copy that cannot be read back leaves the store's gradebook as it was.
    if (const XmlDocumentPtr reread = XmlSchema::DocFromFile(path))
        m_pStore->setMultiAssessmentXmlDocument(reread);
    ::remove(file.GetFilePathStringA_UTF8().GetString());
}

// Returns the default group id when the page is in no group or there is no document or controller.
// In that case the local value is not used, so whatever the lookup may have put there does not get
// out.
tagGROUPID GetGroupForAPage(const PAGE_ID& page, IFoliosetDocument* document)
{
    boost::shared_ptr<IPageListController> pages = document ? document->GetPageListController() : nullptr;
    tagGROUPID group;
    if (!pages || !pages->PageIsInGroup(page, group))
        return tagGROUPID();
    return group;
}
