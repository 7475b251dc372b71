// The trust of the object loads made on this thread while a scope lives
// (see CXMLAnnotationHelper::IsTrustedLoad), put back when it ends so that
// a nested load of other trust cannot leak into the caller's. For readers
// of object XML of their own that still load through the objects.
#pragma once

class CXMLTrustedLoadScope
{
public:
    explicit CXMLTrustedLoadScope(bool trusted);
    ~CXMLTrustedLoadScope();
    CXMLTrustedLoadScope(const CXMLTrustedLoadScope&) = delete;
    CXMLTrustedLoadScope& operator=(const CXMLTrustedLoadScope&) = delete;

private:
    bool m_saved;
};
