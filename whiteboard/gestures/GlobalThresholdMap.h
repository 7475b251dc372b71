// The process-wide ranges that decide when the single-gesture selector
// chooses a gesture; what the two values mean depends on the gesture.
#pragma once

#include <map>
#include <mutex>

class IGlobalThresholdMap
{
public:
    struct Range
    {
        float first = 0.0f;
        float second = 0.0f;
    };

    virtual ~IGlobalThresholdMap() = default;
    virtual void SetGestureThreshold(int id, const Range& range) = 0;

    // The process-wide map, made empty on first use.
    static IGlobalThresholdMap* Get();
};

class CGlobalThresholdMap : public IGlobalThresholdMap
{
public:
    void SetGestureThreshold(int id, const Range& range) override;
    bool isEmpty() const;
    // The range stored for id, or (0, 0).
    Range GetGestureThreshold(int id) const;

    static CGlobalThresholdMap* GetMap() { return static_cast<CGlobalThresholdMap*>(Get()); }
    static void Release();
    static bool Exists();

private:
    mutable std::mutex m_mutex;
    std::map<int, Range> m_ranges;
};
