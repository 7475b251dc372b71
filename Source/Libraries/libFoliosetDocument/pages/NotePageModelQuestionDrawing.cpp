// A question page drawn as text: the question with its choices (marked for
// a study guide), its result block, and its thumbnail decoration.
#include "NotePageModel.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "DrawTextHelper.h"
#include "IAnnotation4Base.h"
#include "IFlashPanel.h"
#include "CLayoutManager.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "RectangleDropShadow.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "StudentRecord.h"
#include "TallixUtils.h"

namespace {

const float kChoiceIndent = 36.0f;
const size_t kMostBins = 10;
const int kLongestLabel = 20;

RectF ToRectF(const CRect& rect)
{
    return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.Width()),
                 static_cast<float>(rect.Height()));
}

bool IsNumberFormat(const CAtlStringA& format)
{
    return format == "numeric" || format == "fraction" || format == "decimal" || format == "fractional";
}

CAtlString Formatted(const CAtlString& pattern, const CAtlString& value)
{
    CAtlString text;
    text.Format(pattern.GetString(), value.GetString());
    return text;
}

} // namespace

float CNotePageModel::DrawQuestionTextInternal(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                               float width, float size, const CAtlStringA& correctList,
                                               const CAtlStringA& markedList)
{
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    GetQuestionParts(panel, question, choices);
    if (size <= 0)
        return 0;
    boost::shared_ptr<SDMatrix> saved;
    if (context) {
        saved.reset(new SDMatrix());
        context->GetTransform(saved);
        context->TranslateTransform(x, y);
        context->ScaleTransform(size / 144.0f, size / 144.0f);
    }
    float h = 0;
    if (question) {
        const float w = width * 144.0f / size;
        h = CQuestionUtilities::DrawToNewWidth(context, question, w);
        for (size_t i = 0; i < choices.GetCount(); ++i) {
            const int number = static_cast<int>(i) + 1;
            if (context)
                context->TranslateTransform(kChoiceIndent, h);
            const bool correct = !correctList.IsEmpty() && CQuestionUtilities::IsChoiceCorrect(number, correctList);
            const float c = CQuestionUtilities::DrawToNewWidth(context, choices[i], w - kChoiceIndent);
            if (context && !markedList.IsEmpty() && CQuestionUtilities::IsChoiceCorrect(number, markedList)) {
                const RectF label = CQuestionUtilities::GetLabelRect(choices[i]);
                SDPen ring(Color(0xFF000000u), 3.0f);
                context->DrawEllipse(&ring, RectF(-5, -5, label.Width + 10, label.Height + 10));
            }
            if (context && correct) {
                SDPen arrow(Color(0xFF000000u), 5.0f);
                const float t = c * 0.5f - 4;
                const PointF head[] = {PointF(-18, t - 10), PointF(-8, t), PointF(-18, t + 10)};
                context->DrawLines(&arrow, head, 3);
                context->DrawLine(&arrow, PointF(-36, t), PointF(-8, t));
            }
            if (context)
                context->TranslateTransform(-kChoiceIndent, -h);
            h += c;
        }
    }
    if (context)
        context->SetTransform(saved);
    return h * size / 144.0f;
}

float CNotePageModel::DrawPageAsQuestionText(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                             float width, float size)
{
    return DrawQuestionTextInternal(context, x, y, width, size, CAtlStringA(), CAtlStringA());
}

