// Common properties, links and sounds, custom properties and decorators of
// CAnnotationBase.
#include "AnnotationBase.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>
#include <typeinfo>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "IAnnotationChangeListener.h"
#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// Decorator ids are unique among all objects of the process; the first is 1.
int g_decoratorCounter = 0;

const wchar_t kMetadataFolder[] = L"annotationmetadata/";
// Long records have no float sentinel, so this value stands in for ANNOTATION_UNSET_POSITION:
// GetProperty writes it for an unset original position, and StoreProperty turns it back into the
// float sentinel.
const LONG kUnsetLong = LONG(0x80000000);

bool EqualsNoCase(const CAtlString& text, const wchar_t* other)
{
    return text.CompareNoCase(other) == 0;
}

// An empty type and "none" in any letter case mean the same. PutAnimationType stores both as
// empty, so later checks can test for emptiness alone.
bool IsNoAnimation(const CAtlString& type)
{
    return type.IsEmpty() || EqualsNoCase(type, L"none");
}

// A token names a file inside the working folder: relative and without a
// ".." step. Backslashes count as separators, as paths turn them into '/'.
bool IsSafeToken(const CAtlString& token)
{
    if (token.IsEmpty())
        return false;
    CAtlString path(token);
    path.Replace(L'\\', L'/');
    if (path[0] == L'/')
        return false;
    int start = 0;
    // The bound is inclusive so that the empty step after a trailing slash is visited too: for
    // "a/", start becomes 2, which equals the length, and the loop ends there because no further
    // slash is found.
    while (start <= path.GetLength()) {
        int slash = path.Find(L'/', start);
        int end = slash < 0 ? path.GetLength() : slash;
        // Whole steps are compared, not substrings: "a/../b" splits into "a", ".." and "b" and is
        // refused, while "a..b" is a single step and passes.
        if (path.Mid(start, end - start).Compare(L"..") == 0)
            return false;
        if (slash < 0)
            break;
        start = slash + 1;
    }
    return true;
}

// The record as the given class, cast on first use only: a code needs one
// class, and every cast walks the record's class tree (reads of all objects'
// properties, as the document's list of used files makes, add up).
template <class Record>
class LazyRecord
{
public:
    // Only keeps the pointer, which must outlive this object. Creating one for each record class
    // therefore costs no cast.
    explicit LazyRecord(CAnnProp* property) : m_property(property) {}
    Record* get()
    {
        if (!m_cast) {
            m_record = PropAs<Record>(m_property);
            m_cast = true;
        }
        return m_record;
    }
    // Gives null when the record is of another class, so compare with nullptr before using it.
    Record* operator->() { return get(); }
    // The comparison itself triggers the cast, which is why it cannot be const. The callers' test
    // against nullptr is thus the point where the class is checked.
    bool operator==(std::nullptr_t) { return get() == nullptr; }

private:
    CAnnProp* m_property;
    Record* m_record = nullptr;
    // Kept apart from m_record because null is also a valid outcome: without it, a failed cast
    // would be repeated on each use.
    bool m_cast = false;
};

} // namespace

// ---------------------------------------------------------------------------
// GetProperty

