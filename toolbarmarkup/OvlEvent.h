// An input event travelling through a view tree. A view that uses it
// accepts it; the flag only ever goes from false to true.
#pragma once

class OvlEvent
{
public:
    OvlEvent();
    virtual ~OvlEvent();

    void Accept();
    bool IsAccepted() const;

private:
    bool m_accepted;
};
