// The do-nothing usage-statistics collector: what every report goes to
// unless a file collector is switched on.
#pragma once

#include "IStatCollector.h"

class CMockStatCollector : public IStatCollector
{
public:
    void ToggleSysCommandFlag(bool) override {}
    void SetCurrentSysCommand(unsigned int) override {}
    unsigned int GetCurrentSysCommand() override { return 0; }
    unsigned int GetStartTime() const override { return 0; }
    void WriteString(const std::string&) override {}
    void Init() override {}
    void Close() override {}
    void WriteOutTool(IAnnotation4Base*) override {}
    void LOGVAArg(eLogType, char*, ...) override {}
    CAtlString GetLogFile() const override { return CAtlString(); }
};
