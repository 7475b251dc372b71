#include "BoardPayloadCheck.h"

#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "EdgeOrientPtsMessage.h"
#include "EmptyMessage.h"
#include "FloatArrayMessage.h"
#include "IntMessage.h"
#include "MessageUtils.h"
#include "MulitPointContactMessage.h"
#include "OrientDataMessage.h"
#include "StringMessage.h"
#include "VariableIntMessage.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

std::string BytesOf(MessageBufferIntf* buffer)
{
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    return data ? std::string(data, size) : std::string();
}

CSmartPointer<MessageBufferIntf> BufferOf(const std::string& bytes)
{
    char* data = bytes.empty() ? nullptr : new char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), data);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(bytes.size()), data);
    return buffer;
}

// Calls every getter of a message that read a buffer.
void ReadAll(MessageIntf* message)
{
    int i[6];
    bool b;
    unsigned char c[3];
    double d[5];
    unsigned long u[2];
    float f[2];
    if (auto* m = dynamic_cast<C2IntMessage*>(message))
        m->Get2IntData(&i[0], &i[1]);
    if (auto* m = dynamic_cast<C3IntMessage*>(message))
        m->Get3IntData(&i[0], &i[1], &i[2]);
    if (auto* m = dynamic_cast<C3UCMessage*>(message))
        m->Get3UCData(&c[0], &c[1], &c[2]);
    if (auto* m = dynamic_cast<C1i1bMessage*>(message))
        m->Get1i1bData(&i[0], &b);
    if (auto* m = dynamic_cast<C5DMessage*>(message))
        m->Get5DData(&d[0], &d[1], &d[2], &d[3], &d[4]);
    if (auto* m = dynamic_cast<C5i1uiMessage*>(message))
        m->Get5iHwndMessageData(&i[0], &i[1], &i[2], &i[3], &i[4], &u[0]);
    if (auto* m = dynamic_cast<CToolMessage*>(message))
        m->GetToolData(&i[0], &i[1], &u[0], &f[0], &u[1], &f[1], &i[2]);
    if (auto* m = dynamic_cast<C2i1bStringMessage*>(message)) {
        wchar_t wide[8];
        char narrow[8];
        m->Get2i1bStringDataW(&i[0], &i[1], &i[2], &b, wide, 8);
        m->Get2i1bStringDataA(&i[0], &i[1], &i[2], &b, narrow, 8);
    }
    if (auto* m = dynamic_cast<CFloatArrayMessage*>(message)) {
        std::vector<float> values(static_cast<size_t>(m->GetSize()));
        m->GetFloatArray(values.data(), m->GetSize());
    }
    if (auto* m = dynamic_cast<C2IBufMessage*>(message)) {
        int size = 0;
        m->Get2IBufData(&i[0], &i[1], nullptr, &size);
        std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1);
        m->Get2IBufData(&i[0], &i[1], bytes.data(), &size);
    }
    if (auto* m = dynamic_cast<CBuf2UCMessage*>(message)) {
        int size = 0;
        m->GetBuf2UCData(nullptr, &size, &c[0], &c[1]);
        std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1);
        m->GetBuf2UCData(bytes.data(), &size, &c[0], &c[1]);
    }
    if (auto* m = dynamic_cast<CMulitPointContactMessage*>(message)) {
        COBSDKContactList contacts;
        m->GetMulitPointContact(contacts);
    }
    if (auto* m = dynamic_cast<CEdgeOrientPtsMessage*>(message)) {
        CEdgeOrientPoints points;
        m->GetEdgeOrientData(&i[0], &points);
        // The copy's arrays hold what the sizes say.
        for (const CEdgeOrientPoints::Matrix& matrix : points.matrices)
            for (int row = 0; matrix.rows && row < matrix.rowCount; ++row)
                for (int column = 0; column < matrix.columnCount; ++column)
                    f[0] = matrix.rows[row][column];
    }
    if (auto* m = dynamic_cast<COrientDataMessage*>(message))
        m->GetOrientDataW();
}

struct Kind {
    const char* name;
    std::function<CSmartPointer<MessageIntf>()> make;
    bool writesBackExactly;
    std::function<void(MessageIntf*)> readText;
};

template <class Text> std::function<void(MessageIntf*)> TextReader()
{
    return [](MessageIntf* message) {
        auto* text = static_cast<Text*>(message);
        text->GetStringW();
        text->GetStringA();
    };
}

