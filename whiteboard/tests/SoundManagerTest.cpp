/*
 * Drives the sound manager with clicks and page events and checks the state of the player it holds
 * for each object id. The page parent makes fake players and keeps each one in a list, so the
 * list's size shows how often a new player was asked for. Deletions, reorderings and replacements
 * reach the manager through the notifier it was built with, not by direct calls. A test can set a
 * fake's state by hand to stand for a sound that has run to its end.
 */
#include <string>

#include <gtest/gtest.h>

#include "FoliosetNotifier.h"
#include "SoundManager.h"
#include "WhiteboardPageTestSupport.h"

namespace {

COrvelFilePath Sound(const wchar_t* path)
{
    return COrvelFilePath(CAtlString(path));
}

// The manager is declared last because it takes the notifier's address, and it is destroyed first,
// while the notifier still exists.
struct Sounds {
    CFoliosetNotifier notifier;
    CRecordingPageParent parent;
    CSoundManager manager{&notifier};

    std::string State(ANNOTATION_ID id)
    {
        boost::shared_ptr<ISoundPlayer> player = manager.GetPlayer(id);
        // "none" means the manager holds no player for the id. The unchecked cast relies on each
        // player having come from the recording parent.
        return player ? static_cast<CFakeSoundPlayer*>(player.get())->state : "none";
    }
    void Shuffle(std::initializer_list<ANNOTATION_ID> left, std::initializer_list<ANNOTATION_ID> came)
    {
        CAtlArray<ANNOTATION_ID> before, after, gone, added, other;
        for (ANNOTATION_ID id : left)
            gone.Add(id);
        for (ANNOTATION_ID id : came)
            added.Add(id);
        // Only the lists of objects that left and came are filled; the orders before and after
        // stay empty, so these tests cannot depend on them.
        notifier.AnnotationsShuffled(PAGE_ID(L"p"), before, after, gone, added, other, POINTER_ID(0));
    }
};

} // namespace

TEST(SoundManager, ClicksPlayPauseAndResumeOnePlayer)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    EXPECT_EQ(s.State(5), "playing");
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    EXPECT_EQ(s.State(5), "paused");
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    EXPECT_EQ(s.State(5), "playing");
    // Three clicks and still one player: pausing and resuming use the player made by the first
    // click.
    EXPECT_EQ(s.parent.players.size(), 1u);
}

TEST(SoundManager, AFinishedSoundPlaysAgainFromItsPlayer)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    s.parent.players[0]->state = "stopped";  // the sound ran to its end
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    EXPECT_EQ(s.State(5), "playing");
    // The clean-up of finished players must spare the clicked object's own, or a second player
    // would be made here.
    EXPECT_EQ(s.parent.players.size(), 1u);
}

TEST(SoundManager, AChangedSoundFileOnlyDropsThePlayerOnTheFirstClick)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));  // paused
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/b.wav"));
    EXPECT_EQ(s.State(5), "none");
    // Still one, so the click with the new file made nothing; the next click does.
    EXPECT_EQ(s.parent.players.size(), 1u);
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/b.wav"));
    ASSERT_EQ(s.parent.players.size(), 2u);
    EXPECT_EQ(s.State(5), "playing");
    EXPECT_TRUE(s.parent.players[1]->file.GetFilePathString() == CAtlString(L"/tmp/b.wav"));
}

TEST(SoundManager, ClickCleansUpFinishedPlayersButKeepsPausedOnes)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 1, Sound(L"/tmp/a.wav"));
    s.manager.OnSoundClicked(&s.parent, 2, Sound(L"/tmp/b.wav"));
    s.manager.OnSoundClicked(&s.parent, 2, Sound(L"/tmp/b.wav"));  // 2 paused
    s.parent.players[0]->state = "stopped";
    // A click on a third object sets off the clean-up: player 1 has stopped and goes, player 2 is
    // paused and could still be resumed.
    s.manager.OnSoundClicked(&s.parent, 3, Sound(L"/tmp/c.wav"));
    EXPECT_EQ(s.State(1), "none");
    EXPECT_EQ(s.State(2), "paused");
    EXPECT_EQ(s.State(3), "playing");
}

