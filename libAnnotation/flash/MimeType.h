// The MIME types of the streams the plug-in host feeds the plug-in, by file
// extension.
#pragma once

#include <QString>

class MimeType
{
public:
    struct Entry {
        const char* extension;
        const char* mimeType;
    };

    // Lower-cases the extension in place and answers the type of the first
    // row that has it; "application/octet-stream" when none has.
    static const char* getMimeTypeForExtension(QString& extension);

    static const Entry extensionMap[];
    static const int extensionCount;
};
