// Base64 attribute values decoded straight into files by the legacy form of
// the XML reader.
#include "TinySAXTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace saxtest;

namespace {

const std::string kHeader = "<?xml version=\"1.0\"?>";

struct Streamed
{
    HRESULT result;
    std::string log;
    bool fileExists;
    QByteArray file;
};

Streamed ParseWithTarget(const std::string& document, const QString& target,
                         bool addOnStreamed = false)
{
    CRecordingNotifier notifier;
    notifier.base64Target = COrvelFilePath(CAtlString(target));
    notifier.addOnStreamed = addOnStreamed;
    Streamed out;
    out.result = Parse(document, notifier);
    out.log = notifier.log;
    QFile file(target);
    out.fileExists = file.exists();
    if (file.open(QIODevice::ReadOnly))
        out.file = file.readAll();
    return out;
}

std::string Image(const std::string& payload)
{
    return kHeader + "<img w=\"2\" src=\"data:;base64," + payload + "\" h='3'/>";
}

} // namespace

TEST(Base64Streaming, DecodesPayloadsIntoTheTargetFile)
{
    struct Row
    {
        const char* payload;
        HRESULT result;
        bool fileExists;
        QByteArray file;
    };
    const Row rows[] = {
        {"QUJD", S_OK, true, "ABC"},
        {"QUJDREVG", S_OK, true, "ABCDEF"},
        {"QUI=", S_OK, true, "AB"},
        {"QQ==", S_OK, true, "A"},
        {"+ QUJD", S_OK, true, "ABC"},
        {"", S_OK, true, ""},
        {"QUJDR", S_OK, true, "ABC"},      // a lone last character is dropped
        {"/+8=", S_OK, true, QByteArray("\xFF\xEF", 2)},
        {"QUJ", E_FAIL, false, ""},        // the value ends inside a group
        {"QU!D", E_FAIL, false, ""},
        {"QUJD QUJD", E_FAIL, false, ""},  // no whitespace inside the text
        {"QUJ\xC3\xA9", E_FAIL, false, ""},
        {"QQ==QUJD", E_INVALIDARG, true, "A"}, // text after padding stays unread
        {"=", E_INVALIDARG, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payload);
        QTemporaryDir dir;
        const Streamed out = ParseWithTarget(Image(row.payload), dir.filePath("media.bin"));
        EXPECT_EQ(out.result, row.result);
        EXPECT_EQ(out.fileExists, row.fileExists);
        EXPECT_EQ(out.file, row.file);
        if (row.result == S_OK)
            EXPECT_EQ(out.log, "?(,img,src)F(,img,src)S(,img,w=2,h=3)E(,img)");
        else // the notifier is never handed a missing or partial file
            EXPECT_EQ(out.log.find("F("), std::string::npos);
    }
}

TEST(Base64Streaming, LargePayloadAcrossWindowAndBufferIsExact)
{
    std::mt19937 random(7);
    QByteArray bytes(23457, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    const std::string payload = bytes.toBase64().toStdString();
    QTemporaryDir dir;
    const Streamed out = ParseWithTarget(
        kHeader + "<root><img src='data:;base64," + payload + "'/>after</root>",
        dir.filePath("big.bin"));
    EXPECT_EQ(out.result, S_OK);
    EXPECT_EQ(out.file, bytes);
    EXPECT_EQ(out.log, "S(,root)?(/root,img,src)F(/root,img,src)S(/root,img)E(/root,img)"
                       "B(/root,after)E(,root)");
}

TEST(Base64Streaming, NotifierMayRewriteTheAttributesBeforeTheStart)
{
    QTemporaryDir dir;
    const Streamed out = ParseWithTarget(Image("QUJD"), dir.filePath("m.bin"), true);
    EXPECT_EQ(out.result, S_OK);
    EXPECT_NE(out.log.find("S(,img,w=2,h=3,src=file)"), std::string::npos) << out.log;
}

TEST(Base64Streaming, ValueIsTextWhenTheNotifierDeclines)
{
    CRecordingNotifier notifier; // no target: declines
    EXPECT_EQ(Parse(Image("QUJD"), notifier), S_OK);
    EXPECT_EQ(notifier.log,
              "?(,img,src)S(,img,w=2,src=data:;base64,QUJD,h=3)E(,img)");
}

TEST(Base64Streaming, TargetThatCannotBeCreatedFailsTheParse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("missing/folder/m.bin");
    for (const char* payload : {"QUJD", ""}) {
        SCOPED_TRACE(payload);
        const Streamed out = ParseWithTarget(Image(payload), target);
        EXPECT_EQ(out.result, E_INVALIDARG);
        EXPECT_FALSE(out.fileExists);
        EXPECT_EQ(out.log.find("F("), std::string::npos);
    }
}

TEST(Base64Streaming, OnlyTheExactPrefixStartsStreaming)
{
    struct Row { const char* value; };
    for (const Row& row : {Row{"data:;base64"}, Row{"data:image/png;base64,QUJD"},
                           Row{"xdata:;base64,QUJD"}, Row{"DATA:;base64,QUJD"}}) {
        SCOPED_TRACE(row.value);
        QTemporaryDir dir;
        const Streamed out = ParseWithTarget(kHeader + "<a v='" + row.value + "'/>",
                                             dir.filePath("m.bin"));
        EXPECT_EQ(out.result, S_OK);
        EXPECT_FALSE(out.fileExists);
        EXPECT_EQ(out.log, std::string("S(,a,v=") + row.value + ")E(,a)");
    }
    EXPECT_TRUE(legacysax::IsBase64Block(13, "data:;base64,"));
    EXPECT_FALSE(legacysax::IsBase64Block(14, "data:;base64,Q"));
}