HRESULT CAnnotationBase::GetProperty(CAnnProp* property)
{
    // Results follow one scheme: E_POINTER for no record, E_INVALIDARG mostly for a record of the
    // wrong class, and E_NOTIMPL for an unknown code or a value that is not set.
    if (property == nullptr)
        return E_POINTER;

    // The record's class must be the one listed for its code.
    LazyRecord<CLongProp> asLong(property);
    LazyRecord<CBoolProp> asBool(property);
    LazyRecord<CStringProp> asString(property);
    LazyRecord<CColorProp> asColor(property);

    // The class is checked before the value, so a wrong record gives E_INVALIDARG even when the
    // text is empty. With emptyIsMissing, an empty text gives E_NOTIMPL and leaves the record as
    // it was; otherwise the empty text is a normal result.
    auto text = [&](const CAtlString& value, bool emptyIsMissing) -> HRESULT {
        if (asString == nullptr)
            return E_INVALIDARG;
        if (emptyIsMissing && value.IsEmpty())
            return E_NOTIMPL;
        asString->m_value = value;
        return S_OK;
    };
    auto number = [&](LONG value) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        asLong->m_value = value;
        return S_OK;
    };
    auto flag = [&](bool value) -> HRESULT {
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = value;
        return S_OK;
    };
    // Without an animation type the numbers have no meaning, so the record receives the unset
    // value along with E_NOTIMPL. A caller that looks only at the record still finds a defined
    // number.
    auto animationNumber = [&](LONG value, LONG unset) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        if (m_strAnimationType.IsEmpty()) {
            asLong->m_value = unset;
            return E_NOTIMPL;
        }
        asLong->m_value = value;
        return S_OK;
    };
    // The conversion to LONG drops the fraction towards zero, so 12.7 is read as 12 and -3.5 as
    // -3. The unset case must be tested first, because the float sentinel is not the one that long
    // records use.
    auto originalPosition = [&](float value) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        if (value == ANNOTATION_UNSET_POSITION) {
            asLong->m_value = kUnsetLong;
            return E_NOTIMPL;
        }
        asLong->m_value = LONG(value);
        return S_OK;
    };

    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        if (asColor == nullptr)
            return E_INVALIDARG;
        asColor->m_value = m_lineColor;
        return S_OK;
    case PROPID_TRANSPARENCY:
        return number(m_alpha);
    case PROPID_LOCKFLAGS:
        return number(m_lockFlags);
    case PROPID_CLONER:
        return flag(m_bCloner);
    case PROPID_ANNOTATIONID:
        return number(m_annotationID);
    case PROPID_COMMENT:
        return text(m_strComment, true);
    case PROPID_LINK:
        return text(m_strLink, false);
    case PROPID_LINKPATH: {
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_strLink.IsEmpty())
            return E_NOTIMPL;
        if (m_strLink.Left(18).CompareNoCase(L"file://attachments") == 0) {
            if (m_pTempFileManager == nullptr)
                return E_INVALIDARG;
            CAtlString token = m_strLink.Mid(7);
            asString->m_value = m_pTempFileManager->GetPathNameForToken(token).GetFilePathString();
            return S_OK;
        }
        asString->m_value = m_strLink;
        return S_OK;
    }
    case PROPID_LINKLAUNCH:
        return number(LONG(m_linkLaunch));
    case PROPID_SOUND:
        return text(m_strSoundToken, false);
    case PROPID_SOUNDLAUNCH:
        return number(LONG(m_soundLaunch));
    case PROPID_SOUNDPATH:
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_strSoundToken.IsEmpty())
            return E_NOTIMPL;
        asString->m_value = GetPathToSoundFile().GetFilePathString();
        return S_OK;
    case PROPID_RESIZE:
        return flag(m_bResize);
    case PROPID_LINKEVERYWHERE:
        return flag(m_bLinkEverywhere);
    case PROPID_SNAPHINT:
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_strSnapHint.IsEmpty())
            return E_NOTIMPL;
        // The hint is held as UTF-8 and converted on each read; StoreProperty does the reverse
        // conversion.
        asString->m_value = MakeWideStringFromUTF8String(m_strSnapHint);
        return S_OK;
    case PROPID_GROUPABLE:
        return flag(m_bGroupable);
    case PROPID_EXTERNALDATA:
        return text(m_strExternalData, false);
    case PROPID_FLIPHORIZONTAL:
        return flag(m_bFlipHorizontal);
    case PROPID_FLIPVERTICAL:
        return flag(m_bFlipVertical);
    case PROPID_ONCLICK:
        return text(m_strOnClick, true);
    case PROPID_ONMOUSEDOWN:
        return text(m_strOnMouseDown, true);
    case PROPID_ONMOUSEMOVE:
        return text(m_strOnMouseMove, true);
    case PROPID_ONMOUSEUP:
        return text(m_strOnMouseUp, true);
    case PROPID_ANIMATIONTYPE:
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_strAnimationType;
        // This read also changes state: the flag is derived again from the type. PutProperty comes
        // through here as well when it compares an animation type with the one held.
        m_bHasAnimation = !IsNoAnimation(m_strAnimationType);
        return S_OK;
    case PROPID_ANIMATIONPATH:
        return text(m_strAnimationPath, false);
    case PROPID_ANIMATIONSPEED:
        return animationNumber(m_animationSpeed, -1);
    case PROPID_ANIMATIONOPTIONS:
        return animationNumber(m_animationOptions, -1);
    case PROPID_ANIMATIONOCCURS:
        return animationNumber(m_animationOccurs, -1);
    case PROPID_ANIMATIONREPEATS:
        return animationNumber(m_animationRepeats, 0);
    case PROPID_GUID:
        return text(m_strGUID, false);
    case PROPID_CUSTOMPROPERTY: {
        CCustomProp* custom = PropAs<CCustomProp>(property);
        if (custom == nullptr)
            return E_INVALIDARG;
        if (GetCustomProperty(custom->m_name, custom->m_value) != S_OK) {
            // GetCustomProperty leaves the value alone when the name is unknown, so it is emptied
            // here to keep the caller's earlier text from passing as a result.
            custom->m_value.Empty();
            return E_NOTIMPL;
        }
        return S_OK;
    }
    case PROPID_CUSTOMPROPERTIESFILE: {
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        // An empty token selects the file named after this object's GUID. The path is reported
        // only if the file exists, which it does not until custom properties have been committed.
        COrvelFilePath path = GetCustomPropertiesFilePath(CAtlString());
        if (path.IsEmptyPath() || !path.FileExists())
            return E_NOTIMPL;
        asString->m_value = path.GetFilePathString();
        return S_OK;
    }
    case PROPID_METADATATOKEN:
        return text(m_strMetadataToken, false);
    case PROPID_METADATAPATH:
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_strMetadataToken.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        asString->m_value = m_pTempFileManager->GetPathNameForToken(m_strMetadataToken).GetFilePathString();
        return S_OK;
    case PROPID_DOWNLOADTAG:
        return number(m_downloadTag);
    case PROPID_THEMETEXT:
        return flag(m_bThemeText);
    case PROPID_LOADEDGUID:
        return text(m_strLoadedGUID, false);
    case PROPID_ANIMATIONORIGINALX:
        return originalPosition(m_fAnimationOriginalX);
    case PROPID_ANIMATIONORIGINALY:
        return originalPosition(m_fAnimationOriginalY);
    case PROPID_BEINGEDITED:
        return flag(m_bBeingEdited);
    case PROPID_GESTUREROTATE:
        return flag(m_bGestureRotatable);
    case PROPID_GESTURESCALE:
        return flag(m_bGestureScalable);
    case PROPID_EXTERNALID:
        return text(m_strExternalID, false);
    default:
        return E_NOTIMPL;
    }
}

