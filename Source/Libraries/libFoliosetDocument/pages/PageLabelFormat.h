// The string format of page and question numbers on thumbnails.
#pragma once

#include <boost/shared_ptr.hpp>

class SDStringFormat;

// Near-aligned, right to left when the user interface is.
boost::shared_ptr<SDStringFormat> MakePageLabelFormat();
