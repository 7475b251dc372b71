/*
 * Checks how pictures are chosen for reduction when they are inserted or saved: by file size, by
 * pixel dimensions, by the type of the first object, and by a stored preference or the user's
 * answer. The tests make files and images of exact sizes in a temporary folder and hand them, with
 * arrays of objects, to the command's static checks or to a command that holds a scripted
 * delegate. The preference, the captured flag and the temporary folder path outlive a single
 * command, so the fixture redirects or resets what it can and tests set the preference before
 * relying on it. The reduction itself writes no file here, so the sources are expected back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include "CompressImageCommand.h"
#include "DocumentTestSupport.h"

using namespace OrvelCompressImage;
using namespace OrvelOptimizeImage;

namespace {

// Plays the user: both questions end in Ask, which counts the call and hands out a prepared reply.
// In the pair, the first value says whether to reduce and the second whether to remember that, so
// {false, true} turns the preference into NEVER_REDUCE and {false, false} leaves it at ASK_USER.
class CAnsweringDelegate : public ICommandUiDelegate, public ICompressImageCommandUiDelegate
{
public:
    bool AskReduceResolutionOnEdit(std::pair<bool, bool>& answer) override { return Ask(answer); }
    bool AskReduceResolutionOnInsert(std::pair<bool, bool>& answer) override { return Ask(answer); }

    // False acts as cancelling the question, which makes the insert command return false.
    bool proceed = true;
    std::pair<bool, bool> reply{false, false};
    int asked = 0;

private:
    bool Ask(std::pair<bool, bool>& answer)
    {
        // Counted before the reply is given, so a cancelled question counts as well.
        ++asked;
        answer = reply;
        return proceed;
    }
};

class CompressImageCommandTest : public ::testing::Test
{
protected:
    CompressImageCommandTest()
    {
        EnsureDocumentTestEnvironment();
        // Preferences go to a private folder, never the user's own.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            // Setting the path affects only QSettings objects made later, so it has to happen
            // before the command first reads a preference. Both scopes are moved because a value
            // absent from the user scope is looked up in the system scope.
            QSettings::setPath(format, QSettings::UserScope, dir.path() + "/user");
            QSettings::setPath(format, QSettings::SystemScope, dir.path() + "/system");
        }
        // The flag is static and would otherwise carry over from an earlier test.
        CCompressImageCommand::SetImageCaptured(false);
    }

    // The file has an exact length but no picture data, so checks on it can depend only on its
    // name and its size.
    COrvelFilePath File(const QString& name, qint64 size)
    {
        QFile file(dir.path() + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.resize(size);
        return COrvelFilePath(CAtlString(file.fileName()));
    }

    // Writes a real image whose dimensions can be read back. Qt picks the format from the
    // extension in the name.
    COrvelFilePath Picture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(dir.path() + "/" + name);
        return COrvelFilePath(CAtlString(dir.path() + "/" + name));
    }

    // A negative number adds a null pointer to the array, for the case of a picture that comes
    // without an object.
    static CAnnotationPtrArray Objects(std::initializer_list<int> types)
    {
        CAnnotationPtrArray objects;
        for (int type : types) {
            if (type < 0)
                objects.Add(CComPtr<IAnnotation4Base>());
            else
                objects.Add(AsBase(MakeObject(static_cast<ANNOTATION_TYPE>(type))));
        }
        return objects;
    }

    QTemporaryDir dir;
};

TEST_F(CompressImageCommandTest, OnlyLargeFilesOfPictureTypesAreCompressible)
{
    // The limit of 1310720 bytes, 1.25 MiB, is itself not compressible; one byte more is. The
    // extension is compared without regard to case, and a file that does not exist gives false.
    EXPECT_FALSE(CCompressImageCommand::ImageIsCompressible(File("a.jpg", 1310720)));
    EXPECT_TRUE(CCompressImageCommand::ImageIsCompressible(File("b.JPG", 1310721)));
    EXPECT_TRUE(CCompressImageCommand::ImageIsCompressible(File("c.tif", 1310721)));
    EXPECT_FALSE(CCompressImageCommand::ImageIsCompressible(File("d.txt", 2000000)));
    EXPECT_FALSE(CCompressImageCommand::ImageIsCompressible(COrvelFilePath(CAtlString(dir.path() + "/none.jpg"))));
}

TEST_F(CompressImageCommandTest, TheUpperThresholdIsFiveMebibytesOrFiveThousandPixels)
{
    // This limit includes its own value, unlike the one for compressible files: 5242880 bytes
    // already exceed it, and so does a width of 5000. The small images show that dimensions count
    // on their own, whatever the file size.
    EXPECT_TRUE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(File("big.jpg", 5242880)));
    EXPECT_FALSE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(File("small.jpg", 5242879)));
    EXPECT_TRUE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(Picture("wide.png", 5000, 4)));
    EXPECT_FALSE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(Picture("narrow.png", 4999, 4)));
    EXPECT_FALSE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(Picture("tall.png", 4, 4999)));
    EXPECT_FALSE(CCompressImageCommand::IsImageFileExceedsUpperThreshold(COrvelFilePath()));
}

TEST_F(CompressImageCommandTest, StrategiesFollowTheFirstObjectAndNeedBothDimensionsLarger)
{
    struct Case {
        std::initializer_list<int> types;
        unsigned width;
        unsigned height;
        bool required;
    } const cases[] = {
        {{3}, 900, 500, false}, {{3}, 801, 601, true}, {{15}, 800, 601, false},
        {{10}, 26, 26, true},   {{10}, 26, 25, false}, {{1}, 1, 1, true},
        {{}, 1, 1, true},       {{-1}, 0, 0, true},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<CImageOptimization> strategy =
            CCompressImageCommand::CreateImageOptimzationStrategy(Objects(c.types), true, COrvelFilePath(L"/x.png"));
        ASSERT_TRUE(strategy != nullptr);
        EXPECT_EQ(strategy->IsResolutionReductionRequired(c.width, c.height), c.required)
            << c.width << "x" << c.height;
        // Each strategy reports failure from the reduction itself; the tests of the save and
        // insert paths build on this.
        EXPECT_EQ(strategy->OptimizeImage(COrvelFilePath(L"/tmp/never.jpg")), E_FAIL);
    }
    // An empty source path is not compressible, whatever strategy the object leads to.
    EXPECT_FALSE(CCompressImageCommand::CreateImageOptimzationStrategy(Objects({10}), true, COrvelFilePath())
                     ->IsCompressible());
}

TEST_F(CompressImageCommandTest, FilesAreMeasuredForTheStrategyOfTheFirstObject)
{
    // The same limits as for the strategies, but with the dimensions read from the file.
    EXPECT_FALSE(CCompressImageCommand::IsResolutionReductionRequired(Objects({3}), Picture("wide.png", 900, 500)));
    EXPECT_TRUE(CCompressImageCommand::IsResolutionReductionRequired(Objects({3}), Picture("big.png", 801, 601)));
    EXPECT_TRUE(CCompressImageCommand::IsImageOptimizable(Objects({-1}), Picture("any.png", 2, 2)));
    EXPECT_FALSE(CCompressImageCommand::IsImageOptimizable(Objects({-1}), File("notes.txt", 2000000)));

    // The save path keeps every file while the reduction writes nothing.
    CAtlArray<COrvelFilePath> files;
    files.Add(File("large.jpg", 1400000));
    files.Add(Picture("small.png", 3, 3));
    // Kept before the call, because the array is passed in a form that allows its entries to be
    // replaced.
    const CAtlString first = files[0].GetFilePathString();
    CAnnotationPtrArray objects = Objects({-1});
    EXPECT_TRUE(CCompressImageCommand::IsOptimizationRequired(static_cast<const COrvelFilePathArray&>(files)));
    CCompressImageCommand::CompressAllImages(files, objects);
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_EQ(files[0].GetFilePathString(), first);
    EXPECT_TRUE(files[0].FileExists());
}

TEST_F(CompressImageCommandTest, PreferencesDecideWhetherTheInsertPathAsks)
{
    const COrvelFilePath picture = Picture("p.png", 20, 20);
    COrvelFilePathArray files;
    files.Add(picture);
    CAnnotationPtrArray objects = Objects({1});
    CAnsweringDelegate delegate;
    CCompressImageCommand command(&delegate);
    COrvelFilePathArray out;

    // A fixed preference decides without a question. The false result is thus no sign of
    // cancelling: NEVER_REDUCE and ALWAYS_REDUCE both return it here.
    CCompressImageCommand::setResolutionStrategyPreference(NEVER_REDUCE);
    EXPECT_FALSE(command.HandleInsertImageCompressionCommand(files, out, objects));
    EXPECT_EQ(delegate.asked, 0);

    CCompressImageCommand::setResolutionStrategyPreference(ALWAYS_REDUCE);
    EXPECT_FALSE(command.HandleInsertImageCompressionCommand(files, out, objects));
    EXPECT_EQ(delegate.asked, 0);
    // The reduction writes nothing, so the source comes back unchanged.
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_EQ(out[0].GetFilePathString(), picture.GetFilePathString());
    EXPECT_TRUE(picture.FileExists());

    CCompressImageCommand::setResolutionStrategyPreference(ASK_USER);
    delegate.reply = {true, true};
    command.HandleInsertImageCompressionCommand(files, out, objects);
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(CCompressImageCommand::getResolutionStrategyPreference(), ALWAYS_REDUCE);

    // Set again before each new reply, because a remembered answer has replaced ASK_USER and no
    // question would follow.
    CCompressImageCommand::setResolutionStrategyPreference(ASK_USER);
    delegate.reply = {false, true};
    EXPECT_TRUE(command.HandleInsertImageCompressionCommand(files, out, objects));
    EXPECT_EQ(CCompressImageCommand::getResolutionStrategyPreference(), NEVER_REDUCE);

    CCompressImageCommand::setResolutionStrategyPreference(ASK_USER);
    delegate.reply = {false, false};
    EXPECT_TRUE(command.HandleInsertImageCompressionCommand(files, out, objects));
    EXPECT_EQ(CCompressImageCommand::getResolutionStrategyPreference(), ASK_USER);

    // The preference is still ASK_USER from the step above, so the question is put and then
    // cancelled.
    delegate.proceed = false;
    EXPECT_FALSE(command.HandleInsertImageCompressionCommand(files, out, objects));

    // Without a delegate nobody can be asked.
    CCompressImageCommand silent(nullptr);
    EXPECT_FALSE(silent.HandleInsertImageCompressionCommand(files, out, objects));
}

TEST_F(CompressImageCommandTest, OnlyCreativePenStrokesNeverAsk)
{
    COrvelFilePathArray files;
    files.Add(Picture("p.png", 20, 20));
    COrvelFilePathArray out;
    CAnsweringDelegate delegate;
    CCompressImageCommand command(&delegate);
    CCompressImageCommand::setResolutionStrategyPreference(ASK_USER);

    CAnnotationPtrArray pens = Objects({10, 10});
    command.HandleInsertImageCompressionCommand(files, out, pens);
    EXPECT_EQ(delegate.asked, 0);

    // A single object of another type is enough to bring the question back. The count was still 0,
    // so the 1 comes from this call.
    CAnnotationPtrArray mixed = Objects({10, 1});
    command.HandleInsertImageCompressionCommand(files, out, mixed);
    EXPECT_EQ(delegate.asked, 1);

    // Starts as true so that a false afterwards must have been written by the call.
    bool allowed = true;
    CCompressImageCommand::IsPopUpDialogAllowedForAnn(Objects({0, 2, 8, 10}), 10, &allowed);
    EXPECT_FALSE(allowed);
}

TEST_F(CompressImageCommandTest, TheTemporaryImageFolderIsRemovedOnlyWhenNamedImages)
{
    // The last folder in the path is not named "images", so nothing is deleted.
    QDir().mkpath(dir.path() + "/doc/other");
    CCompressImageCommand::m_strTempImageDirectoryPath = CAtlString(dir.path() + "/doc/other");
    CCompressImageCommand::DeleteTempImageFolder();
    EXPECT_TRUE(QDir(dir.path() + "/doc/other").exists());

    // Here the last folder matches, and its parent "doc2" goes with it.
    QDir().mkpath(dir.path() + "/doc2/images");
    CCompressImageCommand::m_strTempImageDirectoryPath = CAtlString(dir.path() + "/doc2/images");
    CCompressImageCommand::DeleteTempImageFolder();
    EXPECT_FALSE(QDir(dir.path() + "/doc2").exists());
    // The path is static; it is cleared so that later tests do not start with a folder that is
    // gone.
    CCompressImageCommand::m_strTempImageDirectoryPath.Empty();
}

} // namespace
