/*
 * Finds a MIME type by scanning a fixed table from the top, so a new type needs only a new row.
 */
#include "MimeType.h"

// Rows are lower case and have no dot, because the search lower-cases the request and compares
// whole strings: "SWF" finds the first row, ".swf" finds none.
const MimeType::Entry MimeType::extensionMap[] = {
    {"swf", "application/x-shockwave-flash"},
    {"flv", "video/x-flv"},
    {"bmp", "image/bmp"},
    {"gif", "image/gif"},
    {"html", "text/html"},
    {"htm", "text/html"},
    {"ico", "image/x-icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "application/x-javascript"},
    {"mng", "video/x-mng"},
    {"pbm", "image/x-portable-bitmap"},
    {"pgm", "image/x-portable-graymap"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"ppm", "image/x-portable-pixmap"},
    {"rss", "application/rss+xml"},
    {"svg", "image/svg+xml"},
    {"text", "text/plain"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"txt", "text/plain"},
    {"xbm", "image/x-xbitmap"},
    {"xml", "application/xml"},
    {"xpm", "image/x-xpm"},
    {"xsl", "text/xsl"},
    {"xhtml", "application/xhtml+xml"},
};

const int MimeType::extensionCount = sizeof(extensionMap) / sizeof(extensionMap[0]);

const char* MimeType::getMimeTypeForExtension(QString& extension)
{
    // The caller's own string changes here, so pass a copy where the original spelling is still
    // needed.
    extension = extension.toLower();
    for (int i = 0; i < extensionCount; ++i) {
        if (extension == QLatin1String(extensionMap[i].extension))
            return extensionMap[i].mimeType;
    }
    return "application/octet-stream";
}
