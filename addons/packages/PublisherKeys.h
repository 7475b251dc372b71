// The public halves of the publisher keys that sign widget and add-on
// manifests, in the order they are tried. The private halves never ship.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> PublisherKeys();