// ---------------------------------------------------------------------------
// PutProperty

namespace {

// Lock flags, link and sound tell their page as marks where they are stored.
bool IsMarking(PROPERTYID id)
{
    // PutProperty leaves these codes to StoreProperty, whose setters call TellMarkingChanged
    // themselves when the value differs. A new code listed here needs such a call too, or its
    // change goes untold.
    return id == PROPID_LOCKFLAGS || id == PROPID_LINK || id == PROPID_SOUND;
}

// A record holding its value whole, which a read into a copy cannot touch:
// others point into the caller's things (a text model, an array, a cell's
// format), which a read would write through.
bool HoldsPlainValue(const CAnnProp& property)
{
    // The exact class is compared, so a class derived from a listed one does not count. Such a
    // record is still stored, but without the comparison, and so is always treated as a change.
    const std::type_info& kind = typeid(property);
    return kind == typeid(CLongProp) || kind == typeid(CBoolProp) || kind == typeid(CFloatProp) ||
           kind == typeid(CColorProp) || kind == typeid(CStringProp) || kind == typeid(CStringAProp) ||
           kind == typeid(CPointFProp) || kind == typeid(CPositionProp) || kind == typeid(CDashStyleProp) ||
           kind == typeid(CLineCapProp) || kind == typeid(CCustomProp) || kind == typeid(CFontInfoProp) ||
           kind == typeid(CBrushProperties);
}

} // namespace

