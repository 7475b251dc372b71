// Small helpers shared by the selected-object layer's menus, recognition,
// object commands and Flash playback.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "ITempFileManager.h"
#include "IWhiteboardPageLayerHost.h"

namespace SelectedLayerCommands {

// Undo record types of the commands.
const tagUNDOREDOTYPE kUndoLocking = tagUNDOREDOTYPE(6);
const tagUNDOREDOTYPE kUndoFlip = tagUNDOREDOTYPE(13);
const tagUNDOREDOTYPE kUndoWriting = tagUNDOREDOTYPE(19);
const tagUNDOREDOTYPE kUndoClone = tagUNDOREDOTYPE(22);
const tagUNDOREDOTYPE kUndoOrder = tagUNDOREDOTYPE(24);
const tagUNDOREDOTYPE kUndoDelete = tagUNDOREDOTYPE(25);
const tagUNDOREDOTYPE kUndoUngroup = tagUNDOREDOTYPE(26);
const tagUNDOREDOTYPE kUndoGroup = tagUNDOREDOTYPE(27);
const tagUNDOREDOTYPE kUndoRecognize = tagUNDOREDOTYPE(28);
const tagUNDOREDOTYPE kUndoTransparency = tagUNDOREDOTYPE(36);
const tagUNDOREDOTYPE kUndoPropertyChanges = tagUNDOREDOTYPE(42);
const tagUNDOREDOTYPE kUndoAdjustCells = tagUNDOREDOTYPE(71);
const tagUNDOREDOTYPE kUndoAlign = tagUNDOREDOTYPE(81);
const tagUNDOREDOTYPE kUndoMath = tagUNDOREDOTYPE(93);
const tagUNDOREDOTYPE kUndoGraph = tagUNDOREDOTYPE(96);
const tagUNDOREDOTYPE kUndoTable = tagUNDOREDOTYPE(97);
const tagUNDOREDOTYPE kUndoConnect = tagUNDOREDOTYPE(98);
const tagUNDOREDOTYPE kUndoDisconnect = tagUNDOREDOTYPE(99);
const tagUNDOREDOTYPE kUndoReflect = tagUNDOREDOTYPE(113);
const tagUNDOREDOTYPE kUndoCompress = tagUNDOREDOTYPE(114);

// Object properties the commands read and write.
const PROPERTYID kColour = PROPERTYID(1);
const PROPERTYID kLineWidth = PROPERTYID(3);
const PROPERTYID kTransparency = PROPERTYID(4);
const PROPERTYID kLock = PROPERTYID(5);
const PROPERTYID kCloner = PROPERTYID(6);
const PROPERTYID kLink = PROPERTYID(9);
const PROPERTYID kLinkLaunch = PROPERTYID(11);
const PROPERTYID kSound = PROPERTYID(12);
const PROPERTYID kSoundLaunch = PROPERTYID(13);
const PROPERTYID kLineCap = PROPERTYID(20);
const PROPERTYID kDashStyle = PROPERTYID(21);
const PROPERTYID kFont = PROPERTYID(28);
const PROPERTYID kPicturePath = PROPERTYID(38);

// Lock values: locked in place, and fully locked.
const LONG kLockedInPlace = 30;
const LONG kFullyLocked = 62;

inline IFoliosetDocument* DocumentOf(IWhiteboardPageLayerHost* host)
{
    return host ? host->GetDocument().get() : nullptr;
}

// The document's working folder, borrowed: the document owns it.
inline boost::shared_ptr<ITempFileManager> WorkingFolderOf(IWhiteboardPageLayerHost* host)
{
    IFoliosetDocument* document = DocumentOf(host);
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    return folder ? boost::shared_ptr<ITempFileManager>(folder, [](ITempFileManager*) {})
                  : boost::shared_ptr<ITempFileManager>();
}

// Lets the document move what refers to the old object over to its replacement.
inline void TellGuidChange(IWhiteboardPageLayerHost* host, CComPtr<IAnnotation4Base> old,
                           CComPtr<IAnnotation4Base> replacement)
{
    if (CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(DocumentOf(host)))
        document->NotifyAnnotationGuidChange(old, replacement);
}

} // namespace SelectedLayerCommands
