// The legacy form of the XML reader against the shared case table.
#include "TinySAXParserCases.h"
