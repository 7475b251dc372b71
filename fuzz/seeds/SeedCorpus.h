// What the seed writers of the harnesses share: the corpus folder, writing a
// seed, and the registry through which each writer of this folder adds
// itself, so a new harness brings its seeds in a file of its own.
#pragma once

#include <QByteArray>

#include <string>

namespace Tallix {
class ByteBuffer;
}

namespace seeds {

// Writes bytes as <corpus>/<harness>/<name>; a failure ends the program.
void Write(const std::string& harness, const std::string& name, const std::string& bytes);
std::string Bytes(const Tallix::ByteBuffer& buffer);
std::string Bytes(const QByteArray& bytes);
std::string ReadFile(const std::string& path);
// The corpus folder given on the command line.
const std::string& Root();
// A small package manifest printed by the Tallix runtime.
std::string Manifest();
// A metadata graph of a lesson printed by the Tallix runtime in a format of
// RDF::Graph::SerializationFormats.
std::string Metadata(int format);

// A writer made at static initialisation joins the registry; the program
// runs every registered writer after the shared seeds, with the application
// and the Tallix runtime up.
struct SeedWriter {
    explicit SeedWriter(void (*write)());
};
void RunRegisteredWriters();

} // namespace seeds