TEST(SoundManager, WithoutAPlayerFromTheParentNothingIsKept)
{
    CFoliosetNotifier notifier;
    CFakePageParent parent;  // makes no players
    CSoundManager manager(&notifier);
    manager.OnSoundClicked(&parent, 5, Sound(L"/tmp/a.wav"));
    EXPECT_FALSE(manager.GetPlayer(5));
    // A null parent is accepted too, with the same result as a parent that makes no player.
    manager.OnSoundClicked(nullptr, 5, Sound(L"/tmp/a.wav"));
    EXPECT_FALSE(manager.GetPlayer(5));
}

TEST(SoundManager, DeletedObjectsSoundPausesAndItsPlayerStays)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    s.manager.OnSoundClicked(&s.parent, 6, Sound(L"/tmp/b.wav"));
    s.notifier.AnnotationDeleted(PAGE_ID(L"p"), 5, 0, false, POINTER_ID(0), false);
    s.notifier.AnnotationDeleted(PAGE_ID(L"p"), 99, 0, false, POINTER_ID(0), false);  // no player: ignored
    EXPECT_EQ(s.State(5), "paused");
    EXPECT_EQ(s.State(6), "playing");
    // Another click runs the clean-up again, and the deleted object's player survives it because
    // it is paused, not stopped.
    s.manager.OnSoundClicked(&s.parent, 6, Sound(L"/tmp/b.wav"));
    EXPECT_EQ(s.State(5), "paused");
}

TEST(SoundManager, OnlyObjectsThatLeaveThePageOrderArePaused)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    s.manager.OnSoundClicked(&s.parent, 6, Sound(L"/tmp/b.wav"));
    s.manager.OnSoundClicked(&s.parent, 7, Sound(L"/tmp/c.wav"));
    s.Shuffle({}, {});  // a change of order alone
    EXPECT_EQ(s.State(5), "playing");
    // Id 6 is in the list of those that came and plays on, so only the list of those that left
    // causes a pause.
    s.Shuffle({5, 7}, {6});  // 5 and 7 grouped into 6's place, say
    EXPECT_EQ(s.State(5), "paused");
    EXPECT_EQ(s.State(6), "playing");
    EXPECT_EQ(s.State(7), "paused");
}

TEST(SoundManager, AReplacedObjectKeepsItsPlayerUnderTheNewId)
{
    Sounds s;
    s.manager.OnSoundClicked(&s.parent, 5, Sound(L"/tmp/a.wav"));
    s.notifier.AnnotationReplaced(PAGE_ID(L"p"), 5, 8, 0, POINTER_ID(0));
    s.notifier.AnnotationReplaced(PAGE_ID(L"p"), 40, 41, 0, POINTER_ID(0));  // no player: ignored
    EXPECT_EQ(s.State(5), "none");
    EXPECT_EQ(s.State(8), "playing");
    EXPECT_EQ(s.State(41), "none");
    // The click under the new id pauses the moved player; had the player been lost, this click
    // would have started a second one.
    s.manager.OnSoundClicked(&s.parent, 8, Sound(L"/tmp/a.wav"));
    EXPECT_EQ(s.State(8), "paused");
    EXPECT_EQ(s.parent.players.size(), 1u);
}

TEST(SoundManager, DestructionUnsubscribesAndReleasesThePlayers)
{
    CFoliosetNotifier notifier;
    CRecordingPageParent parent;
    {
        CSoundManager manager(&notifier);
        manager.OnSoundClicked(&parent, 5, Sound(L"/tmp/a.wav"));
        // One reference is the parent's list, the other the manager's.
        EXPECT_EQ(parent.players[0].use_count(), 2);
    }
    // Only the parent's list still holds the player, so the manager let go of its own.
    EXPECT_EQ(parent.players[0].use_count(), 1);
    // Events after the manager is gone reach nobody.
    notifier.AnnotationDeleted(PAGE_ID(L"p"), 5, 0, false, POINTER_ID(0), false);
    notifier.AnnotationReplaced(PAGE_ID(L"p"), 5, 8, 0, POINTER_ID(0));
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(5);
    notifier.AnnotationsShuffled(PAGE_ID(L"p"), ids, ids, ids, ids, ids, POINTER_ID(0));
    // A handler still subscribed would have paused the player, as id 5 is in each list and is also
    // reported deleted.
    EXPECT_EQ(parent.players[0]->state, "playing");
}
