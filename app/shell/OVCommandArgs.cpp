/*
 * Binds each switch and the file name to a member of the object, lets GetOpt fill them in one
 * parse, and falls back to the help flag when the parse fails. The help text is a separate fixed
 * string, so a switch added to the constructor has to be added there too.
 */
#include "OVCommandArgs.h"

#include "GetOpt.h"

OVCommandArgs::OVCommandArgs(int argc, char** argv)
{
    GetOpt opts(argc, argv);
    opts.addSwitch('H', QStringLiteral("help"), &m_help);
    opts.addSwitch('C', QStringLiteral("capture"), &m_capture);
    opts.addSwitch('M', QStringLiteral("minimize"), &m_minimize);
    // These three have a long form only.
    opts.addSwitch(QStringLiteral("nowelcomecenter"), &m_noWelcomeCenter);
    opts.addSwitch(QStringLiteral("dialogopen"), &m_dialogOpen);
    opts.addSwitch(QStringLiteral("dialogcustomize"), &m_dialogCustomize);
    // The file can be named with --file or as a bare argument; both store into the same member.
    opts.addOptionalOption(QStringLiteral("file"), &m_file, QString());
    opts.addOptionalArgument(QStringLiteral("file"), &m_file);
    if (!opts.parse(false))
        m_help = true;
}

QString OVCommandArgs::helpText()
{
    return QStringLiteral(
        "Orvel Folioset\n"
        "Copyright (C) Orvel Technologies. All rights reserved.\n"
        "\n"
        "Usage: Folioset\n"
        " [-C --capture] Invoke Folioset with a screen snapper\n"
        " [-M --minimize] Start Folioset minimized\n"
        " [-H,--help] display this help screen\n"
        " [--nowelcomecenter] don't display welcome center on startup\n"
        " [--dialogopen] open file open dialog when opening Folioset\n"
        " [--dialogcustomize] open toolbar customize dialog when opening Folioset\n"
        " [--file filename] open file with given filename\n"
        "\n");
}
