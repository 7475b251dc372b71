// Seeds of fuzz_gallerycatalogue: catalogues of installable collections as
// a source publishes them, one plain and one with every optional part.
#include "SeedCorpus.h"

#include <string>

namespace {

// Writes two literal catalogues for fuzz_gallerycatalogue, the second adding string packs,
// removals and irregular values to the categories and files of the first.
void WriteCatalogueSeeds()
{
    // The bytes c3 a8 are the UTF-8 form of an accented e, matching the declared encoding. The
    // escape ends there because the r after it is no hex digit.
    seeds::Write("fuzz_gallerycatalogue", "plain.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gallery><categories>"
                 "<category id=\"coll-b\" version=\"1.0\" size=\"2048\" count=\"12\" disksize=\"4096\">"
                 "<title><t language=\"en\">Rivers</t><t language=\"fr\">Rivi\xc3\xa8res</t></title>"
                 "<files><f id=\"coll-b\" version=\"1.0\">rivers.gallery</f></files></category>"
                 "</categories></gallery>\n");
    // Version 10.0 stands beside 2, which order differently as text and as numbers. The size 12abc
    // has letters after its digits, fr has no version in the strings list, and one category has an
    // empty id.
    seeds::Write("fuzz_gallerycatalogue", "updates.xml",
                 "<gallery><categories>"
                 "<category id=\"coll-a\" version=\"10.0\" size=\"12abc\"><title><t language=\"en\">Maps</t></title>"
                 "<files><f id=\"coll-a\" version=\"2\" strings=\"en:2;en_GB:1;fr\">maps a.gallery</f>"
                 "<f id=\"coll-c\" version=\"1.10\">more.gallery</f></files>"
                 "<strings><s language=\"en\">en.zip</s><s language=\"fr-CA\">fr.zip</s>"
                 "<s language=\"fr\">fr2.zip</s></strings></category>"
                 "<category id=\"\" version=\"1\"><title/><files/></category>"
                 "</categories><mandatory><removals><r id=\"old-coll\"/></removals></mandatory></gallery>\n");
}

const seeds::SeedWriter registration(&WriteCatalogueSeeds);

} // namespace
