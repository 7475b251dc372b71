// What a drag source hands the foreground layer's drag call-backs: the
// drawing context and the contact of the pointer that drags.
#pragma once

#include <boost/shared_ptr.hpp>

#include "Contact.h"

class SDGraphicsContext;

namespace WhiteboardPageLayers {

struct ApplicationPointerData {
    boost::shared_ptr<SDGraphicsContext>* context = nullptr;
    WhiteboardPage::Contact* contact = nullptr;
};

} // namespace WhiteboardPageLayers
