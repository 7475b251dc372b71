/*
 * Turns usage reports into comma-separated lines of a temporary log. WriteOutTool picks a writer
 * by the object's type, the writer asks the object for a few properties, and LogToolProperties
 * sends them to the process-wide collector. The line therefore goes to whichever collector is
 * installed, and is lost when that is the do-nothing one. In a file collector LOGVAArg builds the
 * line and WriteString puts it out.
 */
#include "FSStatCollector.h"

#include <cstdarg>

#include "AnnProp.h"
#include "AtlTime.h"
#include "IAnnotation4Base.h"
#include "MockStatCollector.h"
#include "WinBase.h"

boost::shared_ptr<IStatCollector> CFSStatCollector::m_pInstance;

namespace {

// The property numbers the log asks objects for, and what it writes for an
// object that does not have one.
const PROPERTYID kStatFirstColor = 0;
const PROPERTYID kStatSecondColor = 1;
const PROPERTYID kStatFirstInteger = 2;
const PROPERTYID kStatSecondInteger = 3;
const PROPERTYID kStatStartCap = 19;
const PROPERTYID kStatEndCap = 20;
const PROPERTYID kStatDashStyle = 21;
const ULONG kNoColor = ULONG(-2);
const int kNoDashStyle = 5;
const int kNoLineCap = 255;

// The property starts out holding the fallback, so an object that does not fill it in is logged as
// -2.
int ColorOf(IAnnotation4Base* object, PROPERTYID id)
{
    CColorProp property(id, kNoColor);
    object->GetProperty(&property);
    return static_cast<int>(property.GetValue());
}

// The fallback is 0, so in the log a missing number looks the same as a real 0.
int IntegerOf(IAnnotation4Base* object, PROPERTYID id)
{
    CLongProp property(id, 0);
    object->GetProperty(&property);
    return static_cast<int>(property.GetValue());
}

int DashStyleOf(IAnnotation4Base* object)
{
    CDashStyleProp property(kStatDashStyle, static_cast<eSDDashStyle>(kNoDashStyle));
    object->GetProperty(&property);
    return static_cast<int>(property.GetValue());
}

int LineCapOf(IAnnotation4Base* object, PROPERTYID id)
{
    CLineCapProp property(id, static_cast<eSDLineCap>(kNoLineCap));
    object->GetProperty(&property);
    return static_cast<int>(property.GetValue());
}

// Six integers are passed every time, but the format decides how many are read: with "ii" only a
// and b reach the line and the four zeros are ignored. A format must not ask for more than six,
// nor for strings.
void LogToolProperties(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0)
{
    CFSStatCollector::GetStatCollector()->LOGVAArg(eLogTypeToolProperties, const_cast<char*>(format), a, b, c, d,
                                                   e, f);
}

} // namespace

// The file name is made in the initializer list, so it is ready when the body opens the stream.
// Opening truncates, so the log starts empty.
CFSStatCollector::CFSStatCollector(const CAtlString& name)
    : m_logFile(COrvelFilePath::CreateTempFileName(L".log", name)),
      m_startTime(GetTickCount()),
      m_currentSysCommand(0),
      m_sysCommandFlag(false)
{
    // A log that cannot be opened leaves the stream failed: reports are lost
    // quietly, never an error for the tool.
    m_stream.open(m_logFile.GetFilePathStringA_UTF8().GetString(), std::ios::out | std::ios::trunc);
}

CFSStatCollector::~CFSStatCollector()
{
    // The log is the collector's own; whoever wants it takes it before.
    ::DeleteFile(m_logFile.GetFilePathString().GetString());
    m_stream.close();
}

// Callers get a shared reference, so a collector replaced in the meantime stays alive until they
// let go of it.
boost::shared_ptr<IStatCollector> CFSStatCollector::GetStatCollector()
{
    if (!m_pInstance)
        m_pInstance.reset(new CMockStatCollector());
    return m_pInstance;
}

// The new collector is built before the old one is released. If nobody else holds the old one, it
// is destroyed here and its log file is deleted with it.
void CFSStatCollector::InitStatCollector(bool enabled, const CAtlString& name)
{
    if (enabled)
        m_pInstance.reset(new CFSStatCollector(name));
    else
        m_pInstance.reset(new CMockStatCollector());
}

// With nothing installed this does nothing; GetStatCollector creates the do-nothing collector when
// it is first asked.
void CFSStatCollector::ResetStatCollector()
{
    if (m_pInstance)
        m_pInstance.reset(new CMockStatCollector());
}

// Each call flips the flag and the argument is not read, so two calls bring back the earlier
// state.
void CFSStatCollector::ToggleSysCommandFlag(bool)
{
    m_sysCommandFlag = !m_sysCommandFlag;
}

void CFSStatCollector::SetCurrentSysCommand(unsigned int command)
{
    m_currentSysCommand = command;
}

unsigned int CFSStatCollector::GetCurrentSysCommand()
{
    return m_currentSysCommand;
}

unsigned int CFSStatCollector::GetStartTime() const
{
    return m_startTime;
}

// Flushed after each line, so the log can be read up to the latest report while the collector
// still has it open.
void CFSStatCollector::WriteString(const std::string& text)
{
    m_stream << text << '\n';
    m_stream.flush();
}

