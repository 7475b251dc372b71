#include "suitefeatures.h"

#include "codecs.h"
#include "preferences.h"
#include "tags.h"

#include "Preference.h"

#include <set>

namespace Tallix {

namespace {

// Columns of the tables below, in this order.
const int kFamilies[8] = {1, 2, 4, 8, 16, 32, 64, 128};
// The order in which families are laid over each other; later ones win.
const int kVisitOrder[8] = {4, 2, 1, 8, 16, 32, 64, 128};

struct BoolRow {
    int id;
    const char* present; // 'y' per column where the family has the decision
};

const BoolRow kBoolRows[] = {
    {2, "yy-yyyyy"},  {3, "--y-----"},  {4, "yyyyyyyy"},  {5, "yyyyyyyy"},  {6, "yyyyyyyy"},
    {7, "yy-yyyyy"},  {8, "yy-yyyyy"},  {9, "yy-yyyyy"},  {10, "-y-yyy--"}, {18, "--y-----"},
    {19, "y-yyy-yy"}, {20, "y--yy-yy"}, {21, "y-yyy-yy"}, {22, "y-yyy-yy"}, {23, "--y---yy"},
    {24, "y-----yy"}, {25, "-y------"}, {26, "-y------"}, {28, "-y------"}, {29, "y-yyyyyy"},
    {30, "----y---"}, {31, "----y-yy"}, {32, "-----y-y"}, {33, "y-yyy-y-"}, {34, "yyyyyyyy"},
    {35, "yyyyy-y-"}, {36, "yyyyy-y-"}, {37, "yyyyyyyy"}, {38, "yyyy-y--"}, {39, "yyyy-y--"},
    {40, "yyyyyyyy"}, {41, "-y------"}, {43, "-y------"}, {44, "-y------"},
};

struct IntRow {
    int id;
    int values[8];
};

const IntRow kIntRows[] = {
    {11, {10, 10, 5, 10, 10, 10, 10, 10}},
    {12, {0, 0, 2, 0, 0, 0, 0, 0}},
    {13, {6, 10, 0, 6, 10, 10, 6, 6}},
    {14, {10, 10, 0, 10, 10, 10, 10, 10}},
    {15, {0, 20, 0, 20, 20, 20, 0, 0}},
    {16, {0, 20, 0, 20, 140, 140, 0, 0}},
    {17, {40, 50, 40, 40, 120, 120, 40, 40}},
};

// The escapes stay as text: the expression engine resolves them.
const char16_t kMathCharacters[] =
    u"\\u0020-\\u007E\\u00A1\\u00A3\\u00AB\\u00B0\\u00B1\\u00BB\\u00BF-\\u00CF\\u00D1-\\u00DC\\u00DF-\\u00EF"
    u"\\u00F1-\\u00FC\\u00FF\\u0152\\u0153\\u0178\\u03A6\\u03A9\\u03B1-\\u03B4\\u03B8\\u03BB\\u03BC\\u03C0"
    u"\\u03C1\\u03C3\\u03C4\\u03C6\\u201A\\u201E\\u2026\\u2039\\u203A\\u20AC\\u2192\\u21C6\\u2205\\u2206"
    u"\\u2208\\u2209\\u221E\\u2220\\u2225\\u2245\\u2248\\u2260\\u2264\\u2265\\u27C2\\u000a";

struct TextRow {
    int id;
    const char16_t* values[8]; // null where the family has no entry
};

const TextRow kTextRows[] = {
    {1, {u"Tallix", u"TallixQR", u"TallixQS", u"TallixQT", u"TallixQW", u"TallixQN", u"TallixMixed",
         u"TallixMixedQN"}},
    {27, {u"", u".*", u"", u"A-Za-z0-9 \\n", kMathCharacters, u".*", u"", u""}},
    {42, {nullptr, nullptr, u"QS", u"QT", u"QW", nullptr, nullptr, nullptr}},
};

// The question formats each family's question set holds.
const int kClickerHardwareQuestions[] = {4, 5, 6, 7, 8, 9};
const int kQRQuestions[] = {4, 5, 6, 7, 8, 9, 10};
const int kQSQuestions[] = {4, 5, 6};
const int kQTQuestions[] = {4, 5, 6, 7, 8, 9, 10};
const int kQWQuestions[] = {4, 5, 6, 7, 8, 9, 10, 30};
const int kQNQuestions[] = {4, 5, 6, 7};
const int kMixedQuestions[] = {4, 5, 6, 7, 8, 9};
const int kMixedQNQuestions[] = {4, 5, 6, 7};

template <size_t N>
std::set<int> SetOf(const int (&ids)[N])
{
    return std::set<int>(ids, ids + N);
}

const std::set<int> _clickerHardwareQuestionSet = SetOf(kClickerHardwareQuestions);
const std::set<int> _tallixQRQuestionSet = SetOf(kQRQuestions);
const std::set<int> _tallixQSQuestionSet = SetOf(kQSQuestions);
const std::set<int> _tallixQTQuestionSet = SetOf(kQTQuestions);
const std::set<int> _tallixQWQuestionSet = SetOf(kQWQuestions);
const std::set<int> _tallixQNQuestionSet = SetOf(kQNQuestions);
const std::set<int> _tallixMixedQuestionSet = SetOf(kMixedQuestions);
const std::set<int> _tallixMixedQNQuestionSet = SetOf(kMixedQNQuestions);

const std::set<int>* const kQuestionSets[8] = {
    &_clickerHardwareQuestionSet, &_tallixQRQuestionSet, &_tallixQSQuestionSet, &_tallixQTQuestionSet,
    &_tallixQWQuestionSet,        &_tallixQNQuestionSet, &_tallixMixedQuestionSet, &_tallixMixedQNQuestionSet,
};

const int kFrench = 1036;

int ColumnOf(int family)
{
    for (int column = 0; column < 8; ++column)
        if (kFamilies[column] == family)
            return column;
    return -1;
}

bool Equals(const unsigned short* text, const char16_t* literal)
{
    return CompareStringLiterals(text, U16(literal), false);
}

bool EqualsIgnoringCase(const unsigned short* text, const char16_t* literal)
{
    return CompareStringLiterals(text, U16(literal), true);
}

int LanguageId()
{
    const StringBuffer key = StringBuffer(Preferences::Languages::LanguageSetup) + StringBuffer(U16(u"\\")) +
                             StringBuffer(Preferences::Languages::FoliosetProductKey);
    unsigned long status = 0;
    return GetPreferenceInt(PREFERENCE_SCOPE_USER, key.CreateCAtlString(), L"LanguageId", 0, &status);
}

SuiteFeatures::DecisionPtr Flag(int id)
{
    return SuiteFeatures::DecisionPtr(new CSuiteBoolDecision(id, true));
}

void AddFamily(std::map<int, SuiteFeatures::DecisionPtr>& decisions, int family)
{
    const int column = ColumnOf(family);
    for (const TextRow& row : kTextRows)
        if (row.values[column])
            decisions[row.id].reset(new CSuiteStringBufferDecision(row.id, StringBuffer(U16(row.values[column]))));
    if (family == SuiteFeatures::TallixQT && LanguageId() == kFrench)
        decisions[SuiteFeatures::DecimalComma] = Flag(SuiteFeatures::DecimalComma);
    for (const IntRow& row : kIntRows)
        decisions[row.id].reset(new CSuiteIntDecision(row.id, row.values[column]));
    for (const BoolRow& row : kBoolRows)
        if (row.present[column] == 'y')
            decisions[row.id] = Flag(row.id);
}

bool BoolValue(const SuiteFeatures::DecisionPtr& decision)
{
    const boost::shared_ptr<CSuiteBoolDecision> flag = boost::dynamic_pointer_cast<CSuiteBoolDecision>(decision);
    return flag && flag->Value;
}

// Null when the decision is absent or of another kind.
const int* IntValue(const SuiteFeatures::DecisionPtr& decision)
{
    const CSuiteIntDecision* number = dynamic_cast<const CSuiteIntDecision*>(decision.get());
    return number ? &number->Value : nullptr;
}

const StringBuffer* TextValue(const SuiteFeatures::DecisionPtr& decision)
{
    const CSuiteStringBufferDecision* text = dynamic_cast<const CSuiteStringBufferDecision*>(decision.get());
    return text ? &text->Value : nullptr;
}

int IntOr(const SuiteFeatures::DecisionPtr& decision, int fallback)
{
    const int* value = IntValue(decision);
    return value ? *value : fallback;
}

} // namespace

SuiteFeatures* SuiteFeatures::Instance = nullptr;

SuiteFeatures::SuiteFeatures()
    : mode_(ReadRegistry()), followPreference_(true)
{
}

SuiteFeatures::SuiteFeatures(int mode)
    : mode_(mode), followPreference_(false)
{
}

SuiteFeatures* SuiteFeatures::GetInstance()
{
    if (!Instance) {
        Instance = new SuiteFeatures();
        InitializeFeatures(Instance);
    }
    return Instance;
}

int SuiteFeatures::ReadRegistry()
{
    const StringBuffer key =
        StringBuffer(Preferences::Path) + StringBuffer(U16(u"\\")) + StringBuffer(Preferences::Install::Key);
    const CAtlString path = key.CreateCAtlString();
    unsigned long status = 0;
    int mode = GetPreferenceInt(PREFERENCE_SCOPE_USER, path, L"Suite Features", 1, &status);
    if (status == PREFERENCE_NOT_FOUND)
        mode = GetPreferenceInt(PREFERENCE_SCOPE_SYSTEM, path, L"Suite Features", 1, &status);
    return mode;
}

int SuiteFeatures::GetCurrentMode()
{
    SuiteFeatures* features = GetInstance();
    return features->followPreference_ ? ReadRegistry() : features->mode_;
}

int SuiteFeatures::Get(bool force)
{
    static int cached = 0;
    if (cached != 0 && !force)
        return cached;
    SuiteFeatures* features = GetInstance();
    cached = features->followPreference_ ? ReadRegistry() : features->mode_;
    if (cached == 0)
        cached = 2;
    return cached;
}

bool SuiteFeatures::SetMode(int mode)
{
    switch (mode) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 128:
        break;
    default:
        return false;
    }
    SuiteFeatures* features = GetInstance();
    features->followPreference_ = false;
    features->mode_ = mode;
    InitializeFeatures(features);
    return true;
}

