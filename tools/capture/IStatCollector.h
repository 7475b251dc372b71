// The usage-statistics collector of the capture tool's object library:
// objects report events to one process-wide collector as comma-separated
// lines of numbers and texts.
#pragma once

#include <string>

#include "AtlString.h"

class IAnnotation4Base;

// The record type, written as the first field of a line.
enum eLogType {
    eLogTypeCollectorClosed = 2,
    eLogTypeToolProperties = 6,
    eLogTypeFlashCreated = 7,
    eLogTypeFlashStarted = 15
};

// The slots are in the order the object library relies on; do not reorder.
class IStatCollector
{
public:
    virtual ~IStatCollector() {}

    virtual void ToggleSysCommandFlag(bool flag) = 0;
    virtual void SetCurrentSysCommand(unsigned int command) = 0;
    virtual unsigned int GetCurrentSysCommand() = 0;
    virtual unsigned int GetStartTime() const = 0;
    virtual void WriteString(const std::string& text) = 0;
    virtual void Init() = 0;
    virtual void Close() = 0;
    virtual void WriteOutTool(IAnnotation4Base* object) = 0;
    // Each format character takes one argument: "i" and "b" an int, "c" a
    // character passed as an int, "s" a narrow text, "u" a wide text; any
    // other character is skipped and takes none.
    virtual void LOGVAArg(eLogType type, char* format, ...) = 0;
    virtual CAtlString GetLogFile() const = 0;
};