// Wraps StoreProperty with the notice to the page. The old value has to be read before the store,
// since afterwards both would be equal and no change could be seen.
HRESULT CAnnotationBase::PutProperty(const CAnnProp& property)
{
    IAnnotationChangeListener* page = ListenerToTell();
    if (page == nullptr || IsMarking(property.m_propertyID))
        return StoreProperty(property);
    // A put of the value already held leaves the page as it was.
    bool same = false;
    if (HoldsPlainValue(property)) {
        // The copy carries the code, and for a custom property also the name, that GetProperty
        // needs to find the value. Reading into the copy leaves the caller's record untouched.
        const std::unique_ptr<CAnnProp> held(property.Clone());
        // A failed read counts as a difference, so the first put of a value that was missing is
        // told to the page.
        same = SUCCEEDED(GetProperty(held.get())) && held->IsEqual(property);
    }
    const HRESULT stored = StoreProperty(property);
    // A failed store tells nothing. The listener is asked for anew, so the pointer fetched before
    // the store is not used after it.
    if (SUCCEEDED(stored) && !same)
        if (IAnnotationChangeListener* told = ListenerToTell())
            told->AnnotationPropertyChanged(this, property.m_propertyID);
    return stored;
}

// Does the storing for PutProperty and returns E_INVALIDARG, with the field unchanged, when the
// record's class does not fit the code. Codes for derived values, such as PROPID_LINKPATH and
// PROPID_SOUNDPATH, can be read but end in the default branch here.
HRESULT CAnnotationBase::StoreProperty(const CAnnProp& property)
{
    const CLongProp* asLong = PropAs<CLongProp>(property);
    const CBoolProp* asBool = PropAs<CBoolProp>(property);
    const CStringProp* asString = PropAs<CStringProp>(property);

    auto storeText = [&](CAtlString& field) -> HRESULT {
        if (asString == nullptr)
            return E_INVALIDARG;
        field = asString->m_value;
        return S_OK;
    };
    auto storeLong = [&](LONG& field) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        field = asLong->m_value;
        return S_OK;
    };
    auto storeBool = [&](bool& field) -> HRESULT {
        if (asBool == nullptr)
            return E_INVALIDARG;
        field = asBool->m_value;
        return S_OK;
    };
    auto storeOriginal = [&](float& field) -> HRESULT {
        if (asLong == nullptr)
            return E_INVALIDARG;
        // Reverses the mapping of GetProperty: kUnsetLong becomes the float sentinel again and is
        // not taken as a coordinate.
        field = asLong->m_value == kUnsetLong ? ANNOTATION_UNSET_POSITION : float(asLong->m_value);
        return S_OK;
    };

    switch (property.m_propertyID) {
    case PROPID_LINECOLOR: {
        const CColorProp* color = PropAs<CColorProp>(property);
        if (color == nullptr)
            return E_INVALIDARG;
        m_lineColor = color->m_value;
        return S_OK;
    }
    case PROPID_TRANSPARENCY:
        if (asLong == nullptr)
            return E_INVALIDARG;
        // Values outside 0 to 255 become 255 rather than the nearest bound: 300 gives 255, and so
        // does -1.
        m_alpha = (asLong->m_value < 0 || asLong->m_value > 255) ? 255 : asLong->m_value;
        return S_OK;
    case PROPID_LOCKFLAGS: {
        // The comparison must come before storeLong overwrites the field, and the notice after it,
        // so that a listener reading the flags sees the new ones. A record of the wrong class
        // leaves this false.
        const bool changes = asLong != nullptr && asLong->m_value != m_lockFlags;
        const HRESULT stored = storeLong(m_lockFlags);
        if (changes)
            TellMarkingChanged();
        return stored;
    }
    case PROPID_CLONER:
        return storeBool(m_bCloner);
    case PROPID_ANNOTATIONID:
        return storeLong(m_annotationID);
    case PROPID_COMMENT:
        return storeText(m_strComment);
    case PROPID_LINK:
        if (asString == nullptr)
            return E_INVALIDARG;
        // The link may be refused and cleared in there; S_OK says only that the record had the
        // right class.
        SetShortcutValue(asString->m_value);
        return S_OK;
    case PROPID_LINKLAUNCH:
        if (asLong == nullptr)
            return E_INVALIDARG;
        SetLinkLaunchTypeValue(asLong->m_value);
        return S_OK;
    case PROPID_SOUND:
        if (asString == nullptr)
            return E_INVALIDARG;
        SetSoundValue(property);
        return S_OK;
    case PROPID_SOUNDLAUNCH:
        if (asLong == nullptr)
            return E_INVALIDARG;
        SetSoundLaunchTypeValue(property);
        return S_OK;
    case PROPID_LINKEVERYWHERE:
        return storeBool(m_bLinkEverywhere);
    case PROPID_SNAPHINT:
        if (asString == nullptr)
            return E_INVALIDARG;
        m_strSnapHint = MakeUTF8StringFromUnicodeString(asString->m_value);
        return S_OK;
    case PROPID_EXTERNALDATA:
        return storeText(m_strExternalData);
    case PROPID_FLIPHORIZONTAL:
        return storeBool(m_bFlipHorizontal);
    case PROPID_FLIPVERTICAL:
        return storeBool(m_bFlipVertical);
    case PROPID_ANIMATIONTYPE:
        if (asString == nullptr)
            return E_INVALIDARG;
        PutAnimationType(asString->m_value);
        return S_OK;
    case PROPID_ANIMATIONPATH:
        return storeText(m_strAnimationPath);
    case PROPID_ANIMATIONSPEED:
        return storeLong(m_animationSpeed);
    case PROPID_ANIMATIONOPTIONS:
        return storeLong(m_animationOptions);
    case PROPID_ANIMATIONOCCURS:
        return storeLong(m_animationOccurs);
    case PROPID_ANIMATIONREPEATS:
        return storeLong(m_animationRepeats);
    case PROPID_GUID:
        // The GUID also names the custom properties file, so from here on CustomPropertiesToken
        // builds a different token. The properties in memory stay as they are.
        return storeText(m_strGUID);
    case PROPID_CUSTOMPROPERTY: {
        const CCustomProp* custom = PropAs<CCustomProp>(property);
        if (custom == nullptr)
            return E_INVALIDARG;
        // S_OK means that the map holds the value. The outcome of writing the file is not passed
        // on.
        SetCustomProperty(custom->m_name, custom->m_value);
        return S_OK;
    }
    case PROPID_CUSTOMPROPERTIESFILE: {
        if (asString == nullptr)
            return E_INVALIDARG;
        if (m_pTempFileManager == nullptr)
            return E_FAIL;
        // The token comes from outside callers: it must stay inside the
        // working folder.
        if (!asString->m_value.IsEmpty() && !IsSafeToken(asString->m_value))
            return E_INVALIDARG;
        // An empty text loads the object's own file, and any other text is taken as the token of
        // the file to load. The result of the load is not returned.
        COrvelFilePath path = GetCustomPropertiesFilePath(asString->m_value);
        if (!path.IsEmptyPath())
            LoadCustomPropertiesFromFile(path);
        return S_OK;
    }
    case PROPID_METADATATOKEN:
        return storeText(m_strMetadataToken);
    case PROPID_DOWNLOADTAG:
        return storeLong(m_downloadTag);
    case PROPID_THEMETEXT:
        return storeBool(m_bThemeText);
    case PROPID_ANIMATIONORIGINALX:
        return storeOriginal(m_fAnimationOriginalX);
    case PROPID_ANIMATIONORIGINALY:
        return storeOriginal(m_fAnimationOriginalY);
    case PROPID_BEINGEDITED:
        return storeBool(m_bBeingEdited);
    case PROPID_GESTUREROTATE:
        return storeBool(m_bGestureRotatable);
    case PROPID_EXTERNALID:
        return storeText(m_strExternalID);
    default:
        return E_NOTIMPL;
    }
}

