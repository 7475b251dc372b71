// A document stored as one zlib stream reads exactly like the plain file.
#include "TinySAXTestSupport.h"

#include "DecompressedFileWrapper.h"
#include "StreamFactory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace saxtest;

// Writes one generated document twice, plain and as a zlib stream, then parses both through the
// same stream factory and compares the notifier's logs. The plain log is also checked for content,
// since two equally empty logs would match.
TEST(CompressedInput, ParsesLikeThePlainDocument)
{
    std::string document = "<?xml version=\"1.0\"?>\n<iwb>";
    // An element takes about 37 bytes, so 800 of them make some 29,500 bytes. The parser's window
    // holds 5000, so it has to be refilled several times in the middle of the document.
    for (int i = 0; i < 800; ++i)
        document += "<p n=\"" + std::to_string(i) + "\">&amp;text<![CDATA[x]]></p>";
    document += "</iwb>";

    QTemporaryDir dir;
    const QString plainName = dir.filePath("plain.xml");
    const QString packedName = dir.filePath("packed.xml");
    QFile plain(plainName);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(document.data(), static_cast<qint64>(document.size()));
    // Closing flushes what QFile still buffers; without it the plain file could be read short.
    plain.close();
    ASSERT_EQ(compressBytesToFile(reinterpret_cast<const unsigned char*>(document.data()),
                                  static_cast<unsigned long>(document.size()),
                                  COrvelFilePath(CAtlString(packedName)), 6),
              0);

    std::string logs[2];
    const QString names[2] = {plainName, packedName};
    for (int i = 0; i < 2; ++i) {
        CComPtr<ICompressedStream> stream =
            CStreamFactory::CreateReadableCompressedStreamOnFile(COrvelFilePath(CAtlString(names[i])));
        ASSERT_TRUE(stream != nullptr);
        EXPECT_EQ(stream->IsCompressedFile(), i == 1);
        CRecordingNotifier notifier;
        CTinySAXParser parser;
        EXPECT_EQ(parser.ParseFile(stream, &notifier), S_OK);
        logs[i] = notifier.log;
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_NE(logs[0].find("S(/iwb,p,n=799)"), std::string::npos);
    EXPECT_NE(logs[0].find("B(/iwb/p,&text)R(/iwb/p,x)E(/iwb,p)"), std::string::npos);
}
