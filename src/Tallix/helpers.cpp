#include "helpers.h"

#include "bytebuffer.h"
#include "client.h"
#include "format.h"
#include "mailsender.h"
#include "namespaces.h"
#include "preferences.h"
#include "server.h"
#include "xmlschema.h"

#include "FileManipulator.h"
#include "orvelfileutils.h"

#include <unicode/fmtable.h>
#include <zlib.h>

#include <cstdio>

namespace Tallix {
namespace Helpers {

namespace {

const int kBlockSize = 16384;
const char16_t kHelpTemplate[] = u"%HELP_SERVER%/?lang=%HELP_LANGUAGE%&project=%HELP_PRODUCT%"
                                 u"&version=%HELP_PRODUCT_VERSION%&system=%HELP_OS_PLATFORM%&context=";
const char16_t kHelpServer[] = u"http://help.orveltech.com/redirect";
const double kFirstProbeSeconds = 7.0;
const double kLaterProbeSeconds = 3.0;
const int kProbesAfterLaunch = 5;

// Null when the text has no UTF-8 form.
std::string PathOf(const unsigned short* path)
{
    const ByteBuffer bytes = UTF16to8(path);
    if (bytes.Length <= 0)
        return std::string();
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length));
}

FILE* OpenPlain(const std::string& path, const char* mode)
{
    return path.empty() ? nullptr : fopen(path.c_str(), mode);
}

gzFile OpenGzip(const std::string& path, const char* mode)
{
    return path.empty() ? nullptr : gzopen(path.c_str(), mode);
}

void RemoveDestination(const unsigned short* destination)
{
    CFileManipulator::DeleteFile(COrvelFilePath(StringBuffer(destination).CreateCAtlString()));
}

StringBuffer Replaced(StringBuffer text, const char16_t* placeholder, const StringBuffer& value)
{
    text.findAndReplace(icu::UnicodeString(placeholder), value);
    return StringBuffer(static_cast<const icu::UnicodeString&>(text));
}

bool ProbeService(const StringBuffer& address, double seconds)
{
    boost::shared_ptr<Client> client(new Client(false, nullptr, nullptr));
    client->Connect(address);
    return client->BlockUntil(ClientStates::Connected, seconds) == ClientStates::Connected;
}

} // namespace