void CAnnotationBase::PutAnimationType(const CAtlString& type)
{
    // A running animation other than "Fly Out" gives the object back its
    // place before the type changes.
    if (!m_strAnimationType.IsEmpty() && !EqualsNoCase(m_strAnimationType, L"Fly Out")) {
        // Each axis is checked by itself, since the two originals are put through separate codes
        // and one may be set without the other.
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            BoundingRectToChange().X = m_fAnimationOriginalX;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            BoundingRectToChange().Y = m_fAnimationOriginalY;
    }
    // Assigned only now because the test above needs the old type.
    m_strAnimationType = type;
    if (IsNoAnimation(type)) {
        // "none" is stored as empty, which is what animationNumber in GetProperty tests. The
        // values set below match the unset values it reports: -1 for speed, options and occurs, 0
        // for repeats.
        m_strAnimationType.Empty();
        m_animationSpeed = -1;
        m_animationOptions = -1;
        m_animationOccurs = -1;
        m_animationRepeats = 0;
        m_fAnimationOriginalX = ANNOTATION_UNSET_POSITION;
        m_fAnimationOriginalY = ANNOTATION_UNSET_POSITION;
        m_bHasAnimation = false;
        return;
    }
    m_bHasAnimation = true;
    if (EqualsNoCase(type, L"Fly Out")) {
        // "Fly Out" takes the present place as its original position: an object at X 40 reports 40
        // for PROPID_ANIMATIONORIGINALX. Other types start with no original position until one is
        // put.
        m_fAnimationOriginalX = m_boundingRect.X;
        m_fAnimationOriginalY = m_boundingRect.Y;
    } else {
        m_fAnimationOriginalX = ANNOTATION_UNSET_POSITION;
        m_fAnimationOriginalY = ANNOTATION_UNSET_POSITION;
    }
}

