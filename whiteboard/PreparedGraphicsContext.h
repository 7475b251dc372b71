// A drawing context lent for measuring or drawing outside a paint pass,
// with a guard that puts the context's transform back when the last holder
// lets go.
#pragma once

#include <boost/shared_ptr.hpp>

class CMatrixRestore;
class SDGraphicsContext;

struct PreparedGraphicsContext {
    boost::shared_ptr<SDGraphicsContext> context;
    boost::shared_ptr<CMatrixRestore> restore;
};
