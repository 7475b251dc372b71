// The response role of a page: its kind, the objects that make up its
// question, and the labels of its answers.
#include "NotePageModel.h"

#include <utility>

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IFlashPanel.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "StudentRecord.h"
#include "createorvelxmlwriter.h"
#include "XMLHelper.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kPlainText = 27;
const PROPERTYID kQuestionXml = 76;
const PROPERTYID kColumn = 99;
const PROPERTYID kSupported = 150;
const PROPERTYID kPanelData = 77;

// Before the first entry of a greater label number, so equal numbers keep
// page order.
void InsertByLabel(CAnnotationArray& choices, const CComPtr<IAnnotation4Base>& choice)
{
    const int label = CQuestionUtilities::GetRawChoiceLabel(choice);
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        if (CQuestionUtilities::GetRawChoiceLabel(choices[i]) > label) {
            choices.InsertAt(i, choice);
            return;
        }
    }
    choices.Add(choice);
}

CAtlString ChildText(IAnnotation4Base* object, int index)
{
    CComPtr<IAnnotation4List> list;
    if (object == nullptr ||
        FAILED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list))) || !list)
        return CAtlString();
    CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(index);
    CStringProp text(kPlainText);
    if (!child || FAILED(child->GetProperty(&text)))
        return CAtlString();
    return text.GetValue();
}

} // namespace

bool CNotePageModel::HasQuestion()
{
    return m_TallixPageAttr.m_nKind == CTallixPageAttr::QuestionPage;
}

bool CNotePageModel::HasQuestionCoverPage()
{
    return m_TallixPageAttr.m_nKind == CTallixPageAttr::QuizCoverPage;
}

boost::shared_ptr<CQuestion> CNotePageModel::GetQuestion()
{
    return m_pQuestion;
}

bool CNotePageModel::SetQuestion(boost::shared_ptr<CQuestion>& question)
{
    if (!MayChangePage())
        return false;
    m_pQuestion = question;
    NotePageChanged();
    return true;
}

CComPtr<IAnnotation4Base> CNotePageModel::GetQuestionAnnotation()
{
    CAnnotationArray objects;
    GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] && objects[i]->GetAnnotationType() == ANNOTATION_QUESTION)
            return objects[i];
    }
    return CComPtr<IAnnotation4Base>();
}

bool CNotePageModel::GetQuestionParts(CComPtr<IAnnotation4Base>& question, CAnnotationArray& choices) const
{
    CAnnotationArray answerBoxes;
    return GetQuestionParts(question, choices, answerBoxes);
}

bool CNotePageModel::GetQuestionParts(CComPtr<IAnnotation4Base>& question, CAnnotationArray& choices,
                                      CAnnotationArray& answerBoxes) const
{
    choices.SetCount(0);
    CAnnotationArray objects;
    const_cast<CNotePageModel*>(this)->GetAnnotationArray(objects);
    bool found = false;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object == nullptr)
            continue;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (type == ANNOTATION_QUESTION) {
            question = objects[i];
            found = true;
        } else if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(type)) {
            InsertByLabel(choices, objects[i]);
        } else if (CAnnotationManipulator::IsNumericInputAnnotation(object) ||
                   CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(type)) {
            answerBoxes.Add(objects[i]);
        }
    }
    return found;
}

bool CNotePageModel::IsQuestionSupported()
{
    CComPtr<IAnnotation4Base> question = GetQuestionAnnotation();
    if (!question)
        return true;
    CBoolProp supported(kSupported, true);
    if (FAILED(question->GetProperty(&supported)))
        return true;
    return supported.GetValue();
}

CAtlString CNotePageModel::GetQuestionDisplayName()
{
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    if (!GetQuestionParts(question, choices))
        return CAtlString();
    return ChildText(question, 0);
}

bool CNotePageModel::IsSimpleTextQuestion()
{
    if (HasQuestionCoverPage())
        return GetForegroundAnnotationCount() == 1;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    CAnnotationArray answerBoxes;
    return GetQuestionParts(question, choices, answerBoxes);
}

HRESULT CNotePageModel::AddToLeftOrdering(ANNOTATION_ID id, unsigned int index)
{
    CComPtr<IAnnotation4Base> object = FindInMasterList(id);
    if (!object || object->GetAnnotationType() != ANNOTATION_ORDERING)
        return E_FAIL;
    CPositionProp column(kColumn, 0);
    const HRESULT read = object->GetProperty(&column);
    if (FAILED(read))
        return read;
    if (column.GetValue() != 1)
        return S_OK;
    if (index <= m_OrderingNumberArray.GetCount())
        m_OrderingNumberArray.InsertAt(index, id);
    else
        m_OrderingNumberArray.Add(id);
    NotePageChanged();
    return S_OK;
}

void CNotePageModel::GetQuestionParts(CComPtr<IFlashPanel>& /*panel*/, CComPtr<IAnnotation4Base>& question,
                                      CAnnotationArray& choices)
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (!object)
            continue;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        bool choice = CAnnotationManipulator::IsChoiceOrSelectionAnnotation(type);
        if (!choice && type == ANNOTATION_ORDERING) {
            CPositionProp column(kColumn, 0);
            choice = SUCCEEDED(object->GetProperty(&column)) && column.GetValue() == 1;
        }
        if (choice)
            InsertByLabel(choices, object);
        else if (CAnnotationManipulator::IsQuestionTextAnnotation(object))
            question = object;
    }
}

