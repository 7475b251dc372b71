// Runs the suite's converter programs (interchange, legacy, video and
// sound) from the tools folder for a source and a destination path, behind
// a busy progress window the user can cancel, and reports a missing or
// failed converter.
#pragma once

#include "IFileConverter.h"

#include <QString>

class OVFileConvertor : public IFileConverter
{
public:
    OVFileConvertor() = default;

    // True when the destination was produced.
    bool ConvertFile(const COrvelFilePath& source, const COrvelFilePath& destination) override;
    bool ShowUnsupportedConversionDialog() override;
    bool ShowUnableToDownloadDialog() override;

    void RunInterchangeConverter(const COrvelFilePath& source, const COrvelFilePath& destination);
    void RunLegacyConverter(const COrvelFilePath& source, const COrvelFilePath& destination);
    void RunVideoEncoder(const COrvelFilePath& source, const COrvelFilePath& destination);
    void RunSoundEncoder(const COrvelFilePath& source, const COrvelFilePath& destination);

    void ReportFailedConverter(const CAtlString& title);
    void ReportMissingConverter(const CAtlString& title);
    // Shows what a successful conversion could not place, as the converter
    // said it ("Left out on page N: ..." lines); nothing when it said none.
    void ReportLeftOut(const QString& said);

private:
    // Every runner: the program's file name in the tools folder and the
    // converter's title for the messages.
    void runConverter(const QString& programName, const char* title, const COrvelFilePath& source,
                      const COrvelFilePath& destination);

    bool m_bResult = false;
};
