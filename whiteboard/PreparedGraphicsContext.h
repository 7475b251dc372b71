// A graphics context lent for drawing or measuring outside a paint pass:
// the context and a guard that saved its transform when it was made and
// sets it back when the last holder lets go.
#pragma once

#include <boost/shared_ptr.hpp>

class CMatrixRestore;
class SDGraphicsContext;

struct PreparedGraphicsContext {
    boost::shared_ptr<SDGraphicsContext> context;
    boost::shared_ptr<CMatrixRestore> restore;
};
