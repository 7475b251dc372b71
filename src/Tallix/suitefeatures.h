// Tallix::SuiteFeatures: the process-wide table of what the configured
// response-device families can do with questions (formats, answer counts and
// lengths, allowed answer characters), built for a mode of family bits that
// normally follows a preference.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <map>

namespace Tallix {

// One entry of the table; each identifier always has the same kind.
class CSuiteFeatureDecisions
{
public:
    explicit CSuiteFeatureDecisions(int decisionId) : DecisionId(decisionId) {}
    virtual ~CSuiteFeatureDecisions() = default;

    int DecisionId;
};

class CSuiteBoolDecision : public CSuiteFeatureDecisions
{
public:
    CSuiteBoolDecision(int decisionId, bool value) : CSuiteFeatureDecisions(decisionId), Value(value) {}
    bool Value;
};

class CSuiteIntDecision : public CSuiteFeatureDecisions
{
public:
    CSuiteIntDecision(int decisionId, int value) : CSuiteFeatureDecisions(decisionId), Value(value) {}
    int Value;
};

class CSuiteStringBufferDecision : public CSuiteFeatureDecisions
{
public:
    CSuiteStringBufferDecision(int decisionId, const StringBuffer& value)
        : CSuiteFeatureDecisions(decisionId), Value(value)
    {
    }
    StringBuffer Value;
};

class SuiteFeatures
{
public:
    typedef boost::shared_ptr<CSuiteFeatureDecisions> DecisionPtr;

    // Device families; a mode is any combination of them.
    enum Enumeration {
        NoFamily = 0,
        ClickerHardware = 1,
        TallixQR = 2,
        TallixQS = 4,
        TallixQT = 8,
        TallixQW = 16,
        TallixQN = 32,
        TallixMixed = 64,
        TallixMixedQN = 128
    };

    enum DECISIONID {
        NoDecision = 0,
        ConfigurationName = 1,
        StandardConfiguration = 2,
        QSConfiguration = 3,
        TrueFalseFormat = 4,
        YesNoFormat = 5,
        ChoiceFormat = 6,
        SelectionFormat = 7,
        FractionFormat = 8,
        DecimalFormat = 9,
        ShortAnswerFormat = 10,
        MaxChoices = 11,
        MinChoices = 12,
        MaxSelections = 13,
        MaxNumericAnswerLength = 14,
        MaxTextAnswerLineLength = 15,
        Decision16 = 16,
        MaxQuestionsPerQuiz = 17,
        Decision18 = 18,
        ShortAnswerGraphicsPassive = 19,
        Decision20 = 20,
        Decision21 = 21,
        Decision22 = 22,
        Decision23 = 23,
        Decision24 = 24,
        Decision25 = 25,
        Decision26 = 26,
        AllowedAnswerCharacters = 27,
        AnswerEntryGraphics = 28,
        Decision29 = 29,
        MathFormat = 30,
        Decision31 = 31,
        Decision32 = 32,
        Decision33 = 33,
        Decision34 = 34,
        Decision35 = 35,
        Decision36 = 36,
        Decision37 = 37,
        Decision38 = 38,
        Decision39 = 39,
        Decision40 = 40,
        Decision41 = 41,
        EditionCode = 42,
        Decision43 = 43,
        Decision44 = 44,
        DecimalComma = 45
    };

    // Reads the mode from the preference; the table is empty until built.
    SuiteFeatures();

    static SuiteFeatures* Instance;
    static SuiteFeatures* GetInstance();

    static int ReadRegistry();
    static int GetCurrentMode();
    // The mode, cached; 0 is answered (and kept) as 2.
    static int Get(bool force);
    // A single family bit or 0; freezes the mode until ForceReadFromRegistry.
    static bool SetMode(int mode);
    static void ForceReadFromRegistry();
    static void InitializeFeatures(SuiteFeatures* features);

    static bool Supports(int bits, bool refresh = false, bool bitsAsMode = false);
    static bool Supports(int bits, SuiteFeatures* features);
    static DecisionPtr SupportsFeature(DECISIONID id, bool refresh = false);
    // From a table built just for `mode`; nothing is cached.
    static DecisionPtr SupportsFeatureInMode(DECISIONID id, Enumeration mode);
    static void UpdateQTLanguage(int languageId);

    static DECISIONID MapQuestionFormatToDecisionID(const unsigned short* format);
    static DECISIONID MapQuestionConfigurationToDecisionID(const unsigned short* configuration);
    static int MapQuestionFormatToSupportingFeatures(const unsigned short* format);
    static int MapQuestionConfigurationToSupportingFeatures(const unsigned short* configuration);
    static int MapQuestionToSupportingFeatures(const unsigned short* format, const unsigned short* configuration,
                                               int selectionCount, int choiceCount, const unsigned short* answer);
    static bool SupportsQuestion(const unsigned short* format, const unsigned short* configuration,
                                 int selectionCount, const unsigned short* answer);
    static bool SupportsQuestionConversion(const unsigned short* format, const unsigned short* configuration,
                                           int selectionCount, int choiceCount, const unsigned short* answer);

    // A mode of -1 reads the current table; any other builds one for it.
    static int SupportMaxQuestionsPerQuiz(bool refresh = false);
    static int SupportNumericQuestionLength(bool refresh = false);
    static int SupportTextQuestionLength(bool refresh = false, int mode = -1);
    static void SupportSelectionNumbers(int& most, bool refresh = false, int mode = -1);
    static void SupportQuestionChoiceNumbers(int& most, int& fewest, bool refresh = false, int mode = -1);
    static bool SupportsQuestionSelectionAnswerCount(int count, int mode = -1);
    static bool SupportsQuestionChoiceAnswerCount(int count, int mode = -1);

    // Whether every character of the answer lies in the character set (the
    // body of a regular-expression class; ".*" admits all, empty none).
    static bool AnswerSupportsTexting(const unsigned short* answer, const unsigned short* charset = nullptr);
    static bool SupportsQuestionShortAnswer(const unsigned short* answer, int mode = -1);

    int Mode() const { return mode_; }
    const std::map<int, DecisionPtr>& Decisions() const { return decisions_; }

private:
    explicit SuiteFeatures(int mode);

    // Rebuilds the instance's table after choosing its mode.
    static SuiteFeatures* Refreshed(bool refresh);
    DecisionPtr Find(int id) const;
    static DecisionPtr FindIn(DECISIONID id, int mode);
    static bool SupportsTextingWith(const StringBuffer& answer, const StringBuffer& charset);

    int mode_;
    std::map<int, DecisionPtr> decisions_;
    bool followPreference_;
};

} // namespace Tallix
