// Vote results read into answer records and student lists, and the answer
// bins from which the page model draws response histograms.
#include "TallixUtils.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QString>
#include <tinyxml.h>

#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "TallixUtilsText.h"
#include "UTFUtils.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "format.h"
#include "tags.h"

// Defaults until CTallixUtils__SetTranslations replaces them. The anonymous and other texts are
// read at the moment a name or a label is made, so a new translation does not reach records
// already filled or text already written.
CAtlString g_csAnonymousString(L"anonymous");
CAtlString g_csOtherString(L"other");
CAtlString g_csQuestionSetFormat(L"Question set %i");

void CTallixUtils__SetTranslations(CAtlString anonymous, CAtlString other, CAtlString questionSet)
{
    g_csAnonymousString = anonymous;
    g_csOtherString = other;
    g_csQuestionSetFormat = questionSet;
}

using TallixText::Utf8;
using TallixText::Wide;

namespace {

// The bin map's key for the merged small bins; only its label is translated.
const wchar_t* const kOtherKey = L"other";
// More bins than this are merged into the other bin.
const size_t kMostBins = 11;

// Maps an answer's exact text to its count and to the positions of its responses. The positions
// refer to the array given to Count, so that array must stay unchanged until the bins are written.
typedef CAtlMap<CAtlString, boost::shared_ptr<tagRESPONSECOUNT>> BinMap;

CAtlString Attribute(const TiXmlElement* element, const char* name)
{
    // A null element, a missing attribute and an empty attribute all read as empty text, so
    // callers cannot tell them apart.
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? Wide(value) : CAtlString();
}

// The elements at the path of child names below the root, each step taking
// the named children of every element selected so far.
std::vector<TiXmlElement*> Select(TiXmlElement* root, std::initializer_list<const char*> path)
{
    // The path {"students", "student"} first selects each "students" child of the root, then each
    // "student" below those, in document order. A null root selects nothing, which lets callers
    // loop over the result without a check of their own.
    std::vector<TiXmlElement*> selected;
    if (root)
        selected.push_back(root);
    for (const char* step : path) {
        std::vector<TiXmlElement*> next;
        for (TiXmlElement* element : selected)
            for (TiXmlElement* child = element->FirstChildElement(step); child;
                 child = child->NextSiblingElement(step))
                next.push_back(child);
        selected.swap(next);
    }
    return selected;
}

bool Listed(const CAtlArray<CStudentInfo>& students, const CAtlString& id)
{
    for (size_t i = 0; i < students.GetCount(); ++i)
        if (students[i].id == id)
            return true;
    return false;
}

// The answer texts are passed in and not taken from the response, because MakeBin writes the
// choice's label and number, whereas the other bins write the submitted value.
void WriteResponse(IORVELXMLWriter* writer, const RESPONSE& response, const CAtlString& fullAnswer,
                   const CAtlString& rawAnswer)
{
    writer->startElement("response");
    writer->WriteTextAttribute("id", Utf8(response.student));
    writer->WriteTextAttribute("number", Utf8(response.number));
    writer->WriteTextAttribute("plaintext", Utf8(response.name));
    writer->WriteTextAttribute("fullanswer", Utf8(fullAnswer));
    writer->WriteTextAttribute("rawanswer", Utf8(rawAnswer));
    writer->endElement("response");
}

void WriteStudent(IORVELXMLWriter* writer, const CStudentInfo& student)
{
    writer->startElement("student");
    writer->WriteTextAttribute("id", Utf8(student.id));
    writer->WriteTextAttribute("number", Utf8(student.number));
    writer->WriteTextAttribute("plaintext", Utf8(student.name));
    writer->endElement("student");
}

// Each writer collects a fragment: one bin, or a run of students. Callers join the fragments as
// text, so the result has no common root element unless the caller adds one.
CComPtr<IORVELXMLWriter> StringWriter()
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    return writer;
}

