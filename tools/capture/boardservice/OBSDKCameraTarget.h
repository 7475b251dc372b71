// One camera target as the board service reports it: four values in the
// order of the wire, carried without being read.
#pragma once

#include <cstdint>

class COBSDKCameraTarget
{
public:
    COBSDKCameraTarget() = default;
    COBSDKCameraTarget(int32_t first, float second, float third, int32_t fourth)
        : m_first(first), m_second(second), m_third(third), m_fourth(fourth)
    {
    }
    virtual ~COBSDKCameraTarget() = default;
    COBSDKCameraTarget(const COBSDKCameraTarget&) = default;
    COBSDKCameraTarget& operator=(const COBSDKCameraTarget&) = default;

    int32_t First() const { return m_first; }
    float Second() const { return m_second; }
    float Third() const { return m_third; }
    int32_t Fourth() const { return m_fourth; }

private:
    int32_t m_first = 0;
    float m_second = 0;
    float m_third = 0;
    int32_t m_fourth = 0;
};
