#include "EnumStringHelper.h"

#include <utility>

EnumStringHelper* pEnumStringHelper_G = nullptr;

namespace {

struct Row
{
    int value;
    const char* name;
};

const Row kDash[] = {{0, "solid"}, {1, "dash"}, {2, "dot"}, {3, "dashdot"}, {4, "dashdotdot"}, {5, "custom"}};

// "arrawanchor" is the name add-ons already send; it stays misspelt.
const Row kLineCap[] = {{0, "flat"},           {1, "square"},         {2, "round"},
                        {3, "triangle"},       {16, "noanchor"},      {17, "squareanchor"},
                        {18, "roundanchor"},   {19, "diamondanchor"}, {20, "arrawanchor"},
                        {255, "custom"},       {240, "anchormask"}};

const Row kWrapMode[] = {{0, "tile"}, {1, "tileflipx"}, {2, "tileflipy"}, {3, "tileflipxy"}, {4, "clamp"}};

const Row kLinearGradientMode[] = {
    {0, "horizontal"}, {1, "vertical"}, {2, "forwarddiagonal"}, {3, "backwarddiagonal"}};

// In the drawing library's numbering: each value is its position here.
const char* const kHatchStyles[] = {
    "horizontal",           "vertical",           "forwarddiagonal",      "backwarddiagonal",
    "cross",                "diagonalcross",      "05percent",            "10percent",
    "20percent",            "25percent",          "30percent",            "40percent",
    "50percent",            "60percent",          "70percent",            "75percent",
    "80percent",            "90percent",          "lightdownwarddiagonal", "lightupwarddiagonal",
    "darkdownwarddiagonal", "darkupwarddiagonal", "widedownwarddiagonal", "wideupwarddiagonal",
    "lightvertical",        "lighthorizontal",    "narrowvertical",       "narrowhorizontal",
    "darkvertical",         "darkhorizontal",     "dasheddownwarddiagonal", "dashedupwarddiagonal",
    "dashedhorizontal",     "dashedvertical",     "smallconfetti",        "largeconfetti",
    "zigzag",               "wave",               "diagonalbrick",        "horizontalbrick",
    "weave",                "plaid",              "divot",                "dottedgrid",
    "dotteddiamond",        "shingle",            "trellis",              "sphere",
    "smallgrid",            "smallcheckerboard",  "largecheckerboard",    "outlineddiamond",
    "soliddiamond",         "total"};

const Row kAnimationSpeed[] = {{2, "Slow"}, {1, "Normal"}, {0, "Fast"}};

const Row kAnimationOccurs[] = {{0, "When the object is clicked"}, {1, "When the page is entered"}};

const Row kAnimationRepeat[] = {{0, "None"},  {-2, "Until the object is clicked"},
                                {-1, "Forever"}, {1, "Once"},
                                {2, "Twice"}, {5, "Five times"},
                                {10, "Ten times"}};

// Windows language identifiers, except the bare primary languages of
// "ar", "he_IL" and "kk_KZ".
const Row kHandWritingLanguage[] = {
    {1033, "en"},    {1036, "fr"},    {3082, "es"},    {1031, "de"},    {1, "ar"},       {1029, "cs_CZ"},
    {1030, "da_DK"}, {1031, "de_DE"}, {1032, "el_GR"}, {4105, "en_CA"}, {2057, "en_GB"}, {1033, "en_US"},
    {3082, "es_ES"}, {2058, "es_MX"}, {1035, "fi_FI"}, {3084, "fr_CA"}, {1036, "fr_FR"}, {13, "he_IL"},
    {1038, "hu_HU"}, {1040, "it_IT"}, {1041, "ja_JP"}, {63, "kk_KZ"},   {1042, "ko_KR"}, {1043, "nl_NL"},
    {2068, "no_NO"}, {1045, "pl_PL"}, {1046, "pt_BR"}, {2070, "pt_PT"}, {1049, "ru_RU"}, {1053, "sv_SE"},
    {1055, "tr_TR"}, {1066, "vi_VN"}, {2052, "zh_CN"}, {1028, "zh_TW"}};

const Row kLockType[] = {{0, "Unlock"}, {30, "Lock In Place"}, {28, "Allow Move"}, {20, "Allow Move and Rotate"}};

template <size_t N>
void AddRows(EnumStringHelper& helper, const char* table, const Row (&rows)[N])
{
    helper.initForMap(table);
    for (const Row& row : rows)
        helper.addEnum(row.value, row.name);
    helper.endInit();
}

bool NameToValue(const char* table, const std::string& name, int& value)
{
    return pEnumStringHelper_G && pEnumStringHelper_G->enumForString(table, name, value);
}

std::string ValueToName(const char* table, int value)
{
    return pEnumStringHelper_G ? pEnumStringHelper_G->stringForEnum(table, value) : std::string("undefined");
}

} // namespace