// ---------------------------------------------------------------------------
// Links and sounds

void CAnnotationBase::SetShortcutValue(const CAtlString& link)
{
    // Any result other than S_OK refuses the link, and a refused link also removes the one held
    // before. An empty link skips the check, as it is the normal way to clear the link.
    if (!link.IsEmpty() && FindFSLinkType(link, m_linkType) != S_OK) {
        // Remembered before the field is emptied, so that refusing a link on an object that had
        // none causes no notice.
        const bool had = !m_strLink.IsEmpty();
        m_strLink.Empty();
        if (had)
            TellMarkingChanged();
        return;
    }
    // The comparison is case-sensitive, so a link that differs only in letter case counts as a
    // change.
    const bool changes = m_strLink != link;
    m_strLink = link;
    if (changes)
        TellMarkingChanged();
}

void CAnnotationBase::SetLinkLaunchTypeValue(long value)
{
    // Only 1 is kept, and not for a video; any other value falls back to 0.
    m_linkLaunch = (value == 1 && GetAnnotationType() != ANNOTATION_VIDEO) ? 1 : 0;
}

void CAnnotationBase::SetSoundLaunchTypeValue(const CAnnProp& value)
{
    const CLongProp* record = PropAs<CLongProp>(value);
    ANNOTATION_TYPE type = GetAnnotationType();
    // Stricter than the link setting: Flash objects are excluded as well as videos. A record of
    // the wrong class gives 0.
    bool whole = record != nullptr && record->m_value == 1 && type != ANNOTATION_FLASH && type != ANNOTATION_VIDEO;
    m_soundLaunch = whole ? 1 : 0;
}

