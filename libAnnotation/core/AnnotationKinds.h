// Registers every object kind this library builds with the object factory.
// Programs call it once at start-up (the library is static, so kinds cannot
// register themselves from static initialisers); calling it again is harmless.
#pragma once

#include "AnnotationTypes.h"

#include <vector>

void RegisterBuiltInAnnotationKinds();

// The type codes that RegisterBuiltInAnnotationKinds registers.
const std::vector<ANNOTATION_TYPE>& BuiltInAnnotationKinds();
