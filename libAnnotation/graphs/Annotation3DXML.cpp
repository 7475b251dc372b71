// The 3D model object's group element, its properties and the model's files
// in the working folder.
#include "Annotation3D.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <tinyxml.h>

#include "AnnProp.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "Label.h"
#include "TextSpans.h"
#include "ITempFileManager.h"
#include "MathUtilities.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

// The engine pool can be null: ReadChildren then keeps only the tokens and matrix it reads, and
// StoreProperty refuses to run.
IObject3DPool* Object3DPoolOfAnnotation3D();

namespace {

// Declared on both the collada and the image element, since each carries its own xlink:href and
// the prefix must be in scope there.
const char kXLink[] = "http://www.w3.org/1999/xlink";

QString ToQString(const CAtlString& text)
{
    // Passing the length spares a search for the terminator and keeps the text whole even if it
    // contains a null character.
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

CAtlString FromQString(const QString& text)
{
    // The temporary std::wstring lives until the end of the full expression, long enough for
    // CAtlString to copy the characters.
    return CAtlString(text.toStdWString().c_str());
}

// Gives the form of the object token used for the snapshot's file name and for the "replaces" and
// "xml:id" attributes: "a.b" becomes "ab". The folder under collada/ keeps the token with its
// dots.
CAtlString WithoutDots(const CAtlString& text)
{
    CAtlString copy(text);
    copy.Remove(L'.');
    return copy;
}

// A relative name made only of plain segments: no root, no '\', no "..",
// and no control characters (a file cannot write them back).
bool IsPlainRelative(const QString& name)
{
    // Empty passes because a model file may lie directly in its object's folder. Callers that need
    // a real name must test for emptiness themselves.
    if (name.isEmpty())
        return true;
    // The colon test also stops drive prefixes such as "C:". Only '/' is accepted as a separator,
    // so the split below sees every segment.
    if (name.startsWith('/') || name.contains('\\') || name.contains(':'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // Only a whole segment counts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const QString& segment : name.split('/'))
        if (segment == "..")
            return false;
    return true;
}

} // namespace

// Tokens and names from a file or the engine reach the working folder only
// when they stay inside it.
static bool IsTokenInsideWorkingFolder(ITempFileManager* folder, const CAtlString& token)
{
    const QString text = ToQString(token);
    if (folder == nullptr || text.isEmpty() || !IsPlainRelative(text))
        return false;
    // The empty token yields the working folder itself. Both paths go through cleanPath so that
    // they use the same separators and have no trailing slash before they are compared.
    const QString root = QDir::cleanPath(ToQString(folder->CreateAbsoluteFilePathFromToken(CAtlString()).GetFilePathString()));
    const QString path = QDir::cleanPath(ToQString(folder->CreateAbsoluteFilePathFromToken(token).GetFilePathString()));
    // The added slash makes the match end on a folder boundary. With root "/work", "/work2/x" does
    // not pass, and neither does a token that resolves to "/work" itself.
    return path.startsWith(root + "/");
}

// Takes the object's folder name out of a model link: "collada/abc/model.dae" gives "abc". A link
// with no further slash after the prefix, such as "collada/model.dae", gives an empty token.
CAtlString CoAnnotation3D::QueryColladaObjectToken(const CAtlString& href)
{
    CAtlString copy(href);
    copy.Replace(L"collada/", L"");
    const int slash = copy.Find(L'/');
    return slash < 0 ? CAtlString() : copy.Left(slash);
}

// Expects a bare list of nine numbers, so "rotate(" and ")" must be stripped first; values needs
// room for nine floats.
bool CoAnnotation3D::ReadMatrix(const char* text, float* values)
{
    return CMathUtilities::StringToFloats(text, values, 9);
}

// Reads the "rotate(...)" form that SaveToXML writes. Text without the opening or closing mark, or
// without readable numbers, changes nothing and is not an error.
void CoAnnotation3D::ReadTransformation(const CAtlStringA& text)
{
    const int open = text.Find("rotate(");
    if (open < 0)
        return;
    const int close = text.Find(')', open);
    if (close < 0)
        return;
    // "rotate(" is 7 characters long. With open at 0 and the bracket at 24, Mid(7, 17) returns
    // just the numbers.
    const CAtlStringA inner = text.Mid(open + 7, close - open - 7);
    float values[9];
    if (!ReadMatrix(inner.GetString(), values))
        return;
    // The copy is kept even when there is no engine object, so SaveToXML can write the rotation
    // back.
    std::copy(values, values + 9, m_storedMatrix);
    m_bHasStoredMatrix = true;
    if (m_object3D) {
        m_object3D->SetRotationMatrix(values);
        m_object3D->ApplyRotationMatrix(false);
    }
}

HRESULT CoAnnotation3D::ReadImage(TiXmlElement* image)
{
    CAtlString href;
    // A link that leads outside the working folder empties the token but does not fail the load. A
    // missing link leaves the token as it was.
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNodeW(image, "xlink:href", href)))
        m_strSnapshotToken = IsTokenInsideWorkingFolder(m_pTempFileManager, href) ? href : CAtlString();
    float x = 0, y = 0, width = 0, height = 0;
    HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(image, "x", &x);
    if (SUCCEEDED(hr))
        hr = CXMLElementReader::GetFloatAttributeFromNode(image, "y", &y);
    if (SUCCEEDED(hr))
        hr = CXMLElementReader::GetFloatAttributeFromNode(image, "width", &width);
    if (SUCCEEDED(hr))
        hr = CXMLElementReader::GetFloatAttributeFromNode(image, "height", &height);
    if (FAILED(hr))
        return hr;
    // The file holds position and size, the base class takes edges: x 10 and width 200 give a
    // right edge of 210. SaveToXML does the reverse. The qualified call goes straight to the base
    // version, past any override.
    CAnnotationBase::put_RawPosition(x, y, x + width, y + height, true);
    return S_OK;
}

// Shared by LoadFromXML and ParseInfoFromXML. Without the engine it still records position,
// snapshot and model tokens, but creates no object and skips the rotation. Elements other than
// image and object3d are passed over.
HRESULT CoAnnotation3D::ReadChildren(TiXmlElement* element, bool withEngine)
{
    IObject3DPool* pool = withEngine ? Object3DPoolOfAnnotation3D() : nullptr;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CAtlStringA name;
        const HRESULT named = CXMLElementReader::GetNodeName(child, name);
        if (FAILED(named))
            return named;
        if (name == "image") {
            const HRESULT hr = ReadImage(child);
            if (FAILED(hr))
                return hr;
            continue;
        }
        if (name != "object3d")
            continue;
        for (TiXmlElement* collada = child->FirstChildElement("collada"); collada;
             collada = collada->NextSiblingElement("collada")) {
            CAtlStringA href;
            if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(collada, "xlink:href", href))) {
                const CAtlString token = MakeWideStringFromUTF8String(href);
                // Stricter than for the snapshot: a model link outside the working folder fails
                // the whole read, before either token is replaced.
                if (!IsTokenInsideWorkingFolder(m_pTempFileManager, token))
                    return E_INVALIDARG;
                m_strModelToken = token;
                m_strObjectToken = QueryColladaObjectToken(token);
                // With no pool the tokens stay set and the read goes on, which later lets
                // SaveToXML write the element without an engine object.
                if (pool != nullptr && m_pTempFileManager != nullptr) {
                    m_bLoadPending = true;
                    const COrvelFilePath path = m_pTempFileManager->CreateAbsoluteFilePathFromToken(token);
                    // m_object3D takes ownership of the new object and releases the one it held. A
                    // null result ends the load.
                    m_object3D.reset(pool->CreateObject3D(path, true, true));
                    if (!m_object3D)
                        return E_FAIL;
                    // Needs both the object just created and m_strObjectToken set above; it may
                    // also replace m_strModelToken with the name the engine reports.
                    Create3DResourceFolderSystem(false);
                }
            }
            if (!withEngine)
                continue;
            CAtlStringA transformation;
            // Must come after the object is created, because ReadTransformation applies the matrix
            // to m_object3D at once.
            if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(collada, "object_transformation3d",
                                                                      transformation)))
                ReadTransformation(transformation);
        }
    }
    return S_OK;
}