void SuiteFeatures::ForceReadFromRegistry()
{
    SuiteFeatures* features = GetInstance();
    features->followPreference_ = true;
    features->mode_ = TallixQT;
    InitializeFeatures(features);
}

void SuiteFeatures::InitializeFeatures(SuiteFeatures* features)
{
    features->decisions_.clear();
    for (int family : kVisitOrder)
        if (Supports(family, features))
            AddFamily(features->decisions_, family);
}

SuiteFeatures* SuiteFeatures::Refreshed(bool refresh)
{
    SuiteFeatures* features = GetInstance();
    if (refresh) {
        features->mode_ = GetCurrentMode();
        InitializeFeatures(features);
    }
    return features;
}

bool SuiteFeatures::Supports(int bits, bool refresh, bool bitsAsMode)
{
    SuiteFeatures* features = GetInstance();
    if (refresh) {
        features->mode_ = bitsAsMode ? bits : GetCurrentMode();
        InitializeFeatures(features);
    }
    return (features->mode_ & bits) == bits;
}

bool SuiteFeatures::Supports(int bits, SuiteFeatures* features)
{
    if (!features)
        return Supports(bits, false, false);
    return (features->mode_ & bits) == bits;
}

SuiteFeatures::DecisionPtr SuiteFeatures::Find(int id) const
{
    const auto found = decisions_.find(id);
    return found == decisions_.end() ? DecisionPtr() : found->second;
}