bool GzipFile(const unsigned short* source, const unsigned short* destination)
{
    FILE* in = OpenPlain(PathOf(source), "rb");
    if (!in)
        return false;
    gzFile out = OpenGzip(PathOf(destination), "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    bool copied = true;
    char block[kBlockSize];
    for (;;) {
        const size_t got = fread(block, 1, sizeof block, in);
        if (got == 0) {
            // The end of the file, or a read error that would leave a
            // truncated copy behind.
            copied = !ferror(in);
            break;
        }
        if (gzwrite(out, block, static_cast<unsigned>(got)) != static_cast<int>(got)) {
            copied = false;
            break;
        }
    }
    fclose(in);
    // Closing writes the last compressed block and the trailer.
    if (gzclose(out) != Z_OK)
        copied = false;
    if (!copied)
        RemoveDestination(destination);
    return copied;
}

bool GunzipFile(const unsigned short* source, const unsigned short* destination)
{
    gzFile in = OpenGzip(PathOf(source), "rb");
    if (!in)
        return false;
    FILE* out = OpenPlain(PathOf(destination), "wb");
    if (!out) {
        gzclose(in);
        return false;
    }
    bool copied = true;
    char block[kBlockSize];
    for (;;) {
        const int got = gzread(in, block, sizeof block);
        if (got <= 0) {
            // Damaged or truncated data is a failure, not the end.
            int error = Z_OK;
            gzerror(in, &error);
            copied = got == 0 && (error == Z_OK || error == Z_STREAM_END);
            break;
        }
        if (fwrite(block, 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
            copied = false;
            break;
        }
    }
    if (gzclose(in) != Z_OK)
        copied = false;
    if (fclose(out) != 0)
        copied = false;
    if (!copied)
        RemoveDestination(destination);
    return copied;
}

bool FileExists(const unsigned short* path)
{
    if (IsEmptyString(path))
        return false;
    return COrvelFilePath(StringBuffer(path).CreateCAtlString()).FileExists();
}

StringBuffer HelpUrl(StringBuffer language)
{
    StringBuffer url(U16(kHelpTemplate));
    url = Replaced(url, u"%HELP_SERVER%", StringBuffer(U16(kHelpServer)));
    url = Replaced(url, u"%HELP_LANGUAGE%", language);
    url = Replaced(url, u"%HELP_PRODUCT%", StringBuffer("folioset"));
    url = Replaced(url, u"%HELP_PRODUCT_VERSION%", StringBuffer("10_8_0"));
    return url;
}

bool EmailFileAsAttachment(const unsigned short* server, const unsigned short* fromAddress,
                           const unsigned short* fromName, const unsigned short* toAddress,
                           const unsigned short* toName, const unsigned short* subject, const unsigned short* body,
                           const unsigned short* attachmentPath, const unsigned short* attachmentContentType)
{
    MailSender sender(server);
    return sender.Send(fromAddress, fromName, toAddress, toName, subject, body, attachmentPath,
                       attachmentContentType);
}

StringBuffer GetDisplayTextForStudent(xercesc::DOMElement* student)
{
    if (!student)
        return StringBuffer("(none)");
    const XPathVariables& table = Namespaces::Defaults;
    const unsigned short* plaintext = U16(u"plaintext");
    const unsigned short* number = U16(u"number");
    if (XmlSchema::HasAttribute(student, plaintext, table)) {
        const StringBuffer name(XmlSchema::GetAttribute(student, plaintext, table, nullptr));
        if (name.length() > 0)
            return name;
    }
    if (XmlSchema::HasAttribute(student, number, table)) {
        const StringBuffer value(XmlSchema::GetAttribute(student, number, table, nullptr));
        if (value.length() > 0) {
            const icu::Formattable argument(value);
            return MessageFormat(U16(u"Student #{0}"), &argument, 1);
        }
    }
    return StringBuffer("Anonymous");
}

void CommandLineToArgv(const unsigned short* commandLine, std::vector<StringBuffer>& arguments)
{
    const StringBuffer line(commandLine);
    const int length = line.length();
    UChar quote = 0;
    int start = -1;
    for (int i = 0; i < length; ++i) {
        const UChar c = line.charAt(i);
        if (c == u' ' || c == u'\t') {
            if (quote == 0 && start >= 0) {
                arguments.push_back(StringBuffer(line, start, i - start));
                start = -1;
            }
        } else if (c == u'"' || c == u'\'') {
            if (quote == 0) {
                quote = c;
                start = i + 1;
            } else if (quote == c) {
                arguments.push_back(StringBuffer(line, start, i - start));
                quote = 0;
                start = -1;
            } else if (start < 0) {
                start = i;
            }
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        arguments.push_back(StringBuffer(line, start, length - start));
}

bool EnsureSoftwareServiceIsRunning()
{
    const int port = Preferences::ReadIntegerValue(true, Preferences::File, Preferences::SoftwareServicePath,
                                                   Preferences::SoftwareService::CurrentBasePort,
                                                   Preferences::SoftwareService::DefaultHttpPort);
    const StringBuffer address =
        StringBuffer("http://localhost:") + FormatInteger(port, FormattingStyles::Default);
    if (ProbeService(address, kFirstProbeSeconds))
        return true;

    const StringBuffer installKey = StringBuffer(Preferences::Path) + StringBuffer(U16(u"\\")) +
                                    StringBuffer(Preferences::Install::Key);
    const StringBuffer fallback = GetApplicationDirectory() + StringBuffer("/TallixSoftwareService.app");
    const StringBuffer program = Preferences::ReadStringValue(false, Preferences::File, installKey,
                                                              Preferences::Install::SoftwareService, fallback);
    const StringBuffer quoted = StringBuffer("\"") + program + StringBuffer("\"");
    const int launched = Launch(quoted, 0);
    if (launched == -1) {
        Server::Log::Start(nullptr, Server::Log::Error);
        const icu::Formattable argument(program);
        Server::Log::Write(Server::Log::Error,
                           MessageFormat(U16(u"TallixSoftwareService launch failed from {0}."), &argument, 1));
        Server::Log::Stop();
        return false;
    }
    if (launched < 0)
        return false;
    for (int attempt = 0; attempt < kProbesAfterLaunch; ++attempt)
        if (ProbeService(address, kLaterProbeSeconds))
            return true;
    return false;
}

bool EnsureHardwareServiceIsRunning()
{
    return true;
}

bool IsEqualAnswer(const unsigned short* a, const unsigned short* b)
{
    return a == b;
}

} // namespace Helpers
} // namespace Tallix
