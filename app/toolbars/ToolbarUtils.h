// Helpers of the main toolbars that need no toolbar widget: the preview a
// contextual tool button shows, and which release wrote a stored toolbar
// document, with the upgrade of the two oldest ones.
#pragma once

#include "AtlString.h"
#include "ComPtr.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>

class IAnnotation4Base;
class OvlDocumentModel;
class OvlScrollingToolbarModel;

class ToolbarUtils
{
public:
    // Reshapes a tool's prototype object, in place, into the picture its
    // contextual button shows: a short stroke, line or curve, a shrunken
    // shape or the letters "Aa". Other kinds and a null object stay as they
    // are.
    static void GenerateToolPreview(TOOL kind, CComPtr<IAnnotation4Base>& object);
    // True for a document without info text or with the text of a release
    // before the current one; false for the current text and any unknown one.
    // The document must not be null.
    static bool IsDocumentOlderThanCurrentVersion(const boost::shared_ptr<OvlDocumentModel>& document);
    // Whether the mathematics edition wrote the document; false for none.
    static bool IsDocumentCreatedByMathFolioset(boost::shared_ptr<OvlDocumentModel>& document);
    // Brings the contextual toolbars of the two oldest releases up to date,
    // then stamps the document with the current release.
    static void UpgradeToolbarDocument(boost::shared_ptr<OvlDocumentModel>& document);
    // One contextual toolbar of a document with that info text: closable and
    // without button labels when it is of the oldest release, with fresh
    // previews of the kind's tools for the two oldest. A null toolbar is
    // skipped.
    static void UpgradeScrollingToolbar(CAtlString info, boost::shared_ptr<OvlScrollingToolbarModel>& toolbar,
                                        TOOL tool);
};
