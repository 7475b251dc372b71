/*
 * Checks the statistics collector: the lines it writes for events and page objects, and how the
 * installed collector is replaced and goes away. The fixture installs a file collector before each
 * test and removes it afterwards. Helpers fetch the current one on every use, because
 * InitStatCollector may have swapped it in the middle of a test. Logs are read back while their
 * collector is alive, since the file is deleted with it, and the closing tick count is checked and
 * cut off so that lines can be compared exactly.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <map>
#include <unistd.h>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "FSStatCollector.h"
#include "MockStatCollector.h"

namespace {

// A page object that answers only the property numbers it is given.
class CStatFakeAnnotation : public CFakeAnnotation
{
public:
    explicit CStatFakeAnnotation(ANNOTATION_TYPE type) : CFakeAnnotation(nullptr, type) {}

    // Finds the stored number by property id, then tries the property's class to convert it to a
    // colour, number, dash style or line cap. An id missing from values is refused and the
    // property is left as it came, which is how the tests see what gets logged for an object that
    // answers nothing.
    HRESULT GetProperty(CAnnProp* property) override
    {
        auto found = values.find(property->GetPropertyID());
        if (found == values.end())
            return E_INVALIDARG;
        if (auto* color = dynamic_cast<CColorProp*>(property))
            color->SetValue(ULONG(found->second));
        else if (auto* number = dynamic_cast<CLongProp*>(property))
            number->SetValue(found->second);
        else if (auto* dash = dynamic_cast<CDashStyleProp*>(property))
            dash->SetValue(static_cast<eSDDashStyle>(found->second));
        else if (auto* cap = dynamic_cast<CLineCapProp*>(property))
            cap->SetValue(static_cast<eSDLineCap>(found->second));
        else
            return E_INVALIDARG;
        return S_OK;
    }

    // Public so that a test can fill it directly; an empty map makes every request fail.
    std::map<PROPERTYID, LONG> values;
};

// Test programs run side by side: each names its logs after its process.
CAtlString LogName()
{
    // Process 4321, for instance, gives stattest-4321.
    CAtlString name;
    name.Format(L"stattest-%d", static_cast<int>(::getpid()));
    return name;
}

// Returns the lines without their line feeds. A file that cannot be opened gives an empty list,
// just as an empty file does, so a test that cares must check for existence separately.
QStringList ReadLines(const CAtlString& path)
{
    QFile file(QString::fromWCharArray(path.GetString()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The split leaves one empty piece after the last line feed: "a", "b" and an empty one for two
    // lines. An empty file yields that single empty piece, so there is always a last entry to
    // remove.
    QStringList lines = text.split('\n');
    EXPECT_TRUE(lines.isEmpty() || lines.last().isEmpty()) << "every line ends with a line feed";
    lines.removeLast();
    return lines;
}

// The line without its closing tick-count field, which must be a number.
QString WithoutTicks(const QString& line)
{
    // Searches from the end because logged texts may hold commas of their own. "6,5,-2,98765"
    // becomes "6,5,-2".
    int comma = line.lastIndexOf(',');
    bool isNumber = false;
    line.mid(comma + 1).toUInt(&isNumber);
    EXPECT_TRUE(isNumber) << line.toStdString();
    return line.left(comma);
}

// Install and reset are paired around every test, so no file collector stays installed for the
// next one.
class FSStatCollectorTest : public ::testing::Test
{
protected:
    void SetUp() override { CFSStatCollector::InitStatCollector(true, LogName()); }
    void TearDown() override { CFSStatCollector::ResetStatCollector(); }

    static boost::shared_ptr<IStatCollector> Collector() { return CFSStatCollector::GetStatCollector(); }
    // Suits only lines that end in a tick count; a line from WriteString would fail the number
    // check in WithoutTicks.
    static QStringList Logged()
    {
        QStringList lines;
        for (const QString& line : ReadLines(Collector()->GetLogFile()))
            lines << WithoutTicks(line);
        return lines;
    }
};

} // namespace

TEST(StatCollectorSingletonTest, BeforeAnySetUpReportsGoNowhere)
{
    CFSStatCollector::ResetStatCollector();
    boost::shared_ptr<IStatCollector> collector = CFSStatCollector::GetStatCollector();
    ASSERT_TRUE(collector);
    EXPECT_TRUE(dynamic_cast<CMockStatCollector*>(collector.get()));
    EXPECT_TRUE(collector->GetLogFile().IsEmpty());
    EXPECT_EQ(0u, collector->GetStartTime());
    collector->SetCurrentSysCommand(7);
    EXPECT_EQ(0u, collector->GetCurrentSysCommand());
    EXPECT_EQ(collector, CFSStatCollector::GetStatCollector());
}

TEST(StatCollectorSingletonTest, DisabledSetUpInstallsTheDoNothingCollector)
{
    CFSStatCollector::InitStatCollector(false, LogName());
    EXPECT_TRUE(dynamic_cast<CMockStatCollector*>(CFSStatCollector::GetStatCollector().get()));
    CFSStatCollector::ResetStatCollector();
}

// The name given to InitStatCollector need only appear within the file name. The file exists from
// the start, before anything is logged.
TEST_F(FSStatCollectorTest, LogFileIsANamedTemporaryFile)
{
    CAtlString path = Collector()->GetLogFile();
    QString name = QString::fromWCharArray(path.GetString());
    EXPECT_TRUE(name.endsWith(".log")) << name.toStdString();
    EXPECT_TRUE(name.contains("stattest")) << name.toStdString();
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_TRUE(ReadLines(path).isEmpty());
}

// A line starts with the number of its log type, followed by one field for each known format
// character. In "ix-i" the x and the hyphen consume nothing, so 1 and 2 land in the two i fields
// and the line reads 6,1,2.
TEST_F(FSStatCollectorTest, LogLinesTakeOneArgumentPerKnownFormatCharacter)
{
    Collector()->LOGVAArg(eLogTypeToolProperties, const_cast<char*>("ii"), 5, -2);
    // Unknown characters take no argument, so the next ones stay in step.
    Collector()->LOGVAArg(eLogTypeToolProperties, const_cast<char*>("ix-i"), 1, 2);
    // A c field is written as a number, so 'A' appears as 65.
    Collector()->LOGVAArg(eLogTypeFlashCreated, const_cast<char*>("bc"), 1, int('A'));
    // Texts are written as they are: no quoting, no escaping.
    Collector()->LOGVAArg(eLogTypeFlashStarted, const_cast<char*>("sui"), "a,\"b\"", L"fl\u00e4sh", 3);
    // Null texts become empty fields, giving "15,,". The casts matter because the arguments are
    // variadic: they give each null the pointer type its format character stands for.
    Collector()->LOGVAArg(eLogTypeFlashStarted, const_cast<char*>("su"), static_cast<const char*>(nullptr),
                          static_cast<const wchar_t*>(nullptr));
    Collector()->LOGVAArg(eLogTypeCollectorClosed, const_cast<char*>(""));

    QStringList expected{"6,5,-2", "6,1,2", "7,1,65", QString::fromUtf8("15,a,\"b\",fl\u00e4sh,3"), "15,,", "2"};
    EXPECT_EQ(expected, Logged());
}

// The text is written without a type number or tick count, so the raw lines are compared instead
// of those from Logged.
TEST_F(FSStatCollectorTest, WriteStringAddsALineFeed)
{
    Collector()->WriteString("plain text");
    EXPECT_EQ(QStringList{"plain text"}, ReadLines(Collector()->GetLogFile()));
}

TEST_F(FSStatCollectorTest, ToolReportsFollowTheObjectKind)
{
    struct Case {
        ANNOTATION_TYPE type;
        std::map<PROPERTYID, LONG> values;
        QStringList expected;
    };
    // The values all differ, so each field in an expected line can be traced to its property:
    // 0x112233 is 1122867 and 0x445566 is 4478310. The pen's 6,1122867,4,9,1,3,2 therefore shows
    // properties 0, 2, 3, 21, 20 and 19, in that order.
    const std::map<PROPERTYID, LONG> all{{0, 0x112233}, {1, 0x445566}, {2, 4}, {3, 9},
                                         {19, 2},       {20, 3},        {21, 1}};
    const Case cases[] = {
        {ANNOTATION_PEN, all, {"6,1122867,4,9,1,3,2"}},
        {ANNOTATION_PEN, {}, {"6,-2,0,0,5,255,255"}},
        {ANNOTATION_HILIGHTER, all, {"6,1122867,4"}},
        {ANNOTATION_FANCYPEN, all, {"6,1122867,4,9"}},
        {ANNOTATION_STRAIGHTLINE, all, {"6,1122867,4,9,1,4478310"}},
        {ANNOTATION_SHAPE, all, {"6,1122867,4,9,1,4478310"}},
        {ANNOTATION_SHAPE, {}, {"6,-2,0,0,5,-2"}},
        {ANNOTATION_TEXT, all, {"6,1122867,9"}},
        {ANNOTATION_RASTERIMAGE, all, {}},
        {ANNOTATION_COLLECTION, all, {}},
        {ANNOTATION_METAFILE, all, {}},
        {ANNOTATION_FLASH, all, {}},
        {ANNOTATION_TABLE, all, {}},
    };
    for (const Case& c : cases) {
        // A new collector for each row, so the log holds nothing from the row before.
        CFSStatCollector::InitStatCollector(true, LogName());
        CStatFakeAnnotation object(c.type);
        object.values = c.values;
        Collector()->WriteOutTool(&object);
        EXPECT_EQ(c.expected, Logged()) << "type " << c.type;
    }
    // The last row, a table, wrote nothing, so the log is still empty here and would show any line
    // written for null.
    Collector()->WriteOutTool(nullptr);
    EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(FSStatCollectorTest, ReportsOfAFileCollectorGoToTheInstalledOne)
{
    // A collector that is no longer installed reports to the one that is.
    boost::shared_ptr<IStatCollector> old = Collector();
    // Both collectors are alive from here on, old through the local pointer, so both logs can be
    // read at the end.
    CAtlString oldLog = old->GetLogFile();
    CFSStatCollector::InitStatCollector(true, LogName());
    CStatFakeAnnotation object(ANNOTATION_HILIGHTER);
    old->WriteOutTool(&object);
    EXPECT_TRUE(ReadLines(oldLog).isEmpty());
    EXPECT_EQ(QStringList{"6,-2,0"}, Logged());
}

// Closing writes a record of type 2 with one number and then ignores further writes. The file
// itself stays, which is why it can still be read.
TEST_F(FSStatCollectorTest, CloseLogsItsRecordAndEndsTheLog)
{
    Collector()->Close();
    Collector()->WriteString("lost");
    QStringList lines = Logged();
    ASSERT_EQ(1, lines.size());
    EXPECT_TRUE(lines[0].startsWith("2,")) << lines[0].toStdString();
    bool isNumber = false;
    // Logged has already cut off the tick count, so what follows "2," is the record's own number.
    lines[0].mid(2).toInt(&isNumber);
    EXPECT_TRUE(isNumber);
}

TEST_F(FSStatCollectorTest, DestroyingTheCollectorDeletesItsLog)
{
    // Copied out now, since the collector cannot be asked for its path once it is gone.
    QString path = QString::fromWCharArray(Collector()->GetLogFile().GetString());
    boost::shared_ptr<IStatCollector> held = Collector();
    // Drops only the installed reference. The log disappears when held, the last one, is reset;
    // the second reset in TearDown then has no file collector left to remove.
    CFSStatCollector::ResetStatCollector();
    EXPECT_TRUE(QFile::exists(path)) << "a holder keeps the collector and its log";
    held.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FSStatCollectorTest, CommandStateAndFlag)
{
    // The temporary shared pointer ends with this statement. The raw pointer stays valid because
    // the installed collector is not replaced during the test.
    auto* collector = dynamic_cast<CFSStatCollector*>(Collector().get());
    ASSERT_TRUE(collector);
    EXPECT_EQ(0u, collector->GetCurrentSysCommand());
    collector->SetCurrentSysCommand(0xF020);
    EXPECT_EQ(0xF020u, collector->GetCurrentSysCommand());
    EXPECT_FALSE(collector->GetSysCommandFlag());
    // Passing false while the flag is already false turns it on, and the true below turns it off:
    // the call flips the state and does not set it.
    collector->ToggleSysCommandFlag(false);
    EXPECT_TRUE(collector->GetSysCommandFlag()) << "the argument does not matter";
    collector->ToggleSysCommandFlag(true);
    EXPECT_FALSE(collector->GetSysCommandFlag());
    EXPECT_LE(collector->GetStartTime(), static_cast<unsigned int>(GetTickCount()));
}
