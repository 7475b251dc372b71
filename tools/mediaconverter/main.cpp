// Built twice, as videoencoder and as soundencoder; both behave the same.
#include "MediaConverter.h"

int main(int argc, char** argv) { return RunMediaConverter(argc, argv); }