SuiteFeatures::DecisionPtr SuiteFeatures::SupportsFeature(DECISIONID id, bool refresh)
{
    return Refreshed(refresh)->Find(id);
}

SuiteFeatures::DecisionPtr SuiteFeatures::SupportsFeatureInMode(DECISIONID id, Enumeration mode)
{
    SuiteFeatures table(mode);
    InitializeFeatures(&table);
    return table.Find(id);
}

SuiteFeatures::DecisionPtr SuiteFeatures::FindIn(DECISIONID id, int mode)
{
    if (mode == -1)
        return SupportsFeature(id, false);
    return SupportsFeatureInMode(id, static_cast<Enumeration>(mode));
}

void SuiteFeatures::UpdateQTLanguage(int languageId)
{
    SuiteFeatures* features = GetInstance();
    if (languageId == kFrench)
        features->decisions_[DecimalComma] = Flag(DecimalComma);
    else
        features->decisions_.erase(DecimalComma);
}

SuiteFeatures::DECISIONID SuiteFeatures::MapQuestionFormatToDecisionID(const unsigned short* format)
{
    if (Equals(format, u"true-false"))
        return TrueFalseFormat;
    if (Equals(format, u"yes-no"))
        return YesNoFormat;
    if (Equals(format, u"selection"))
        return SelectionFormat;
    if (Equals(format, u"choice"))
        return ChoiceFormat;
    if (Equals(format, u"fraction"))
        return FractionFormat;
    if (Equals(format, u"decimal"))
        return DecimalFormat;
    if (Equals(format, u"short-answer"))
        return ShortAnswerFormat;
    if (Equals(format, u"math"))
        return MathFormat;
    return NoDecision;
}

