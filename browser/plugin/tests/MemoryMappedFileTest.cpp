// The shared page buffer: its sizes, what the plug-in agrees to attach to,
// what it reads from a header, and pixels passing between two processes
// under the semaphore.
#include "MemoryMappedFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QSystemSemaphore>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The process id keeps test programs that run side by side apart, and the counter keeps apart the
// tests of one run, so they do not meet on one semaphore. Process 812 gets
// webhostbuffer-test-812-1 first.
QString uniqueKey()
{
    static int counter = 0;
    return QString("webhostbuffer-test-%1-%2").arg(getpid()).arg(++counter);
}

// Puts a size straight into the first eight bytes, width before height, in the machine's own byte
// order. It goes around paint(), which turns down sizes that do not fit, so a test can plant a
// header paint() would not write. It takes no semaphore, and the mapping must hold at least eight
// bytes.
void writeHeader(MemoryMappedFile& buffer, qint32 width, qint32 height)
{
    const qint32 header[2] = {width, height};
    memcpy(buffer.data(), header, sizeof header);
}

// Each capacity is the product cut down to a whole number: the float is about 1.29999995, so 400
// gives 519.99998 and then 519. Rounding the product itself to a float would give 520, as floats
// of that size are about 0.00006 apart. Zero and negative requests give 0.
TEST(MemoryMappedFileTest, CapacityHasThirtyPercentHeadroomInSinglePrecision)
{
    struct Case
    {
        int requested;
        int capacity;
    };
    // The float 1.3 lies just below 1.3.
    const Case cases[] = {{400, 519}, {300, 389}, {500, 649}, {520, 675}, {600, 779}, {10, 12}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(c.capacity, MemoryMappedFile::capacityFor(c.requested));
    }
    // The file size is cut once, after multiplying: 400 x 300 x 4 x 1.69 falls just short of
    // 811200, so 811199, and eight header bytes make 811207. The mapping starts from capacities
    // already cut, which gives the smaller 807572.
    EXPECT_EQ(811207u, MemoryMappedFile::fileSizeFor(400, 300));
    EXPECT_EQ(519u * 389u * 4u + 8u, MemoryMappedFile::mappedSizeFor(519, 389));
    // What the plug-in maps never exceeds the file.
    for (int w : {1, 7, 400, 520, 1919, 2560}) {
        for (int h : {1, 3, 300, 1079, 1600}) {
            // Touching a mapped page that lies wholly past the end of its file raises SIGBUS, so
            // the mapped size has to stay within the file size for small and odd sizes too.
            const quint64 mapped = MemoryMappedFile::mappedSizeFor(MemoryMappedFile::capacityFor(w),
                                                                   MemoryMappedFile::capacityFor(h));
            EXPECT_LE(mapped, MemoryMappedFile::fileSizeFor(w, h)) << w << "x" << h;
        }
    }
}

TEST(MemoryMappedFileTest, AttachingRemovesTheNameAndBothSidesShareThePixels)
{
    QSystemSemaphore semaphore(uniqueKey(), 1, QSystemSemaphore::Create);
    const std::unique_ptr<MemoryMappedFile> created(
        MemoryMappedFile::mapMemory(MemoryMappedFile::fileSizeFor(400, 300)));
    ASSERT_TRUE(created->data());
    const QString name = created->name();
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("WebkitBuffer"));
    EXPECT_EQ(QDir::cleanPath(QDir::tempPath()), QFileInfo(name).absolutePath());
    EXPECT_EQ(811207u, created->size());
    EXPECT_EQ(811207, QFileInfo(name).size());

    ASSERT_TRUE(created->paint(semaphore, QSize(400, 300), [](QImage& pixels) { pixels.fill(0x80FF0000); }));
    // Attaching takes the capacities, not the page size of 400 x 300, so the mapping has room for
    // the page to grow.
    const std::unique_ptr<MemoryMappedFile> attached(
        MemoryMappedFile::mapMemory(name, MemoryMappedFile::mappedSizeFor(519, 389)));
    ASSERT_TRUE(attached->data());
    EXPECT_EQ(807572u, attached->size());
    // Unlinking takes away just the name: the file's storage lives on while either side has it
    // mapped.
    EXPECT_FALSE(QFile::exists(name));

    QImage image = attached->readImage(semaphore);
    ASSERT_EQ(QSize(400, 300), image.size());
    // The last pixel ends at byte 8 + 400 x 300 x 4, so a match here shows that the far end of the
    // page arrived as well.
    EXPECT_EQ(0x80FF0000u, image.pixel(399, 299));
    // A smaller page in the same buffer: the header says how much.
    ASSERT_TRUE(created->paint(semaphore, QSize(20, 10), [](QImage& pixels) { pixels.fill(0xFF0000FF); }));
    image = attached->readImage(semaphore);
    ASSERT_EQ(QSize(20, 10), image.size());
    EXPECT_EQ(0xFF0000FFu, image.pixel(19, 9));
    // The copy stays when the buffer changes again.
    ASSERT_TRUE(created->paint(semaphore, QSize(20, 10), [](QImage& pixels) { pixels.fill(0); }));
    EXPECT_EQ(0xFF0000FFu, image.pixel(0, 0));
}