void CAnnotationBase::SetSoundValue(const CAnnProp& value)
{
    const CStringProp* record = PropAs<CStringProp>(value);
    if (record == nullptr)
        return;
    // Compared before the assignment; putting the same token again gives no notice.
    const bool changes = m_strSoundToken != record->m_value;
    m_strSoundToken = record->m_value;
    if (changes)
        TellMarkingChanged();
}

// ---------------------------------------------------------------------------
// Custom properties

HRESULT CAnnotationBase::GetCustomProperty(const CAtlString& name, CAtlString& value)
{
    // Looked up into a local so that the caller's value stays untouched when the name is unknown.
    CAtlString found;
    if (!m_customProperties.Lookup(name, found))
        return E_FAIL;
    value = found;
    return S_OK;
}

HRESULT CAnnotationBase::SetCustomProperty(const CAtlString& name, const CAtlString& value)
{
    // Adds the name or replaces its value, then writes the whole map out. If the commit fails, the
    // map still keeps the new value.
    m_customProperties.SetAt(name, value);
    return CommitCustomProperties();
}

CAtlString CAnnotationBase::CustomPropertiesToken() const
{
    // The GUID may come from a file or a caller; it names a file only when
    // it cannot step out of the metadata folder.
    if (m_strGUID.IsEmpty() || m_strGUID.Find(L'/') >= 0 || m_strGUID.Find(L'\\') >= 0 ||
        m_strGUID.Compare(L"..") == 0)
        return CAtlString();
    // A GUID of "A1" gives "annotationmetadata/A1.xml". When the GUID is unusable, the empty token
    // returned above makes GetCustomPropertiesFilePath return an empty path.
    CAtlString token(kMetadataFolder);
    token += m_strGUID;
    token += L".xml";
    return token;
}

COrvelFilePath CAnnotationBase::GetCustomPropertiesFilePath(const CAtlString& token)
{
    if (m_pTempFileManager == nullptr)
        return COrvelFilePath();
    CAtlString name = token.IsEmpty() ? CustomPropertiesToken() : token;
    // Covers both sources of the name, and also the empty token, which IsSafeToken refuses.
    // Callers must test the result with IsEmptyPath.
    if (!IsSafeToken(name))
        return COrvelFilePath();
    return m_pTempFileManager->CreateAbsoluteFilePathFromToken(name);
}

HRESULT CAnnotationBase::CommitCustomProperties()
{
    if (m_pTempFileManager == nullptr)
        return E_FAIL;
    COrvelFilePath path = GetCustomPropertiesFilePath(CAtlString());
    if (path.IsEmptyPath())
        return E_FAIL;
    // A file already in place is rewritten directly, even from an empty map, so that it does not
    // keep outdated entries.
    if (path.FileExists())
        return WriteCustomPropertiesToFile(path);
    // With no file and no properties there is nothing to save, and no empty file is created.
    if (m_customProperties.IsEmpty())
        return S_OK;

    // A new file is first written outside the working folder and then handed to the file manager,
    // which takes it into the working set.
    COrvelFilePath temp = COrvelFilePath::CreateTempFileName(CAtlString(L".xml"), m_strGUID);
    if (SUCCEEDED(WriteCustomPropertiesToFile(temp))) {
        CAtlString token;
        m_pTempFileManager->CopyFileToWorkingSet(temp, m_strGUID, token);
    }
    // The working folder keeps its own copy.
    CFileManipulator::DeleteFile(temp);
    // The results of the write and the copy are not kept, so success is judged by whether the
    // object's own path now exists.
    return path.FileExists() ? S_OK : E_FAIL;
}

