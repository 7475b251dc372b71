// Seeds of the compound-file lesson and old LZ harnesses: a lesson with two
// pages holding every record kind (group, line, pen, rectangle, ellipse,
// text, bitmap, vote attributes), lessons cut at their edge cases, and
// coded, stored and refused LZ data.
#include "SeedCorpus.h"

#include "MemoryStorage.h"

#include <string>
#include <vector>

namespace {

using memstg::Writer;

// These ids tag each record with its class. Several differ in a single digit, such as kLine,
// kRectangle and kPen (...63, ...65, ...67) or kBitmap and kText (...15, ...17), so they are
// easily swapped by mistake.
const GUID kGroup = {0x6780BF83, 0x6740, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kBitmap = {0xC4112615, 0x6744, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kPen = {0x82AC9267, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kText = {0xC4112617, 0x6744, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kRectangle = {0x82AC9265, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kCircle = {0xD2ABB82B, 0x65B2, 0x11D1, {0x8F, 0xBD, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID kLine = {0x82AC9263, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};

// Copies by range, so zero bytes inside the data are kept.
std::string Str(const Writer& w)
{
    return std::string(w.bytes.begin(), w.bytes.end());
}

// Bounding rectangle field, then a text, a date and a vote table attribute.
void Base(Writer& w)
{
    // The 8 is the size in bytes of the four words after it, the rectangle's edges.
    w.Word(1).Word(0).Word(8).Word(10).Word(20).Word(110).Word(70);
    // The 3 counts the attributes that follow, of kinds 0, 2 and 4. Adding one means raising it.
    w.Word(3).Word(0).Word(2).Text("id").Word(2).Word(8).Raw(memstg::Bytes(8, 0));
    // The 16 is the byte size of the vote data: 2 + 4 + 2 + 2 + 2 + 4. It must change with the
    // fields after it.
    w.Word(4).Word(16).Word(1).DWord(7).Word(1).Word(0).Word(4).DWord(42);
}

std::string Records()
{
    Writer w;
    w.Word(1).Word(0).Word(0).Word(1).Clsid(kLine).DWord(40); // class table
    // Counts the top-level records below: line, pen, rectangle, circle, text and group. The line
    // inside the group is not among them.
    w.Word(6);
    w.Clsid(kLine);
    Base(w);
    w.Byte(1).Byte(2).Byte(3).Byte(0).Word(2).Fixed(1).Fixed(2, 16000).Fixed(30).Fixed(40).Word(4);
    w.Clsid(kPen);
    Base(w);
    // The closing 2 is the number of points; each is a pair of Fixed values and a byte on the next
    // line.
    w.Word(3).Word(13).DWord(0xFF).Word(0).Word(0).Word(50).Word(50).Byte(0).Word(2);
    w.Fixed(0).Fixed(0).Byte(1).Fixed(50).Fixed(50).Byte(0);
    w.Clsid(kRectangle);
    Base(w);
    w.Byte(1).Byte(4).DWord(0xFF00).Word(13);
    w.Clsid(kCircle);
    Base(w);
    w.Byte(0).Byte(0).DWord(0xFF0000).Word(7);
    w.Clsid(kText);
    Base(w);
    // The text mixes a doubled carriage return, a plain line end and an empty line.
    w.DWord(0x336699).Byte(1).Byte(0).Text("Arial").Byte(0).Word(0).Text("A\r\r\nB\r\n\r\nC");
    w.Word(11).Word(12);
    w.Clsid(kGroup);
    Base(w);
    // The group carries a list of its own: no class table, then one record.
    w.Word(0).Word(1).Clsid(kLine);
    Base(w);
    w.Byte(0).Byte(0).Byte(0).Byte(0).Word(0).Fixed(0).Fixed(0).Fixed(1).Fixed(1).Word(13);
    return Str(w);
}

std::string Bitmap()
{
    Writer w;
    w.Word(0).Word(1).Clsid(kBitmap);
    Base(w);
    // The 4 is the length of the bytes after it.
    w.Byte(0).DWord(4).Byte(1).Byte(2).Byte(3).Byte(4);
    return Str(w);
}

std::string PageInfo(const std::string& title)
{
    Writer w;
    w.Byte(0x99).Byte(0x66).Byte(0x33).Byte(0).Word(1024).Word(768).Text(title);
    return Str(w);
}

// Puts "|~|" between pieces, so {"a", "b"} becomes "a|~|b". Pieces are not escaped, so none may
// contain that mark.
std::string Join(const std::vector<std::string>& pieces)
{
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += (i ? "|~|" : "") + pieces[i];
    return out;
}

// The count is given apart from the numbers so that a seed can make them disagree, as "no-pages"
// does.
std::string PageList(uint32_t count, const std::vector<uint32_t>& numbers)
{
    Writer w;
    w.DWord(count).DWord(0);
    for (uint32_t number : numbers)
        w.DWord(number);
    return Str(w);
}

// Groups each holding the next, deeper than the reader takes: the crash
// reproducer of the nested lists.
std::string NestedGroups(int depth)
{
    Writer w;
    w.Word(0).Word(1);
    for (int i = 0; i < depth; ++i) {
        w.Clsid(kGroup);
        w.Word(1).Word(0).Word(8).Word(0).Word(0).Word(5).Word(5).Word(0);
        // Every group announces one child except the innermost, which announces none. With depth 2
        // the counts are 1, then 0.
        w.Word(0).Word(i + 1 < depth ? 1 : 0);
    }
    return Str(w);
}

std::string LZRun()
{
    const memstg::Bytes run = memstg::CodedRootRun('A', 32);
    return std::string(run.begin(), run.end());
}

void WriteCompoundFileSeeds()
{
    const std::string version = Str(Writer().DWord(4));
    // An empty record list: no class table and no records.
    const std::string empty = Str(Writer().Word(0).Word(0));
    const std::string info2 = Str(Writer().Word(1).Word(3).Word(2).Byte(1).Byte(2));
    // After the version and page list, each page takes four pieces: its info, a second info and
    // two record lists. Two pages make ten pieces.
    seeds::Write("fuzz_fsklesson", "two-pages",
                 Join({version, PageList(2, {0, 1}), PageInfo("Fractions <&>"), info2, Records(),
                       empty, PageInfo(""), "-", empty, Records()}));
    seeds::Write("fuzz_fsklesson", "bitmap-page",
                 Join({version, PageList(1, {0}), PageInfo("x"), info2, Bitmap(), empty}));
    // The list names pages 5 and 0, but the pieces of only one page follow.
    seeds::Write("fuzz_fsklesson", "missing-page",
                 Join({version, PageList(2, {5, 0}), PageInfo("y"), info2, empty, empty}));
    seeds::Write("fuzz_fsklesson", "no-pages", Join({version, PageList(0xFFFFFFFDu, {})}));
    seeds::Write("fuzz_fsklesson", "newer-version", Join({Str(Writer().DWord(5)), PageList(0, {})}));
    seeds::Write("fuzz_fsklesson", "deep-groups",
                 Join({version, PageList(1, {0}), PageInfo("z"), info2, NestedGroups(5000), empty}));

    seeds::Write("fuzz_oldlz", "coded-run", LZRun());
    seeds::Write("fuzz_oldlz", "stored", "plain bytes, not coded at all");
    seeds::Write("fuzz_oldlz", "refused", std::string("\xA8\x50\x4D\xA8", 4) + std::string(16, '\0'));
    std::string cut = LZRun();
    // Keeps the first 22 bytes, so the coded data ends early. This only cuts while the run is
    // longer than that; a shorter one would be padded with zeros.
    cut.resize(22);
    seeds::Write("fuzz_oldlz", "cut-short", cut);
}

const seeds::SeedWriter registration(&WriteCompoundFileSeeds);

} // namespace
