// The words by which add-ons name enumerated values of the document model
// (dash styles, line caps, fills, animation settings, handwriting
// languages, lock types), and back. The add-on server makes the one
// instance; route handlers and event producers use the static wrappers.
#pragma once

#include <map>
#include <string>

class EnumStringHelper
{
public:
    // Builds every table; they never change afterwards.
    EnumStringHelper();
    EnumStringHelper(const EnumStringHelper&) = delete;
    EnumStringHelper& operator=(const EnumStringHelper&) = delete;

    void initForMap(const std::string& table);
    // A name already in the current table keeps its first value.
    void addEnum(int value, const std::string& name);
    void endInit();

    // Exact, case-sensitive; value untouched when false.
    bool enumForString(const std::string& table, const std::string& name, int& value) const;
    // The first name in byte order with that value, else "undefined".
    std::string stringForEnum(const std::string& table, int value) const;

    static bool getDashStyleForString(const std::string& name, int& value);
    static std::string getStringForDashStyle(int value);
    static bool getLineCapForString(const std::string& name, int& value);
    static std::string getStringForLineCap(int value);
    static bool getWrapModeForString(const std::string& name, int& value);
    static std::string getStringForWrapMode(int value);
    static bool getLinearGradientModeForString(const std::string& name, int& value);
    static std::string getStringForLinearGradientMode(int value);
    static bool getHatchStyleForString(const std::string& name, int& value);
    static std::string getStringForHatchStyle(int value);
    static bool getAnimationSpeedForString(const std::string& name, int& value);
    static std::string getStringForAnimationSpeed(int value);
    static bool getAnimationOccursForString(const std::string& name, int& value);
    static std::string getStringForAnimationOccurs(int value);
    static bool getAnimationRepeatForString(const std::string& name, int& value);
    static std::string getStringForAnimationRepeat(int value);
    static bool getHandWritingLanguageForString(const std::string& name, int& value);
    static std::string getStringForHandWritingLanguage(int value);
    static bool getLockTypeForString(const std::string& name, int& value);
    static std::string getStringForLockType(int value);

private:
    typedef std::map<std::string, int> Table;
    std::map<std::string, Table> m_tables;
    Table* m_current;
};

// The add-on server's instance; null while no server exists, when the
// wrappers answer false and "undefined".
extern EnumStringHelper* pEnumStringHelper_G;
