/*
 * Builds the contents of a CGalleryManifest from the element events of the XML reader. The members
 * m_organization, m_activity, m_file, m_metadata and m_target say which object is open; Start
 * fills the open object and opens new ones, while End checks and closes them. Activities nest
 * through m_activityStack, and lom:string texts go to whatever collection m_target points to. A
 * file first holds the identifier of its resource and waits in m_pendingFiles until the resource
 * element supplies the real href, so items have to come before resources. A failed result from
 * Start or End stops the reader.
 */
#include "ORVELSaxOpenXmlHandler.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

#include <algorithm>

namespace {

// The trimmed text; the empty string for an empty or marker-only one.
CAtlString TrimmedValue(const ORVELSaxString& text)
{
    const CAtlString trimmed = CGallery::Trim(text.value());
    return CGallery::IsEmptyString(trimmed) ? CAtlString() : trimmed;
}

// A missing attribute and one whose value cannot be decoded both come back as the empty string.
CAtlString Attribute(const ORVELSaxAttributes& attributes, const char* name)
{
    return attributes.GetValue(ORVELSaxString(name)).value();
}

} // namespace

// The manifest is used without a null test, so it must be given and must outlive the reading. The
// observer may be null.
ORVELSaxOpenXmlHandler::ORVELSaxOpenXmlHandler(CGalleryManifest* manifest, IGalleryManifestOpenObserver* observer)
    : m_manifest(manifest), m_observer(observer)
{
}

ORVELSaxOpenXmlHandler::~ORVELSaxOpenXmlHandler()
{
    // A run that stopped inside a sort override or version element still has its own collection
    // here.
    DropTarget();
}

// Stops the collecting of strings. A collection made by TargetNewCollection is deleted, while one
// that came from the manifest or its metadata is only let go.
void ORVELSaxOpenXmlHandler::DropTarget()
{
    if (m_target && m_target == m_ownTarget)
        CGalleryLanguageStringCollection::DeleteInstance(&m_ownTarget);
    m_target = nullptr;
    CGalleryLanguageStringCollection::DeleteInstance(&m_ownTarget);
}

// Makes a temporary collection for elements whose strings end up as one text. The lom:string
// children fill it, and End takes the text out before it drops the collection.
HRESULT ORVELSaxOpenXmlHandler::TargetNewCollection()
{
    DropTarget();
    const HRESULT made = CGalleryLanguageStringCollection::CreateInstance(&m_ownTarget);
    if (SUCCEEDED(made))
        m_target = m_ownTarget;
    return made;
}

int ORVELSaxOpenXmlHandler::startElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                         const ORVELSaxAttributes& attributes, const ORVELSaxString& text, uint32_t,
                                         uint32_t)
{
    const HRESULT result = Start(qName, attributes, text);
    // The reader stops at any non-zero answer, so success codes other than 0 must not get through.
    return FAILED(result) ? result : 0;
}

