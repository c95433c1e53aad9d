/*
 * Builds and drives the two sides' time controls; the Side enum indexes both groups and, through
 * idsOf, the matching parameter IDs. The constructor styles the components, registers the listener
 * and sets the shown pair; addTo places them in a parent, attach binds them, and the destructor
 * unregisters and drops the look-and-feels. Parameter callbacks only raise atomic flags, and
 * handlePendingChanges, run from the editor's timer, clears each flag and refreshes the read-outs
 * or the shown pair.
 */
#include "TimeControls.h"
#include "../engine/NoteDivision.h"
#include "../parameters/ParamIDs.h"

namespace
{
// Holds references into ParamIDs' strings rather than copies, so those strings must outlive any
// SideIds.
struct SideIds
{
    const juce::String& free;
    const juce::String& bpm;
    const juce::String& sync;
};

SideIds idsOf (TimeControls::Side side)
{
    // Any side other than stutter maps to the refresh IDs.
    if (side == TimeControls::stutter)
        return { ParamIDs::stutterTimeFree, ParamIDs::stutterTimeBpm, ParamIDs::stutterSync };
    return { ParamIDs::refreshTimeFree, ParamIDs::refreshTimeBpm, ParamIDs::refreshSync };
}

constexpr TimeControls::Side bothSides[] = { TimeControls::stutter, TimeControls::refresh };

// The constructor and destructor walk this same list, so every listener that is added is also
// removed.
const juce::String* listenedIds[] = { &ParamIDs::stutterTimeFree, &ParamIDs::stutterTimeBpm,
                                      &ParamIDs::refreshTimeFree, &ParamIDs::refreshTimeBpm,
                                      &ParamIDs::stutterSync, &ParamIDs::refreshSync };
} // namespace

TimeControls::TimeControls (juce::AudioProcessorValueTreeState& p)
    : parameters (p)
{
    for (auto side : bothSides)
    {
        auto& g = get (side);
        for (auto* label : { &g.freeLabel, &g.bpmLabel })
        {
            label->setJustificationType (juce::Justification::centred);
            label->setEditable (false, false, false);
        }
        for (auto* knob : { &g.freeKnob, &g.bpmKnob })
        {
            knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
        }
        g.freeKnob.setTextValueSuffix (" ms");

        // Component IDs are built from the side name, for example stutterTimeFreeKnob or
        // refreshSyncButton.
        const juce::String name = side == stutter ? "stutter" : "refresh";
        g.freeKnob.setComponentID (name + "TimeFreeKnob");
        g.bpmKnob.setComponentID (name + "TimeBpmKnob");
        g.freeLabel.setComponentID (name + "TimeFreeLabel");
        g.bpmLabel.setComponentID (name + "TimeBpmLabel");
        g.syncButton.setComponentID (name + "SyncButton");
        g.syncButton.setClickingTogglesState (true);
        g.syncButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    for (auto* id : listenedIds)
        parameters.addParameterListener (*id, this);

    // Sets the shown pair and the read-outs from the current values before any attachment exists,
    // so they match the parameters even before attach.
    for (auto side : bothSides)
        updateSyncVisibility (side);
    updateTimeLabels();
}

TimeControls::~TimeControls()
{
    // Removes the listener from the same six IDs before the members go, so no callback reaches a
    // half-destroyed object; then the look-and-feels are detached from the components.
    for (auto* id : listenedIds)
        parameters.removeParameterListener (*id, this);
    clearLookAndFeels();
}

void TimeControls::addTo (juce::Component& parent)
{
    // Three passes rather than one per group: the child order is all labels, then all knobs, then
    // the toggles, so every read-out lies beneath every knob.
    for (auto& g : groups)
    {
        parent.addChildComponent (g.freeLabel);
        parent.addChildComponent (g.bpmLabel);
    }
    for (auto& g : groups)
    {
        // addChildComponent keeps the visibility the constructor set, so only the pair each sync
        // chose shows.
        parent.addChildComponent (g.freeKnob);
        parent.addChildComponent (g.bpmKnob);
    }
    for (auto& g : groups)
        parent.addAndMakeVisible (g.syncButton);
}

void TimeControls::setLookAndFeels (juce::LookAndFeel* largeKnob, juce::LookAndFeel* syncButton)
{
    for (auto& g : groups)
    {
        g.freeKnob.setLookAndFeel (largeKnob);
        g.bpmKnob.setLookAndFeel (largeKnob);
        g.syncButton.setLookAndFeel (syncButton);
    }
}

void TimeControls::clearLookAndFeels()
{
    setLookAndFeels (nullptr, nullptr);
}

void TimeControls::setReadoutFont (const juce::Font& font)
{
    for (auto& g : groups)
    {
        g.freeLabel.setFont (font);
        g.bpmLabel.setFont (font);
    }
}

void TimeControls::attach()
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    for (auto side : bothSides)
    {
        auto& g = get (side);
        const auto ids = idsOf (side);
        // Each old attachment is reset before its replacement is made, so two attachments never
        // bind one control at once, and calling attach again simply rebinds.
        g.freeAttachment.reset();
        g.freeAttachment = std::make_unique<SliderAttachment> (parameters, ids.free, g.freeKnob);
        g.bpmAttachment.reset();
        g.bpmAttachment = std::make_unique<SliderAttachment> (parameters, ids.bpm, g.bpmKnob);
    }
    for (auto side : bothSides)
    {
        auto& g = get (side);
        g.syncAttachment.reset();
        g.syncAttachment = std::make_unique<ButtonAttachment> (parameters, idsOf (side).sync, g.syncButton);
    }
    for (auto side : bothSides)
        updateSyncVisibility (side);
}