TEST(MemoryMappedFileTest, APageLargerThanTheBufferIsNotPainted)
{
    QSystemSemaphore semaphore(uniqueKey(), 1, QSystemSemaphore::Create);
    const std::unique_ptr<MemoryMappedFile> created(MemoryMappedFile::mapMemory(MemoryMappedFile::fileSizeFor(4, 4)));
    bool drawn = false;
    // A page of 100 x 100 needs 40000 bytes of pixels, far more than this buffer has. The size is
    // checked before the callback runs, so drawn stays false. The width of -1 needs a check of its
    // own, as a product of -4 would pass a test against an upper limit.
    EXPECT_FALSE(created->paint(semaphore, QSize(100, 100), [&drawn](QImage&) { drawn = true; }));
    EXPECT_FALSE(created->paint(semaphore, QSize(-1, 4), [&drawn](QImage&) { drawn = true; }));
    EXPECT_FALSE(drawn);
}

TEST(MemoryMappedFileTest, TheRenderersFileGoesWithItsBuffer)
{
    QString name;
    {
        // Nobody attaches here, so the name is still there when the creating side is destroyed,
        // and its destructor has to remove the file.
        const std::unique_ptr<MemoryMappedFile> created(MemoryMappedFile::mapMemory(64));
        name = created->name();
        ASSERT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

// Files the peer could name instead of its buffer.
TEST(MemoryMappedFileTest, OnlyTheRenderersOwnBufferIsAttachedAndUnlinked)
{
    const QString temp = QDir::tempPath();
    const QString tag = QString::number(getpid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const auto makeFile = [](const QString& path, qint64 size) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
    };
    // It has a buffer's name and is large enough for the 1024 bytes asked for below, so its place
    // is the one thing wrong with it. The other files likewise differ from a real buffer in one
    // respect each.
    const QString precious = elsewhere.path() + "/WebkitBuffer.precious";
    makeFile(precious, 4096);
    const QString link = temp + "/WebkitBuffer.link" + tag;
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(precious, link));
    const QString shortFile = temp + "/WebkitBuffer.short" + tag;
    makeFile(shortFile, 100);
    const QString otherStem = temp + "/Lesson" + tag;
    makeFile(otherStem, 4096);
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang this case. A leftover of the same name has to go first, because mkfifo fails if the
    // path exists.
    const QString fifo = temp + "/WebkitBuffer.fifo" + tag;
    QFile::remove(fifo);
    ASSERT_EQ(0, mkfifo(fifo.toUtf8().constData(), 0600));
    const QString folder = temp + "/WebkitBuffer.folder" + tag;
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case
    {
        const char* what;
        // The path handed to mapMemory(), and next to it the path that must still be there after
        // the refusal. The survivor is empty where there was no file to begin with.
        QString name;
        QString survivor;
    };
    const Case cases[] = {
        {"outside the temporary folder", precious, precious},
        {"climbing out of it",
         temp + "/" + QFileInfo(folder).fileName() + "/../" + QDir(temp).relativeFilePath(precious), precious},
        {"a relative name", "WebkitBuffer.precious", precious},
        {"a link", link, link},
        {"shorter than the mapping", shortFile, shortFile},
        {"not a buffer's name", otherStem, otherStem},
        {"a pipe", fifo, fifo},
        {"a folder", folder, folder},
        {"missing", temp + "/WebkitBuffer.missing" + tag, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<MemoryMappedFile> attached(MemoryMappedFile::mapMemory(c.name, 1024));
        // A refusal still returns an object, with null data and size 0, so callers test data() and
        // not the pointer.
        EXPECT_EQ(nullptr, attached->data());
        EXPECT_EQ(0u, attached->size());
        if (!c.survivor.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.survivor).exists() || QFileInfo(c.survivor).isSymLink());
        }
    }
    EXPECT_TRUE(QFile::exists(precious));
    QFile::remove(link);
    QFile::remove(shortFile);
    QFile::remove(otherStem);
    QFile::remove(fifo);
    QDir().rmdir(folder);
}

