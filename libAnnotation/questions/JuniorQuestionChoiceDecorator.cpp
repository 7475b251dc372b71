/*
 * Builds, changes, loads and saves a choice answer whose three children sit at fixed indexes,
 * while m_label, m_decoratedAnnotation and m_button point at the same objects; code that swaps a
 * child has to change both places. CreateNewChoice and StoreProperty get their picture from
 * MakeSymbol, which passes it through a temporary file into the working folder and needs a file
 * manager for that. LoadFromXML takes the picture from the saved children instead. The symbol's
 * label lives in memory only: SaveToXML does not write it and LoadFromXML clears it.
 */
#include "JuniorQuestionChoiceDecorator.h"

#include <cmath>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "MediaFileReference.h"
#include "OrvelDrawImageHelper.h"
#include "QuestionUtilities.h"
#include "SDImage.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropLabelText = 94;
const PROPERTYID kPropSymbol = 151;

const wchar_t kLabelWidthDescription[] =
    L"Annotation's labelwidth parameter, used in junior question choice decorator.";
const wchar_t kDirectionDescription[] =
    L"Annotation's language_direction parameter, used in junior question choice decorator.";

} // namespace

CJuniorQuestionChoiceDecorator::CJuniorQuestionChoiceDecorator(ANNOTATION_TYPE type, ITempFileManager* manager)
    : CMultipleChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, manager)
{
    m_type = type;
}

CJuniorQuestionChoiceDecorator::CJuniorQuestionChoiceDecorator(CComPtr<IAnnotation4Base>, const CAtlString&,
                                                               const CAtlStringA&, ITempFileManager* manager)
    : CMultipleChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, manager)
{
    m_type = ANNOTATION_JUNIORQUESTIONCHOICE;
}

CJuniorQuestionChoiceDecorator::~CJuniorQuestionChoiceDecorator() = default;

bool CJuniorQuestionChoiceDecorator::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_JUNIORQUESTIONCHOICE, [](ITempFileManager* manager) {
        return static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(
            new CJuniorQuestionChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, manager)));
    });
}

CComPtr<IAnnotation4Base> CJuniorQuestionChoiceDecorator::MakeSymbol(const CAtlString& label)
{
    CComPtr<IAnnotation4Base> none;
    // Without a working folder there is nowhere to keep the picture, and without the resources
    // there is none to take, so both end in null before a file is made.
    if (m_pTempFileManager == nullptr || !pAnnotationResource_G)
        return none;
    boost::shared_ptr<SDImage> picture =
        pAnnotationResource_G->GetTallixJuniorGraphic(CQuestionUtilities::GetJrSymbolFromLabel(label));
    if (!picture)
        return none;
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    const HRESULT saved = OrvelDrawImageHelper::OrvelDrawImageSave(picture, file.GetFilePathString(), nullptr);
    CAtlString token;
    // The label only names the copy, so it must not lead out of the folder.
    const CAtlString hint = CMediaFileReference::BareFileName(label);
    // A failed save or a missing file becomes E_FAIL here rather than an early return, so that the
    // temporary file is still deleted below.
    const HRESULT copied = SUCCEEDED(saved) && file.FileExists()
                               ? m_pTempFileManager->CopyFileToWorkingSet(file, hint, token)
                               : E_FAIL;
    // The working folder keeps its own copy.
    CFileManipulator::DeleteFile(file);
    if (FAILED(copied))
        return none;
    COrvelFilePathArray files;
    files.Add(m_pTempFileManager->GetPathNameForToken(token));
    CAnnotationArray made;
    if (FAILED(m_pTempFileManager->CreateAnnotationsOnFiles(files, made)) || made.GetCount() == 0 || !made[0])
        return none;
    return made[0];
}

HRESULT CJuniorQuestionChoiceDecorator::CreateNewChoice(const CAtlString& label, const CFontInfo* labelFont,
                                                        const CAtlString& text, const CFontInfo* textFont,
                                                        const CAtlStringA&)
{
    m_type = ANNOTATION_JUNIORQUESTIONCHOICE;
    m_strSymbolLabel = label;
    CComPtr<IAnnotation4Base> symbol = MakeSymbol(label);
    if (!symbol)
        return E_FAIL;
    // The label object holds no text but must exist, since LoadFromXML refuses an answer without a
    // child at LABEL_INDEX.
    CComPtr<IAnnotation4Base> labelObject =
        CTextHelper::CreateTextAnnotation(CAtlString(), labelFont, nullptr, 800, 1000, true);
    CComPtr<IAnnotation4Base> body =
        CTextHelper::CreateTextAnnotation(text.IsEmpty() ? CAtlString(L" ") : text, textFont, nullptr, 800, 1000, true);
    if (!labelObject || !body)
        return E_FAIL;
    const float symbolWidth = symbol->get_RedrawRectF(true).Width;
    const float shift = symbolWidth + SPACEBEFOREANNOTATION;
    float left = 0, top = 0, right = 0, bottom = 0;
    body->get_RawPosition(&left, &top, &right, &bottom);
    // Both edges move by the same shift, so the body keeps its width: with a symbol 60 wide, a
    // body from 0 to 300 runs from 60 to 360, plus SPACEBEFOREANNOTATION on each edge.
    body->put_RawPosition(left + shift, top, right + shift, bottom, true);

    // Reached only when all three objects exist, so a failure above leaves the former children in
    // place. The order of the Add calls must match LABEL_INDEX, BODY_INDEX and BUTTON_INDEX, by
    // which LoadFromXML and StoreProperty find them.
    m_button = symbol;
    m_label = labelObject;
    m_decoratedAnnotation = body;
    m_annotations.RemoveAll();
    m_annotations.Add(labelObject);
    m_annotations.Add(body);
    m_annotations.Add(symbol);
    // Rounded up, so the whole number is not narrower than the symbol: 60.2 gives 61.
    m_labelWidth = static_cast<int32_t>(std::ceil(symbolWidth));
    RecalculateBoundingRect(true);
    return S_OK;
}