// Writes a customProperties root with one property element per entry, the name as an attribute and
// the value as its text: <property name="k">v</property>. LoadCustomPropertiesFromFile reads the
// same names, so both must change together.
HRESULT CAnnotationBase::WriteCustomPropertiesToFile(const COrvelFilePath& path)
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&writer, path)) || !writer)
        return E_FAIL;

    HRESULT hr = writer->OutputXMLHeader();
    if (SUCCEEDED(hr))
        hr = writer->startElement("customProperties");
    POSITION pos = m_customProperties.GetStartPosition();
    // Stops at the first failure. GetNext moves pos on, and the order of entries is that of the
    // hash map, so it should not be relied on.
    while (SUCCEEDED(hr) && pos != nullptr) {
        const CAtlMap<CAtlString, CAtlString>::CPair* entry = m_customProperties.GetNext(pos);
        hr = writer->startElement("property");
        if (SUCCEEDED(hr)) {
            writer->WriteTextAttributeW("name", entry->m_key.GetString());
            CAtlStringA value = MakeUTF8StringFromUnicodeString(entry->m_value);
            // An empty value writes no text, but the element with its name stays, so the property
            // itself is not lost.
            if (!value.IsEmpty())
                hr = writer->WriteElementValue(value.GetString());
        }
        if (SUCCEEDED(hr))
            hr = writer->endElement("property");
    }
    if (SUCCEEDED(hr))
        hr = writer->endElement("customProperties");
    // Closing reports a final flush that did not reach the disk.
    HRESULT closed = writer->Close();
    // Both results count: the elements may all have been accepted and the final flush still fail.
    return SUCCEEDED(hr) && SUCCEEDED(closed) ? S_OK : E_FAIL;
}

// Merges the file into the map: names in the file replace those held, other names stay, and of
// duplicate names the last one wins. The map is not written back from here.
HRESULT CAnnotationBase::LoadCustomPropertiesFromFile(const COrvelFilePath& path)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, path)))
        return E_FAIL;
    TiXmlElement* root = document->RootElement();
    if (root == nullptr)
        return E_FAIL;
    for (TiXmlElement* child = root->FirstChildElement("property"); child != nullptr;
         child = child->NextSiblingElement("property")) {
        // Declared inside the loop so that no text of the previous element carries over into the
        // next.
        CAtlString name;
        CAtlString value;
        CXMLAnnotationHelper::GetTextAttributeW(child, "name", name);
        CXMLElementReader::GetElementValueW(child, value);
        m_customProperties.SetAt(name, value);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Decorators

int CAnnotationBase::AddDecorator(const CAtlStringA& xml, unsigned flags)
{
    // The number is taken before the object is created, so a failure uses it up: if the first call
    // fails and returns -1, the next successful one returns 2.
    int id = ++g_decoratorCounter;
    CComPtr<IAnnotation4Base> object;
    HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), nullptr, &object, false);
    // Success without an object is treated as a failure too, so no decorator is ever stored around
    // a null object.
    if (FAILED(hr) || !object)
        return -1;
    m_decorators[id] = boost::shared_ptr<CAnnotationDecorator>(new CAnnotationDecorator(object, flags));
    return id;
}

void CAnnotationBase::RemoveDecorator(int id)
{
    // An unknown id, including the -1 of a failed AddDecorator, matches no entry and changes
    // nothing.
    m_decorators.erase(id);
}

void CAnnotationBase::RemoveAllDecorators()
{
    // The counter is not reset, so ids handed out earlier are not given to later decorators.
    m_decorators.clear();
}
