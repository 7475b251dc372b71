// The toolbar layout as the settings folder holds it, and the toolbar
// buttons dragged between toolbars: the first byte chooses, even for the
// layout file (the rest is the file, read as the toolbar starts), odd for
// a button's drag data (the rest is its XML text). What was read must
// write and read back, and once written read back as the same text, so
// that a layout or a dragged button never changes by being saved again;
// nothing else may be opened.
#include "FuzzSupport.h"
#include "LessonFuzz.h"

#include "OvlDocumentModel.h"
#include "orvelfileutils.h"

#include <QString>

#include <string>

namespace {

std::string temporary;

COrvelFilePath PathOf(const std::string& text)
{
    return COrvelFilePath(CAtlString(QString::fromStdString(text).toStdWString().c_str()));
}

void ReadLayout(const uint8_t* data, size_t size)
{
    const std::string path = temporary + "/toolbar.xml";
    const std::string saved = temporary + "/toolbar-saved.xml";
    FuzzSupport::WriteFile(path, data, size);
    OvlDocumentModel layout;
    if (layout.InitializeFromFile(PathOf(path))) {
        FuzzSupport::Check(layout.SaveToFile(PathOf(saved)), "a read layout could not be saved");
        OvlDocumentModel back;
        FuzzSupport::Check(back.InitializeFromFile(PathOf(saved)), "a saved layout does not read back");
        FuzzSupport::Check(back.SaveToFile(PathOf(saved)), "a read layout could not be saved");
        OvlDocumentModel again;
        FuzzSupport::Check(again.InitializeFromFile(PathOf(saved)) &&
                               again.GetXmlElementString() == back.GetXmlElementString(),
                           "a saved layout reads back otherwise");
    }
    FuzzSupport::RemoveTree(path);
    FuzzSupport::RemoveTree(saved);
}

void ReadDragData(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const boost::shared_ptr<OvlObjectModel> model =
        OvlObjectModel::CreateOvlObject(CAtlStringA(text.substr(0, text.find('\0')).c_str()));
    if (!model)
        return;
    // Texts lose what XML cannot hold on the first write only: from then on
    // a button reads back as it was written.
    const boost::shared_ptr<OvlObjectModel> back = OvlObjectModel::CreateOvlObject(model->GetXmlElementString());
    FuzzSupport::Check(back != nullptr, "a written button does not read back");
    const CAtlStringA written = back->GetXmlElementString();
    const boost::shared_ptr<OvlObjectModel> again = OvlObjectModel::CreateOvlObject(written);
    FuzzSupport::Check(again && again->GetXmlElementString() == written, "a written button reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-toolbarlayout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (128u << 10))
        return 0;
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    if (data[0] % 2 == 0)
        ReadLayout(data + 1, size - 1);
    else
        ReadDragData(data + 1, size - 1);
    return 0;
}
