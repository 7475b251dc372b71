// Decides, among the candidate gestures of one recognizer, which one the
// user means, from what each has accumulated and how the contacts moved.
#pragma once

#include "GSContact.h"
#include "IGestureRecognizer.h"

#include <map>
#include <vector>

class CGestureOutputStream;

class CSingleGestureSelector
{
public:
    static constexpr float kFar = 4294967296.0f;

    // Fills the process-wide threshold map with the default ranges when it
    // is empty.
    CSingleGestureSelector();

    void InitializeThresholdMap(const CGestureOutputStream& output);
    void ResetThresholdData();
    void UpdateThresholdMap(int id, float first, float second);

    void OnBegin(IGestureRecognizer::IStateInfo& info);
    // The id of the chosen gesture, or −1.
    int OnMove(IGestureRecognizer::IStateInfo& info);
    void OnGestureMove(IGestureProperties* properties, const GSPoint2& delta,
                       IGestureRecognizer::IStateInfo& info);
    void AccumulateTrajectory(IGestureRecognizer::IStateInfo& info);
    // How much the contacts' directions differ, in radians; kFar when a
    // contact stood still or the contacts moved by very different amounts.
    float CalculateDirections(float limit) const;
    // The angle between the moving contact's path and the line from the
    // anchored contact; −1 when it cannot be told.
    float CloneRotateThreshold(const CGSVector2& v) const;

    const std::map<int, CGSVector2>& GetThresholdData() const { return m_thresholdData; }

private:
    std::map<int, CGSVector2> m_thresholdData;
    std::map<IGSContact::ID, std::vector<CGSVector2>> m_trajectories;
    IGSContact::ID m_firstContact;
};
