// Tallix::FilePath: a file-system path made from UTF-16 text, handed to the
// file system as UTF-8.
#pragma once

#include "stringbuffer.h"

#include <boost/filesystem/path.hpp>

namespace Tallix {

class FilePath : public boost::filesystem::path
{
public:
    FilePath(const unsigned short* text);
    FilePath(const StringBuffer& text);

    operator StringBuffer() const;
};

} // namespace Tallix
