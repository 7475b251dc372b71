// The framework's built-in files, among them the default layout document
// ":/defaultOVL". A program links them from a static library, so it makes
// them known once before use.
#pragma once

void InitFrameworkResources();
