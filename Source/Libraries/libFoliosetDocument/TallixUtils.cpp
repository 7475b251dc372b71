/*
 * Sorts the answers to one question into XML "bin" elements and tells whether a page already has
 * results. The question's format decides whether bins grow out of the answers or are laid out
 * beforehand, one per choice.
 */
#include "TallixUtils.h"

#include <vector>

#include <QString>
#include <tinyxml.h>

#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "QuestionAttributes.h"
#include "TallixPageAttr.h"
#include "UTFUtils.h"

namespace {

std::string Utf8(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toUtf8().toStdString();
}

void AddResponse(TiXmlElement& bin, const RESPONSE& response)
{
    TiXmlElement element("response");
    element.SetAttribute("id", Utf8(response.id).c_str());
    element.SetAttribute("number", Utf8(response.number).c_str());
    element.SetAttribute("rawanswer", Utf8(response.answer).c_str());
    bin.InsertEndChild(element);
}

// The comparison is exact and case-sensitive; any other format is treated as a choice question.
bool ByAnswer(const CAtlStringA& format)
{
    return format == "numeric" || format == "fraction" || format == "selection" || format == "decimal" ||
           format == "short-answer";
}

} // namespace

CAtlString CTallixUtils::MakeResponseHistogram(const CAtlString& /*page*/, unsigned choiceCount,
                                               const CQuestionAttributes& attributes,
                                               const CAtlArray<RESPONSE>& responses)
{
    std::vector<TiXmlElement> bins;
    std::vector<CAtlString> labels;
    if (ByAnswer(attributes.format)) {
        for (size_t i = 0; i < responses.GetCount(); ++i) {
            CAtlString answer = responses[i].answer;
            answer.Trim();
            if (answer.IsEmpty())
                continue;
            // labels and bins grow together, so an index found in one is valid in the other.
            // Answers match as trimmed text: " 3" joins "3", but "0.5" and ".5" get separate bins.
            size_t found = 0;
            while (found < labels.size() && labels[found] != answer)
                ++found;
            if (found == labels.size()) {
                labels.push_back(answer);
                bins.emplace_back("bin");
                bins.back().SetAttribute("label", Utf8(answer).c_str());
            }
            AddResponse(bins[found], responses[i]);
        }
    } else {
        // Creating the bins first keeps choices nobody picked in the result and puts choice c at
        // index c - 1.
        for (unsigned c = 1; c <= choiceCount; ++c) {
            bins.emplace_back("bin");
            bins.back().SetAttribute("label", static_cast<int>(c));
        }
        for (size_t i = 0; i < responses.GetCount(); ++i) {
            int position = 0;
            const CAtlString answer = responses[i].answer;
            // Tokenize sets position to -1 once the text is used up. With four choices, "1 3" adds
            // the response to bins[0] and bins[2], while "5" or a non-number is dropped.
            while (position >= 0) {
                const CAtlString token = answer.Tokenize(L" ", position);
                const int choice = token.IsEmpty() ? 0 : _wtoi(token.GetString());
                if (choice >= 1 && static_cast<unsigned>(choice) <= choiceCount)
                    AddResponse(bins[static_cast<size_t>(choice - 1)], responses[i]);
            }
        }
    }
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks.
    printer.SetStreamPrinting();
    for (const TiXmlElement& bin : bins)
        bin.Accept(&printer);
    return CAtlString(QString::fromUtf8(printer.CStr()));
}

// A null document, list, model or attribute set ends in false.
bool CTallixUtils::DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    CTallixPageAttr* attributes = model ? model->GetTallixPageAttr() : nullptr;
    return attributes != nullptr && attributes->m_bHasResults;
}
