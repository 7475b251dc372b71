#include "File.h"

#include "AnnotationRoutes.h"
#include "FOMInterface.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AtomicFileReplace.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryInstallation.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "ITempFileManager.h"
#include "RouteAnswers.h"
#include "headers.h"
#include "message.h"
#include "part.h"
#include "utf8utils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>

namespace v1_0_0 {

namespace {

const POINTER_ID kAllPointers = -1;

const wchar_t kNothingToUpload[] = L"No file to upload";
const wchar_t kNoContent[] = L"No Content";
const wchar_t kNoFileName[] = L"File is empty";
const wchar_t kNoToken[] = L"Missing 'token' data";
const wchar_t kEmptyTokenOrUrl[] = L"Empty token or url";
const wchar_t kNotDownloaded[] = L"Unable to download the file";
const wchar_t kNotUploaded[] = L"Unable to upload the file";
const wchar_t kNoSource[] = L"Must have 'url' or 'path'";
const wchar_t kNoFile[] = L"File does not exist";
const wchar_t kNoPage[] = L"Unable to get the current page";
const wchar_t kNotMade[] = L"Couldn't add annotation";
const wchar_t kNotPlaced[] = L"Unable to add annotation to page.";
const wchar_t kNoGuid[] = L"Unable to get the guid of the new annotation";

RouteStatus Fail(const wchar_t* text)
{
    return RouteStatus(500, CAtlString(text));
}

std::string Utf8(const Tallix::StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

CAtlString Wide(const std::string& utf8)
{
    return MakeWideStringFromUTF8String(CAtlStringA(utf8.c_str()));
}

std::string Utf8(const CAtlString& text)
{
    return std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(text)));
}

// Whether the part carries a content, and its bytes.
bool PartBytes(const Tallix::Part& part, std::string& bytes)
{
    if (!part.Content)
        return false;
    const Tallix::Content& content = *part.Content;
    int length = content.Bytes.Length;
    if (content.Length >= 0 && content.Length < length)
        length = content.Length;
    if (length > 0)
        bytes.assign(static_cast<const char*>(content.Bytes), static_cast<size_t>(length));
    else
        content.Text.toUTF8String(bytes);
    return true;
}

// The file name of a form field's disposition: the text between the
// quotes after the first "filename="; false when there is none.
bool DispositionFileName(const std::string& disposition, std::string& name)
{
    const size_t at = disposition.find("filename=\"");
    if (at == std::string::npos)
        return false;
    const size_t from = at + 10;
    const size_t end = disposition.find('"', from);
    if (end == std::string::npos)
        return false;
    name = disposition.substr(from, end - from);
    return true;
}

// Stops a fetch that grows past its size or outlives its time.
class LimitedFetch : public CGalleryInstallationMetaObserver
{
public:
    LimitedFetch(unsigned long most, int seconds)
        : m_most(most), m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(seconds))
    {
    }
    HRESULT OnProgress(unsigned long received, unsigned long, unsigned long, const wchar_t*) override
    {
        return received > m_most ? E_FAIL : S_OK;
    }
    bool ShouldStopTransfer() override { return std::chrono::steady_clock::now() > m_deadline; }

private:
    unsigned long m_most;
    std::chrono::steady_clock::time_point m_deadline;
};

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Resolved(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    const std::string text(real);
    std::free(real);
    return text;
}

float Offset(const json::jobject& query, const char* name)
{
    if (!query.hasProperty(name))
        return 0.0f;
    const json::jobject value = query[name];
    if (value.isNumeric())
        return static_cast<float>(value.doubleValue());
    return static_cast<float>(std::strtod(value.stringValue().c_str(), nullptr));
}

} // namespace

File::File(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/file/[id]/json"),
                  [this](const json::jobject& params, RouteData& data) { return GetFileInfo(params, data); },
                  kRouteJson);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/file/upload/"),
                  [this](const json::jobject& params, RouteData& data) { return UploadFile(params, data); },
                  kRouteRaw);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/file/add/[id]"),
                  [this](const json::jobject& params, RouteData& data) { return AddFile(params, data); },
                  kRouteJson);
}

bool File::canRoute()
{
    return true;
}

Tallix::StringBuffer File::Path()
{
    return Tallix::StringBuffer("/file/.*");
}

void File::SetDownloadLimits(unsigned long bytes, int seconds)
{
    m_mostBytes = bytes;
    m_mostSeconds = seconds;
}

std::string File::PlainFileName(const std::string& name)
{
    const size_t cut = name.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string plain;
    for (const char c : last) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f)
            plain += c;
    }
    if (plain == "." || plain == "..")
        return std::string();
    return plain;
}

