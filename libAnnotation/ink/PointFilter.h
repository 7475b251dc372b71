// Point filters that smooth and thin the pointer positions of a stroke while
// it is drawn: typed filter parameters, the filter base with its links, the
// chain that feeds the first filter and reads the last one's output, and the
// moving-average and collinear filters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "SDTypes.h"

// A typed value (none, integer or float) kept within its extents.
class CPointFilterParameter
{
public:
    enum ValueType { VALUE_NONE = 0, VALUE_INT = 1, VALUE_FLOAT = 2 };

    CPointFilterParameter();
    CPointFilterParameter(int value, int minimum, int maximum);
    CPointFilterParameter(float value, float minimum, float maximum);
    CPointFilterParameter(const CPointFilterParameter& other);
    CPointFilterParameter& operator=(const CPointFilterParameter& other);

    void Initialize();
    int GetValueType() const;

    // Floats are rounded half up; a parameter of no type gives 0 and the
    // full range of the integer.
    int GetIntValue() const;
    int GetMinIntValue() const;
    int GetMaxIntValue() const;
    // Integers are converted; a parameter of no type gives 0 and the range
    // from the smallest positive normal float to the largest float.
    float GetFloatValue() const;
    float GetMinFloatValue() const;
    float GetMaxFloatValue() const;

    // Setting extents clamps the value into them; setting a value outside
    // the extents is ignored. Either turns a parameter of another type into
    // one of this type.
    void SetIntExtents(int minimum, int maximum);
    void SetIntValue(int value);
    void SetFloatExtents(float minimum, float maximum);
    void SetFloatValue(float value);

    // Same type and value; extents are not compared.
    bool operator==(const CPointFilterParameter& other) const;

private:
    int m_type;
    int m_intValue;
    int m_intMin;
    int m_intMax;
    float m_floatValue;
    float m_floatMin;
    float m_floatMax;
};

// One filter of a chain. A filter hands each point it makes to the next
// filter, or keeps it in its output buffer when it is the last. Filters are
// always held by shared pointers.
class IPointFilter : public boost::enable_shared_from_this<IPointFilter>
{
public:
    enum PointFilterOutputType { OUTPUT_START = 0, OUTPUT_MOVE = 1, OUTPUT_END = 2 };

    typedef std::map<std::string, CPointFilterParameter> ParameterMap;

    IPointFilter();
    IPointFilter(const IPointFilter&) = delete;
    IPointFilter& operator=(const IPointFilter&) = delete;
    virtual ~IPointFilter();

    virtual void OutputPoint(float x, float y, PointFilterOutputType kind);
    virtual void StartFilter(float x, float y);
    virtual void MoveFilter(float x, float y);
    virtual void EndFilter(float x, float y);

    boost::shared_ptr<IPointFilter> GetNextFilter() const;
    boost::shared_ptr<IPointFilter> GetPreviousFilter() const;
    // Setting one side of a link also sets the other.
    void SetNextFilter(const boost::shared_ptr<IPointFilter>& filter);
    void SetPreviousFilter(const boost::shared_ptr<IPointFilter>& filter);

    std::vector<PointF>& GetOutputBuffer();
    // Keeps the buffer's storage for the next stroke.
    void ClearOutputBuffer();

    ParameterMap& GetFilterParameterMap();
    // Null when no parameter has the name.
    CPointFilterParameter* GetFilterParameter(const std::string& name);
    void SetFilterParameter(const std::string& name, const CPointFilterParameter& parameter);

    void SetEnabled(bool enabled);
    bool IsEnabled() const;

protected:
    std::vector<PointF> m_vOutput;
    ParameterMap m_mapParameters;
    // Not owning: the forward links own the chain, so it goes away with its
    // first filter.
    boost::weak_ptr<IPointFilter> m_spPrevious;
    boost::shared_ptr<IPointFilter> m_spNext;
    bool m_bEnabled;
};

// Filters linked one after another; the stroke enters the first and leaves
// through the last one's output buffer.
class CPointFilterChain
{
public:
    CPointFilterChain();

    boost::shared_ptr<IPointFilter> GetStartFilter() const;
    boost::shared_ptr<IPointFilter> GetEndFilter() const;

    void StartFilter(float x, float y);
    void MoveFilter(float x, float y);
    void EndFilter(float x, float y);

    // Empty for an empty chain.
    const std::vector<PointF>& GetOutputBuffer() const;
    void ClearOutputBuffer();

    void AppendFilter(const boost::shared_ptr<IPointFilter>& filter);
    void InsertFilterAfter(const boost::shared_ptr<IPointFilter>& existing,
                           const boost::shared_ptr<IPointFilter>& filter);
    void InsertFilterBefore(const boost::shared_ptr<IPointFilter>& existing,
                            const boost::shared_ptr<IPointFilter>& filter);
    void RemoveFilter(const boost::shared_ptr<IPointFilter>& filter);

private:
    bool Contains(const boost::shared_ptr<IPointFilter>& filter) const;

    boost::shared_ptr<IPointFilter> m_spStartFilter;
    boost::shared_ptr<IPointFilter> m_spEndFilter;
    static const std::vector<PointF> m_pEmptyBuffer;
};

// Replaces every position by three weighted averages of the recent input,
// and ends the stroke exactly on its last position.
class CMovingExpAverageFilter : public IPointFilter
{
public:
    CMovingExpAverageFilter();

    void StartFilter(float x, float y) override;
    void MoveFilter(float x, float y) override;
    void EndFilter(float x, float y) override;

private:
    // The averaging state, each coordinate held multiplied by 9.
    float m_fX0, m_fX1, m_fX2;
    float m_fY0, m_fY1, m_fY2;
};

// Drops points that merely continue a short, nearly straight run.
class CCollinearFilter : public IPointFilter
{
public:
    static const std::string COLLINEAR_FILTER_PARAM_COSTHETA_THRESHOLD;
    static const std::string COLLINEAR_FILTER_PARAM_SEGMENT_LENGTH_THRESHOLD;

    CCollinearFilter();

    void StartFilter(float x, float y) override;
    void MoveFilter(float x, float y) override;
    void EndFilter(float x, float y) override;

private:
    PointF m_ptA;   // the last point passed on
    PointF m_ptB;   // the pending point
    PointF m_ptC;   // the newest point
    float m_fLengthAB;
    float m_fLengthCB;
    PointF m_vecAB; // A - B
    PointF m_vecCB; // C - B
    int m_iPhase;   // 1: only A known; 2: A and B known
    float m_fCosThreshold;
    float m_fLengthThreshold;
    int m_iMoves;
    int m_iOutputs;
};
