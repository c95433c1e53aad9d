#pragma once

#include <array>
#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>
#include "ModuleSlotTable.h"

// The page arrows, the three gear buttons, and which modules the three module slots are bound
// to: those of the page that "pageNum" selects.
//
// The slot knobs belong to the editor, which binds one slot to one table row when asked. A page
// change that does not come from the arrows (host automation, a state restore) is caught by
// rebindIfPageChanged, which the editor's timer calls, so a knob never moves a parameter of a
// module the skin does not show.
class PageControls
{
public:
    explicit PageControls (juce::AudioProcessorValueTreeState& parameters);
    ~PageControls();

    // Binds one slot's main and mix knobs (with their Range twins and unit) to a module's row.
    std::function<void (int slot, const ModuleSlotRow& row)> bindSlot;
    // A gear button was clicked; its slot.
    std::function<void (int slot)> onGearClicked;
    // The slots now show another page (or the same one afresh): the editor repaints.
    std::function<void()> onPageShown;

    juce::TextButton& getPageButton (int index) noexcept { return pageButtons[(size_t) index]; }
    juce::TextButton& getGearButton (int slot) noexcept { return gearButtons[(size_t) slot]; }

    void addTo (juce::Component& parent);
    void setLookAndFeels (juce::LookAndFeel* pageButton, juce::LookAndFeel* gearButton);
    void clearLookAndFeels();
    void setAllVisible (bool shouldBeVisible);

    // The page "pageNum" holds, rounded; the page the slots are bound to (0 before the first binding).
    int getCurrentPage() const noexcept;
    int getBoundPage() const noexcept { return boundPage; }

    // Binds the slots to the modules of the current page; false (nothing changed) when the page
    // is outside 1..8.
    bool attachPageModules();

    // The arrows: write the neighbouring page (wrapping) to "pageNum" and rebind.
    void showPreviousPage();
    void showNextPage();

    // Rebinds when "pageNum" no longer names the bound page; true when it did.
    bool rebindIfPageChanged();

private:
    void showPage (int page);

    juce::AudioProcessorValueTreeState& parameters;
    std::array<juce::TextButton, 2> pageButtons;
    std::array<juce::TextButton, ModuleSlots::slotsPerPage> gearButtons;
    int boundPage = 0;

    JUCE_DECLARE_NON_COPYABLE (PageControls)
};