// Nothing is left to do here: the constructor has already opened the log.
void CFSStatCollector::Init()
{
}

void CFSStatCollector::Close()
{
    // The closing line has to go out before the stream closes, since later writes would be
    // dropped. It takes the process-wide route, so it lands in this log only while this collector
    // is the installed one. The file itself stays until destruction.
    GetStatCollector()->LOGVAArg(eLogTypeCollectorClosed, const_cast<char*>("i"),
                                 static_cast<int>(GetTickCount()));
    m_stream.close();
}

// Null objects and types without a case are passed over silently. Collections, images, metafiles
// and Flash objects have a case, but their writers are empty, so they add no line either.
void CFSStatCollector::WriteOutTool(IAnnotation4Base* object)
{
    if (!object)
        return;
    switch (object->GetAnnotationType()) {
    case ANNOTATION_PEN:
        WriteOutPen(object);
        break;
    case ANNOTATION_HILIGHTER:
        WriteOutHilighter(object);
        break;
    case ANNOTATION_FANCYPEN:
        WriteOutFancyPen(object);
        break;
    case ANNOTATION_STRAIGHTLINE:
        WriteOutLine(object);
        break;
    case ANNOTATION_SHAPE:
        WriteOutShape(object);
        break;
    case ANNOTATION_TEXT:
        WriteOutText(object);
        break;
    case ANNOTATION_COLLECTION:
        WriteOutCollection(object);
        break;
    case ANNOTATION_RASTERIMAGE:
        WriteOutImage(object);
        break;
    case ANNOTATION_METAFILE:
        WriteOutMetaFile(object);
        break;
    case ANNOTATION_FLASH:
        WriteOutFlash(object);
        break;
    default:
        break;
    }
}

// Each format letter takes one argument and adds one field, between the type number in front and
// the tick count at the end. A type of value 7 with "is", 5 and "ab" gives "7,5,ab," and then the
// ticks. The letters must match the arguments in number and kind, as nothing checks them.
void CFSStatCollector::LOGVAArg(eLogType type, char* format, ...)
{
    std::string line = std::to_string(static_cast<int>(type));
    va_list arguments;
    va_start(arguments, format);
    for (const char* next = format ? format : ""; *next; ++next) {
        switch (*next) {
        // All three read an int, because bool and char arguments are promoted to int when passed
        // through an ellipsis.
        case 'i':
        case 'b':
        case 'c':
            line += ',';
            line += std::to_string(va_arg(arguments, int));
            break;
        case 's': {
            const char* text = va_arg(arguments, const char*);
            line += ',';
            // A null string still leaves its comma, an empty field, so the fields after it keep
            // their places.
            if (text)
                line += text;
            break;
        }
        case 'u': {
            const wchar_t* text = va_arg(arguments, const wchar_t*);
            line += ',';
            if (text)
                line += CAtlStringA(text).GetString();
            break;
        }
        // An unknown letter adds no field and takes no argument, so the next known letter reads
        // the argument meant for it.
        default:
            break;
        }
    }
    va_end(arguments);
    line += ',';
    line += std::to_string(static_cast<unsigned int>(GetTickCount()));
    WriteString(line);
}

CAtlString CFSStatCollector::GetLogFile() const
{
    return m_logFile.GetFilePathString();
}

void CFSStatCollector::WriteOutPen(IAnnotation4Base* object)
{
    // The log has no field names, so position is what tells values apart: the end cap comes before
    // the start cap here, though its property number is the higher one.
    LogToolProperties("iiiiii", ColorOf(object, kStatFirstColor), IntegerOf(object, kStatFirstInteger),
                      IntegerOf(object, kStatSecondInteger), DashStyleOf(object), LineCapOf(object, kStatEndCap),
                      LineCapOf(object, kStatStartCap));
}

void CFSStatCollector::WriteOutHilighter(IAnnotation4Base* object)
{
    LogToolProperties("ii", ColorOf(object, kStatFirstColor), IntegerOf(object, kStatFirstInteger));
}

void CFSStatCollector::WriteOutFancyPen(IAnnotation4Base* object)
{
    LogToolProperties("iii", ColorOf(object, kStatFirstColor), IntegerOf(object, kStatFirstInteger),
                      IntegerOf(object, kStatSecondInteger));
}

void CFSStatCollector::WriteOutLine(IAnnotation4Base* object)
{
    // The second colour comes last, after the dash style. WriteOutShape relies on this layout too,
    // so a change here alters shape lines as well.
    LogToolProperties("iiiii", ColorOf(object, kStatFirstColor), IntegerOf(object, kStatFirstInteger),
                      IntegerOf(object, kStatSecondInteger), DashStyleOf(object),
                      ColorOf(object, kStatSecondColor));
}

void CFSStatCollector::WriteOutShape(IAnnotation4Base* object)
{
    // A shape reports the same stroke and fill fields as a line.
    WriteOutLine(object);
}

void CFSStatCollector::WriteOutText(IAnnotation4Base* object)
{
    // Has two fields like the highlighter's line, but the number is the second integer property,
    // not the first.
    LogToolProperties("ii", ColorOf(object, kStatFirstColor), IntegerOf(object, kStatSecondInteger));
}