// The mapping holds exactly 100 pixels, 408 bytes with the header, so 10 x 10 and 100 x 1 just fit
// while 101 x 1 is four bytes too long.
TEST(MemoryMappedFileTest, AHeaderTheMappingCannotHoldGivesNoImage)
{
    QSystemSemaphore semaphore(uniqueKey(), 1, QSystemSemaphore::Create);
    const std::unique_ptr<MemoryMappedFile> created(MemoryMappedFile::mapMemory(8 + 4 * 10 * 10));
    const std::unique_ptr<MemoryMappedFile> attached(MemoryMappedFile::mapMemory(created->name(), 8 + 4 * 10 * 10));
    ASSERT_TRUE(attached->data());
    struct Case
    {
        qint32 width;
        qint32 height;
        bool image;
    };
    // Some sizes look harmless once multiplied: -10 x -10 is 100 pixels, and in 32 bits 65536 x
    // 65536 wraps to 0, 0x7FFFFFFF squared wraps to 1, and 0x40000000 x 4 bytes wraps to 0.
    const Case cases[] = {
        {10, 10, true},  {100, 1, true},   {0, 0, false},   {0, 10, false},     {-1, -1, false},
        {10, 11, false}, {101, 1, false},  {-10, -10, false}, {65536, 65536, false}, {0x7FFFFFFF, 0x7FFFFFFF, false},
        {0x40000000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        writeHeader(*created, c.width, c.height);
        const QImage image = attached->readImage(semaphore);
        EXPECT_EQ(c.image, !image.isNull());
        if (c.image) {
            EXPECT_EQ(QSize(c.width, c.height), image.size());
        }
    }
}

// The renderer's side in a process of its own.
class BufferPeer
{
public:
    // The peer gets the semaphore's key and the page size as arguments. Its error output goes to
    // the test's own, while its standard output stays readable here as the channel for answers.
    BufferPeer(const QString& key, const QSize& size)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(BUFFER_PEER, {key, QString::number(size.width()), QString::number(size.height())});
        m_process.waitForStarted(5000);
    }
    ~BufferPeer()
    {
        tell("quit");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // Loops because a wake-up may bring just part of a line. Each wait ends after five seconds,
    // and the result is then empty or incomplete, so a silent peer fails the comparison instead of
    // hanging the test.
    QString line()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void tell(const char* command) { m_process.write(QByteArray(command) + "\n"); }
    QString ask(const char* command)
    {
        tell(command);
        return line();
    }

private:
    QProcess m_process;
};

TEST(MemoryMappedFileTest, PixelsPassBetweenTwoProcessesUnderTheSemaphore)
{
    const QString key = uniqueKey();
    QSystemSemaphore semaphore(key, 1, QSystemSemaphore::Create);
    BufferPeer renderer(key, QSize(400, 300));
    // The name comes unasked and must be read before the first ask(), or each answer would be
    // taken for the one before it.
    const QString announced = renderer.line();
    ASSERT_TRUE(announced.startsWith("name "));
    const QString name = announced.mid(5);
    ASSERT_EQ("painted", renderer.ask("paint ff336699"));

    const std::unique_ptr<MemoryMappedFile> attached(
        MemoryMappedFile::mapMemory(name, MemoryMappedFile::mappedSizeFor(519, 389)));
    ASSERT_TRUE(attached->data());
    EXPECT_FALSE(QFile::exists(name));
    QImage image = attached->readImage(semaphore);
    ASSERT_EQ(QSize(400, 300), image.size());
    EXPECT_EQ(0xFF336699u, image.pixel(200, 150));

    // With the name gone, both still see the same pixels.
    ASSERT_EQ("painted", renderer.ask("paint 7f00ff00"));
    EXPECT_EQ(0x7F00FF00u, attached->readImage(semaphore).pixel(0, 0));

    // While the renderer holds the semaphore, the plug-in's read waits.
    ASSERT_EQ("held", renderer.ask("hold"));
    std::atomic<bool> done(false);
    QImage waited;
    std::thread reader([&] {
        waited = attached->readImage(semaphore);
        done = true;
    });
    // The thread gets 300 ms to reach the semaphore. If the read did not wait, done would be true
    // by then.
    usleep(300 * 1000);
    EXPECT_FALSE(done);
    ASSERT_EQ("released", renderer.ask("release"));
    // The join also orders the thread's write to waited before the read of it below.
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(QSize(400, 300), waited.size());
}

} // namespace