// Every label goes through the writer: answers are the students' own text.
void OpenBin(IORVELXMLWriter* writer, const CAtlString& label, const CAtlString& rawLabel)
{
    // The element stays open so that the responses written next become its children. Finished must
    // follow with the name "bin" to close it.
    writer->startElement("bin");
    writer->WriteTextAttribute("label", Utf8(label));
    writer->WriteTextAttribute("rawlabel", Utf8(rawLabel));
}

CAtlString Finished(IORVELXMLWriter* writer, const char* element)
{
    // The element has to be closed before the output is read, or the text would lack its end tag.
    writer->endElement(element);
    return Wide(writer->get_output());
}

bool IsSeeded(const std::vector<CAtlString>& seeds, const CAtlString& key)
{
    for (const CAtlString& seed : seeds)
        if (seed == key)
            return true;
    return false;
}

// Gives a correct answer its bin before anybody has chosen it, so it appears even without
// responses. The key is also remembered, which later keeps MergeSmallest from folding the bin
// away.
void Seed(BinMap& bins, std::vector<CAtlString>& seeds, const CAtlString& answer)
{
    bins.SetAt(answer, boost::shared_ptr<tagRESPONSECOUNT>(new tagRESPONSECOUNT()));
    seeds.push_back(answer);
}

void Count(BinMap& bins, const PAGE_ID& page, const CAtlArray<RESPONSE>& responses)
{
    for (size_t i = 0; i < responses.GetCount(); ++i) {
        const RESPONSE& response = responses[i];
        // Unanswered responses and those to other pages make no bin. The page is compared exactly
        // here, case included.
        if (response.value.IsEmpty() || response.question != page)
            continue;
        boost::shared_ptr<tagRESPONSECOUNT> bin;
        if (bins.Lookup(response.value, bin) && bin) {
            ++bin->count;
            // The position is the one in the whole response array, not among this page's answers.
            // If responses 0 and 3 both hold "4", the bin "4" ends with count 2 and positions 0
            // and 3.
            bin->indices.Add(static_cast<int>(i));
        } else {
            bin.reset(new tagRESPONSECOUNT());
            bin->count = 1;
            bin->indices.Add(static_cast<int>(i));
            bins.SetAt(response.value, bin);
        }
    }
}

// Folds the smallest unprotected bins into the other bin until at most
// kMostBins remain; ties go to the first bin met in the map's walk.
void MergeSmallest(BinMap& bins, const std::vector<CAtlString>& protectedKeys)
{
    // The first merge adds the other bin while removing one, so it does not lower the total. With
    // 13 unprotected bins and no other bin yet, the passes leave 13, 12 and then 11: ten answers,
    // plus the other bin holding three merged ones.
    while (bins.GetCount() > kMostBins) {
        CAtlString smallestKey;
        boost::shared_ptr<tagRESPONSECOUNT> smallest;
        for (POSITION pos = bins.GetStartPosition(); pos;) {
            const BinMap::CPair* pair = bins.GetNext(pos);
            // The other bin must not be picked as the smallest: it would be added to itself and
            // then removed, losing its responses. Seeded answers are passed over so that the
            // correct ones keep their own bins.
            if (pair->m_key == kOtherKey || IsSeeded(protectedKeys, pair->m_key))
                continue;
            if (!smallest || pair->m_value->count < smallest->count) {
                smallest = pair->m_value;
                smallestKey = pair->m_key;
            }
        }
        // Nothing but seeded bins and the other bin is left, so the total may stay above
        // kMostBins. Without this exit the code below would use a null bin.
        if (!smallest)
            return;
        boost::shared_ptr<tagRESPONSECOUNT> other;
        if (bins.Lookup(CAtlString(kOtherKey), other) && other) {
            other->count += smallest->count;
            // The positions move along with the count, so the merged bin can still list each
            // response with the answer it gave.
            other->indices.Append(smallest->indices);
        } else {
            other.reset(new tagRESPONSECOUNT());
            other->count = smallest->count;
            other->indices.Append(smallest->indices);
            bins.SetAt(CAtlString(kOtherKey), other);
        }
        bins.RemoveKey(smallestKey);
    }
}