SuiteFeatures::DECISIONID SuiteFeatures::MapQuestionConfigurationToDecisionID(const unsigned short* configuration)
{
    if (IsEmptyString(configuration))
        return StandardConfiguration;
    if (Equals(configuration, u"TallixQS"))
        return QSConfiguration;
    return NoDecision;
}

int SuiteFeatures::MapQuestionFormatToSupportingFeatures(const unsigned short* format)
{
    const int id = MapQuestionFormatToDecisionID(format);
    int bits = 0;
    for (int column = 0; column < 8; ++column)
        if (kQuestionSets[column]->count(id))
            bits |= kFamilies[column];
    return bits;
}

int SuiteFeatures::MapQuestionConfigurationToSupportingFeatures(const unsigned short* configuration)
{
    if (IsEmptyString(configuration))
        return ClickerHardware | TallixQR | TallixQT | TallixQW | TallixQN;
    if (Equals(configuration, u"TallixQS"))
        return TallixQS;
    return 0;
}

int SuiteFeatures::MapQuestionToSupportingFeatures(const unsigned short* format, const unsigned short* configuration,
                                                   int selectionCount, int choiceCount,
                                                   const unsigned short* answer)
{
    int formatBits = MapQuestionFormatToSupportingFeatures(format);
    const int configurationBits = MapQuestionConfigurationToSupportingFeatures(configuration);
    if (Equals(format, u"short-answer")) {
        if (!SupportsQuestionShortAnswer(answer, TallixQT))
            formatBits &= ~TallixQT;
        if (!SupportsQuestionShortAnswer(answer, TallixQW))
            formatBits &= ~TallixQW;
    } else if (Equals(format, u"selection")) {
        if (!SupportsQuestionSelectionAnswerCount(selectionCount, ClickerHardware))
            formatBits &= ~ClickerHardware;
        if (!SupportsQuestionSelectionAnswerCount(selectionCount, TallixQT))
            formatBits &= ~TallixQT;
    } else if (Equals(format, u"choice")) {
        if (!SupportsQuestionChoiceAnswerCount(choiceCount, TallixQS))
            formatBits &= ~TallixQS;
    }
    if (configurationBits == 0)
        return 0;
    if (configurationBits == TallixQS)
        return TallixQS;
    // The configuration only decides between the two answers above; the
    // format's families are not narrowed by it.
    return formatBits;
}

bool SuiteFeatures::SupportsQuestion(const unsigned short* format, const unsigned short* configuration,
                                     int selectionCount, const unsigned short* answer)
{
    const DecisionPtr formatDecision = SupportsFeature(MapQuestionFormatToDecisionID(format), false);
    const DecisionPtr configurationDecision =
        SupportsFeature(MapQuestionConfigurationToDecisionID(configuration), false);
    if (!BoolValue(formatDecision) || !BoolValue(configurationDecision))
        return false;
    if (EqualsIgnoringCase(format, u"selection"))
        return SupportsQuestionSelectionAnswerCount(selectionCount);
    if (EqualsIgnoringCase(format, u"short-answer"))
        return SupportsQuestionShortAnswer(answer);
    return true;
}

