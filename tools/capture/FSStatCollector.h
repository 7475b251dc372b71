// The file collector of usage statistics: writes the reported lines to a
// temporary log file, which it deletes when it is destroyed. Also holds the
// process-wide collector that objects report to.
#pragma once

#include <boost/shared_ptr.hpp>
#include <fstream>

#include "IStatCollector.h"
#include "orvelfileutils.h"

class CFSStatCollector : public IStatCollector
{
public:
    explicit CFSStatCollector(const CAtlString& name);
    ~CFSStatCollector() override;

    // The process-wide collector; a do-nothing one is installed on first use.
    static boost::shared_ptr<IStatCollector> GetStatCollector();
    // Installs a file collector named name when enabled, else a do-nothing one.
    static void InitStatCollector(bool enabled, const CAtlString& name);
    // Puts a do-nothing collector back in place of whatever is installed.
    static void ResetStatCollector();

    void ToggleSysCommandFlag(bool flag) override;
    void SetCurrentSysCommand(unsigned int command) override;
    unsigned int GetCurrentSysCommand() override;
    unsigned int GetStartTime() const override;
    void WriteString(const std::string& text) override;
    void Init() override;
    void Close() override;
    void WriteOutTool(IAnnotation4Base* object) override;
    void LOGVAArg(eLogType type, char* format, ...) override;
    CAtlString GetLogFile() const override;

    bool GetSysCommandFlag() const { return m_sysCommandFlag; }

private:
    static void WriteOutPen(IAnnotation4Base* object);
    static void WriteOutHilighter(IAnnotation4Base* object);
    static void WriteOutFancyPen(IAnnotation4Base* object);
    static void WriteOutLine(IAnnotation4Base* object);
    static void WriteOutShape(IAnnotation4Base* object);
    static void WriteOutText(IAnnotation4Base* object);
    static void WriteOutCollection(IAnnotation4Base*) {}
    static void WriteOutImage(IAnnotation4Base*) {}
    static void WriteOutMetaFile(IAnnotation4Base*) {}
    static void WriteOutFlash(IAnnotation4Base*) {}

    static boost::shared_ptr<IStatCollector> m_pInstance;

    COrvelFilePath m_logFile;
    std::ofstream m_stream;
    unsigned int m_startTime;
    unsigned int m_currentSysCommand;
    bool m_sysCommandFlag;
};