bool TimeControls::isSynced (Side side) const noexcept
{
    const auto* raw = parameters.getRawParameterValue (idsOf (side).sync);
    // An unknown ID gives a null pointer, which reads as not synced; above 0.5 counts as on.
    return raw != nullptr && raw->load() > 0.5f;
}

void TimeControls::updateSyncVisibility (Side side)
{
    auto& g = get (side);
    const bool synced = isSynced (side);
    // Exactly one pair per side is visible: the free knob and label when unsynced, the division
    // pair when synced.
    g.freeKnob.setVisible (! synced);
    g.freeLabel.setVisible (! synced);
    g.bpmKnob.setVisible (synced);
    g.bpmLabel.setVisible (synced);
}

void TimeControls::setAllVisible (bool shouldBeVisible)
{
    // Remembered so that handlePendingChanges keeps hidden groups hidden when a sync flag arrives.
    allVisible = shouldBeVisible;
    for (auto side : bothSides)
    {
        auto& g = get (side);
        g.syncButton.setVisible (shouldBeVisible);
        if (shouldBeVisible)
        {
            updateSyncVisibility (side);
        }
        else
        {
            for (juce::Component* c : { (juce::Component*) &g.freeKnob, (juce::Component*) &g.bpmKnob,
                                        (juce::Component*) &g.freeLabel, (juce::Component*) &g.bpmLabel })
                c->setVisible (false);
        }
    }
}

juce::String TimeControls::freeTimeText (float milliseconds)
{
    // The test uses the unrounded value: 249.6 reads "250 ms", 999.6 still reads "1000 ms", and
    // 1500 reads "1.50 s".
    if (milliseconds < 1000.0f)
        return juce::String (juce::roundToInt (milliseconds)) + " ms";
    return juce::String (milliseconds / 1000.0f, 2) + " s";
}

juce::String TimeControls::divisionName (float value)
{
    return NoteDivision::getName (NoteDivision::indexFromValue (value));
}

void TimeControls::updateTimeLabels()
{
    for (auto side : bothSides)
    {
        auto& g = get (side);
        const auto ids = idsOf (side);
        // The raw values are dereferenced without a check, so all four time IDs must exist in the
        // parameter layout.
        g.freeLabel.setText (freeTimeText (parameters.getRawParameterValue (ids.free)->load()), juce::dontSendNotification);
        g.bpmLabel.setText (divisionName (parameters.getRawParameterValue (ids.bpm)->load()), juce::dontSendNotification);
    }
}

void TimeControls::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread, the audio thread included: flags only.
    if (parameterID == ParamIDs::stutterSync)
        syncChanged[stutter].store (true);
    else if (parameterID == ParamIDs::refreshSync)
        syncChanged[refresh].store (true);
    else
        timesChanged.store (true);
}

bool TimeControls::handlePendingChanges()
{
    bool changed = false;
    // exchange reads and clears the flag in one step, so a change flagged after it is handled on
    // the next call rather than lost.
    if (timesChanged.exchange (false))
    {
        updateTimeLabels();
        changed = true;
    }
    for (auto side : bothSides)
    {
        if (syncChanged[side].exchange (false))
        {
            // Under a popup the group stays hidden; showing it again picks the knob by the sync.
            if (allVisible)
                updateSyncVisibility (side);
            // Reported even while hidden, so the editor still repaints.
            changed = true;
        }
    }
    return changed;
}
