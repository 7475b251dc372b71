// Plain geometric value types shared with outside numeric components (the
// graph engine): a point with a third, homogeneous coordinate, and a
// rectangle kept as its two corners and its size.
#pragma once

namespace platform {
namespace data_types {

template <class T>
struct ewf_point2d_t {
    T x = T();
    T y = T();
    // 1 for points, 0 for sizes and directions.
    T z = T(1);

    ewf_point2d_t() = default;
    ewf_point2d_t(T xValue, T yValue, T zValue = T(1)) : x(xValue), y(yValue), z(zValue) {}
};

template <class T>
struct ewf_rectangle_t {
    ewf_point2d_t<T> minimum;
    ewf_point2d_t<T> maximum;
    ewf_point2d_t<T> size{T(), T(), T()};

    ewf_rectangle_t() = default;
    ewf_rectangle_t(T left, T top, T right, T bottom)
        : minimum(left, top), maximum(right, bottom), size(right - left, bottom - top, T())
    {
    }
};

} // namespace data_types
} // namespace platform