// Chooses by the full qualified name, so the prefixes have to be spelled exactly as here. Elements
// that are not listed are accepted and ignored, though their children are still reported.
HRESULT ORVELSaxOpenXmlHandler::Start(const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                                      const ORVELSaxString& text)
{
    if (qName == "lom:string") {
        // Strings outside a collecting element are ignored, not treated as an error.
        if (!m_target)
            return S_OK;
        CAtlString language = Attribute(attributes, "language");
        if (language.IsEmpty())
            language = CGallery::DefaultLanguage;
        return m_target->Add(language, TrimmedValue(text));
    }
    if (qName == "lom:general") {
        m_inGeneral = true;
        return S_OK;
    }
    if (qName == "lom:identifier") {
        if (m_metadata)
            m_inIdentifier = true;
        return S_OK;
    }
    if (qName == "lom:entry") {
        // Only an entry in the general section counts. Clearing the flag means that a second entry
        // of the same identifier is ignored. The call comes after StartItem or StartOrganization
        // has set the identifier attribute, so an entry can supply one the attribute lacked.
        if (!m_inGeneral || !m_inIdentifier || !m_metadata)
            return S_OK;
        m_inIdentifier = false;
        return m_metadata->SetIdentifier(text.value());
    }
    if (qName == "orvelgallery:stringversions") {
        DropTarget();
        // This collection belongs to the manifest, so m_ownTarget stays null and DropTarget will
        // not delete it.
        m_target = m_manifest->GetStringVersions();
        return S_OK;
    }
    if (qName == "orvelgallery:sortoverride" || qName == "gallery:sortkey" || qName == "lom:version")
        return TargetNewCollection();
    if (qName == "orvelgallery:originalid")
        return m_metadata ? m_metadata->SetOriginalId(text.value()) : S_OK;
    if (qName == "orvelgallery:creationdatetime" || qName == "gallery:creationdate") {
        if (m_metadata)
            m_metadata->SetCreationDateTime(CGalleryMetadata::ParseDateTime(text.value()));
        return S_OK;
    }
    if (qName == "lom:requirement") {
        if (m_metadata)
            m_inRequirement = true;
        return S_OK;
    }
    if (qName == "lom:orComposite") {
        if (m_inRequirement)
            m_inComposite = true;
        return S_OK;
    }
    if (qName == "lom:type") {
        if (m_inComposite)
            m_inType = true;
        return S_OK;
    }
    if (qName == "lom:name") {
        if (m_inComposite)
            m_inName = true;
        return S_OK;
    }
    if (qName == "lom:value") {
        // The same element carries the type and the name, and the flags set by the enclosing
        // element tell them apart. A type of "browser" with a name of "x" and a minimum version of
        // "6" leads to Add("x", "6") on the minimum requirements.
        if (m_inType && text.value() == L"browser")
            m_compositeIsBrowser = true;
        else if (m_inName)
            m_compositeName = text.value();
        return S_OK;
    }
    if (qName == "lom:minimumVersion" || qName == "lom:maximumVersion") {
        // Type and name must have been read before the version; otherwise the version is ignored.
        if (!m_compositeIsBrowser || m_compositeName.IsEmpty() || !m_metadata)
            return S_OK;
        CGalleryKeyedStringCollection* requirements = qName == "lom:minimumVersion"
                                                          ? m_metadata->GetMinimumRequirements()
                                                          : m_metadata->GetMaximumRequirements();
        return requirements ? requirements->Add(m_compositeName, text.value()) : E_POINTER;
    }
    if (qName == "metadata") {
        // The innermost open object gets the metadata: a file lies in an activity, an activity in
        // an organization, and the manifest is left when none of them is open.
        if (m_file)
            m_metadata = m_file->GetMetadata();
        else if (m_activity)
            m_metadata = m_activity->GetMetadata();
        else if (m_organization)
            m_metadata = m_organization->GetMetadata();
        else
            m_metadata = m_manifest->GetMetadata();
        return S_OK;
    }
    if (qName == "item")
        return StartItem(attributes);
    if (qName == "resource") {
        const CAtlString identifier = Attribute(attributes, "identifier");
        const CAtlString href = Attribute(attributes, "href");
        for (size_t i = 0; i < m_pendingFiles.size();) {
            // Until now the file's href held the identifierref of its item, so it is compared with
            // the resource's identifier. One resource may serve several files.
            if (identifier == m_pendingFiles[i]->GetHref()) {
                const HRESULT set = m_pendingFiles[i]->SetHref(href);
                if (FAILED(set))
                    return set;
                // The next file moves into place i, so i does not advance. With files waiting for
                // R1, R2 and R1, a resource R1 settles the first and third and leaves only the one
                // for R2.
                m_pendingFiles.erase(m_pendingFiles.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        return S_OK;
    }
    if (qName == "lom:title" || qName == "lom:keyword") {
        // A collection that is still open would be lost if it were replaced here, so one title or
        // keyword element inside another fails.
        if (m_target || !m_metadata)
            return E_FAIL;
        m_target = qName == "lom:title" ? m_metadata->GetTitle() : m_metadata->GetKeywords();
        return m_target ? S_OK : E_FAIL;
    }
    if (qName == "lom:format")
        return m_file && m_file->GetMetadata() ? m_file->GetMetadata()->SetFormat(text.value()) : S_OK;
    if (qName == "title") {
        // Kept as a fallback: End uses it for a lom:title without strings, and EndItem for a file
        // without titles.
        m_itemTitle = TrimmedValue(text);
        return S_OK;
    }
    if (qName == "organization")
        return StartOrganization(attributes);
    if (qName == "resources")
        return m_organization ? E_FAIL : S_OK;
    return S_OK;
}

HRESULT ORVELSaxOpenXmlHandler::StartOrganization(const ORVELSaxAttributes& attributes)
{
    // Organizations follow one another but do not nest.
    if (m_organization || m_activity || m_file)
        return E_FAIL;
    CGalleryOrganization* organization = nullptr;
    HRESULT result = CGalleryOrganization::CreateInstance(&organization);
    if (FAILED(result))
        return result;
    organization->SetReadOnly(Attribute(attributes, "orvelgallery:readonly") == L"true");
    organization->SetManifest(m_manifest);
    result = m_manifest->GetOrganizations()->Add(organization);
    if (FAILED(result)) {
        // The organization did not join the collection, so it is disposed of and deleted here.
        // m_organization is set only after Add succeeds and so never points to a deleted object.
        organization->Dispose();
        CGalleryOrganization::DeleteInstance(&organization);
        return result;
    }
    m_organization = organization;
    m_metadata = organization->GetMetadata();
    // A missing identifier is not refused yet, because lom:entry may still supply one; the end of
    // the organization checks it.
    return m_metadata->SetIdentifier(Attribute(attributes, "identifier"));
}

// The identifierref attribute decides what an item is. With one it is a file, which needs an open
// activity and cannot lie in another file; without one it is an activity, directly in the
// organization or in another activity.
HRESULT ORVELSaxOpenXmlHandler::StartItem(const ORVELSaxAttributes& attributes)
{
    // The title of an enclosing item must not become the fallback for this one.
    m_itemTitle.Empty();
    const CAtlString reference = Attribute(attributes, "identifierref");
    HRESULT result = S_OK;
    if (!reference.IsEmpty()) {
        if (!m_activity || m_file)
            return E_FAIL;
        CGalleryFile* file = nullptr;
        result = CGalleryFile::CreateInstance(&file);
        if (FAILED(result))
            return result;
        file->SetParent(m_activity);
        result = m_activity->GetFiles()->Add(file);
        if (FAILED(result)) {
            file->Dispose();
            CGalleryFile::DeleteInstance(&file);
            return result;
        }
        m_file = file;
        m_pendingFiles.push_back(file);
        m_metadata = file->GetMetadata();
        // Stands in for the real href until the matching resource element is read.
        result = file->SetHref(reference);
    } else {
        if (m_file || !m_organization)
            return E_FAIL;
        CGalleryActivity* activity = nullptr;
        result = CGalleryActivity::CreateInstance(&activity);
        if (FAILED(result))
            return result;
        activity->SetParent(m_activity);
        activity->SetOrganization(m_organization);
        // An outermost activity has a null parent and joins the organization's list; a nested one
        // joins the list of its parent.
        result = (m_activity ? m_activity->GetActivities() : m_organization->GetActivities())->Add(activity);
        if (FAILED(result)) {
            activity->Dispose();
            CGalleryActivity::DeleteInstance(&activity);
            return result;
        }
        // The parent is pushed even when it is null, so the stack has one entry for each open
        // activity. Activity A pushes null and B inside it pushes A; ending B restores A, and
        // ending A restores null and empties the stack.
        m_activityStack.push_back(m_activity);
        m_activity = activity;
        m_metadata = activity->GetMetadata();
    }
    if (FAILED(result))
        return result;
    return m_metadata->SetIdentifier(Attribute(attributes, "identifier"));
}

int ORVELSaxOpenXmlHandler::endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                       uint32_t position, uint32_t length)
{
    bool reportProgress = true;
    const HRESULT result = End(qName, reportProgress);
    if (FAILED(result))
        return result;
    if (reportProgress && m_observer) {
        // Position 500 of 2000 bytes is reported as 0.25; the test of length avoids a division by
        // zero.
        const float fraction = length ? static_cast<float>(position) / static_cast<float>(length) : 0.0f;
        const HRESULT told = m_observer->NotifyOpenProgress(fraction);
        // The observer can end the reading by answering a failure.
        if (FAILED(told))
            return told;
    }
    return 0;
}

int ORVELSaxOpenXmlHandler::endDocument()
{
    // The checks an element end makes would otherwise never run on what is
    // still open, and an organization without an identifier would load.
    if (m_organization || m_activity || m_file || m_metadata || !m_activityStack.empty() || !m_pendingFiles.empty())
        return E_FAIL;
    return S_OK;
}

HRESULT ORVELSaxOpenXmlHandler::End(const ORVELSaxString& qName, bool& reportProgress)
{
    reportProgress = true;
    if (qName == "metadata") {
        // Strings still being collected belong to an element that has not ended, so the metadata
        // cannot close yet.
        if (!m_metadata || m_target)
            return E_FAIL;
        m_metadata = nullptr;
        // An identifier element without an entry must not affect the next metadata.
        m_inIdentifier = false;
        return S_OK;
    }
    if (qName == "lom:title") {
        if (!m_target)
            return E_FAIL;
        HRESULT result = S_OK;
        // A title without strings takes the item's plain title as its English text. This comes
        // before DropTarget, which clears m_target.
        if (m_target->GetCount() == 0)
            result = m_target->Add(L"en", m_itemTitle);
        DropTarget();
        return result;
    }
    if (qName == "lom:keyword") {
        if (!m_target)
            return E_FAIL;
        DropTarget();
        return S_OK;
    }
    if (qName == "orvelgallery:stringversions") {
        DropTarget();
        return S_OK;
    }
    const bool sortOverride = qName == "orvelgallery:sortoverride" || qName == "gallery:sortkey";
    if (sortOverride || qName == "lom:version") {
        if (!m_target)
            return E_FAIL;
        HRESULT result = S_OK;
        if (m_metadata) {
            // The text comes from the temporary collection that DropTarget deletes, so it is
            // handed to the metadata first. Only the "en" entry is asked for.
            const wchar_t* text = m_target->GetString(L"en");
            result = sortOverride ? m_metadata->SetSortOverride(text) : m_metadata->SetVersion(text);
        }
        DropTarget();
        return result;
    }
    if (qName == "lom:orComposite") {
        if (m_inRequirement) {
            // Type and name belong to one composite; without this reset the next one would inherit
            // them and file its versions under the wrong name.
            m_inComposite = false;
            m_compositeIsBrowser = false;
            m_compositeName.Empty();
        }
        return S_OK;
    }
    if (qName == "lom:type" || qName == "lom:name") {
        if (m_inComposite)
            (qName == "lom:type" ? m_inType : m_inName) = false;
        return S_OK;
    }
    if (qName == "lom:general") {
        m_inGeneral = false;
        return S_OK;
    }
    if (qName == "item")
        return EndItem();
    if (qName == "organization") {
        // All items and the metadata must have ended, and an identifier must have come from the
        // attribute or from lom:entry.
        if (m_metadata || !m_organization || m_activity || CGallery::IsEmptyString(m_organization->GetIdentifier()))
            return E_FAIL;
        m_organization = nullptr;
        return S_OK;
    }
    if (qName == "organizations")
        return m_organization ? E_FAIL : S_OK;
    // A file still waiting here refers to a resource that was not found.
    if (qName == "resources")
        return m_pendingFiles.empty() ? S_OK : E_FAIL;
    return S_OK;
}

HRESULT ORVELSaxOpenXmlHandler::EndItem()
{
    // StartItem sets m_metadata and the end of a metadata element clears it, so a file item
    // without such an element fails here. An empty stack means that no item is open, since a file
    // needs an activity around it.
    if (m_metadata || m_activityStack.empty())
        return E_FAIL;
    // An open file is the innermost item, so it closes before its activity, and the stack is left
    // as it is.
    if (m_file) {
        CGalleryLanguageStringCollection* titles = m_file->GetMetadata()->GetTitle();
        if (titles && titles->GetCount() == 0) {
            const HRESULT added = titles->Add(L"en", m_itemTitle);
            if (FAILED(added))
                return added;
        }
        if (CGallery::IsEmptyString(m_file->GetIdentifier()))
            return E_FAIL;
        m_file = nullptr;
        return S_OK;
    }
    if (!m_activity || CGallery::IsEmptyString(m_activity->GetIdentifier()))
        return E_FAIL;
    m_activity = m_activityStack.back();
    m_activityStack.pop_back();
    return S_OK;
}
