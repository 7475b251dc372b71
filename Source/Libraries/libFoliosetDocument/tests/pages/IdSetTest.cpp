// Ids looked up many at a time hold whatever was put in, whether they lie
// close together (flags) or far apart (the hash set), and at the edges of
// the range the set was sized for.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "IdSet.h"

namespace {

TEST(IdSetTest, HoldsExactlyWhatWasPutInCloseTogetherOrFarApart)
{
    const struct {
        const char* ids;
        std::vector<ANNOTATION_ID> given, added;
    } cases[] = {
        {"close together", {7, 8, 10, 12, 9}, {6, 13, 11}},
        {"far apart", {-5, 2000000000, 3, -2000000000}, {4, 1999999999}},
        {"one", {42}, {41, 43}},
        {"none", {}, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        CAtlArray<ANNOTATION_ID> given;
        for (ANNOTATION_ID id : c.given)
            given.Add(id);
        CIdSet held(given), room = CIdSet::RoomFor(given);
        std::set<ANNOTATION_ID> expected(c.given.begin(), c.given.end());
        for (ANNOTATION_ID id : c.given)
            EXPECT_TRUE(room.Insert(id)) << id;
        for (ANNOTATION_ID id : c.added) {
            EXPECT_TRUE(held.Insert(id)) << id;
            EXPECT_TRUE(room.Insert(id)) << id;
            expected.insert(id);
        }
        for (ANNOTATION_ID id : c.given)
            EXPECT_FALSE(held.Insert(id)) << id << " is held already";
        for (const CIdSet* set : {&held, &room})
            for (ANNOTATION_ID id = -8; id <= 16; ++id)
                EXPECT_EQ(set->Contains(id), expected.count(id) != 0) << id;
        for (ANNOTATION_ID id : {-2000000000, 1999999999, 2000000000, 2147483647, -2147483647 - 1})
            EXPECT_EQ(held.Contains(id), expected.count(id) != 0) << id;
    }
}

} // namespace
