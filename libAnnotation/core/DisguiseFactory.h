// The process-wide source of disguises (covers shown over a hidden object)
// and of the colours given to disguises one after the other. No disguise
// kind exists in this system, so only the colour cycle has an effect.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;

// The cover of a disguised object.
class IDisguise
{
public:
    // Kind codes of disguises; any non-negative code names a kind.
    enum eDisguise : int32_t { eDisguiseNone = -1 };

    virtual ~IDisguise() {}
    virtual eDisguise GetDisguiseType() const = 0;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
    // The area the cover hides, given before each drawing.
    virtual void SetBoundingRect(const RectF& rect) = 0;
    virtual void Draw(const boost::shared_ptr<SDGraphicsContext>& gc) = 0;
};

class CDisguiseFactory
{
public:
    static const int kColorCount = 10;

    // The instance, made on the first call.
    static CDisguiseFactory* CreateDisguiseFactory();
    // The instance, or null before it was created.
    static CDisguiseFactory* GetDisguiseFactory();
    // Deletes the instance.
    static void CleanUp();

    // The colour at the current index; the index then advances, wrapping.
    Color GetNextColor();

    // Each answers no disguise; the caller owns what it gets.
    IDisguise* GetDisguise(IDisguise::eDisguise kind);
    IDisguise* GetDefaultDisguise();
    IDisguise* GetRandomDisguise();

private:
    CDisguiseFactory();

    int32_t m_nextColor;
    Color m_colors[kColorCount];
};