HRESULT CNotePageModel::GetQuestionXML(CAtlStringA& out)
{
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    GetQuestionParts(panel, question, choices);
    if (!CQuestionUtilities::IsValidQuestion(question, choices))
        return E_UNEXPECTED;
    CAtlArray<CAtlStringA> fragments;
    CAtlString labels;
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        TiXmlDocument xml;
        CStringAProp description(kQuestionXml);
        CAtlString label;
        if (SUCCEEDED(choices[i]->GetProperty(&description))) {
            xml.Parse(description.GetValue().GetString(), nullptr, TIXML_ENCODING_UTF8);
            const TiXmlElement* root = xml.Error() ? nullptr : xml.RootElement();
            const char* value = root != nullptr ? root->Attribute("label") : nullptr;
            if (value != nullptr)
                label = CAtlString(QString::fromUtf8(value));
        }
        CComPtr<IORVELXMLWriter> writer;
        if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
            return E_OUTOFMEMORY;
        writer->startElement("choice");
        writer->WriteTextAttributeW("label", label.GetString());
        writer->WriteTextAttributeW("plaintext", ChildText(choices[i], 1).GetString());
        writer->endElement("choice");
        fragments.Add(writer->get_output());
        if (labels.IsEmpty())
            labels = label;
        else
            labels += L" " + label;
    }
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    CQuestionUtilities::GetQuestionAttributes(question, attributes);
    if (!DoAnswersExist(CAtlString(attributes->format.GetString()), attributes->correct, labels))
        return E_INVALIDARG;
    const bool numeric = attributes->format == "numeric" || attributes->format == "fraction";
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return E_OUTOFMEMORY;
    writer->startElement("question");
    writer->WriteTextAttributeW("id", GetUniquePageID().GetString());
    writer->WriteTextAttribute("format", attributes->format.GetString());
    writer->WriteTextAttributeW("label", ChildText(question, 0).GetString());
    if (!numeric) {
        writer->WriteTextAttribute("labelstyle", attributes->labelstyle.GetString());
        writer->WriteLongAttribute("choices", static_cast<LONG>(fragments.GetCount()));
    }
    writer->WriteTextAttributeW("plaintext", ChildText(question, 1).GetString());
    writer->WriteTextAttributeW("correct", attributes->correct.GetString());
    writer->WriteTextAttributeW("mathgradingoption", attributes->mathgradingoption.GetString());
    for (size_t i = 0; i < fragments.GetCount(); ++i)
        writer->WriteElementContents(fragments[i].GetString());
    writer->endElement("question");
    out = writer->get_output();
    return S_OK;
}

void CNotePageModel::AddPageToResultsTable(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                           CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                                           unsigned int questionIndex, unsigned int questionCount)
{
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    GetQuestionParts(panel, question, choices);
    if (!question)
        return;
    // The stacking-order walk yields no panel; the page's own response
    // panel object holds the question's results.
    CStringProp results(kPanelData);
    CComPtr<IAnnotation4Base> holder = ResponsePanelObject();
    if (holder && SUCCEEDED(holder->GetProperty(&results)))
        AddQuestion(studentId, students, results.GetValue(), questionIndex, questionCount);
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    CQuestionUtilities::GetQuestionAttributes(question, attributes);
    questions.Add(attributes);
}

CComPtr<IAnnotation4Base> CNotePageModel::ResponsePanelObject()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        CComPtr<IFlashPanel> panel;
        if (object && SUCCEEDED(object->QueryInterface(UUID_IFlashPanel, reinterpret_cast<void**>(&panel))) && panel)
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

HRESULT CNotePageModel::GetQuestionTitleBlock(CComPtr<IAnnotation4Base>& block)
{
    block = nullptr;
    return E_FAIL;
}

bool DoAnswersExist(const CAtlString& format, const CAtlString& correct, const CAtlString& labels)
{
    if (format == L"numeric" || format == L"fraction")
        return true;
    CAtlArray<CAtlString> wanted;
    CAtlArray<CAtlString> offered;
    ExtractLabels(correct, wanted);
    ExtractLabels(labels, offered);
    for (size_t i = 0; i < wanted.GetCount(); ++i) {
        bool named = false;
        for (size_t j = 0; j < offered.GetCount() && !named; ++j)
            named = wanted[i] == offered[j];
        if (!named)
            return false;
    }
    return true;
}

void ExtractLabels(const CAtlString& text, CAtlArray<CAtlString>& out)
{
    if (text.IsEmpty())
        return;
    int start = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L' ') {
            CAtlString piece = text.Mid(start, i - start);
            piece.Trim();
            out.Add(piece);
            start = i + 1;
        }
    }
    CAtlString rest = text.Mid(start);
    rest.Trim();
    out.Add(rest);
}

void tokenizeAtlString(CAtlString text, CAtlString delimiters, CAtlArray<CAtlString>& out)
{
    bool any = false;
    int position = 0;
    // The last token may come with the end mark already set.
    while (position >= 0) {
        const CAtlString token = text.Tokenize(delimiters, position);
        if (token.IsEmpty())
            continue;
        out.Add(token);
        any = true;
    }
    if (!any)
        out.Add(CAtlString());
}

void CNotePageModel::sortResults(CAtlArray<ResponseStats>& stats, SortMethod method)
{
    if (stats.GetCount() == 0)
        return;
    // Bubble sorts keep equal counts in label order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < stats.GetCount(); ++i) {
            if (stats[i].label.Compare(stats[i + 1].label) > 0) {
                std::swap(stats[i], stats[i + 1]);
                swapped = true;
            }
        }
    }
    if (method != SortByCount)
        return;
    swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < stats.GetCount(); ++i) {
            if (stats[i].count < stats[i + 1].count) {
                std::swap(stats[i], stats[i + 1]);
                swapped = true;
            }
        }
    }
}
