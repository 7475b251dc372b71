// Seeds of the gallery's store-link harness: links with plain and encoded
// values, placeholder sizes of each form, quoted values, bare link values and
// a link on the store's host whose report address hides another host.
#include "SeedCorpus.h"

#include <string>

namespace {

void WriteGalleryStoreLinkSeeds()
{
    const struct {
        const char* name;
        const char* link;
    } links[] = {
        {"plain", "http://store.example/get?insertinfolioset=1&d=no&b=http://cdn.example/&p=img/7.png&"
                  "c=items/7.galleryitem&m=meta%2F7.xml&r=http://report.example/r&a=Seven%20Seas&s=640x480&z=4096"},
        {"encoded", "http://store.example/get?p=Q5dmY5Ry&c=0123abcd&d=yes&o=-_-_&t=ABCD&s=0.5"},
        {"sizes", "x?d=no&s=640X480 s=x480&s=2&s=&s=1e40"},
        {"quoted", "x?c==\"http://d.example/4\"rest&content=a&C=b"},
        {"value", "Q5dmY5RyX1__"},
        {"store", "https://store.example/get?insertinfolioset=1&d=no&p=https://store.example/7.png&"
                  "c=https://store.example/7.galleryitem&r=https://store.example@other.example/r&s=300x200"},
    };
    for (const auto& seed : links)
        seeds::Write("fuzz_gallerystorelink", seed.name, seed.link);
}

const seeds::SeedWriter registration(&WriteGalleryStoreLinkSeeds);

} // namespace
