// Response data that comes with pasted content and with pages of other
// files, and the removal of the triples of deleted pages and objects.
#include "FoliosetRdf.h"

#include "AnnProp.h"
#include "AssessmentVocabulary.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "INotePageModel.h"
#include "IQuestion.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"
#include "bytebuffer.h"
#include "rdfgraph.h"

using Tallix::StringBuffer;

void CFoliosetRdf::resetTempGraph()
{
    if (m_pAssessmentManager)
        m_pAssessmentManager->SetTempRdfGraph(IAssessmentManager::GraphPtr(new Tallix::RDF::Graph()));
}

void CFoliosetRdf::replaceAssessmentIdInTempGraph(bool keepIdentifiers)
{
    if (!m_pAssessmentManager)
        return;
    if (!keepIdentifiers) {
        Tallix::StringList oldIds, newIds;
        m_pAssessmentManager->replaceAssessment(oldIds, newIds);
        // The kept gradebook is rewritten with these later.
        for (int i = 0; i < oldIds.Count && i < newIds.Count; ++i)
            m_AssessmentResources[StringBuffer(oldIds[i])] = StringBuffer(newIds[i]);
    }
    // The temp graph stays as it is: the caller resets it before the next paste.
    const StringBuffer text = m_pAssessmentManager->serializeGraphToString(true, false);
    if (!text.isEmpty())
        m_pAssessmentManager->addRdfData(Tallix::UTF16to8(text));
}

void CFoliosetRdf::keepACopyOfThisRdf(const CAtlString& path, bool append)
{
    if (!m_pAssessmentManager)
        return;
    const StringBuffer file(path);
    IAssessmentManager::GraphPtr kept = m_pAssessmentManager->GetKeepACopyRdfGraph();
    // Appending to nothing starts the kept copy from this file.
    if (append && kept) {
        kept->Add(Tallix::BytesFromFile(file));
        return;
    }
    m_pAssessmentManager->SetKeepACopyRdfGraph(
        Tallix::RDF::Graph::FromFile(file, Tallix::RDF::Graph::SerializationFormats::RdfXml));
}

StringBuffer CFoliosetRdf::getChoiceValueFromKeepACopyGraph(CAtlString& choiceGuid,
                                                            CComPtr<IAnnotation4Base>& choiceObject)
{
    const StringBuffer guid(choiceGuid);
    if (m_pAssessmentManager && m_pAssessmentManager->GetKeepACopyRdfGraph()) {
        boost::shared_ptr<IQuestion> question = Question(guid);
        bool notFound = true;
        return question ? question->getChoiceValue(guid, &notFound, true) : StringBuffer();
    }
    return getChoiceValueFromMasterGraph(FOLIOSET_URN + guid, choiceObject, StringBuffer());
}

CAtlString CFoliosetRdf::getChoiceValueFromKeepACopyGraph(const CAtlString& id, IAnnotation4Base* part)
{
    CAtlString guid(id);
    CComPtr<IAnnotation4Base> object(part);
    return getChoiceValueFromKeepACopyGraph(guid, object).CreateCAtlString();
}

void CFoliosetRdf::RemoveAnswers()
{
    if (IAssessmentManager::GraphPtr graph = GetRdfGraph())
        graph->RemoveAnswers();
}

void CFoliosetRdf::deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>& objects,
                                 const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return;
    boost::shared_ptr<IAssessment> assessment = Assessment();
    MarkDirtyIf(assessment && assessment->deleteQuestionOrTitle(StringBuffer(page->getPageGuid())));
    deleteAnnotationRdfFromPage(objects, page);
}

bool CFoliosetRdf::deleteAnnotationRdfFromPage(const CAtlArray<CComPtr<IAnnotation4Base>>& objects,
                                               const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return true;
    boost::shared_ptr<IQuestion> question = Question(StringBuffer(page->getPageGuid()));
    if (!question)
        return true;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object == nullptr)
            continue;
        if (object->GetAnnotationType() == ANNOTATION_QUESTION)
            MarkDirtyIf(question->deleteAnswer());
        else if (CAnnotationManipulator::IsAnnotationStudentsUseToRespond(object))
            MarkDirtyIf(question->deleteChoice(StringBuffer(PageObjects::StringOf(object, PROPID_GUID))));
    }
    return true;
}
