// The main program's command line, read once at start: the switches that
// steer start-up and the lesson file to open.
#pragma once

#include <QString>

class OVCommandArgs
{
public:
    // Parses the arguments after the program name; any parse error sets
    // the help flag.
    OVCommandArgs(int argc, char** argv);

    bool showHelp() const { return m_help; }
    bool isScreenSnapper() const { return m_capture; }
    bool shouldMinimize() const { return m_minimize; }
    bool showWelcomeCenter() const { return !m_noWelcomeCenter; }
    bool openFileDialog() const { return m_dialogOpen; }
    bool openToolbarCustomizeDialog() const { return m_dialogCustomize; }
    // Null when no file was named.
    QString fileToOpen() const { return m_file; }

    // The text printed for -H, --help or a bad command line.
    static QString helpText();

private:
    bool m_help = false;
    bool m_capture = false;
    bool m_minimize = false;
    bool m_noWelcomeCenter = false;
    bool m_dialogOpen = false;
    bool m_dialogCustomize = false;
    QString m_file;
};