CAtlString LabelOf(const CAtlString& key)
{
    return key == kOtherKey ? g_csOtherString : key;
}

// "1 3" as "A,C": each blank ends a token, 1 to 10 become letters.
CAtlString FormatSelectionLabel(const CAtlString& answer)
{
    const std::string text(Utf8(answer).GetString());
    if (text.empty())
        return CAtlString();
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        // Two blanks in a row end an empty token, so "1  3" becomes "A,,C", while a single blank
        // at the end adds nothing.
        if (c == ' ') {
            tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(token);
    std::string label;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            label += ',';
        // strtol gives 0 for text without a leading number, which falls outside 1 to 10, so such a
        // token is copied as it is. For "2 12 x" the result is "B,12,x": 2 plus 64 is the code of
        // B, and 12 is out of range.
        const long value = std::strtol(tokens[i].c_str(), nullptr, 10);
        if (value >= 1 && value <= 10)
            label += static_cast<char>(value + 64);
        else
            label += tokens[i];
    }
    return Wide(label.c_str());
}

// Compares as numbers so that "9" comes before "10", which text order would reverse.
int compareNumericBinName(const void* a, const void* b)
{
    const CAtlString* left = static_cast<const CAtlString*>(a);
    const CAtlString* right = static_cast<const CAtlString*>(b);
    return _wtoi(left->GetString()) - _wtoi(right->GetString());
}

// Selection answers are lists such as "1 3", which a numeric comparison would judge by the first
// number alone, so they are ordered as text.
int compareNonNumericBinName(const void* a, const void* b)
{
    return static_cast<const CAtlString*>(a)->Compare(*static_cast<const CAtlString*>(b));
}

} // namespace

// --- Vote results -------------------------------------------------------------

void AddStudent(CAtlArray<TiXmlElement*>& elements, bool anonymous, const CAtlString& id, TiXmlElement* /*unused*/,
                CAtlArray<CStudentInfo>& students, bool requireNumber)
{
    // Students already listed are left untouched. That allows a call for each device and each
    // response without making duplicates.
    if (id.IsEmpty() || Listed(students, id))
        return;
    // The id must belong to one of these elements. An id found on none of them adds nobody.
    for (size_t i = 0; i < elements.GetCount(); ++i) {
        const TiXmlElement* element = elements[i];
        const CAtlString team = Attribute(element, "team");
        const CAtlString number = Attribute(element, "number");
        CAtlString name = Attribute(element, "plaintext");
        CAtlString elementId = Attribute(element, "id");
        // An element without an id is known by its number, so number 12 answers to "s12", the same
        // rule AddResult follows.
        if (elementId.IsEmpty() && !number.IsEmpty())
            elementId.Format(L"s%s", number.GetString());
        if (Listed(students, elementId))
            continue;
        const CAtlString submitted = Attribute(element, "submitted");
        if (!anonymous) {
            // The number stands in for a missing name, and an entry with neither is not added. In
            // this branch requireNumber plays no part.
            if (name.IsEmpty())
                name = number;
            if (!name.IsEmpty() && elementId == id) {
                students.Add(CStudentInfo(elementId, number, name, team, submitted));
                return;
            }
        } else if ((!requireNumber || !number.IsEmpty()) && elementId == id) {
            // Number and name are masked, but the real id is kept because responses are matched to
            // students by it. The number is the fixed word, while the name follows the
            // translation.
            students.Add(CStudentInfo(elementId, L"anonymous", g_csAnonymousString, team, submitted));
            return;
        }
    }
}

