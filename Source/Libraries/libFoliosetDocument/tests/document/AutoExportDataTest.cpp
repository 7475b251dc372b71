// The auto-export settings and their file "settings.xml".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tinyxml.h>

#include "AutoExportData.h"
#include "HoldingChildTestSupport.h"
#include "LinuxFileLock.h"
#include "XMLHelper.h"

namespace {

// The whole text a saved file has before its root element, with no line break after it. Saved
// files are compared byte for byte, so a change in the writer's declaration breaks the comparisons
// in WrittenForms.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

class AutoExportDataTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    COrvelFilePath File(const QString& name) const { return COrvelFilePath(CAtlString(Path(name))); }

    // Gives the raw bytes of a save, so quoting, attribute order and spacing are all under test.
    // The file stays in the folder afterwards, and the round-trip tests load it from there.
    QByteArray Saved(CAutoExportData& data)
    {
        EXPECT_EQ(data.SaveToFile(File("settings.xml")), S_OK);
        QFile file(Path("settings.xml"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Uses a file name other than Saved's, so the two helpers never overwrite each other. The file
    // is closed before loading because QFile buffers its writes and the loader could otherwise see
    // an incomplete document.
    HRESULT Load(CAutoExportData& data, const QByteArray& element)
    {
        QFile file(Path("in.xml"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray(kDeclaration) + element);
        file.close();
        return data.LoadFromFile(File("in.xml"));
    }

    // Makes an empty file, closed again when the QFile goes out of scope. The lock tests need it
    // because a lock cannot be opened on a file that does not exist.
    void Touch(const QString& name) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
    }

    // A new folder for each test, deleted with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(AutoExportDataTest, WrittenForms)
{
    // Time 0 is written as "Off". With no path set, neither a path nor an imagewidth attribute
    // appears.
    CAutoExportData fresh;
    EXPECT_EQ(Saved(fresh), QByteArray(kDeclaration) + "<AutoExport time=\"Off\" type=\"None\"/>");

    // The width was never set here, so 800 is the default. Of the three complete files compared in
    // this test, the JPEG one alone carries it.
    CAutoExportData jpeg;
    jpeg.SetAutoExportTime(300000);
    jpeg.SetAutoExportType(AEXP_JPEG);
    jpeg.SetAutoExportPath(COrvelFilePath(L"/home/t/a & \"b\".jpg"));
    EXPECT_EQ(Saved(jpeg), QByteArray(kDeclaration) + "<AutoExport time=\"300000\" type=\"JPEG\" "
                                                      "path=\"/home/t/a &amp; &quot;b&quot;.jpg\" imagewidth=\"800\"/>");

    // Time -1 has a word of its own in the file, "OnPageChange", where other non-zero times are
    // written as digits.
    CAutoExportData pdf;
    pdf.SetAutoExportTime(-1);
    pdf.SetAutoExportType(AEXP_PDF);
    pdf.SetAutoExportPath(COrvelFilePath(L"/t/l.pdf"));
    EXPECT_EQ(Saved(pdf), QByteArray(kDeclaration) + "<AutoExport time=\"OnPageChange\" type=\"PDF\" path=\"/t/l.pdf\"/>");

    // Types written by name, the time-stamped PDF and unknown values as "None".
    const struct {
        AEXP_TYPE type;
        const char* text;
    } types[] = {{AEXP_HTML, "HTML"}, {AEXP_BMP, "BMP"},  {AEXP_TIMESTAMPED_PDF, "None"}, {AEXP_PNG, "PNG"},
                 {AEXP_GIF, "GIF"},   {AEXP_PPT, "PPT"},  {AEXP_DOCUMENT, "QVK"},        {42, "None"}};
    for (const auto& entry : types) {
        CAutoExportData data;
        data.SetAutoExportType(entry.type);
        // Both quotes are part of the searched text, so a longer or shorter type name would not
        // match by accident.
        EXPECT_TRUE(Saved(data).contains(QByteArray("type=\"") + entry.text + "\"")) << entry.type;
    }
}

// The setters return 1 for a change and 0 for none. Setting the time to 0 on a new object gives 0
// because that is already its value.
TEST_F(AutoExportDataTest, SettersTellWhetherTheValueChanged)
{
    CAutoExportData data;
    EXPECT_EQ(data.SetAutoExportType(AEXP_PDF), 1);
    EXPECT_EQ(data.SetAutoExportType(AEXP_PDF), 0);
    EXPECT_EQ(data.SetAutoExportTime(0), 0);
    EXPECT_EQ(data.SetAutoExportTime(60000), 1);
}

TEST_F(AutoExportDataTest, ReadingRules)
{
    // Case matters for the time words but not for type or element names. "Off" ends the reading at
    // once with type None and the width left at 640, while "off" is taken as a number, gives 0,
    // and reading goes on to HTML and the default width 800. " 60000ms" gives 60000. A type
    // without a path succeeds but switches the time to 0. E_FAIL sets the time to 0 and leaves
    // type and width alone; E_INVALIDARG leaves all three alone.
    const struct {
        const char* element;
        HRESULT result;
        int time;
        AEXP_TYPE type;
        LONG width;
    } cases[] = {
        // Starting from time 5, type GIF, width 640 each time.
        {"<AutoExport time=\"Off\" type=\"PDF\" path=\"/x\" imagewidth=\"1\"/>", S_OK, 0, AEXP_NONE, 640},
        {"<AutoExport time=\"OnPageChange\" type=\"pdf\" path=\"/x.pdf\"/>", S_OK, -1, AEXP_PDF, 800},
        {"<AutoExport time=\"off\" type=\"HTML\" path=\"/x\"/>", S_OK, 0, AEXP_HTML, 800},
        {"<AutoExport time=\" 60000ms\" type=\"JPEG\" path=\"/x\"/>", S_OK, 60000, AEXP_JPEG, 800},
        {"<AutoExport time=\"60000\" type=\"JPEG\" path=\"/x\" imagewidth=\"1024\"/>", S_OK, 60000, AEXP_JPEG, 1024},
        {"<AutoExport time=\"60000\" type=\"None\" path=\"/x\"/>", E_FAIL, 0, AEXP_GIF, 640},
        {"<AutoExport type=\"PDF\"/>", E_FAIL, 0, AEXP_GIF, 640},
        {"<AutoExport time=\"\" type=\"PDF\"/>", E_FAIL, 0, AEXP_GIF, 640},
        {"<AutoExport time=\"60000\" type=\"PNG\"/>", S_OK, 0, AEXP_PNG, 800},
        {"<autoexport time=\"60000\" type=\"QVK\" path=\"/x\"/>", S_OK, 60000, AEXP_DOCUMENT, 800},
        {"<Settings time=\"60000\" type=\"QVK\"/>", E_INVALIDARG, 5, AEXP_GIF, 640},
        {"<AutoExport", E_INVALIDARG, 5, AEXP_GIF, 640},
    };
    for (const auto& c : cases) {
        // The fields are set directly to values that are not defaults, so a row can tell a field
        // left alone (5, GIF, 640) from one that was reset (0, None, 800).
        CAutoExportData data;
        data.m_nAutoExportTime = 5;
        data.m_AutoExportType = AEXP_GIF;
        data.m_nAutoExportImageWidth = 640;
        EXPECT_EQ(Load(data, c.element), c.result) << c.element;
        EXPECT_EQ(data.m_nAutoExportTime, c.time) << c.element;
        EXPECT_EQ(data.m_AutoExportType, c.type) << c.element;
        EXPECT_EQ(data.m_nAutoExportImageWidth, c.width) << c.element;
    }
    CAutoExportData data;
    EXPECT_EQ(data.LoadFromXML(nullptr), E_INVALIDARG);
    EXPECT_EQ(data.LoadFromFile(File("absent.xml")), E_INVALIDARG);
}

TEST_F(AutoExportDataTest, TimeStampedPdfComesBackSwitchedOff)
{
    CAutoExportData saved;
    saved.SetAutoExportType(AEXP_TIMESTAMPED_PDF);
    saved.SetAutoExportTime(60000);
    saved.SetAutoExportPath(COrvelFilePath(L"/t/l.pdf"));
    const QByteArray text = Saved(saved);
    // The time is saved unchanged while the type becomes "None", and that pair is what the reader
    // refuses below.
    EXPECT_TRUE(text.contains("time=\"60000\" type=\"None\""));

    CAutoExportData read;
    // A type set beforehand shows that the failed load keeps it. Only the time is cleared, so
    // exporting is off even if a caller ignores the E_FAIL.
    read.SetAutoExportType(AEXP_PNG);
    EXPECT_EQ(read.LoadFromFile(File("settings.xml")), E_FAIL);
    EXPECT_EQ(read.m_AutoExportType, AEXP_PNG);
    EXPECT_EQ(read.m_nAutoExportTime, 0);
}

TEST_F(AutoExportDataTest, PathsRoundTripAndPathsFromFilesAreUnconfirmed)
{
    CAutoExportData saved;
    saved.SetAutoExportType(AEXP_PDF);
    saved.SetAutoExportTime(-1);
    // The path has characters that XML must escape and one outside ASCII, so both the escaping and
    // the encoding have to survive the round trip.
    saved.SetAutoExportPath(COrvelFilePath(L"/t/R&D \"x\" <\u00E9>.pdf"));
    EXPECT_TRUE(saved.IsAutoExportPathConfirmed());
    Saved(saved);

    CAutoExportData read;
    // An object that has no path yet counts as confirmed; loading one from a file is what
    // withdraws this.
    EXPECT_TRUE(read.IsAutoExportPathConfirmed());
    EXPECT_EQ(read.LoadFromFile(File("settings.xml")), S_OK);
    EXPECT_EQ(read.m_strAutoExportPath, CAtlString(L"/t/R&D \"x\" <\u00E9>.pdf"));
    EXPECT_FALSE(read.IsAutoExportPathConfirmed());
    read.ConfirmAutoExportPath();
    EXPECT_TRUE(read.IsAutoExportPathConfirmed());
    read.SetAutoExportPath(COrvelFilePath(L"/t/other.pdf"));
    EXPECT_TRUE(read.IsAutoExportPathConfirmed());
}

TEST_F(AutoExportDataTest, SavingReportsFailures)
{
    CAutoExportData data;
    EXPECT_TRUE(FAILED(data.SaveToFile(File("no/such/settings.xml"))));
    EXPECT_FALSE(QFile::exists(Path("no/such/settings.xml")));
    // Opening this Linux device succeeds but writing to it fails for lack of space, so this covers
    // errors that appear only once data is written.
    if (QFile::exists("/dev/full")) {
        EXPECT_TRUE(FAILED(data.SaveToFile(COrvelFilePath(L"/dev/full"))));
    }
}

// A child process holds the lock on the named files until told to stop.
class LockHolder : public CHoldingChild
{
public:
    // The paths are captured by value, so the child's function does not depend on the caller's
    // vector. One refused file makes the result false, though the loop still tries the rest.
    explicit LockHolder(const std::vector<std::string>& paths)
        : CHoldingChild([paths] {
              bool ok = true;
              for (const std::string& path : paths) {
                  // Held until the child ends.
                  boost::shared_ptr<IFileLock>* lock = new boost::shared_ptr<IFileLock>(CreateFileLock());
                  if (!(*lock)->Open(COrvelFilePath(CAtlString(path.c_str())), 33))
                      ok = false;
              }
              return ok;
          })
    {
        EXPECT_TRUE(Taken());
    }
};

TEST_F(AutoExportDataTest, WritablePathSkipsFilesLockedElsewhere)
{
    Touch("lesson.pdf");
    Touch("lesson(1).pdf");
    CAutoExportData data;
    data.SetAutoExportPath(File("lesson.pdf"));
    // Present files that nobody holds are taken themselves.
    EXPECT_EQ(data.GetWritableAutoExportPath().GetFilePathString(), CAtlString(Path("lesson.pdf")));
    {
        // Both "lesson.pdf" and "lesson(1).pdf" are held, so the next number is taken, placed
        // before the extension. The inner block ends this holder before the second case starts.
        LockHolder holder({Path("lesson.pdf").toStdString(), Path("lesson(1).pdf").toStdString()});
        EXPECT_EQ(data.GetWritableAutoExportPath().GetFilePathString(), CAtlString(Path("lesson(2).pdf")));
    }

    // A name without an extension gets the number at its end.
    Touch("lesson");
    CAutoExportData bare;
    bare.SetAutoExportPath(File("lesson"));
    LockHolder holder({Path("lesson").toStdString()});
    EXPECT_EQ(bare.GetWritableAutoExportPath().GetFilePathString(), CAtlString(Path("lesson(1)")));
}

TEST_F(AutoExportDataTest, AFolderOfTheImageExportsIsKeptAsItIs)
{
    // A folder cannot be locked like a file; it is written into, not replaced.
    ASSERT_TRUE(QDir().mkpath(Path("pictures")));
    CAutoExportData data;
    data.SetAutoExportPath(File("pictures"));
    EXPECT_EQ(data.GetWritableAutoExportPath().GetFilePathString(), CAtlString(Path("pictures")));
}

TEST_F(AutoExportDataTest, WithoutAPathNoCandidateIsMade)
{
    CAutoExportData data;
    EXPECT_TRUE(data.GetWritableAutoExportPath().IsEmptyPath());
}

TEST_F(AutoExportDataTest, AllCandidatesTakenGivesTheStoredPath)
{
    std::vector<std::string> names;
    Touch("a.png");
    names.push_back(Path("a.png").toStdString());
    // With the plain name this makes 50 held files, up to "a(49).png". "a(50).png" does not exist
    // and would be free, so getting the stored path back shows that the search ends before it. The
    // caller then receives a path that is still locked.
    for (int i = 1; i < 50; ++i) {
        const QString name = QString("a(%1).png").arg(i);
        Touch(name);
        names.push_back(Path(name).toStdString());
    }
    CAutoExportData data;
    data.SetAutoExportPath(File("a.png"));
    LockHolder holder(names);
    EXPECT_EQ(data.GetWritableAutoExportPath().GetFilePathString(), CAtlString(Path("a.png")));
}

TEST_F(AutoExportDataTest, FileLockBelongsToItsDescriptor)
{
    Touch("doc.folioset");
    boost::shared_ptr<IFileLock> lock = CreateFileLock();
    EXPECT_FALSE(CreateFileLock()->Open(File("absent"), 33));
    ASSERT_TRUE(lock->Open(File("doc.folioset"), 33));
    EXPECT_TRUE(lock->IsOpen());

    // A second lock of this process on the same file is refused, and
    // closing an unrelated descriptor of the file keeps the first lock.
    EXPECT_FALSE(CreateFileLock()->Open(File("doc.folioset"), 33));
    // Classic POSIX record locks vanish when the process closes any descriptor of the file. This
    // open and close would lose such a lock, and the child below would then get it.
    const int other = open(Path("doc.folioset").toUtf8().constData(), O_RDONLY);
    ASSERT_GE(other, 0);
    close(other);

    // The child leaves through _exit so that it runs neither the rest of the tests nor the
    // fixture's destructor, which would delete the parent's folder. Its exit code 0 means the lock
    // was refused.
    pid_t child = fork();
    if (child == 0)
        _exit(CreateFileLock()->Open(File("doc.folioset"), 33) ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took a held lock";

    // The first child has already been waited for, so the descriptor it inherited is closed too
    // and cannot keep the lock alive past this call.
    lock->Close();
    EXPECT_FALSE(lock->IsOpen());
    // The exit codes are the other way round here: 0 means the child got the lock.
    child = fork();
    if (child == 0)
        _exit(CreateFileLock()->Open(File("doc.folioset"), 33) ? 0 : 1);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock outlived Close";
}

} // namespace
