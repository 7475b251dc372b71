#include <gtest/gtest.h>

#include "MimeType.h"

TEST(MimeTypeTest, TheExtensionIsLowerCasedInPlaceAndLookedUpInTheTable)
{
    struct Case {
        const char* extension;
        const char* lowered;
        const char* mimeType;
    };
    const Case cases[] = {
        {"PNG", "png", "image/png"},
        {"swf", "swf", "application/x-shockwave-flash"},
        {"Htm", "htm", "text/html"},
        {"XHTML", "xhtml", "application/xhtml+xml"},
        {"text", "text", "text/plain"},
        {"exe", "exe", "application/octet-stream"},
        {"", "", "application/octet-stream"},
        // A whole extension only, no prefix of one.
        {"pn", "pn", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        QString extension = QString::fromLatin1(c.extension);
        EXPECT_STREQ(c.mimeType, MimeType::getMimeTypeForExtension(extension)) << c.extension;
        EXPECT_EQ(QString::fromLatin1(c.lowered), extension) << c.extension;
    }
}
