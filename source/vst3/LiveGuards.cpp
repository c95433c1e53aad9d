#include "LiveGuards.h"

#include <algorithm>
#include <mutex>
#include <vector>

using namespace Steinberg;

namespace
{
struct Listed
{
    const Vst::IConnectionPoint* guard;
    Vst::IConnectionPoint* wrapped;
    int64 controllerAddress;
};

struct List
{
    std::mutex lock;
    std::vector<Listed> guards;
};

// Never destroyed: a host may release a guard while the module's statics are torn down.
List& list()
{
    static auto* guards = new List;
    return *guards;
}

// The wrapper's point of the first listed guard that matches, referenced under the lock: its
// guard holds it until it is removed, so it is alive when found.
template <class Matches>
IPtr<Vst::IConnectionPoint> find (Matches matches)
{
    auto& l = list();
    const std::lock_guard<std::mutex> held (l.lock);
    const auto found = std::find_if (l.guards.begin(), l.guards.end(), matches);
    return found != l.guards.end() ? IPtr<Vst::IConnectionPoint> (found->wrapped) : nullptr;
}
} // namespace

void LiveGuards::add (const Vst::IConnectionPoint* guard, Vst::IConnectionPoint* wrapped, int64 controllerAddress)
{
    auto& l = list();
    const std::lock_guard<std::mutex> held (l.lock);
    l.guards.push_back ({ guard, wrapped, controllerAddress });
}

void LiveGuards::remove (const Vst::IConnectionPoint* guard)
{
    auto& l = list();
    const std::lock_guard<std::mutex> held (l.lock);
    l.guards.erase (std::remove_if (l.guards.begin(), l.guards.end(), [guard] (const Listed& g) { return g.guard == guard; }), l.guards.end());
}

IPtr<Vst::IConnectionPoint> LiveGuards::behind (const Vst::IConnectionPoint* point)
{
    if (point == nullptr)
        return nullptr;
    return find ([point] (const Listed& g) { return g.guard == point; });
}

IPtr<Vst::IConnectionPoint> LiveGuards::controllerAt (int64 address)
{
    if (address == 0)
        return nullptr;
    return find ([address] (const Listed& g) { return g.controllerAddress == address; });
}