EnumStringHelper::EnumStringHelper() : m_current(nullptr)
{
    AddRows(*this, "dashMap", kDash);
    AddRows(*this, "linecapMap", kLineCap);
    AddRows(*this, "wrapmodeMap", kWrapMode);
    AddRows(*this, "lineargradientmodeMap", kLinearGradientMode);
    initForMap("hatchstyleMap");
    int position = 0;
    for (const char* name : kHatchStyles)
        addEnum(position++, name);
    endInit();
    AddRows(*this, "animationspeedMap", kAnimationSpeed);
    AddRows(*this, "animationoccursMap", kAnimationOccurs);
    AddRows(*this, "animationrepeatMap", kAnimationRepeat);
    AddRows(*this, "handWritingLanguageMap", kHandWritingLanguage);
    AddRows(*this, "lockTypeMap", kLockType);
}

void EnumStringHelper::initForMap(const std::string& table)
{
    m_current = &m_tables[table];
}

void EnumStringHelper::addEnum(int value, const std::string& name)
{
    if (m_current)
        m_current->insert(std::make_pair(name, value));
}

void EnumStringHelper::endInit()
{
    m_current = nullptr;
}

bool EnumStringHelper::enumForString(const std::string& table, const std::string& name, int& value) const
{
    const auto found = m_tables.find(table);
    if (found == m_tables.end())
        return false;
    const auto entry = found->second.find(name);
    if (entry == found->second.end())
        return false;
    value = entry->second;
    return true;
}

std::string EnumStringHelper::stringForEnum(const std::string& table, int value) const
{
    const auto found = m_tables.find(table);
    if (found != m_tables.end()) {
        for (const auto& entry : found->second)
            if (entry.second == value)
                return entry.first;
    }
    return "undefined";
}

#define FOLIOSET_ENUM_WRAPPERS(Kind, table)                                         \
    bool EnumStringHelper::get##Kind##ForString(const std::string& name, int& value) \
    {                                                                                \
        return NameToValue(table, name, value);                                      \
    }                                                                                \
    std::string EnumStringHelper::getStringFor##Kind(int value)                      \
    {                                                                                \
        return ValueToName(table, value);                                            \
    }

FOLIOSET_ENUM_WRAPPERS(DashStyle, "dashMap")
FOLIOSET_ENUM_WRAPPERS(LineCap, "linecapMap")
FOLIOSET_ENUM_WRAPPERS(WrapMode, "wrapmodeMap")
FOLIOSET_ENUM_WRAPPERS(LinearGradientMode, "lineargradientmodeMap")
FOLIOSET_ENUM_WRAPPERS(HatchStyle, "hatchstyleMap")
FOLIOSET_ENUM_WRAPPERS(AnimationSpeed, "animationspeedMap")
FOLIOSET_ENUM_WRAPPERS(AnimationOccurs, "animationoccursMap")
FOLIOSET_ENUM_WRAPPERS(AnimationRepeat, "animationrepeatMap")
FOLIOSET_ENUM_WRAPPERS(HandWritingLanguage, "handWritingLanguageMap")
FOLIOSET_ENUM_WRAPPERS(LockType, "lockTypeMap")

#undef FOLIOSET_ENUM_WRAPPERS
