// Identifiers drawn from blocks of random bytes: distinct across blocks,
// threads and forked processes, and shaped as random (version 4) UUIDs.
#include "genguid.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Narrow(const CAtlString& id)
{
    std::string text;
    for (int i = 0; i < id.GetLength(); ++i)
        text += static_cast<char>(id[i]);
    return text;
}

// Bit n (0: the most significant of the first byte) of an unprefixed id.
int Bit(const std::string& id, int n)
{
    const char c = id[n / 5];
    const int value = c <= '9' ? c - '0' : c - 'A' + 10;
    return (value >> (4 - n % 5)) & 1;
}

TEST(GenUUIDBlocks, IdsAcrossManyBlocksAreDistinctRandomUuids)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        const std::string id = Narrow(GenUUID::NewId(L""));
        ASSERT_TRUE(seen.insert(id).second) << id;
        // Version 4 (0100) and the variant 10, as uuid_generate sets them.
        ASSERT_EQ("0100", std::to_string(Bit(id, 48)) + std::to_string(Bit(id, 49)) + std::to_string(Bit(id, 50)) +
                              std::to_string(Bit(id, 51)))
            << id;
        ASSERT_EQ(1, Bit(id, 64)) << id;
        ASSERT_EQ(0, Bit(id, 65)) << id;
    }
}

TEST(GenUUIDBlocks, ThreadsDrawDistinctIds)
{
    std::vector<std::string> first, second;
    auto draw = [](std::vector<std::string>& out) {
        for (int i = 0; i < 1000; ++i)
            out.push_back(Narrow(GenUUID::NewId(L"")));
    };
    std::thread a(draw, std::ref(first)), b(draw, std::ref(second));
    a.join();
    b.join();
    std::set<std::string> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(2000u, all.size());
}

TEST(GenUUIDBlocks, AForkedChildDoesNotRepeatItsParentsIds)
{
    GenUUID::NewId(L""); // the parent now holds a block
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string id = Narrow(GenUUID::NewId(L""));
        const ssize_t written = write(pipeEnds[1], id.data(), id.size());
        _exit(written == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    char buffer[64] = {};
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(25, got);
    EXPECT_NE(std::string(buffer), Narrow(GenUUID::NewId(L"")));
}

} // namespace
