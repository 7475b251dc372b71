// Tallix::Part: one entity of an HTTP message (headers, an optional content
// and its media type), with the ordered collection of the parts of a
// multipart body.
#pragma once

#include "content.h"
#include "headers.h"
#include "mediatype.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tallix {

class Part
{
public:
    Part();
    // Parses the header lines from `position` up to `end`; the position
    // ends past the empty line that closes them, or at the start of the
    // first line without a ':'.
    Part(const ByteBuffer& buffer, int& position, int end);
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    virtual ~Part();

    // True when the content holds an XML document with a root element.
    bool IsXml() const;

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
    MediaType type_;

public:
    boost::shared_ptr<Tallix::Content>& Content;
    Header::Collection& Headers;
    MediaType& Type;
};

// The index of the CR of the first CR LF whose CR is at or after `start`
// and whose LF lies before `end`; -1 for none.
int seekcrlf(const ByteBuffer& buffer, int start, int end);

} // namespace Tallix
