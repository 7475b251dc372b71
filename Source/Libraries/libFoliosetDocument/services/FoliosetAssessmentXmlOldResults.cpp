// CFoliosetAssessmentXml: the students of a results panel kept inside a
// page file of the older form, entered into the page's assessment.
#include "FoliosetAssessmentXml.h"

#include <map>

#include "IAssessment.h"
#include "IFoliosetDocument.h"
#include "ILoadSaveProgressNotify.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "Student.h"
#include "tags.h"
#include "xmlschema.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::XmlSchema;

namespace {

StringBuffer Attribute(xercesc::DOMElement* element, const char16_t* name)
{
    return StringBuffer(XmlSchema::GetAttribute(element, Tallix::U16(name), Tallix::XPathVariables::Empty,
                                                Tallix::U16(u"")));
}

bool IsNamed(xercesc::DOMElement* element, const char16_t* name)
{
    // The qualified tag name is compared whole, so a prefixed name such as "x:missing" does not
    // match "missing".
    return StringBuffer(Tallix::U16(element->getTagName())) == Tallix::U16(name);
}

// Given name first, family name second; one word is both, except that the
// word "anonymous" (in that case exactly) stands for no name.
void NamesOf(const StringBuffer& text, StringBuffer& given, StringBuffer& family)
{
    Tallix::StringList words;
    Tallix::Tokenize(text, words, Tallix::U16(u" "));
    // Both outputs are cleared first, so blank text and the word "anonymous" leave both names
    // empty, whatever the caller passed in.
    given = StringBuffer();
    family = StringBuffer();
    if (words.Count == 1) {
        if (StringBuffer(words[0]) == Tallix::U16(u"anonymous"))
            return;
        given = family = StringBuffer(words[0]);
    } else if (words.Count > 1) {
        given = StringBuffer(words[0]);
        family = StringBuffer(words[1]);
    }
}

} // namespace

// Works inwards from the page file: the panel, its data, the "responses" elements, the answers in
// them, the students listed under an answer. Until a results panel with data is found, the method
// can leave early with no student entered.
void CFoliosetAssessmentXml::translateOldResult(IFoliosetDocument* document, const CAtlString& assessmentGuid,
                                                const CAtlString& pageFile, ILoadSaveProgressNotify* progress)
{
    const StringBuffer path(pageFile);
    const XmlDocumentPtr page = XmlSchema::DocFromFile(path);
    if (!page)
        return;
    const StringBuffer assessmentId(assessmentGuid);
    boost::shared_ptr<IAssessment> assessment = AssessmentOf(assessmentId);
    // Kept across all questions of the panel, so a student listed under several of them is entered
    // once, from the first listing.
    std::map<StringBuffer, boost::shared_ptr<Student>> students;

    xercesc::DOMElement* panel =
        XmlSchema::FindElement(page, Tallix::U16(u"/svg/g/flashpanel"), Tallix::XPathVariables::Empty);
    if (!panel || Attribute(panel, u"panelstate") != Tallix::U16(u"results"))
        return;
    const bool titlePanel = Attribute(panel, u"paneltype") == Tallix::U16(u"votetitleblock");
    xercesc::DOMElement* data =
        XmlSchema::FindElement(panel, Tallix::U16(u"paneldata"), static_cast<const unsigned short*>(nullptr));
    // A title panel keeps its responses one level deeper, under "summary"; when that element is
    // absent, data becomes null and the next test leaves.
    if (data && titlePanel)
        data = XmlSchema::FindElement(data, Tallix::U16(u"summary"), static_cast<const unsigned short*>(nullptr));
    if (!data)
        return;

    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    const Tallix::XmlElementList all =
        XmlSchema::GetElementsByTagName(data, Tallix::U16(u"responses"), static_cast<const unsigned short*>(nullptr));
    // Counts from 1 because k is also the number reported to progress, while the list starts at 0.
    // An element without a question id is skipped unreported: with three elements, the second
    // lacking one, progress gets 1 and then 3.
    for (int k = 1; k <= all.Count; ++k) {
        xercesc::DOMElement* responses = all[k - 1];
        const StringBuffer questionPage = Attribute(responses, u"questionid");
        if (questionPage.length() == 0)
            continue;
        boost::shared_ptr<INotePageModel> model =
            pages ? pages->GetPageModel(questionPage.CreateCAtlString()) : nullptr;
        // Without a document there is no page list, so model is null and the conversion ends here,
        // at the first element that names a question.
        if (!model || getQuestionId(StringBuffer(model->getPageGuid()), assessmentId).length() == 0)
            return;
        if (progress)
            progress->SetCaptionWhenConvertingPages();
        const Tallix::XmlElementList answers = XmlSchema::GetAllChildElements(responses);
        for (int a = 0; a < answers.Count; ++a) {
            // Students are read from answers with a raw label and from a "missing" element; other
            // children are passed over.
            if (Attribute(answers[a], u"rawlabel").length() == 0 && !IsNamed(answers[a], u"missing"))
                continue;
            const Tallix::XmlElementList listed = XmlSchema::GetAllChildElements(answers[a]);
            for (int s = 0; s < listed.Count; ++s) {
                const StringBuffer id = Attribute(listed[s], u"id");
                const StringBuffer number = Attribute(listed[s], u"number");
                // The id wins over the number: an empty id with number 12 gives "student.12".
                const StringBuffer key = StringBuffer(Tallix::U16(u"student.")) + (id.length() ? id : number);
                if (students.count(key))
                    continue;
                StringBuffer given, family;
                NamesOf(Attribute(listed[s], u"plaintext"), given, family);
                // The family name goes before the given name here, the reverse of the order in
                // NamesOf.
                students[key] = assessment->addStudent(key, number, family, given, false);
            }
        }
        if (progress)
            progress->OnPageConverted(static_cast<unsigned>(k));
    }
}
