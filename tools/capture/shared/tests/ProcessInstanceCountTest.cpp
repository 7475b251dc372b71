// The count of running programs: dummy programs started under chosen
// command names (links to sleep) are counted by their first 14 characters.
#include "ProcessInstanceCount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <unistd.h>
#include <vector>

namespace
{

// Programs started under the given command names, stopped on destruction.
class DummyPrograms
{
public:
    DummyPrograms() { EXPECT_TRUE(m_dir.isValid()); }
    ~DummyPrograms()
    {
        for (auto& process : m_processes)
        {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    void Start(const QString& command)
    {
        const QString link = m_dir.path() + QLatin1Char('/') + command;
        if (!QFile::exists(link))
        {
            ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), link));
        }
        m_processes.emplace_back(new QProcess);
        m_processes.back()->start(link, {QStringLiteral("60")});
        ASSERT_TRUE(m_processes.back()->waitForStarted(5000));
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The kernel names a process after its program a moment after the start.
int CountWhenSettled(const char* name, int expected)
{
    QElapsedTimer timer;
    timer.start();
    int count = GetProcessInstanceCount(name);
    while (count != expected && timer.elapsed() < 5000)
    {
        QThread::msleep(20);
        count = GetProcessInstanceCount(name);
    }
    return count;
}

// A 14-character name of this test run, so that parallel runs and other
// programs never match it, nor any of its first ten characters: the
// process id comes first.
QByteArray UniqueStem()
{
    return QByteArray::number(static_cast<qlonglong>(getpid())).rightJustified(10, '0') + QByteArray("cntx");
}

} // namespace

TEST(ProcessInstanceCount, CountsEachRunningCopy)
{
    const QByteArray name = UniqueStem();
    EXPECT_EQ(0, GetProcessInstanceCount(name.constData()));
    DummyPrograms programs;
    programs.Start(QString::fromLatin1(name));
    EXPECT_EQ(1, CountWhenSettled(name.constData(), 1));
    programs.Start(QString::fromLatin1(name));
    EXPECT_EQ(2, CountWhenSettled(name.constData(), 2));
    EXPECT_EQ(2, GetProcessInstanceCount(CAtlString(name.constData())));
}

TEST(ProcessInstanceCount, LongNamesMatchByTheirFirstFourteenCharacters)
{
    const QByteArray stem = UniqueStem();
    DummyPrograms programs;
    programs.Start(QString::fromLatin1(stem + "AAAAAA"));
    programs.Start(QString::fromLatin1(stem + "BBBBBB"));
    // Two programs whose 20-character names share the first 14 count together.
    EXPECT_EQ(2, CountWhenSettled((stem + "AAAAAA").constData(), 2));
    EXPECT_EQ(2, GetProcessInstanceCount((stem + "BBBBBB").constData()));
    // A shorter name is used whole.
    EXPECT_EQ(0, GetProcessInstanceCount((stem.left(13) + "Z").constData()));
    EXPECT_EQ(2, GetProcessInstanceCount(stem.left(10).constData()));
}

TEST(ProcessInstanceCount, TheHeaderLineCountsLikeAnyOther)
{
    // "ps" prints "COMMAND" above the names.
    EXPECT_EQ(1, GetProcessInstanceCount("OMMAN"));
    // An empty name matches every line: this test program and the header.
    EXPECT_GE(GetProcessInstanceCount(""), 2);
}

TEST(ProcessInstanceCount, CountsCopiesOfTheCaptureToolByItsProcessName)
{
    // Whatever else runs under that name stays as it is during the test.
    const int before = GetProcessInstanceCount("Screen Snapper");
    DummyPrograms programs;
    programs.Start(QStringLiteral("Screen Snapper"));
    EXPECT_EQ(before + 1, CountWhenSettled("Screen Snapper", before + 1));
    programs.Start(QStringLiteral("Screen Snapper"));
    EXPECT_EQ(before + 2, CountWhenSettled("Screen Snapper", before + 2));
}