COrvelFilePath File::CreateFilePath(Tallix::StringBuffer name)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    ITempFileManager* files = document ? document->GetTempFileManager() : nullptr;
    if (!files)
        return COrvelFilePath();
    const COrvelDirectoryPath staging(files->GetStagingAreaPath());
    if (staging.IsEmptyPath())
        return COrvelFilePath();
    if (!staging.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(staging);
    return staging.CreateFilePath(Wide(Utf8(name)));
}

COrvelFilePath File::GetFileFromToken(json::jobject params)
{
    const std::string token = params["id"].stringValue();
    if (token.empty())
        return COrvelFilePath();
    const auto found = m_uploads.find(UploadKey(params["_HOSTGUID"].stringValue(), token));
    return found == m_uploads.end() ? COrvelFilePath() : found->second;
}

void File::enter(const json::jobject& params, const std::string& token, const COrvelFilePath& file)
{
    m_uploads[UploadKey(params["_HOSTGUID"].stringValue(), token)] = file;
}

RouteStatus File::UploadFile(const json::jobject& params, RouteData& data)
{
    const boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    if (!message || !message->Request)
        return Fail(kNothingToUpload);
    if (message->Request->Parts.Count > 0)
        return UploadLocalFile(params, data);
    if (!GetRequestBody(message).empty())
        return UploadExternalFile(params, data);
    return Fail(kNothingToUpload);
}

RouteStatus File::UploadLocalFile(const json::jobject& params, RouteData& data)
{
    const boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    const Tallix::Part::Collection& parts = message->Request->Parts;
    std::string token;
    COrvelFilePath staged;
    for (int i = 0; i < parts.Count; ++i) {
        const boost::shared_ptr<Tallix::Part> part = parts[i];
        if (!part || !part->Headers.Contains(Tallix::Header::ContentDisposition))
            continue;
        const std::string disposition = Utf8(part->Headers[Tallix::Header::ContentDisposition]);
        std::string bytes;
        if (disposition.find("form-data; name=\"token") != std::string::npos) {
            if (!PartBytes(*part, bytes))
                return Fail(kNoContent);
            token = bytes.substr(0, bytes.find('\0'));
        } else if (disposition.find("form-data; name=\"file") != std::string::npos) {
            std::string given;
            // Only the last segment: the file stays in the staging area.
            const std::string name = DispositionFileName(disposition, given) ? PlainFileName(given) : std::string();
            if (name.empty())
                return Fail(kNoFileName);
            if (!PartBytes(*part, bytes))
                return Fail(kNoContent);
            staged = CreateFilePath(Tallix::StringBuffer(name.c_str()));
            if (staged.IsEmptyPath() ||
                !AtomicFileReplace::WriteFile(Utf8(staged.GetFilePathString()), bytes.data(), bytes.size()))
                return Fail(kNotUploaded);
        }
    }
    // A form without a token or a file stores nothing: that is no success.
    if (token.empty())
        return Fail(kNoToken);
    if (staged.IsEmptyPath() || !staged.FileExists())
        return Fail(kNothingToUpload);
    enter(params, token, staged);
    const std::string reply = "\"" + token + "\"";
    message->Response->Content.reset(
        new Tallix::Content(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size())));
    return RouteStatus(200, CAtlString());
}

RouteStatus File::UploadExternalFile(const json::jobject& params, RouteData& data)
{
    const json::jobject body = json::parse(GetRequestBody(data.getRawMessage()));
    const json::jobject token = body.hasProperty("token") ? body["token"] : json::jobject();
    if (token.isUndefined() || token.isNull())
        return Fail(kNoToken);
    const json::jobject url = body.hasProperty("url") ? body["url"] : json::jobject();
    if (!url.isUndefined() && !url.isNull()) {
        if (token.stringValue().empty() || url.stringValue().empty())
            return Fail(kEmptyTokenOrUrl);
        const std::string address = url.stringValue();
        const std::string name = PlainFileName(address);
        const COrvelFilePath target = name.empty() ? COrvelFilePath() : CreateFilePath(Tallix::StringBuffer(name.c_str()));
        if (target.IsEmptyPath() || !download(Wide(address), target))
            return Fail(kNotDownloaded);
        enter(params, token.stringValue(), target);
        return RouteStatus(200, CAtlString());
    }
    const json::jobject path = body.hasProperty("path") ? body["path"] : json::jobject();
    if (!path.isUndefined() && !path.isNull()) {
        COrvelFilePath target;
        if (!copyFromHostFolder(params["_HOSTGUID"].stringValue(), path.stringValue(), target))
            return Fail(kNotUploaded);
        enter(params, token.stringValue(), target);
        return RouteStatus(200, CAtlString());
    }
    return Fail(kNoSource);
}

