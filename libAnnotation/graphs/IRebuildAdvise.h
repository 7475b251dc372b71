// The sink through which a 2D graph asks its page to rebuild what depends on
// it: one of its labels, and the table of a data set it holds. The page's
// foreground layer implements it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Graph2D.h"

class IMathDataSet;

class IRebuildAdvise
{
public:
    virtual ~IRebuildAdvise() {}
    virtual void RebuildGraph(CComPtr<IAnnotation4Base> graph, CComPtr<IAnnotation4Base> label,
                              const LabelType_t& role) = 0;
    virtual void RebuildGraphTable(CComPtr<IAnnotation4Base> table, const boost::shared_ptr<IMathDataSet>& data) = 0;
};

// An object that asks its page to rebuild what depends on it
// (UUID_IAnnotation4Rebuildable): the 2D graph.
class IAnnotation4Rebuildable : public IUnknown
{
public:
    virtual void RegisterRebuildAdvise(IRebuildAdvise* advise) = 0;
};