float CNotePageModel::DrawQuestionMetadataInternal(const boost::shared_ptr<SDGraphicsContext>& context, float x,
                                                   float y, float width, float size,
                                                   const CAtlArray<CAtlString>& correctLines,
                                                   const CAtlArray<CAtlString>& answerLines, const CAtlString& note)
{
    if (!context)
        return 0;
    const CQuestionMetadataStrings& texts = QuestionMetadataStrings();
    SDSolidBrush ink(Color(0xFF000000u));
    SDFont font(CAtlString(L"Verdana"), size * 12.0f / 72.0f, SDFontStyleRegular, SDUnitPixel);
    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    format.SetAlignment(SDStringAlignmentNear);
    float offset = 0;
    // Each line: measured for its height, drawn in a tall box at its left.
    auto line = [&](const CAtlString& text, float left) {
        RectF measured;
        context->MeasureString(text, text.GetLength(), &font, PointF(0, 0), &measured);
        context->DrawString(text, text.GetLength(), &font, RectF(left, y + offset, width, 1000), &format, &ink);
        return measured.Height;
    };
    if (correctLines.GetCount() > 0) {
        for (size_t i = 0; i < correctLines.GetCount(); ++i)
            offset += line(correctLines[i], i == 0 ? x : x + 10) + size * 0.03f;
        offset += size * 0.09f;
        for (size_t i = 0; i < answerLines.GetCount(); ++i)
            offset += line(answerLines[i], x) + size * 0.03f;
        offset += size * 0.09f;
    } else if (answerLines.GetCount() > 0) {
        const float h0 = line(texts.theStudentsAnswer, x);
        offset = h0 + size * 0.03f;
        for (size_t i = 0; i < answerLines.GetCount(); ++i)
            offset += line(answerLines[i], x + 10) + size * 0.03f;
        offset += h0 + size * 0.09f;
    } else {
        offset = line(texts.skipped, x) + size * 0.12f;
    }
    if (!note.IsEmpty()) {
        SDFont italic(CAtlString(L"Verdana"), size * 10.0f / 72.0f, SDFontStyleItalic, SDUnitPixel);
        RectF measured;
        context->MeasureString(note, note.GetLength(), &italic, RectF(x, y + offset, width, 1.0e9f), &format,
                               &measured);
        context->DrawString(note, note.GetLength(), &italic, RectF(x, y + offset, width, measured.Height), &format,
                            &ink);
        offset += measured.Height + size * 0.12f;
    }
    return offset;
}

void CNotePageModel::MakeResultLines(const CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                     const CQuestionAttributes& question, unsigned index, bool classView,
                                     CAtlArray<CAtlString>& correctLines, CAtlArray<CAtlString>& answerLines)
{
    const CQuestionMetadataStrings& texts = QuestionMetadataStrings();
    if (!question.correct.IsEmpty()) {
        const CAtlString answer = Formatted(texts.correctAnswer, question.MakeDisplayableAnswer());
        if (answer.Find(L'\n') < 0) {
            correctLines.Add(answer);
        } else {
            int position = 0;
            CAtlString head = answer.Tokenize(L":", position);
            while (position >= 0) {
                CAtlString token = answer.Tokenize(L"\n", position);
                token.Trim();
                if (token.IsEmpty())
                    break;
                correctLines.Add(token);
            }
            correctLines.InsertAt(0, head + L":");
        }
    }
    if (!classView) {
        if (students.GetCount() != 1)
            return;
        const tagSTUDENT& row = *students[0];
        const CAtlString raw = index < row.rawAnswers.GetCount() ? row.rawAnswers[index] : CAtlString();
        const CAtlString full = index < row.fullAnswers.GetCount() ? row.fullAnswers[index] : CAtlString();
        CAtlString text;
        if (raw.IsEmpty())
            text = texts.skipped;
        else if (question.correct.IsEmpty())
            text = full;
        else if (IsNumberFormat(question.format))
            text = Formatted(texts.yourAnswer, CQuestionUtilities::GetFormattedNumberDisplay(full));
        else
            text = Formatted(texts.yourAnswer, full);
        bool right = false;
        if (index < row.furtherTexts.GetCount() && !row.furtherTexts[index].IsEmpty())
            right = row.furtherTexts[index] == L"correct";
        else if (index < row.rawAnswers.GetCount())
            right = row.rawAnswers[index] == question.correct;
        if (right && !question.correct.IsEmpty()) {
            correctLines.RemoveAll();
            correctLines.Add(texts.correct);
        }
        answerLines.Add(text);
        return;
    }
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> object;
    CAnnotationArray choices;
    GetQuestionParts(panel, object, choices);
    const CAtlString page = GetUniquePageID();
    CAtlArray<RESPONSE> responses;
    for (size_t i = 0; i < students.GetCount(); ++i) {
        RESPONSE response;
        response.student = students[i]->id;
        response.number = students[i]->number;
        response.question = page;
        if (index < students[i]->rawAnswers.GetCount())
            response.value = students[i]->rawAnswers[index];
        responses.Add(response);
    }
    const CAtlString histogram =
        CTallixUtils::MakeResponseHistogram(page, static_cast<unsigned>(choices.GetCount()), question, responses);
    TiXmlDocument xml;
    const QByteArray text = (QStringLiteral("<xml>") + QString::fromWCharArray(histogram.GetString(), histogram.GetLength()) +
                             QStringLiteral("</xml>"))
                                .toUtf8();
    xml.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = xml.Error() ? nullptr : xml.RootElement();
    if (root == nullptr)
        return;
    CAtlArray<ResponseStats> stats;
    for (const TiXmlElement* bin = root->FirstChildElement("bin"); bin; bin = bin->NextSiblingElement("bin")) {
        ResponseStats entry;
        const char* label = bin->Attribute("label");
        entry.label = CAtlString(QString::fromUtf8(label != nullptr ? label : ""));
        entry.label.Remove(L'\n');
        for (const TiXmlElement* r = bin->FirstChildElement("response"); r; r = r->NextSiblingElement("response"))
            ++entry.count;
        stats.Add(entry);
    }
    const size_t shown = stats.GetCount() < kMostBins ? stats.GetCount() : kMostBins;
    for (size_t i = 0; i < shown; ++i) {
        CAtlString& label = stats[i].label;
        if (label.GetLength() > kLongestLabel)
            label = label.Left(kLongestLabel - 1) + label.Right(1) + L"...";
    }
    if (question.format == "short-answer")
        sortResults(stats, SortByCount);
    for (size_t i = 0; i < shown; ++i) {
        CAtlString label = stats[i].label;
        if (IsNumberFormat(question.format))
            label = CQuestionUtilities::GetFormattedNumberDisplay(label);
        CAtlString entry;
        entry.Format(L"%s = %i\n", label.GetString(), static_cast<int>(stats[i].count));
        answerLines.Add(entry);
    }
}