// Answers 0 when there is at least one response or a submitted student, 1 when there is neither,
// and E_INVALIDARG (0x80070057) when the text does not parse. New entries are appended to both
// arrays, which are not cleared first; state is emptied at the start and so stays empty after a
// failed parse.
int CTallixUtils::ParseVoteResults(bool anonymous, const CAtlStringA& text, CAtlArray<RESPONSE>& responses,
                                   CAtlArray<CStudentInfo>& students, bool requireNumber, CAtlStringA& state)
{
    state.Empty();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString())))
        return static_cast<int>(0x80070057);
    TiXmlElement* root = document->RootElement();
    const char* rootState = root ? root->Attribute("state") : nullptr;
    if (rootState)
        state = rootState;
    CAtlArray<TiXmlElement*> studentElements;
    for (TiXmlElement* element : Select(root, {"students", "student"}))
        studentElements.Add(element);
    // Devices are read as well as responses, so a student who has a device but sent no answer is
    // listed too. MakeMissingList can report only students in that list.
    for (TiXmlElement* device : Select(root, {"devices", "device"}))
        AddStudent(studentElements, anonymous, Attribute(device, "student"), device, students, requireNumber);
    bool readAny = false;
    for (TiXmlElement* element : Select(root, {"responses", "response"})) {
        readAny = true;
        RESPONSE response;
        response.student = Attribute(element, "student");
        // The student has to be entered before the lookup below, which copies number and name from
        // the list. A response whose student is not listed is still kept, but gets neither.
        AddStudent(studentElements, anonymous, response.student, element, students, requireNumber);
        response.question = Attribute(element, "question");
        response.value = Attribute(element, "value");
        if (anonymous) {
            response.name = g_csAnonymousString;
            response.number = L"anonymous";
        } else {
            for (size_t i = 0; i < students.GetCount(); ++i) {
                if (students[i].id == response.student) {
                    response.number = students[i].number;
                    response.name = students[i].name;
                    break;
                }
            }
        }
        responses.Add(response);
    }
    if (readAny)
        return 0;
    // A student may have submitted without any response element. That counts as a result too,
    // provided the attribute is exactly "true".
    for (size_t i = 0; i < students.GetCount(); ++i)
        if (students[i].submitted == L"true")
            return 0;
    return 1;
}

int CTallixUtils::ParseVoteResults(bool anonymous, const CAtlStringA& text, CAtlArray<RESPONSE>& responses,
                                   CAtlArray<CStudentInfo>& students, bool requireNumber)
{
    CAtlStringA state;
    return ParseVoteResults(anonymous, text, responses, students, requireNumber, state);
}

int CTallixUtils::U2ParseSutdentAnswer(bool, const CAtlStringA&, CAtlArray<RESPONSE>&, CAtlArray<CStudentInfo>&, bool,
                                       CAtlStringA&)
{
    return 1;
}

CAtlString CTallixUtils::MakeMissingList(PAGE_ID page, const CAtlArray<RESPONSE>& responses,
                                         const CAtlArray<CStudentInfo>& students, bool /*unused*/,
                                         CAtlArray<CStudentInfo>& missing)
{
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    for (size_t s = 0; s < students.GetCount(); ++s) {
        bool answered = false;
        // One non-empty answer to this page is enough, and the search stops there. A response with
        // an empty value leaves the student missing.
        for (size_t r = 0; r < responses.GetCount() && !answered; ++r)
            answered = responses[r].student == students[s].id && responses[r].question.CompareNoCase(page) == 0 &&
                       !responses[r].value.IsEmpty();
        if (answered)
            continue;
        missing.Add(students[s]);
        WriteStudent(writer, students[s]);
    }
    // The writer holds just the student elements, so the enclosing element is put around them as
    // text.
    return CAtlString(L"<missing>") + Wide(writer->get_output()) + L"</missing>";
}

CAtlString CTallixUtils::MakeWaitingOnList(PAGE_ID /*page*/, const CAtlArray<CStudentInfo>& missing,
                                           const CAtlArray<CStudentInfo>& students)
{
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    // The submitted mark is taken from students, not from the entry in missing. A student who
    // submitted without answering therefore stays in the missing list but is not waited for.
    for (size_t m = 0; m < missing.GetCount(); ++m)
        for (size_t s = 0; s < students.GetCount(); ++s)
            if (students[s].id == missing[m].id && students[s].submitted != L"true")
                WriteStudent(writer, students[s]);
    return CAtlString(L"<waitingOn>") + Wide(writer->get_output()) + L"</waitingOn>";
}