std::vector<Kind> Kinds(int32_t id, int count)
{
    auto made = [](auto create) {
        return [create] {
            CSmartPointer<MessageIntf> message;
            create(&message);
            return message;
        };
    };
    const OBSDKBoardSettingsList none;
    // Any blocking id will do; the id read from the peer may be the largest.
    const int32_t blockingId = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    return {
        {"empty", made([id](auto* m) { CEmptyMessage::Create(m, id); }), true, nullptr},
        {"empty request", made([id, blockingId](auto* m) { CEmptyRequestMessage::Create(m, id, blockingId); }), true,
         nullptr},
        {"empty response", made([id](auto* m) { CEmptyResponseMessage::Create(m, id, 0); }), true, nullptr},
        {"int", made([id](auto* m) { CIntMessage::Create(m, id, 0); }), true, nullptr},
        {"long", made([id](auto* m) { CLongMessage::Create(m, id, 0L); }), true, nullptr},
        {"boolean", made([id](auto* m) { CBooleanMessage::Create(m, id, false); }), false, nullptr},
        {"2 ints", made([id](auto* m) { C2IntMessage::Create(m, id, 0, 0); }), true, nullptr},
        {"3 ints", made([id](auto* m) { C3IntMessage::Create(m, id, 0, 0, 0); }), true, nullptr},
        {"3 bytes", made([id](auto* m) { C3UCMessage::Create(m, id, 0, 0, 0); }), true, nullptr},
        {"int and flag", made([id](auto* m) { C1i1bMessage::Create(m, id, 0, false); }), false, nullptr},
        {"5 doubles", made([id](auto* m) { C5DMessage::Create(m, id, 0.0, 0.0, 0.0, 0.0, 0.0); }), true, nullptr},
        {"5 ints and a window", made([id](auto* m) { C5i1uiMessage::Create(m, id, 0, 0, 0, 0, 0, 0ul); }), true,
         nullptr},
        {"tool", made([id](auto* m) { CToolMessage::Create(m, id, 0, 0, 0ul, 0.0f, 0ul, 0.0f, 0); }), true, nullptr},
        {"text", made([id](auto* m) { CStringMessage::CreateW(m, id, nullptr); }), false,
         TextReader<CStringMessage>()},
        {"text request",
         made([id, blockingId](auto* m) { CStringRequestMessage::CreateW(m, id, blockingId, nullptr); }), false,
         TextReader<CStringRequestMessage>()},
        {"text response", made([id](auto* m) { CStringResponseMessage::CreateW(m, id, 0, nullptr); }), false,
         TextReader<CStringResponseMessage>()},
        {"int and text", made([id](auto* m) { C1i1StringMessage::CreateW(m, id, 0, nullptr); }), false,
         TextReader<C1i1StringMessage>()},
        {"2 ints and text", made([id](auto* m) { C2i1StringMessage::CreateW(m, id, 0, 0, nullptr); }), false,
         TextReader<C2i1StringMessage>()},
        {"3 ints, flag and text",
         made([id](auto* m) { C2i1bStringMessage::CreateW(m, id, 0, 0, 0, false, nullptr); }), false, nullptr},
        // A negative count reads as none, and none is written as 0.
        {"floats", made([id](auto* m) { CFloatArrayMessage::Create(m, id, nullptr, 0); }), false, nullptr},
        {"ints", made([id, count](auto* m) { CVariableIntMessage::Create(m, id, count); }), true, nullptr},
        {"ints request",
         made([id, blockingId, count](auto* m) { CVariableIntRequestMessage::Create(m, id, blockingId, count); }),
         true, nullptr},
        {"ints response", made([id, count](auto* m) { CVariableIntResponseMessage::Create(m, id, 0u, count); }), true,
         nullptr},
        {"2 ints and a block", made([id](auto* m) { C2IBufMessage::Create(m, id, 0, 0, nullptr, 0); }), true, nullptr},
        {"block and 2 bytes", made([id](auto* m) { CBuf2UCMessage::Create(m, id, nullptr, 0, 0, 0); }), true,
         nullptr},
        {"contacts", made([id](auto* m) { CMulitPointContactMessage::Create(m, id, COBSDKContactList()); }), false,
         nullptr},
        {"edge points", made([id](auto* m) { CEdgeOrientPtsMessage::Create(m, id, 0, nullptr); }), false, nullptr},
        {"orientation", made([id](auto* m) { COrientDataMessage::Create(m, id, OBSDK_DISPLAY_INFO_W()); }), false,
         nullptr},
        {"settings", made([id](auto* m) { CBoardSettingsMessage::Create(m, id, nullptr); }), false, nullptr},
        {"settings response", made([id, none](auto* m) { CBoardSettingsResponseMessage::Create(m, id, 0, &none); }),
         false, nullptr},
    };
}

} // namespace

std::string CheckEveryBoardPayload(MessageBufferIntf* buffer, int intCount)
{
    const int32_t id = CMessageUtils::DecodeMessageID(buffer);
    const std::string bytes = BytesOf(buffer);
    for (const Kind& kind : Kinds(id, intCount)) {
        CSmartPointer<MessageIntf> message = kind.make();
        if (!message->Deserialize(buffer))
            continue;
        ReadAll(message);
        if (kind.readText)
            kind.readText(message);
        const std::string written = CMessageUtils::EncodeMessage(message);
        if (kind.writesBackExactly &&
            (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin())))
            return std::string(kind.name) + ": written back differently";
        CSmartPointer<MessageIntf> again = kind.make();
        if (!again->Deserialize(BufferOf(written)) || CMessageUtils::EncodeMessage(again) != written)
            return std::string(kind.name) + ": what it wrote reads back differently";
    }
    return std::string();
}
