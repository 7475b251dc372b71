// The 3D model object's reader as a page file brings a model group: the
// bytes are read as the group element of a 3D model object on a working
// folder, without a 3D engine as in this program. Every token kept must
// name a place inside the working folder; what was read is written again,
// must parse and reads back with the same tokens; listing the label files
// brings nothing into the working folder. Nothing may be opened outside the
// temporary folder.
#include "FuzzSupport.h"

#include "AnnProp.h"
#include "Annotation3D.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "TempFileManager.h"
#include "XMLHelper.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;
std::string working;

bool Inside(const CAtlString& token)
{
    if (token.IsEmpty())
        return true;
    const QString path = QDir::cleanPath(QString::fromStdString(working) + "/" + QString::fromWCharArray(token.GetString(), token.GetLength()));
    return path.startsWith(QString::fromStdString(working) + "/");
}

CComPtr<CoAnnotation3D> Read(ITempFileManager* folder, const char* text, HRESULT& hr)
{
    CComPtr<CoAnnotation3D> model;
    model.Attach(new CoAnnotation3D(folder));
    TiXmlDocument document;
    document.Parse(text);
    hr = document.RootElement() ? model->LoadFromXML(document.RootElement()) : E_FAIL;
    return model;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-object3dxml");
    working = temporary + "/working";
    QDir().mkpath(QString::fromStdString(working));
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporary.c_str())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    boost::shared_ptr<ITempFileManager> folder(new CTempFileManager(
        nullptr, boost::shared_ptr<CAttachmentsController>(), COrvelDirectoryPath(CAtlString(working.c_str())),
        COrvelFilePath(), COrvelFilePath(), COrvelDirectoryPath()));
    const std::vector<std::string> before = FuzzSupport::ListTree(working);

    HRESULT hr = E_FAIL;
    CComPtr<CoAnnotation3D> model = Read(folder.get(), text.c_str(), hr);
    FuzzSupport::Check(Inside(model->ModelToken()) && Inside(model->SnapshotToken()),
                       "a token read from the file leaves the working folder");
    CAtlArray<CAtlString> files;
    CStringArrayProp list(PROPERTYID(161), &files);
    model->GetProperty(&list);
    FuzzSupport::Check(FuzzSupport::ListTree(working) == before, "listing label files changed the working folder");
    if (FAILED(hr))
        return 0;

    CAtlStringA written;
    if (FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(model.p, written, XSAVE_NORMAL)))
        return 0;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    FuzzSupport::Check(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, written.GetString())),
                       "a 3D model object writes XML that does not parse");
    HRESULT again = E_FAIL;
    CComPtr<CoAnnotation3D> second = Read(folder.get(), written.GetString(), again);
    FuzzSupport::Check(SUCCEEDED(again), "a 3D model object does not read what it wrote");
    FuzzSupport::Check(second->ModelToken().Compare(model->ModelToken()) == 0 &&
                           second->SnapshotToken().Compare(model->SnapshotToken()) == 0,
                       "a 3D model object reads back other tokens than it wrote");
    return 0;
}
