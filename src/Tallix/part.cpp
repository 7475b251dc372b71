#include "part.h"

namespace Tallix {

Part::Part()
    : Content(content_), Headers(headers_)
{
}

Part::~Part() = default;

Part::Collection::Collection()
    : Count(count_), count_(0)
{
}

Part::Collection::~Collection() = default;

int Part::Collection::Add(boost::shared_ptr<Part>& part)
{
    push_back(part);
    count_ = static_cast<int>(size());
    return count_ - 1;
}

boost::shared_ptr<Part> Part::Collection::operator[](int index) const
{
    if (index < 0 || index >= count_)
        return boost::shared_ptr<Part>();
    return at(index);
}

int Part::Collection::RemoveAt(int index)
{
    if (index >= 0 && index < count_) {
        erase(begin() + index);
        count_ = static_cast<int>(size());
    }
    return count_;
}

void Part::Collection::Clear()
{
    clear();
    count_ = 0;
}

} // namespace Tallix