float CNotePageModel::DrawQuestionResults(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                          float width, float size, bool classView,
                                          const CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                          const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                                          int index)
{
    if (index < 0 || static_cast<size_t>(index) >= questions.GetCount() || !questions[static_cast<size_t>(index)])
        return 0;
    const CQuestionAttributes& question = *questions[static_cast<size_t>(index)];
    CAtlArray<CAtlString> correctLines;
    CAtlArray<CAtlString> answerLines;
    MakeResultLines(students, question, static_cast<unsigned>(index), classView, correctLines, answerLines);
    // The bitmap must outlive the painter made on it.
    boost::shared_ptr<SDBitmap> scratch;
    boost::shared_ptr<SDGraphicsContext> target = context;
    if (!target) {
        // Measuring only: a small bitmap gives the text its metrics.
        scratch.reset(new SDBitmap(10, 10));
        target.reset(new SDGraphicsContext(boost::shared_ptr<SDImage>(scratch)));
    }
    return DrawQuestionMetadataInternal(target, x, y, width, size, correctLines, answerLines, question.explanation);
}

CRect CNotePageModel::Draw80x60ThumbnailQuestion(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                 Color shadow, bool highlight, unsigned int /*unused*/,
                                                 unsigned int number, boost::shared_ptr<SDBitmap> icon)
{
    context->SetSmoothingMode(SDSmoothingModeNone);
    const CRect r = Get80x60ThumbnailRect(rect);
    if (UpToDateThumbnail())
        context->DrawImage(boost::shared_ptr<SDImage>(m_pThumbnail), static_cast<int>(r.left),
                           static_cast<int>(r.top), r.Width(), r.Height());
    if (!icon) {
        RectangleDropShadow(context, ToRectF(r), shadow, 5.0f, 128);
    } else {
        RectangleDropShadow(context, ToRectF(r), shadow, 5.0f, 500);
        DrawQuestionStatusIcon(context, r, icon);
    }
    if (highlight) {
        SDPen pen(Color(0xFF8080FFu), 2.0f);
        context->DrawRectangle(&pen, ToRectF(r));
    }
    if (number != 0)
        DrawQuestionNumber(context, r, number);
    return r;
}

void CNotePageModel::DrawQuestionStatusIcon(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                            const boost::shared_ptr<SDBitmap>& icon)
{
    if (!icon)
        return;
    const float w = static_cast<float>(icon->GetWidth());
    const float h = static_cast<float>(icon->GetHeight());
    RectF target(static_cast<float>(rect.right) - w, static_cast<float>(rect.bottom) - h, w, h);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(target, rect);
    if (target.Width > 0 && target.Height > 0)
        context->DrawImage(boost::shared_ptr<SDImage>(icon), target);
}

void CNotePageModel::DrawQuestionNumber(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                        unsigned int number)
{
    CAtlString text;
    text.Format(L"Q%d", number);
    RectF target(static_cast<float>(rect.left + 3), static_cast<float>(rect.bottom - 20),
                 static_cast<float>(rect.Width() - 3), 20.0f);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(target, rect);
    SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
    DrawTextHelper::DrawWhiteOutlinedText(context, &font, CLayoutManager::GetStringFormat(), Color(0xFF000000u), text,
                                          target);
}
