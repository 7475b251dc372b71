#include "FoliosetRdf.h"

#include <cwchar>

#include "AssessmentVocabulary.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "IQuestion.h"
#include "ITitle.h"
#include "bytebuffer.h"
#include "rdfgraph.h"
#include "tags.h"

using Tallix::StringBuffer;

namespace {

StringBuffer NewAssessmentGuid()
{
    return Tallix::NewId(Tallix::U16(u"assessment."));
}

} // namespace

bool HasDocumentUrnPrefix(const StringBuffer& text)
{
    return !text.isEmpty() && text.startsWith(FOLIOSET_URN);
}

StringBuffer StripDocumentUrn(const StringBuffer& text)
{
    if (!HasDocumentUrnPrefix(text))
        return text;
    return StringBuffer(text.tempSubString(text.lastIndexOf(u':') + 1));
}

void getCorrectChoice(const CAtlString& text, std::vector<int>& out)
{
    // Each space ends one part; the list grows with the text, however many
    // parts a page file's question brings.
    CAtlString rest = text + L" ";
    int space = rest.Find(L' ');
    while (space >= 0) {
        const CAtlString part = rest.Left(space);
        out.push_back(static_cast<int>(std::wcstol(part.GetString(), nullptr, 10)));
        rest = rest.Mid(space + 1);
        space = rest.Find(L' ');
    }
}

CFoliosetRdf::CFoliosetRdf(CFoliosetNotifier* notifier, boost::shared_ptr<IAssessmentManager>& manager)
    : m_pAssessmentManager(manager), m_bDirty(false), m_pNotifier(notifier)
{
    if (m_pAssessmentManager) {
        m_pAssessmentManager->SetRdfGraph(IAssessmentManager::GraphPtr(new Tallix::RDF::Graph()));
        m_pAssessmentManager->SetTempRdfGraph(IAssessmentManager::GraphPtr(new Tallix::RDF::Graph()));
        m_pAssessmentManager->SetClipboardRdfGraph(IAssessmentManager::GraphPtr(new Tallix::RDF::Graph()));
    }
    m_AssessmentGuid = NewAssessmentGuid();
    m_FrontMatterUrn = StringBuffer();
    mapClean();
    m_bDirty = false;
}

CFoliosetRdf::~CFoliosetRdf() = default;

CFoliosetRdf& CFoliosetRdf::operator=(const CFoliosetRdf& other)
{
    if (this != &other)
        CopyWorker(other);
    return *this;
}

void CFoliosetRdf::CopyWorker(const CFoliosetRdf& other)
{
    m_AssessmentGuid = other.m_AssessmentGuid;
    m_FrontMatterUrn = other.m_FrontMatterUrn;
    m_bDirty = other.m_bDirty;
    mapClean();
    m_PageResources = other.m_PageResources;
    m_AnnotationResources = other.m_AnnotationResources;
}

bool CFoliosetRdf::loadGraphFromFile(CAtlString path)
{
    return m_pAssessmentManager && m_pAssessmentManager->initialize(StringBuffer(path));
}

bool CFoliosetRdf::serializeRdfToFile(const CAtlString& path)
{
    return m_pAssessmentManager && m_pAssessmentManager->serializeGraphToFile(StringBuffer(path), false, false);
}

StringBuffer CFoliosetRdf::serializeMasterRdfToString()
{
    return m_pAssessmentManager ? m_pAssessmentManager->serializeGraphToString(false, false) : StringBuffer();
}

bool CFoliosetRdf::add(const CAtlString& path)
{
    if (!m_pAssessmentManager)
        return false;
    const bool added = m_pAssessmentManager->addRdfData(Tallix::BytesFromFile(StringBuffer(path)));
    MarkDirtyIf(added);
    return added;
}

boost::shared_ptr<Tallix::RDF::Graph> CFoliosetRdf::GetRdfGraph()
{
    return m_pAssessmentManager ? m_pAssessmentManager->GetRdfGraph() : IAssessmentManager::GraphPtr();
}

void CFoliosetRdf::fillMapWithPageResourceId(const CAtlString& resourceId, const CAtlString& pageGuid)
{
    m_PageResources[StringBuffer(pageGuid)] = StringBuffer(resourceId);
}

void CFoliosetRdf::fillMapWithAnnotationResourceId(const CAtlString& resourceId, const CAtlString& objectGuid)
{
    m_AnnotationResources[StringBuffer(objectGuid)] = StringBuffer(resourceId);
}

void CFoliosetRdf::mapClean()
{
    m_PageResources.clear();
    m_AnnotationResources.clear();
    m_AssessmentResources.clear();
}

CAtlString CFoliosetRdf::getAssessmentGuid()
{
    return m_AssessmentGuid.CreateCAtlString();
}

void CFoliosetRdf::resetAssessmentGuid()
{
    m_AssessmentGuid = NewAssessmentGuid();
}

void CFoliosetRdf::setFrontMatterUrn(const CAtlString& urn)
{
    m_FrontMatterUrn = StringBuffer(urn);
}

void CFoliosetRdf::setAssessmentUrn(const CAtlString& urn)
{
    setFrontMatterUrn(urn);
}

CAtlString CFoliosetRdf::getDocumentUrnPrefix()
{
    return FOLIOSET_URN.CreateCAtlString();
}

int CFoliosetRdf::splitString(const unsigned short* text, Tallix::StringList& out, const unsigned short* separators)
{
    Tallix::StringList parts;
    Tallix::Tokenize(text, parts, separators);
    int appended = 0;
    for (int i = 0; i < parts.Count; ++i) {
        const StringBuffer part = Tallix::NormalizeWhitespace(parts[i]);
        if (part.isEmpty())
            continue;
        out.Add(part);
        ++appended;
    }
    out.Sort(0);
    return appended;
}

boost::shared_ptr<IAssessment> CFoliosetRdf::Assessment()
{
    return m_pAssessmentManager ? m_pAssessmentManager->getAssessment(m_AssessmentGuid)
                                : boost::shared_ptr<IAssessment>();
}

boost::shared_ptr<IQuestion> CFoliosetRdf::Question(const StringBuffer& id)
{
    boost::shared_ptr<IAssessment> assessment = Assessment();
    return assessment ? assessment->getQuestion(id) : boost::shared_ptr<IQuestion>();
}

boost::shared_ptr<ITitle> CFoliosetRdf::Title(const StringBuffer& id)
{
    boost::shared_ptr<IAssessment> assessment = Assessment();
    return assessment ? assessment->getTitle(id) : boost::shared_ptr<ITitle>();
}

StringBuffer CFoliosetRdf::MappedPage(const StringBuffer& pageGuid)
{
    return m_PageResources[pageGuid];
}
