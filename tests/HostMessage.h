/*
 * A VST3 message that owns its own integer attribute list and deletes itself when its last
 * reference is released. One object implements both IMessage and IAttributeList. queryInterface
 * hands out either interface of that same object, and getAttributes returns the object itself, or
 * nullptr when it was made without attributes. Integer attributes live in a map keyed by name, and
 * every other attribute kind is refused. The count starts at 1 for the creator, and release runs
 * delete, so the object must be made with new.
 */
#pragma once

#include <atomic>
#include <map>
#include <string>
#include "Vst3Interfaces.h"

// A message as a host makes it for a plug-in's component and controller, its own attribute list
// (integers only, which is all JUCE's wrapper sends); or, as a careless host's, without one.
class HostMessage final : public Steinberg::Vst::IMessage,
                          public Steinberg::Vst::IAttributeList
{
public:
    explicit HostMessage (bool withAttributes = true) : attributesOffered (withAttributes) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;
        // FUnknown and IMessage both map to the IMessage base, so every identity query yields the
        // same pointer; each successful query adds a reference that the caller must release.
        if (iidEqual (queried, Steinberg::FUnknown::iid) || iidEqual (queried, Steinberg::Vst::IMessage::iid))
            *obj = static_cast<Steinberg::Vst::IMessage*> (this);
        else if (iidEqual (queried, Steinberg::Vst::IAttributeList::iid))
            *obj = static_cast<Steinberg::Vst::IAttributeList*> (this);
        else
        {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        addRef();
        return Steinberg::kResultOk;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        // The decremented value is kept in a local, so the return does not read a member after
        // delete this.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    Steinberg::FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    // A null ID is stored as an empty string, so getMessageID never returns null.
    void PLUGIN_API setMessageID (Steinberg::FIDString newId) override { id = newId != nullptr ? newId : ""; }
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributesOffered ? this : nullptr; }

    Steinberg::tresult PLUGIN_API setInt (AttrID name, Steinberg::int64 value) override
    {
        // Setting an existing name overwrites it, and getInt then reads back the latest value.
        ints[name] = value;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API getInt (AttrID name, Steinberg::int64& value) override
    {
        const auto found = ints.find (name);
        if (found == ints.end())
            return Steinberg::kResultFalse;
        value = found->second;
        return Steinberg::kResultOk;
    }
    // Float, string and binary attributes all fail with kResultFalse and store nothing.
    Steinberg::tresult PLUGIN_API setFloat (AttrID, double) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API getFloat (AttrID, double&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setString (AttrID, const Steinberg::Vst::TChar*) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API getString (AttrID, Steinberg::Vst::TChar*, Steinberg::uint32) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setBinary (AttrID, const void*, Steinberg::uint32) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API getBinary (AttrID, const void*&, Steinberg::uint32&) override { return Steinberg::kResultFalse; }

private:
    const bool attributesOffered;
    // Atomic, so references taken and released on different threads are counted correctly.
    std::atomic<Steinberg::uint32> references { 1 };
    std::string id;
    std::map<std::string, Steinberg::int64> ints;
};
