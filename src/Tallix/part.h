// Tallix::Part: one entity of an HTTP message (headers and an optional
// content), with the ordered collection of the parts of a multipart body.
#pragma once

#include "content.h"
#include "headers.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tallix {

class Part
{
public:
    Part();
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    virtual ~Part();

    class Collection : private std::vector<boost::shared_ptr<Part>>
    {
    public:
        Collection();
        virtual ~Collection();

        // Returns the index of the new part.
        int Add(boost::shared_ptr<Part>& part);
        // Empty out of range.
        boost::shared_ptr<Part> operator[](int index) const;
        // Returns the new count; out of range removes nothing.
        int RemoveAt(int index);
        void Clear();

        const int& Count;

    private:
        int count_;
    };

private:
    boost::shared_ptr<Tallix::Content> content_;
    Header::Collection headers_;

public:
    boost::shared_ptr<Tallix::Content>& Content;
    Header::Collection& Headers;
};

} // namespace Tallix
