// The string table: sorted by id, one entry per id.
#include "StringManager.h"

#include <gtest/gtest.h>

TEST(StringTable, EmptyTableAnswersEmptyAndGrowsByOne)
{
    CStringManager table;
    EXPECT_TRUE(table.GetString(5).IsEmpty());
    int position = -1;
    EXPECT_FALSE(table.BinarySearch(5, position));
    // A miss still sets the position, to the index where the id would be inserted, which is 0 in
    // an empty table.
    EXPECT_EQ(0, position);
    table.AddString(5, L"five");
    EXPECT_EQ(1u, table.GetCount());
    EXPECT_EQ(CAtlString(L"five"), table.GetString(5));
}

TEST(StringTable, EntriesStaySortedAndAnIdIsReplacedInPlace)
{
    CStringManager table;
    table.AddString(30, L"c");
    table.AddString(10, L"a");
    table.AddString(20, L"b");
    table.AddString(-4, L"minus");
    // The fifth add reuses id 20, so the count below stays at four.
    table.AddString(20, L"B");
    ASSERT_EQ(4u, table.GetCount());
    const int order[] = {-4, 10, 20, 30};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], table.GetAt(i).id);
    EXPECT_EQ(CAtlString(L"B"), table.GetString(20));
    int position = -1;
    EXPECT_FALSE(table.BinarySearch(25, position));
    // The id 25 falls between 20 at index 2 and 30 at index 3, so the miss reports 3. The hit for
    // 30 reports 3 as well, and only the return value tells them apart.
    EXPECT_EQ(3, position);
    EXPECT_TRUE(table.BinarySearch(30, position));
    EXPECT_EQ(3, position);
}