bool File::copyFromHostFolder(const std::string& caller, const std::string& path, COrvelFilePath& target)
{
    // Only "widget:<host>/<file>" of the caller's own folder: a host must
    // not bring another host's files, or any other file, into the lesson.
    static const std::string prefix = "widget:";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = path.substr(prefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return false;
    const std::string host = rest.substr(0, slash);
    if (host.empty() || host != caller || host == kUnnamedHostId)
        return false;
    const COrvelDirectoryPath folder = GetHostPath(host, false, true);
    if (folder.IsEmptyPath())
        return false;
    const std::string root = Resolved(Utf8(folder.GetDirectoryPathString()));
    const std::string source = Resolved(Utf8(folder.GetDirectoryPathString()) + "/" + rest.substr(slash + 1));
    if (root.empty() || source.empty() || source.compare(0, root.size() + 1, root + "/") != 0 ||
        !IsRegularFile(source))
        return false;
    const std::string name = PlainFileName(source);
    if (name.empty())
        return false;
    target = CreateFilePath(Tallix::StringBuffer(name.c_str()));
    return !target.IsEmptyPath() && CFileManipulator::CopyFileTo(COrvelFilePath(Wide(source)), target, false);
}

bool File::download(const CAtlString& url, const COrvelFilePath& target)
{
    const QUrl address(QString::fromStdString(Utf8(url)));
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty())
        return false;
    std::atomic<bool> finished{false};
    HRESULT result = E_FAIL;
    const unsigned long most = m_mostBytes;
    const int seconds = m_mostSeconds;
    const CAtlString name = target.GetFileName();
    // The fetch runs on a thread of its own; the GUI thread keeps drawing
    // meanwhile, taking no input, as the request holds it.
    std::thread worker([&] {
        LimitedFetch limits(most, seconds);
        CAtlArray<CAtlString> none;
        result = CGalleryInstallation::Download(url, target, name.GetString(), &limits, nullptr, 0, none);
        finished = true;
    });
    QCoreApplication* application = QCoreApplication::instance();
    const bool onGuiThread = application && QThread::currentThread() == application->thread();
    while (!finished) {
        if (onGuiThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    if (SUCCEEDED(result) && target.GetFileSize() <= most)
        return true;
    if (target.FileExists())
        CFileManipulator::DeleteFile(target);
    return false;
}

RouteStatus File::GetFileInfo(const json::jobject& params, RouteData& data)
{
    const COrvelFilePath file = GetFileFromToken(params);
    if (file.IsEmptyPath() || !file.FileExists())
        return Fail(kNoFile);
    data.result = json::parse("{}");
    data.result["name"] = json::jobject(std::string(file.GetFileNameA().GetString()));
    data.result["extension"] = json::jobject(file.GetFileExtension());
    data.result["size"] = json::jobject(std::to_string(static_cast<unsigned long>(file.GetFileSize())));
    return RouteStatus(200, CAtlString());
}

RouteStatus File::AddFile(const json::jobject& params, RouteData& data)
{
    const COrvelFilePath file = GetFileFromToken(params);
    if (file.IsEmptyPath() || !file.FileExists())
        return Fail(kNoFile);
    const json::jobject query = params["_queryStringParams"];
    const float x = Offset(query, "x");
    const float y = Offset(query, "y");
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    ITempFileManager* files = document ? document->GetTempFileManager() : nullptr;
    const boost::shared_ptr<INotePageController> controller = FOMInterface::getCurrentPageControllerPtr();
    // Without a page the object would be made for nowhere.
    if (!files || !controller)
        return Fail(kNoPage);
    COrvelFilePathArray list;
    list.Add(file);
    CAnnotationArray made;
    files->CreateAnnotationsOnFilesInStagingArea(list, made);
    if (made.GetCount() == 0 || !made[0])
        return Fail(kNotMade);
    // One file makes one object here; should it make more, the first is
    // the file's own.
    CComPtr<IAnnotation4Base> object = made[0];
    RectF bounds;
    object->get_RawPosition(&bounds);
    bounds.X += x;
    bounds.Y += y;
    object->put_RawPosition(bounds);
    object->GenerateGUID();
    // For all pointers, as no host's change: the route opens no record,
    // and the placed file is not undone with a record the host keeps.
    HRESULT why = S_OK;
    if (!Annotation::addToPage(controller, object, kAllPointers, &why))
        return answers::NotAdded(why, kNotPlaced);
    CStringProp guid(PROPID_GUID);
    if (FAILED(object->GetProperty(&guid)) || guid.m_value.IsEmpty())
        return Fail(kNoGuid);
    data.result = json::jobject(guid.m_value);
    data.dirtyRect |= object->get_RedrawRect(true, 1.0f);
    return RouteStatus(200, CAtlString());
}

} // namespace v1_0_0
