// What the tests' own lesson converter and gallery rewrites were asked to
// do, in order: "page <id>", "manifest kind <n>", "preview", "qvi", "qvt",
// "qvc".
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& FakeConverterEvents();