// The base class reads first, then the children, and the label last, once position and model are
// known. An error from either of the first two steps stops the load.
HRESULT CoAnnotation3D::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    const HRESULT base = CAnnotationBase::LoadFromXML(element);
    if (FAILED(base))
        return base;
    const HRESULT hr = ReadChildren(element, true);
    if (FAILED(hr))
        return hr;
    LoadLabelFromXML(element);
    return S_OK;
}

HRESULT CoAnnotation3D::ParseInfoFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    const HRESULT base = CAnnotationBase::ParseInfoFromXML(element);
    if (FAILED(base))
        return base;
    return ReadChildren(element, false);
}

// Writes the snapshot as a PNG in the staging area, then copies it into the working set, which
// supplies the token. m_strSnapshotToken changes only after both steps succeed.
void CoAnnotation3D::HandleCachedImageIntoWorkingFolder()
{
    if (!m_snapshot || m_pTempFileManager == nullptr)
        return;
    const QString staging = ToQString(m_pTempFileManager->GetStagingAreaPath());
    if (staging.isEmpty() || !QDir().mkpath(staging))
        return;
    const COrvelFilePath file = COrvelDirectoryPath::CreateTempFileNameInDirectory(
        COrvelDirectoryPath(FromQString(staging)), WithoutDots(m_strObjectToken), CAtlString(L".png"));
    _GUID encoder;
    if (OrvelDrawImageHelper::GetEncoderClsid(L"image/png", &encoder) < 0)
        return;
    // A snapshot that could not be written keeps the previous token, which
    // names a file the working folder has.
    if (FAILED(m_snapshot->Save(file.GetFilePathString(), &encoder)))
        return;
    CAtlString token;
    if (SUCCEEDED(m_pTempFileManager->CopyFileToWorkingSet(file, file.GetBaseFileName(), token)))
        m_strSnapshotToken = token;
}

