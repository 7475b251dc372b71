/*
 * Tests two counted objects through their public counters and the pointers they share. Tests in
 * the running process accept a count of one or more, since an earlier test may have made a guard
 * already; the death tests check exact counts in a process of their own. Globals leaves its
 * libraries started after the last guard has gone, while RDF used by itself frees its world and
 * can make a new one.
 */
#include "globals.h"
#include "rdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>
#include <xalanc/XPath/XPathEvaluator.hpp>
#include <xercesc/dom/DOMDocument.hpp>

using namespace Tallix;

namespace {

TEST(StartupGuard, StartsOnceAndStaysStarted)
{
    librdf_world* world = nullptr;
    xercesc::DOMImplementation* impl = nullptr;
    {
        Globals first;
        ASSERT_TRUE(first.impl);
        ASSERT_TRUE(first.rdf);
        ASSERT_NE(nullptr, RDF::world);
        world = RDF::world;
        impl = first.impl.get();
        EXPECT_GE(Globals::initcount, 1);
    }
    EXPECT_GE(Globals::initcount, 1); // never back to "not started"
    for (int i = 0; i < 50; ++i) {
        Globals again;
        EXPECT_EQ(impl, again.impl.get());
        EXPECT_EQ(world, RDF::world);
    }
    // The libraries are usable with no guard alive.
    xercesc::DOMDocument* document = impl->createDocument();
    ASSERT_NE(nullptr, document);
    document->release();
    xalanc::XPathEvaluator evaluator;
}

TEST(StartupGuard, GuardsOnWorkerThreadsShareTheStartedLibraries)
{
    Globals main;
    // Taken while main is alive, so the workers' 8 times 1000 guards must bring the count back to
    // exactly this value.
    const int before = Globals::initcount;
    librdf_world* world = RDF::world;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([world] {
            for (int i = 0; i < 1000; ++i) {
                Globals guard;
                if (RDF::world != world)
                    std::abort();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(before, Globals::initcount);
}

// Runs in a fresh process, so that nothing has started the libraries yet.
TEST(StartupGuardDeathTest, FirstGuardStartsAndLastNeverStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The count goes 1, 1, 2, 1: one count stays behind when the first guard goes. The exit code
    // tells which step failed.
    EXPECT_EXIT(
        {
            if (Globals::initcount != 0 || Globals::impl || RDF::world)
                std::exit(1);
            {
                Globals guard;
                if (Globals::initcount != 1 || !Globals::impl || !RDF::world)
                    std::exit(2);
            }
            if (Globals::initcount != 1 || !Globals::impl || !RDF::world)
                std::exit(3);
            {
                Globals guard;
                if (Globals::initcount != 2)
                    std::exit(4);
            }
            std::exit(Globals::initcount == 1 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RdfWorldDeathTest, LastInstanceFreesTheWorld)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here the count goes 1, 2, 1, 0, and the world must be null at 0 and set again by the next
    // instance.
    EXPECT_EXIT(
        {
            {
                RDF first;
                if (!RDF::world || RDF::initcount != 1)
                    std::exit(1);
                {
                    RDF second;
                    if (RDF::initcount != 2)
                        std::exit(2);
                }
                if (!RDF::world)
                    std::exit(3);
            }
            if (RDF::world || RDF::initcount != 0)
                std::exit(4);
            RDF again;
            std::exit(RDF::world ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
