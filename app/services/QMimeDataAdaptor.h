// The converter of outside data reads one paste or drop through this
// adaptor over a QMimeData. A caller makes it on its own stack for one
// conversion; it owns nothing. fromMyself says whether the data may be
// taken as the program's own copy or drag: only then are objects and page
// templates taken from their XML rather than from the files the data names.
#pragma once

#include "ICrossPlatformClipboard.h"
#include "WinBase.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QMimeData;
class QWidget;

class QMimeDataAdaptor : public ICrossPlatformClipboard
{
public:
    // The data must outlive the adaptor.
    QMimeDataAdaptor(const QMimeData* data, bool fromMyself);

    bool HasFiles() override;
    HRESULT CopyFilesToFolder(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& files) override;
    bool HasAnnotationXMLFromMyself() override;
    HRESULT GetAnnotationXMLFromMyself(CAtlStringA& xml) override;
    bool HasSrcFilePathOfOwnAnns() override { return false; }
    HRESULT GetSrcFilePathOfOwnAnns(CAtlString&) override { return S_FALSE; }
    bool HasSrcPageIDOfOwnAnns() override { return false; }
    HRESULT GetSrcPageIDOfOwnAnns(CAtlString&) override { return S_FALSE; }
    bool HasTagIDsOfAnns() override { return false; }
    HRESULT GetTagIDsOfAnns(std::map<CAtlString, CAtlString>&) override { return S_FALSE; }
    bool HasPageXMLFromMyself() override;
    HRESULT GetPageXMLFromMyself(CAtlStringA& xml) override;
    bool HasPositionedGalleryItems() override { return false; }
    HRESULT GetPositionedGalleryItems(CAtlStringA&) override { return S_OK; }
    bool HasTableHTML() override { return false; }
    HRESULT GetHTML(CAtlStringA&) override { return S_OK; }
    bool HasDownloadUrl() override;
    HRESULT GetDownloadUrl(CAtlString& address) override;
    void Release() override {}
    void AttachTempFileManager(const boost::shared_ptr<ITempFileManager>&) override {}
    // Equations, tables and RTF are not offered on this platform.
    bool HasEquations() override { return false; }
    bool CreateEquations(CAnnotationArray&) override { return false; }
    bool HasOldEquation() override { return false; }
    bool CreateOldEquations(CAnnotationArray&) override { return false; }
    bool CreateTableFromRTF(CAnnotationArray&) override { return false; }
    bool CreateTableFromHTML(CAnnotationArray&) override { return false; }
    bool CreateAnnotationsFromRTF(CAnnotationArray&) override { return false; }
    bool HasPointerIDXMLFromMyself() override { return false; }
    // The mouse.
    POINTER_ID GetPointerIDFromMyself() override { return 0; }

    // Why a file is left out: no room for its copy, not there (gone, or a
    // link to nothing), there but not readable, no file but a pipe or a
    // device, or copied but of no use to the one that took the copies.
    static constexpr HRESULT kNoRoom = STG_E_MEDIUMFULL;
    static constexpr HRESULT kNotThere = STG_E_FILENOTFOUND;
    static constexpr HRESULT kUnreadable = STG_E_WRITEFAULT;
    static constexpr HRESULT kNotAFile = STG_E_INVALIDFUNCTION;
    static constexpr HRESULT kNothingMade = E_FAIL;
    // Where the files were to go; the message's words follow it.
    enum class Destination { Lesson, Gallery };

    // The named files that the last CopyFilesToFolder could not copy (also
    // those not there to be copied), in the order of the data; the others
    // were copied, and it answered success when any was.
    const CAtlArray<COrvelFilePath>& FilesLeftOut() const { return m_leftOut; }
    // Copies the last CopyFilesToFolder made (or files made from them in
    // their folder) that the taker could make nothing of: each is left out
    // for that cause, named as the file of the data it came from.
    void LeaveOutCopies(const CAtlArray<COrvelFilePath>& copies, HRESULT cause);
    // The message that names them and says why, one sentence per cause,
    // empty when none was left out. TellFilesLeftOut shows it as a warning
    // over parent once the event being handled (a drop) has returned.
    QString FilesLeftOutText(Destination where = Destination::Lesson) const;
    void TellFilesLeftOut(QWidget* parent) const;

private:
    // Steps of CopyFilesToFolder: the named files and folders (the first
    // failed copy's cause, S_OK when all went), then the program's own
    // objects and page, then text, then an image.
    HRESULT copyNamedFiles(const CAtlArray<COrvelFilePath>& named, const COrvelDirectoryPath& folder,
                           CAtlArray<COrvelFilePath>& out);
    void copyOwnObjectsAndPage(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out);
    HRESULT saveTextObjects(const CAtlArray<CAtlString>& webAddresses, const COrvelDirectoryPath& folder,
                            CAtlArray<COrvelFilePath>& out);
    HRESULT saveImage(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out);

    void leaveOut(const COrvelFilePath& file, HRESULT cause);
    void putLeftOutInDropOrder();
    // The file of the data a copy came from; the copy itself when it came
    // from none.
    COrvelFilePath sourceOfCopy(const COrvelFilePath& copy) const;

    const QMimeData* m_data;
    bool m_fromMyself;
    CAtlArray<COrvelFilePath> m_leftOut;
    // Why each of them was left out, one of the causes above.
    std::vector<HRESULT> m_leftOutCauses;
    // The files the data names, in its order, and each copy made of them
    // with the file it was made from.
    QStringList m_dropped;
    std::vector<std::pair<QString, QString>> m_copies;
};