HRESULT CJuniorQuestionChoiceDecorator::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID != kPropSymbol)
        return CMultipleChoiceDecorator::StoreProperty(property);
    const CStringProp* label = PropAs<CStringProp>(property);
    if (label == nullptr)
        return E_INVALIDARG;
    // Setting the same label again must not put another copy of the picture into the working
    // folder.
    if (label->m_value == m_strSymbolLabel)
        return S_OK;
    m_strSymbolLabel = label->m_value;
    CComPtr<IAnnotation4Base> symbol = MakeSymbol(m_strSymbolLabel);
    if (!symbol)
        return E_FAIL;
    if (m_annotations.GetCount() > BUTTON_INDEX && m_annotations[BUTTON_INDEX]) {
        // The new symbol takes over the old one's rectangle, so a change of shape does not move or
        // resize it.
        float left = 0, top = 0, right = 0, bottom = 0;
        m_annotations[BUTTON_INDEX]->get_RawPosition(&left, &top, &right, &bottom);
        symbol->put_RawPosition(left, top, right, bottom, true);
        m_annotations[BUTTON_INDEX] = symbol;
    } else {
        // Empty entries fill up a short list so that the symbol lands on BUTTON_INDEX: with one
        // child and an index of 2, one empty entry goes in first.
        while (m_annotations.GetCount() < BUTTON_INDEX)
            m_annotations.Add(CComPtr<IAnnotation4Base>());
        m_annotations.Add(symbol);
    }
    m_button = symbol;
    put_RawPosition(m_boundingRect);
    return S_OK;
}

HRESULT CJuniorQuestionChoiceDecorator::GetProperty(CAnnProp* property)
{
    // The label is read under 94 but set under 151; a null property goes on to the base.
    if (property != nullptr && property->m_propertyID == kPropLabelText) {
        CStringProp* label = PropAs<CStringProp>(property);
        if (label == nullptr)
            return E_INVALIDARG;
        label->m_value = m_strSymbolLabel;
        return S_OK;
    }
    return CMultipleChoiceDecorator::GetProperty(property);
}

HRESULT CJuniorQuestionChoiceDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag,
                                                       float zoom)
{
    return CCompoundAnnotation::DrawAnnotation(gc, area, flag, zoom);
}

HRESULT CJuniorQuestionChoiceDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "juniorquestionchoice");
    RecalculateBoundingRect(true);
    writer->WriteTextAttribute("qvk_transform", FormatTransform().GetString());
    writer->WriteLongAttribute("labelwidth", LONG(m_labelWidth));
    writer->WriteBOOLAttribute("language_direction", m_bLanguageDirection);
    AddAttributes(mode, writer);
    if (!m_strQuestionXML.IsEmpty()) {
        // The attributes must all be out by now, since an XML start tag is closed by the first
        // child. LoadFromXML reads the first element inside votemetadata back into
        // m_strQuestionXML.
        writer->startElement("votemetadata");
        writer->WriteElementContents(m_strQuestionXML.GetString());
        writer->endElement("votemetadata");
    }
    SaveSubAnnotationsToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CJuniorQuestionChoiceDecorator::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    // Both attributes are optional: the results are not checked, and the present width and true
    // stand ready for an element that has neither.
    long labelWidth = m_labelWidth;
    CXMLElementReader::GetLongAttributeFromNode(element, "labelwidth", &labelWidth, kLabelWidthDescription);
    m_labelWidth = labelWidth;
    m_bLanguageDirection = true;
    CXMLElementReader::GetBOOLAttributeFromNode(element, "language_direction", &m_bLanguageDirection,
                                                kDirectionDescription);
    if (const TiXmlElement* metadata = CXMLElementReader::GetNamedChildNode(element, "votemetadata")) {
        if (const TiXmlElement* questionXML = metadata->FirstChildElement())
            CXMLElementReader::GetNodeXML(questionXML, m_strQuestionXML);
    }
    CCompoundAnnotation::LoadFromXML(element);
    // Works on the loaded children, so it has to follow the compound's load.
    CAnnotationManipulator::FixGroupRotations(this, m_annotations, get_Rotation());
    m_strSymbolLabel.Empty();
    // A missing, empty or extra child is refused before the three pointers are set, so they are
    // set together or not at all.
    if (m_annotations.GetCount() != 3 || !m_annotations[LABEL_INDEX] || !m_annotations[BODY_INDEX] ||
        !m_annotations[BUTTON_INDEX])
        return E_INVALIDARG;
    m_label = m_annotations[LABEL_INDEX];
    m_decoratedAnnotation = m_annotations[BODY_INDEX];
    m_button = m_annotations[BUTTON_INDEX];
    return RecalculateBoundingRect(true);
}