void CTallixUtils::NormalizeResults(const CAtlArray<PAGE_ID>& pages,
                                    const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& attributes,
                                    CAtlArray<RESPONSE>& responses)
{
    // The two arrays run in parallel: attributes[i] describes pages[i], so attributes needs at
    // least as many entries as pages. A null entry skips its page.
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const boost::shared_ptr<CQuestionAttributes>& question = attributes[i];
        if (!question || question->format != "selection")
            continue;
        // Rewrites the values in place. Count groups answers by exact text, so this has to run
        // before the bins are made if it is to affect the grouping.
        for (size_t r = 0; r < responses.GetCount(); ++r)
            if (responses[r].question == pages[i])
                responses[r].value = Wide(
                    CQuestionUtilities::NormalizeSelectionAnswer(Utf8(responses[r].value)));
    }
}

// --- Answer bins ----------------------------------------------------------------

CAtlString CTallixUtils::MakeResponseHistogram(PAGE_ID page, unsigned choiceCount, CQuestionAttributes attributes,
                                               const CAtlArray<RESPONSE>& responses)
{
    const CAtlStringA& format = attributes.format;
    // These formats have no fixed choices, so the bins come from the answers given. The last
    // argument turns on letter labels and text order for selections.
    if (format == "numeric" || format == "fraction" || format == "selection" || format == "decimal")
        return MakeNumericBins(page, responses, attributes.correct, format == "selection");
    if (format == "short-answer")
        return MakeShortAnswerBins(page, responses, attributes.correct, 0);
    CAtlString bins;
    // Each choice gets a bin, chosen or not, in choice order. Starting at 0 leaves out the bin of
    // empty answers, which MakeBin builds for a negative index.
    for (unsigned i = 0; i < choiceCount; ++i)
        bins += MakeBin(page, attributes, static_cast<int>(i), responses);
    return bins;
}

CAtlString MakeBin(PAGE_ID page, CQuestionAttributes attributes, int index, const CAtlArray<RESPONSE>& responses)
{
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    // A negative index asks for the responses to the page that carry no answer, in a bin without
    // labels.
    if (index < 0) {
        OpenBin(writer, CAtlString(), CAtlString());
        for (size_t i = 0; i < responses.GetCount(); ++i)
            if (responses[i].question == page && responses[i].value.IsEmpty())
                WriteResponse(writer, responses[i], CAtlString(), CAtlString());
        return Finished(writer, "bin");
    }
    // Indexes start at 0 and choice numbers at 1, so index 2 is tested as choice 3 and has the raw
    // label "3".
    const int number = index + 1;
    const CAtlString label = CQuestionUtilities::MapLabelToDisplay(number, attributes.labelstyle,
                                                                   static_cast<ANNOTATION_TYPE>(13));
    CAtlString raw;
    raw.Format(L"%i", number);
    OpenBin(writer, label, raw);
    // Every choice tests all responses afresh, so nothing here stops one response from appearing
    // under several choices.
    for (size_t i = 0; i < responses.GetCount(); ++i)
        if (responses[i].question == page &&
            CQuestionUtilities::IsChoiceCorrect(number, Utf8(responses[i].value)))
            WriteResponse(writer, responses[i], label, raw);
    return Finished(writer, "bin");
}

