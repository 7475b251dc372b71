// Runtime helpers of the Tallix runtime that reach outside the process:
// gzip copies, a mail sender, the online-help address, a command-line
// splitter, the display name of a student and the check that the local
// response software service is listening.
#pragma once

#include "stringbuffer.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace Tallix {
namespace Helpers {

// Starting programs is not done on this platform: returns -1.
int Launch(const unsigned short* path, int option);
// No application folder is known on this platform: returns the empty text.
StringBuffer GetApplicationDirectory();

// Both give false, leaving no destination, when either file cannot be opened
// or the copy fails part way.
bool GzipFile(const unsigned short* source, const unsigned short* destination);
bool GunzipFile(const unsigned short* source, const unsigned short* destination);
bool FileExists(const unsigned short* path);
StringBuffer HelpUrl(StringBuffer language);
// One mail through the SMTP server on port 25; true when it was accepted.
bool EmailFileAsAttachment(const unsigned short* server, const unsigned short* fromAddress,
                           const unsigned short* fromName, const unsigned short* toAddress,
                           const unsigned short* toName, const unsigned short* subject, const unsigned short* body,
                           const unsigned short* attachmentPath, const unsigned short* attachmentContentType);
StringBuffer GetDisplayTextForStudent(xercesc::DOMElement* student);
// Appends the arguments; quotes group, there is no escape character.
void CommandLineToArgv(const unsigned short* commandLine, std::vector<StringBuffer>& arguments);
bool EnsureSoftwareServiceIsRunning();
bool EnsureHardwareServiceIsRunning();
// True only for the very same text object.
bool IsEqualAnswer(const unsigned short* a, const unsigned short* b);

} // namespace Helpers
} // namespace Tallix
