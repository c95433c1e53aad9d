#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Records every area a component and its children ask to have repainted, in the component's
// own coordinates, by standing in for its cached image: JUCE hands each invalidation on its way
// to the window to that hook. Makes the component visible, as it is on screen (hidden components
// invalidate nothing). Nothing can be painted while it is installed.
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (hook = new Hook (component));
        clear(); // installing invalidates everything once
    }

    ~RepaintRecorder() { component.setCachedComponentImage (nullptr); }

    void clear() { hook->area.clear(); }
    const juce::RectangleList<int>& getArea() const noexcept { return hook->area; }
    bool isEmpty() const noexcept { return hook->area.isEmpty(); }

    // True when the recorded area and the expected one cover the same pixels.
    bool covers (const juce::RectangleList<int>& expected) const
    {
        for (auto r : expected)
            if (! hook->area.containsRectangle (r))
                return false;
        for (auto r : hook->area)
            if (! expected.containsRectangle (r))
                return false;
        return true;
    }

    // The recorded rectangles, for failure messages.
    juce::String describe() const
    {
        juce::StringArray parts;
        for (auto r : hook->area)
            parts.add ("(" + r.toString() + ")");
        return parts.isEmpty() ? juce::String ("nothing") : parts.joinIntoString (" ");
    }

private:
    struct Hook : juce::CachedComponentImage
    {
        explicit Hook (juce::Component& c) : owner (c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { area.add (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& r) override { area.add (r); return true; }
        void releaseResources() override {}

        juce::Component& owner;
        juce::RectangleList<int> area;
    };

    juce::Component& component;
    Hook* hook = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};
