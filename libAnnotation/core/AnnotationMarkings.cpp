/*
 * One process-wide atomic counter whose relaxed ordering loses no count but orders no other
 * memory.
 */
#include "AnnotationMarkings.h"

#include <atomic>

namespace {

std::atomic<unsigned> g_changes{0};

}  // namespace

unsigned CAnnotationMarkings::Changes()
{
    return g_changes.load(std::memory_order_relaxed);
}

void CAnnotationMarkings::Count()
{
    g_changes.fetch_add(1, std::memory_order_relaxed);
}
