/*
 * Supplies the default answers for sources that cannot skip any segments.
 */
#include "SDPolylineSource.h"

SDPolylineSource::~SDPolylineSource() = default;

int SDPolylineSource::SkipSegmentsOutside(int segment, SDLineWindow const&) const
{
    return segment;
}