CAtlString MakeShortAnswerBins(PAGE_ID page, const CAtlArray<RESPONSE>& responses, CAtlString correct, int /*unused*/)
{
    BinMap bins;
    std::vector<CAtlString> seeds;
    if (!correct.IsEmpty()) {
        int feed = correct.Find(L'\n');
        // Each line of the correct text is an accepted answer. For "red\nblue" the feed is at 3,
        // so "red" is seeded and "blue" remains; the next search finds no feed, and the call after
        // the loop seeds "blue".
        while (feed > 0) {
            Seed(bins, seeds, correct.Left(feed));
            correct = correct.Mid(feed + 1);
            feed = correct.Find(L'\n');
        }
        Seed(bins, seeds, correct);
    }
    // Seeding has to come first: Count adds to a bin that exists, whereas Seed would replace a
    // counted bin with an empty one.
    Count(bins, page, responses);
    MergeSmallest(bins, seeds);

    std::vector<CAtlString> order;
    for (POSITION pos = bins.GetStartPosition(); pos;) {
        const CAtlString& key = bins.GetNextKey(pos);
        // Accepted answers go to the front. Each is inserted before the previous one, so they
        // stand in reverse of the map's walk, while the rest keep that walk's order.
        if (IsSeeded(seeds, key))
            order.insert(order.begin(), key);
        else
            order.push_back(key);
    }
    CAtlString text;
    for (const CAtlString& key : order) {
        boost::shared_ptr<tagRESPONSECOUNT> bin;
        bins.Lookup(key, bin);
        CComPtr<IORVELXMLWriter> writer = StringWriter();
        OpenBin(writer, LabelOf(key), key);
        for (size_t i = 0; bin && i < bin->indices.GetCount(); ++i) {
            const RESPONSE& response = responses[static_cast<size_t>(bin->indices[i])];
            // The response's own value is written, not the bin's key, so answers merged into the
            // other bin remain readable.
            WriteResponse(writer, response, response.value, response.value);
        }
        text += Finished(writer, "bin");
    }
    return text;
}

CAtlString MakeNumericBins(PAGE_ID page, const CAtlArray<RESPONSE>& responses, const CAtlString& correct,
                           bool selection)
{
    BinMap bins;
    std::vector<CAtlString> seeds;
    // Unlike in MakeShortAnswerBins, the whole correct text is a single answer and is not split
    // into lines.
    if (!correct.IsEmpty())
        Seed(bins, seeds, correct);
    Count(bins, page, responses);
    MergeSmallest(bins, seeds);

    // The map's walk has no useful order, so the keys are copied into an array that can be sorted.
    CAtlArray<CAtlString> keys;
    for (POSITION pos = bins.GetStartPosition(); pos;)
        keys.Add(bins.GetNextKey(pos));
    if (keys.GetCount() > 1)
        std::qsort(keys.GetData(), keys.GetCount(), sizeof(CAtlString),
                   selection ? compareNonNumericBinName : compareNumericBinName);
    CAtlString text;
    for (size_t k = 0; k < keys.GetCount(); ++k) {
        const CAtlString& key = keys[k];
        boost::shared_ptr<tagRESPONSECOUNT> bin;
        bins.Lookup(key, bin);
        CComPtr<IORVELXMLWriter> writer = StringWriter();
        // The other key is tested first because it is not an answer and must not go through the
        // selection formatting. Its label is translated, while the raw label stays "other".
        const CAtlString label = key == kOtherKey ? g_csOtherString : selection ? FormatSelectionLabel(key) : key;
        OpenBin(writer, label, key);
        for (size_t i = 0; bin && i < bin->indices.GetCount(); ++i) {
            const RESPONSE& response = responses[static_cast<size_t>(bin->indices[i])];
            WriteResponse(writer, response, selection ? FormatSelectionLabel(response.value) : response.value,
                          response.value);
        }
        text += Finished(writer, "bin");
    }
    return text;
}

void ConvertNumericToAlpha(const Tallix::StringBuffer& numbers, Tallix::StringBuffer& letters)
{
    // The result is cleared before the input is read, so the two arguments must be different
    // objects.
    letters = Tallix::StringBuffer();
    Tallix::StringList tokens;
    Tallix::Tokenize(numbers, tokens, Tallix::U16(u" "));
    for (int i = 0; i < tokens.Count; ++i) {
        const Tallix::StringBuffer& token = tokens[i];
        if (token.length() == 0)
            continue;
        if (i > 0)
            letters += Tallix::StringBuffer(Tallix::U16(u","));
        // Adds 64 without a range check, so tokens must be numbers from 1 to 26 to give capital
        // letters. For "1 3" the first token gives 65, an A, and the second gives a comma and then
        // 67, a C.
        letters += static_cast<UChar>(Tallix::ParseInteger(token) + 64);
    }
}
