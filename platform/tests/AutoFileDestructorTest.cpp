/*
 * Checks that CAutoFileDestructor deletes its file when the guard leaves its scope, and that a
 * call to Detach before then makes it leave the file in place.
 */
#include "AutoFileDestructor.h"

#include "XmlStreamsTestSupport.h"

using namespace xmlstreams_test;

namespace {

class AutoFileDestructorTest : public TempFolderTest {};

TEST_F(AutoFileDestructorTest, TheFileGoesWithTheGuardUnlessDetached)
{
    write("gone.tmp", "scratch");
    write("kept.tmp", "scratch");
    {
        CAutoFileDestructor gone(file("gone.tmp"));
        CAutoFileDestructor kept(file("kept.tmp"));
        kept.Detach();
        EXPECT_TRUE(file("gone.tmp").FileExists());
    }
    EXPECT_FALSE(file("gone.tmp").FileExists());
    EXPECT_TRUE(file("kept.tmp").FileExists());
}

} // namespace
