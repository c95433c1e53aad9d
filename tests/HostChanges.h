/*
 * Serves a fixed set of VST3 parameter changes to code that reads IParameterChanges, so a test can
 * feed one block as a host would. The outer object owns a vector of Queue values, each holding one
 * parameter's ID and its points in order. getParameterData hands out pointers into that vector, so
 * those pointers stay valid only while the vector is not resized. Reference counting always
 * returns 1 and queryInterface offers no interface, so the test alone decides the lifetime. Both
 * add methods refuse, which keeps the changes read-only.
 */
#pragma once

#include <vector>
#include "Vst3Interfaces.h"

// Parameter changes of a block as a host sends them: one queue per parameter, its points in order.
struct HostChanges final : Steinberg::Vst::IParameterChanges
{
    struct Queue final : Steinberg::Vst::IParamValueQueue
    {
        struct Point { Steinberg::int32 offset; double value; };

        Queue (Steinberg::Vst::ParamID parameter, std::vector<Point> queuePoints)
            : id (parameter), points (std::move (queuePoints)) {}

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override { *obj = nullptr; return Steinberg::kNoInterface; }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        // Indexes outside 0 to count-1 return kResultFalse and leave at and v unwritten; with two
        // points, index 2 fails while index 1 yields the second point's offset and value.
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& at, Steinberg::Vst::ParamValue& v) override
        {
            if (index < 0 || index >= getPointCount())
                return Steinberg::kResultFalse;
            at = points[(size_t) index].offset;
            v = points[(size_t) index].value;
            return Steinberg::kResultOk;
        }
        // Refuses every point, so a reader cannot grow the changes it was given.
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override { return Steinberg::kResultFalse; }

        Steinberg::Vst::ParamID id;
        std::vector<Point> points;
    };

    explicit HostChanges (std::vector<Queue> changes) : queues (std::move (changes)) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override { *obj = nullptr; return Steinberg::kNoInterface; }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        // An out-of-range index gives nullptr, because this interface returns a pointer rather
        // than a result code.
        return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
    }
    // Refuses with nullptr, so the set of queues stays as constructed.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override { return nullptr; }

    std::vector<Queue> queues;
};
