// A drop onto a folder of the gallery's folder tree, as another program or
// the desktop brings it: the first byte chooses the form and the second the
// kind of file, the rest is the content. Forms: a dropped file of a chosen
// kind, plain text, HTML, an image, rows of an item view (which this tree
// never started), and the content pane's mark over a dropped file. Whatever
// the drop holds, nothing outside the temporary folder is opened, no
// working folder stays behind, and rows of another view move nothing.
#include "FuzzSupport.h"

#include "ExternalDataFactory.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryPrompts.h"
#include "UnixWinEmul.h"
#include "GalleryState.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryTreeView.h"
#include "QMimeDataUtils.h"
#include "orvelfileutils.h"

#include <QByteArray>
#include <QDir>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string temporary;
std::string collection;
CGalleryManifest* manifest = nullptr;
CGalleryActivity* folder = nullptr;
OVGalleryItemModel* model = nullptr;
int run = 0;

CAtlString Wide(const std::string& text)
{
    return CAtlString(text.c_str());
}

void MakeCollection()
{
    collection = temporary + "/collection";
    QDir().mkpath(QString::fromStdString(collection));
    CGalleryManifest::CreateInstance(&manifest);
    manifest->SetXmlPath(Wide(collection + "/imsmanifest.xml").GetString());
    manifest->GetMetadata()->SetIdentifier(L"http://example.org/fuzz");
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    organization->GetMetadata()->SetIdentifier(L"org-fuzz");
    organization->SetManifest(manifest);
    manifest->GetOrganizations()->Add(organization);
    CGalleryActivity::CreateInstance(&folder);
    folder->GetMetadata()->SetIdentifier(L"folder-fuzz");
    folder->SetOrganization(organization);
    organization->GetActivities()->Add(folder);
    manifest->SaveChanges();
    g_pgmPersonalManifest = manifest;
    g_pgoMyContentOrganization = organization;
    g_pgaMyContentActivity = folder;
}

QMimeData* MakeDrop(uint8_t form, uint8_t kind, const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".galleryitem", ".png", ".gallery", ".folioset", ".txt",
                                             ".qvi",         ".jpg", ".url",     ".xyz"};
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    auto* drop = new QMimeData;
    switch (form % 6) {
    case 0:
    case 5: {
        const std::string file = temporary + "/dropped" + std::to_string(run) +
                                 extensions[kind % (sizeof extensions / sizeof extensions[0])];
        if (FuzzSupport::WriteFile(file, data, size))
            drop->setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        if (form % 6 == 5)
            drop->setData(MimeUtils::galleryDisplayWndFormat(), QByteArray());
        break;
    }
    case 1:
        drop->setText(QString::fromUtf8(bytes));
        break;
    case 2:
        drop->setHtml(QString::fromUtf8(bytes));
        break;
    case 3:
        drop->setData(QStringLiteral("image/png"), bytes);
        break;
    case 4:
        drop->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), bytes);
        break;
    }
    return drop;
}

// Empties the folder again so that runs do not pile up.
void ClearFolder()
{
    CAtlArray<CGalleryObject*> added;
    for (uint32_t i = 0; folder->GetFiles() && i < folder->GetFiles()->GetCount(); ++i)
        added.Add(folder->GetFiles()->GetAt(i));
    for (uint32_t i = 0; folder->GetActivities() && i < folder->GetActivities()->GetCount(); ++i)
        added.Add(folder->GetActivities()->GetAt(i));
    if (added.GetCount())
        CGallery::DeleteObjectsFromGallery(added);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    temporary = FuzzSupport::MakeTempFolder("fuzz-gallerydrop");
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("HOME", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temporary)));
    ExternalDataFactory::InstallDocumentServices();
    GalleryPrompts quiet;
    quiet.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
    quiet.showError = [](QWidget*, const QString&, const QString&) {};
    GalleryPrompts::install(quiet);
    // The file converter reports a missing converter program in a box of
    // its own; a modal box would stop the run.
    SetAfxMessageBoxHook([](QMessageBox&) {});
    MakeCollection();
    model = new OVGalleryItemModel;
    OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    ++run;
    const uint8_t form = data[0];
    {
        FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary}));
        std::unique_ptr<QMimeData> drop(MakeDrop(form, data[1], data + 2, size - 2));
        const uint32_t before = folder->GetFiles() ? folder->GetFiles()->GetCount() : 0;
        const bool answer = model->dropMimeData(drop.get(), Qt::CopyAction, -1, -1, model->index(0, 0));
        FuzzSupport::Check(!answer, "only a drag of this tree's own rows is answered true");
        if (form % 6 == 4)
            FuzzSupport::Check((folder->GetFiles() ? folder->GetFiles()->GetCount() : 0) == before,
                               "rows of another view added something");
        const QStringList left = QDir(QString::fromStdString(collection))
                                     .entryList(QStringList() << QStringLiteral("Temporary Gallery Files*"),
                                                QDir::AllEntries | QDir::Hidden);
        FuzzSupport::Check(left.isEmpty(), "a working folder was left behind");
        ClearFolder();
    }
    QDir place(QString::fromStdString(temporary));
    for (const QString& left : place.entryList(QStringList() << QStringLiteral("dropped*"), QDir::Files))
        place.remove(left);
    return 0;
}