bool SuiteFeatures::SupportsQuestionConversion(const unsigned short* format, const unsigned short* configuration,
                                               int selectionCount, int choiceCount, const unsigned short* answer)
{
    const StringBuffer target(Supports(TallixQS, false, false) ? U16(u"TallixQS") : U16(u""));
    if (CompareStringLiterals(configuration, target, false))
        return false;
    return SupportsQuestion(format, target, selectionCount, answer) && SupportsQuestionChoiceAnswerCount(choiceCount);
}

int SuiteFeatures::SupportMaxQuestionsPerQuiz(bool refresh)
{
    return IntOr(SupportsFeature(MaxQuestionsPerQuiz, refresh), 10000);
}

int SuiteFeatures::SupportNumericQuestionLength(bool refresh)
{
    return IntOr(SupportsFeature(MaxNumericAnswerLength, refresh), 0);
}

int SuiteFeatures::SupportTextQuestionLength(bool refresh, int mode)
{
    if (mode == -1)
        return IntOr(SupportsFeature(MaxTextAnswerLineLength, refresh), 0);
    return IntOr(FindIn(MaxTextAnswerLineLength, mode), 0);
}

void SuiteFeatures::SupportSelectionNumbers(int& most, bool refresh, int mode)
{
    if (mode == -1)
        most = IntOr(SupportsFeature(MaxSelections, refresh), 0);
    else
        most = IntOr(FindIn(MaxSelections, mode), 0);
}

void SuiteFeatures::SupportQuestionChoiceNumbers(int& most, int& fewest, bool refresh, int mode)
{
    DecisionPtr mostDecision;
    DecisionPtr fewestDecision;
    if (mode == -1) {
        mostDecision = SupportsFeature(MaxChoices, refresh);
        fewestDecision = SupportsFeature(MinChoices, false);
    } else {
        mostDecision = FindIn(MaxChoices, mode);
        fewestDecision = FindIn(MinChoices, mode);
    }
    const int* mostValue = IntValue(mostDecision);
    const int* fewestValue = IntValue(fewestDecision);
    most = (mostValue && fewestValue) ? *mostValue : 0;
    fewest = (mostValue && fewestValue) ? *fewestValue : 0;
}

bool SuiteFeatures::SupportsQuestionSelectionAnswerCount(int count, int mode)
{
    int most = 0;
    SupportSelectionNumbers(most, false, mode);
    return count <= most;
}

bool SuiteFeatures::SupportsQuestionChoiceAnswerCount(int count, int mode)
{
    int most = 0;
    int fewest = 0;
    SupportQuestionChoiceNumbers(most, fewest, false, mode);
    return fewest <= count && count <= most;
}

bool SuiteFeatures::SupportsTextingWith(const StringBuffer& answer, const StringBuffer& charset)
{
    if (charset.length() == 0)
        return false;
    if (charset == U16(u".*"))
        return true;
    // Dot-all, so that a character outside the set is found on any line;
    // otherwise a line break after it would hide it from the match.
    StringBuffer pattern(U16(u"(?s).*[^"));
    pattern.append(charset);
    pattern.append(icu::UnicodeString(u"].*"));
    return !Regex(answer, StringBuffer(static_cast<const icu::UnicodeString&>(pattern)));
}

bool SuiteFeatures::AnswerSupportsTexting(const unsigned short* answer, const unsigned short* charset)
{
    if (charset)
        return SupportsTextingWith(StringBuffer(answer), StringBuffer(charset));
    const StringBuffer* set = TextValue(SupportsFeature(AllowedAnswerCharacters, false));
    return SupportsTextingWith(StringBuffer(answer), set ? *set : StringBuffer());
}

bool SuiteFeatures::SupportsQuestionShortAnswer(const unsigned short* answer, int mode)
{
    const DecisionPtr decision = FindIn(AllowedAnswerCharacters, mode);
    const StringBuffer* set = TextValue(decision);
    if (!set)
        return false;
    StringList lines;
    Tokenize(answer, lines, U16(u"\n"));
    if (lines.Count == 0)
        return set->length() > 0;
    for (int i = 0; i < lines.Count; ++i) {
        const StringBuffer& line = lines[i];
        if (!SupportsTextingWith(line, *set))
            return false;
        if (StringLength(line) > SupportTextQuestionLength(false, mode))
            return false;
    }
    return true;
}

} // namespace Tallix
