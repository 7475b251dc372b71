// Whether what a view's page hands its gesture recognizers has come back:
// no frame waits for the gesture thread, no after-run goes on, and no drag
// of the mouse waits for its end.
#pragma once

#include "DragDropLayer.h"
#include "GSPostProcessor.h"
#include "GestureController.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "WhiteBoardView.h"

inline bool GesturesSettled(CWhiteBoardView& view)
{
    auto* controller = dynamic_cast<CGestureController*>(view.GetGestureController(0).get());
    CGSPostProcessor* post = CGSPostProcessor::Get();
    auto* page = dynamic_cast<IWhiteboardPageLayerHost*>(view.currentPage().get());
    const boost::shared_ptr<CDragDropLayer> drags = page ? page->DragDropLayer() : nullptr;
    return (!controller || controller->GetPendingFrameCount() == 0) && (!post || post->GetRecognizerCount() == 0) &&
           (!drags || !drags->IsMouseDragInProgress());
}