// Writes a group holding the object3d element, the snapshot image and the label. Order matters:
// attributes must follow their own startElement before any child starts, and the link tag encloses
// the whole group.
HRESULT CoAnnotation3D::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // Without an engine object the element read from the file is written
    // back from what was kept of it.
    if (!m_object3D && m_strModelToken.IsEmpty())
        return E_FAIL;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "group");
    AddAttributes(mode, writer);
    writer->startElement("object3d");
    writer->startElement("collada");
    writer->WriteTextAttribute("xmlns:xlink", kXLink);
    // The same dotless token goes into "replaces" here and "xml:id" on the image below, so the two
    // values match. When it is empty both attributes are left out.
    const CAtlString token = WithoutDots(m_strObjectToken);
    if (!token.IsEmpty())
        writer->WriteTextAttributeW("replaces", token.GetString());
    float m[9];
    // The stored matrix is the fallback; a live engine object overwrites it with its current
    // rotation. With neither an object nor a matrix read earlier, no transformation is written.
    std::copy(m_storedMatrix, m_storedMatrix + 9, m);
    if (m_object3D)
        m_object3D->GetRotationMatrix(m);
    if (m_object3D || m_bHasStoredMatrix) {
        CAtlStringA text;
        text.Format("rotate(%f,%f,%f,%f,%f,%f,%f,%f,%f)", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
        writer->WriteTextAttribute("object_transformation3d", text.GetString());
    }
    writer->WriteTextAttributeW("xlink:href", m_strModelToken.GetString());
    writer->endElement("collada");
    writer->endElement("object3d");
    // Done before the image element is written, because its xlink:href must name the new snapshot.
    // Clearing the flag lets later saves reuse the token.
    if (m_bSnapshotToStore) {
        HandleCachedImageIntoWorkingFolder();
        m_bSnapshotToStore = false;
    }
    writer->startElement("image");
    writer->WriteTextAttribute("xmlns:xlink", kXLink);
    if (!token.IsEmpty())
        writer->WriteTextAttributeW("xml:id", token.GetString());
    if (!m_strSnapshotToken.IsEmpty())
        writer->WriteTextAttributeW("xlink:href", m_strSnapshotToken.GetString());
    float left = 0, top = 0, right = 0, bottom = 0;
    get_RawPosition(&left, &top, &right, &bottom);
    writer->WriteFloatAttribute("x", left);
    writer->WriteFloatAttribute("y", top);
    writer->WriteFloatAttribute("width", right - left);
    writer->WriteFloatAttribute("height", bottom - top);
    writer->endElement("image");
    SaveLabelToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// --- Model files -------------------------------------------------------------

CAtlString CoAnnotation3D::ResourceToken(const CAtlString& folder, const CAtlString& file) const
{
    CAtlString token = CAtlString(L"collada/") + m_strObjectToken + L"/" + folder;
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        token += L"/";
    return token + COrvelFilePath(file).GetFileName();
}

// Registers the files the engine lists for the model under collada/ and the object token, which
// must be set beforehand. The copy flag is handed on to the folder manager. Fails without an
// object, a token or a path list.
HRESULT CoAnnotation3D::Create3DResourceFolderSystem(bool copy)
{
    std::vector<CAtlString> folders, files;
    if (!m_object3D || m_strObjectToken.IsEmpty() || m_pTempFileManager == nullptr ||
        !IsPlainRelative(ToQString(m_strObjectToken)) || !m_object3D->GetPathList(folders, files))
        return E_FAIL;
    CAtlArray<CAtlString> folderArray, fileArray;
    // Folder and file at the same index belong together; the loop stops at the shorter list.
    for (size_t i = 0; i < folders.size() && i < files.size(); ++i) {
        CAtlString folder = folders[i];
        if (folder.Right(1) == L"/")
            folder = folder.Left(folder.GetLength() - 1);
        // An engine's folder name that leaves the model's folder is refused.
        if (!IsPlainRelative(ToQString(folder)) ||
            !IsTokenInsideWorkingFolder(m_pTempFileManager, ResourceToken(folder, files[i])))
            return E_INVALIDARG;
        folderArray.Add(folder);
        // The file with a 3D extension is the model itself, the others are its resources. If
        // several qualify, the last one becomes the model token.
        if (CFileManipulator::Has3DFileExtString(files[i], true))
            m_strModelToken = ResourceToken(folder, files[i]);
        fileArray.Add(files[i]);
    }
    return m_pTempFileManager->AddDeepLevelSubFoldersAndFiles(CAtlString(L"collada"), m_strObjectToken, folderArray,
                                                              fileArray, copy);
}

// Appends to out without clearing it. Unlike Create3DResourceFolderSystem, it skips an entry that
// leaves the working folder, or that the manager does not find, and goes on with the rest.
void CoAnnotation3D::Query3DResourceFiles(COrvelFilePathArray& out)
{
    std::vector<CAtlString> folders, files;
    if (!m_object3D || m_strObjectToken.IsEmpty() || m_pTempFileManager == nullptr ||
        !m_object3D->GetPathList(folders, files))
        return;
    for (size_t i = 0; i < folders.size() && i < files.size(); ++i) {
        const CAtlString token = ResourceToken(folders[i], files[i]);
        if (!IsTokenInsideWorkingFolder(m_pTempFileManager, token))
            continue;
        COrvelFilePath path;
        if (m_pTempFileManager->Query3DResourceFileByToken(token, path))
            out.Add(path);
    }
}

// Loads the source, then takes one of two routes: a model that reports a path is registered
// without copying, otherwise it is stored under the annotation's GUID and its files are copied.
// The pool must exist, which StoreProperty checks before calling.
HRESULT CoAnnotation3D::ImportModel(const CAtlString& source)
{
    IObject3DPool* pool = Object3DPoolOfAnnotation3D();
    m_bLoadPending = false;
    // The previous object is released even when the new one cannot be created.
    m_object3D.reset(pool->CreateObject3D(COrvelFilePath(source), false, false));
    if (!m_object3D || m_pTempFileManager == nullptr)
        return E_FAIL;
    const QString root =
        QDir::cleanPath(ToQString(m_pTempFileManager->CreateAbsoluteFilePathFromToken(CAtlString()).GetFilePathString()));
    if (const char* modelPath = m_object3D->GetModelPath()) {
        QString path = QString::fromUtf8(modelPath);
        // cleanPath gives root forward slashes, so the engine's path needs them too or the prefix
        // would not match.
        path.replace('\\', '/');
        const QString prefix = root + "/collada/";
        if (path.startsWith(prefix))
            m_strObjectToken = FromQString(path.mid(prefix.size()).section('/', 0, 0));
        return Create3DResourceFolderSystem(false);
    }
    std::vector<CAtlString> folders, files;
    if (!m_object3D->GetPathList(folders, files))
        return E_FAIL;
    // Looks for the first file with a 3D extension and stores the model once under that name; the
    // break keeps further matches from being stored.
    for (size_t i = 0; i < files.size() && i < folders.size(); ++i) {
        if (!CFileManipulator::Has3DFileExtString(files[i], true))
            continue;
        CAtlString folder = folders[i];
        if (folder.Right(1) == L"/")
            folder = folder.Left(folder.GetLength() - 1);
        if (!IsPlainRelative(ToQString(folder)))
            return E_INVALIDARG;
        // The GUID becomes a folder name, so it must be plain and, as IsPlainRelative accepts
        // empty text, tested for that as well.
        const QString guid = ToQString(m_strGUID);
        if (!IsPlainRelative(guid) || guid.isEmpty())
            return E_FAIL;
        QString destination = root + "/collada/" + guid;
        if (!QDir().mkpath(destination))
            return E_FAIL;
        // Set only after the folder exists, so a failed mkpath leaves the old token, and before
        // the final call, which builds its names from it.
        m_strObjectToken = m_strGUID;
        if (!folder.IsEmpty())
            destination += "/" + ToQString(folder);
        destination += "/" + ToQString(COrvelFilePath(files[i]).GetFileName());
        pool->StoreObject3D(m_object3D.get(), COrvelFilePath(FromQString(destination)));
        break;
    }
    return Create3DResourceFolderSystem(true);
}

// --- Properties --------------------------------------------------------------

HRESULT CoAnnotation3D::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->GetPropertyID();
    CStringProp* text = dynamic_cast<CStringProp*>(property);
    CStringArrayProp* list = dynamic_cast<CStringArrayProp*>(property);
    switch (int(id)) {
    case 28: {
        // A selected label with text answers for its own font. In other cases the caller gets the
        // default below, and S_OK even if the property is not a font property.
        if (m_object3D) {
            if (I3DLabelNode* node = m_object3D->GetSelectedLabel()) {
                CLabel* label = dynamic_cast<CLabel*>(node->GetRenderer());
                if (label && label->IsTextContent())
                    return label->GetContent()->GetProperty(property);
            }
        }
        if (CFontInfoProp* font = dynamic_cast<CFontInfoProp*>(property)) {
            CFontInfo info(L"Times New Roman", 0, 20.0f, false, false, false, 0);
            info.m_dwValidFields = 0xA8000000;
            font->SetValue(info);
        }
        return S_OK;
    }
    case 37:
        if (text == nullptr || m_strSnapshotToken.IsEmpty())
            return E_NOTIMPL;
        // 37 returns the snapshot's token, 38 the full path for the same token. Both report
        // E_NOTIMPL while there is no snapshot.
        text->m_value = m_strSnapshotToken;
        return S_OK;
    case 38:
        if (text == nullptr || m_strSnapshotToken.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        text->m_value = m_pTempFileManager->GetPathNameForToken(m_strSnapshotToken).GetFilePathString();
        return S_OK;
    case 79:
    case 80: {
        CLongProp* size = dynamic_cast<CLongProp*>(property);
        boost::shared_ptr<SDImage> image;
        if (m_pTempFileManager != nullptr)
            image = m_pTempFileManager->GetImage(m_strSnapshotToken);
        if (size == nullptr || !image)
            return E_NOTIMPL;
        // 79 asks for the width and 80 for the height, both in one case because they need the same
        // image.
        size->m_value = LONG(id == 79 ? image->GetWidth() : image->GetHeight());
        return S_OK;
    }
    case 156:
        if (text == nullptr)
            return E_NOTIMPL;
        // Only the last part of the token is returned: "collada/abc/model.dae" gives "model.dae".
        text->m_value = COrvelFilePath(m_strModelToken).GetFileName();
        return S_OK;
    case 160:
        if (text == nullptr || m_strObjectToken.IsEmpty())
            return E_NOTIMPL;
        text->m_value = m_strObjectToken;
        return S_OK;
    case 161:
        if (list == nullptr || list->m_value == nullptr)
            return E_NOTIMPL;
        // The label files are appended only when the proxy XML did not supply the list.
        if (!LoadLabelResourceFromProxyXML(*list->m_value))
            AppendLabelFiles(38, *list->m_value);
        return S_OK;
    case 162: {
        std::vector<CAtlString> folders, files;
        if (list == nullptr || list->m_value == nullptr || !m_object3D || m_strObjectToken.IsEmpty())
            return E_FAIL;
        if (!m_object3D->GetPathList(folders, files))
            return E_FAIL;
        // Adds one token per listed model file, built as in Query3DResourceFiles, then the label
        // files. Existing entries in the caller's list stay.
        for (size_t i = 0; i < folders.size() && i < files.size(); ++i)
            list->m_value->Add(ResourceToken(folders[i], files[i]));
        AppendLabelFiles(37, *list->m_value);
        return S_OK;
    }
    case 165:
    case 166: {
        if (text == nullptr)
            return E_NOTIMPL;
        const float* m = id == 165 ? m_beginMatrix : m_endMatrix;
        CAtlStringA value;
        // Nine comma-separated numbers without the "rotate(...)" wrapper used in the file.
        value.Format("%f,%f,%f,%f,%f,%f,%f,%f,%f", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
        text->m_value = MakeWideStringFromUTF8String(value);
        return S_OK;
    }
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CoAnnotation3D::StoreProperty(const CAnnProp& property)
{
    // Without the engine pool every property is refused, including those the base class would
    // handle.
    if (Object3DPoolOfAnnotation3D() == nullptr)
        return E_FAIL;
    const CStringProp* text = dynamic_cast<const CStringProp*>(&property);
    switch (int(property.GetPropertyID())) {
    case 159:
        return text != nullptr ? ImportModel(text->m_value) : E_INVALIDARG;
    case 160:
        if (text == nullptr)
            return E_INVALIDARG;
        // Changes only the token. No files are moved and m_strModelToken keeps its value until
        // Create3DResourceFolderSystem runs again.
        m_strObjectToken = text->m_value;
        return S_OK;
    case 167: {
        float values[9];
        if (text == nullptr || !m_object3D ||
            !ReadMatrix(MakeUTF8StringFromUnicodeString(text->m_value).GetString(), values))
            return E_FAIL;
        // Takes the bare number list, not the "rotate(...)" form. m_storedMatrix need not follow,
        // because SaveToXML asks the live object for its rotation first.
        m_object3D->SetRotationMatrix(values);
        m_object3D->ApplyRotationMatrix(true);
        m_bDirty = true;
        return S_OK;
    }
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}
