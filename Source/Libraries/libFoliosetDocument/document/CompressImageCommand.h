// Whether pictures should be replaced by copies of lower resolution when
// they are inserted and when a document is saved: the tests of image files
// and objects, the stored preferences and the user's question, and the
// strategies that give the size limits per kind of object.
#pragma once

#include <utility>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "SDTypes.h"
#include "ComPtr.h"
#include "ICommandUiDelegate.h"
#include "orvelfileutils.h"

class IAnnotation4Base;
class ITempFileManager;

// The objects a picture belongs to. Order matters, as the type of the first element selects the
// strategy; elements may be null.
typedef CAtlArray<CComPtr<IAnnotation4Base>> CAnnotationPtrArray;

namespace OrvelOptimizeImage {

// A reduction strategy: the box an image must exceed in both dimensions.
class CImageOptimization
{
public:
    CImageOptimization(bool compressible, const CAtlString& source);
    // Only width and height of the rectangle are compared. Overrides must keep it constant for a
    // strategy, since it is fetched anew for each test.
    virtual RectF getResizingRect() const;
    virtual ~CImageOptimization();
    virtual bool IsResolutionReductionRequired(unsigned width, unsigned height) const = 0;
    // Opens the source and its limits; writes nothing and fails.
    virtual HRESULT OptimizeImage(const COrvelFilePath& target);

    bool IsCompressible() const { return m_bCompressible; }
    const CAtlString& GetSourcePath() const { return m_strSourcePath; }
    // "ResolutionReductionFactor", read once.
    static int getCompressionFactor();

protected:
    // Shared by the strategies, which differ in their box and not in the comparison.
    bool ExceedsResizingRect(unsigned width, unsigned height) const;

private:
    // Set once by whoever creates the strategy; the size tests do not consult it.
    bool m_bCompressible;
    CAtlString m_strSourcePath;
};

// For objects that are neither pen, shape nor table, and for files without an object. It keeps the
// base class's box and so sets no lower limit.
class CDefaultImageOptimization : public CImageOptimization
{
public:
    CDefaultImageOptimization(bool compressible, const CAtlString& source);
    bool IsResolutionReductionRequired(unsigned width, unsigned height) const override;
};

// For creative pens, whose pictures count as too large once both sides are above 25 pixels.
class CCustomCreativePenImageOptimization : public CImageOptimization
{
public:
    explicit CCustomCreativePenImageOptimization(const CAtlString& source);
    RectF getResizingRect() const override;
    bool IsResolutionReductionRequired(unsigned width, unsigned height) const override;
};

// For shapes and tables, with a box of 800 by 600 pixels.
class CFillToolImageOptimization : public CImageOptimization
{
public:
    CFillToolImageOptimization(bool compressible, const CAtlString& source);
    RectF getResizingRect() const override;
    bool IsResolutionReductionRequired(unsigned width, unsigned height) const override;
};

} // namespace OrvelOptimizeImage

namespace OrvelCompressImage {

// The numbers are stored in the user's preferences, so a renumbering would change the meaning of
// choices already remembered.
enum enumCompressionPreferenceOptions { ASK_USER = 0, NEVER_REDUCE = 1, ALWAYS_REDUCE = 2 };

// The questions; each clears nothing and answers false when cancelled. The
// pair is (reduce, remember the choice).
class ICompressImageCommandUiDelegate
{
public:
    virtual ~ICompressImageCommandUiDelegate() {}
    virtual bool AskReduceResolutionOnEdit(std::pair<bool, bool>& answer) = 0;
    virtual bool AskReduceResolutionOnInsert(std::pair<bool, bool>& answer) = 0;
};

// The tests and the batch reduction are static and ask nothing; an instance is needed only for the
// two handlers, which may put a question to the user.
class CCompressImageCommand
{
public:
    explicit CCompressImageCommand(const ICommandUiDelegate* delegate);
    virtual ~CCompressImageCommand();

    // Appends to outFiles and does not clear it, so the caller should pass an empty array to tell
    // a refusal from a result.
    virtual bool HandleEditImageCompressionCommand(const COrvelFilePathArray& files, COrvelFilePathArray& outFiles,
                                                   CAnnotationPtrArray& objects);
    // The objects select the strategy and whether a question is due; they are not changed.
    virtual bool HandleInsertImageCompressionCommand(const COrvelFilePathArray& files, COrvelFilePathArray& outFiles,
                                                     CAnnotationPtrArray& objects);

    // Asks no question and ignores the stored preference, so the caller decides beforehand whether
    // to reduce.
    static void CompressAllImages(CAtlArray<COrvelFilePath>& files, CAnnotationPtrArray& objects);
    static bool IsOptimizationRequired(const CAnnotationPtrArray& objects);
    static bool IsOptimizationRequired(const COrvelFilePathArray& files);
    static bool IsImageOptimizable(const CAnnotationPtrArray& objects, const COrvelFilePath& file);
    // Tests the picture stored under the first argument's path; the list in the second supplies
    // the type that picks the strategy.
    static bool IsImageOptimizable(const CComPtr<IAnnotation4Base>& object, const CAnnotationPtrArray& objects);
    static bool IsResolutionReductionRequired(const CAnnotationPtrArray& objects, const COrvelFilePath& file);
    static boost::shared_ptr<OrvelOptimizeImage::CImageOptimization>
    CreateImageOptimzationStrategy(const CAnnotationPtrArray& objects, bool compressible, const COrvelFilePath& file);
    static bool ImageIsCompressible(const COrvelFilePath& file);
    static bool ImageIsCompressible(const CComPtr<IAnnotation4Base>& object);
    static bool IsCompressibleImageType(const COrvelFilePath& file);
    static bool IsCompressibleImageType(const CComPtr<IAnnotation4Base>& object);
    static bool IsAnimatedGif(const COrvelFilePath& file);
    static bool IsAnimatedGif(const CComPtr<IAnnotation4Base>& object);
    // Despite a place among the tests of animation it checks only bytes per frame, and a GIF with
    // a single frame can pass.
    static bool IsAnimatedGIFCompressible(const COrvelFilePath& file);
    static bool IsImageFileExceedsUpperThreshold(const COrvelFilePath& file);
    static void IsPopUpDialogAllowedForAnn(const CAnnotationPtrArray& objects, unsigned long typeMask, bool* allowed);
    // The manager may be null; the path stored in the object is used then.
    static COrvelFilePath GetManagedFilePath(CComPtr<IAnnotation4Base> object, ITempFileManager* manager);
    // Changes the path it is given and creates the destination folder if it does not exist, but
    // moves no file.
    static void GetModifiedPathForImageCompression(COrvelFilePath& file);
    static enumCompressionPreferenceOptions getResolutionStrategyPreference();
    static void setResolutionStrategyPreference(enumCompressionPreferenceOptions value);
    static void getTempImageDirectoryPath(CAtlString& path);
    static void DeleteTempImageFolder();
    static bool IsImageCaptured();
    static void SetImageCaptured(bool captured);

    // Empty until a path has been rewritten; it then names the "images" folder itself, not its
    // parent.
    static CAtlString m_strTempImageDirectoryPath;
    // Set ahead of an insert by SetImageCaptured and cleared by the insert that uses it.
    static bool m_bIsImageCaptured;
    static const CAtlString IMAGE_FOLDER;

private:
    // Not owned, so the delegate must outlive the command; null when it cannot ask these
    // questions.
    ICompressImageCommandUiDelegate* m_pUiDelegate;
};

} // namespace OrvelCompressImage
