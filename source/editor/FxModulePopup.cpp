/*
 * Shows the detail editor for one effect module. On opening, it maps the gear's slot and the
 * current page to a module and builds one row per control spec, binding each control to the
 * parameter tree through an attachment. It also listens to that module's Follow parameter.
 * Listener calls from any thread only set atomic flags, which a timer running while the popup is
 * open applies on the message thread. An async update resyncs the range knobs once after the rows
 * are built. The background picture comes from the host's picture store at the popup's size.
 */
#include "FxModulePopup.h"
#include "DisplayFont.h"
#include "FxPopupLayout.h"
#include "WindowPictures.h"
#include "../engine/modules/EffectModuleId.h"
#include "controls/PopupCheckbox.h"
#include "controls/PopupParameterSlider.h"
#include "controls/PopupRangeSlider.h"

namespace
{
// Module indices run 0..23; moduleIndex maps anything else to -1.
constexpr int numModules = 24;
constexpr int syncIntervalMs = 16;
const juce::Colour black (0xff000000);

juce::Font rowFont (float scale)
{
    return juce::Font (14.0f * scale, juce::Font::plain);
}

bool offersAChoice (const juce::StringArray& choices)
{
    // True only when some entry differs from the first; an empty list or a list of equal entries
    // offers no choice.
    for (const auto& choice : choices)
        if (choice != choices[0])
            return true;
    return false;
}

// A knob takes the range (not the skew) of its parameter, when the tree holds it.
void takeParameterRange (juce::Slider& slider, juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    // Without the parameter the slider keeps its own default range.
    if (auto* parameter = parameters.getParameter (id))
    {
        const auto& range = parameter->getNormalisableRange();
        slider.setRange (range.start, range.end, range.interval);
    }
}
} // namespace

FxModulePopup::FxModulePopup (PopupHost* popupHost, juce::AudioProcessorValueTreeState* tree)
    : host (popupHost), parameters (tree)
{
    closeButton.setComponentID ("fxPopupCloseButton");
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.setClickingTogglesState (false);
    closeButton.onClick = [this] { close(); };
    closeButton.setAlpha (0.0f); // the picture draws the close mark
    addAndMakeVisible (closeButton);

    titleLabel.setComponentID ("fxPopupTitle");
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (titleLabel);

    backgroundComponent = std::make_unique<juce::ImageComponent>();
    backgroundComponent->setComponentID ("fxPopupBackground");
    addAndMakeVisible (*backgroundComponent);

    // Created at scale 1; resized sets the real scale before any box is shown.
    dropdownLookAndFeel = std::make_unique<PopupDropdownLookAndFeel> (1.0f);

    // Presses on the rows, the picture and the close button reach mouseDown as well.
    addMouseListener (this, true);
}

FxModulePopup::~FxModulePopup()
{
    // The timer is stopped and the listener removed first, so neither a tick nor a parameter
    // callback reaches a popup being destroyed.
    stopTimer();
    removeFollowListener();
    clearControls();
}

//==============================================================================
// Which module

int FxModulePopup::currentPage() const
{
    // Without a tree or a "pageNum" parameter the page is 0, where every slot maps to no module.
    const auto* raw = parameters != nullptr ? parameters->getRawParameterValue ("pageNum") : nullptr;
    return raw != nullptr ? (int) raw->load() : 0;
}

int FxModulePopup::moduleIndex (int slot) const
{
    // Page 0 gives 0..2, below 3, so no module; page 1 slot 0 gives 3, module 0; page 8 slot 2
    // gives 26, module 23; page 9 gives 27 and up, none.
    const auto index = currentPage() * 3 + slot;
    return index >= 3 && index < 3 + numModules ? index - 3 : -1;
}

juce::String FxModulePopup::getFollowParamId() const
{
    return currentSlot >= 0 ? ModuleControlLists::followParamId (moduleIndex (currentSlot)) : juce::String();
}

juce::String FxModulePopup::getModuleTitle (int slot) const
{
    return ::getModuleTitle (moduleIndex (slot));
}

std::vector<ControlSpec> FxModulePopup::getModuleControls (int slot) const
{
    return ModuleControlLists::forModule (moduleIndex (slot));
}

//==============================================================================
// Opening and closing

void FxModulePopup::showForSlot (int slot)
{
    currentSlot = slot;
    // Set before the listener is added, so a Follow change arriving right after registration
    // already raises the sync flag.
    isOpen.store (true);

    if (blocker == nullptr)
    {
        // Made on the first opening and reused afterwards; it covers the whole popup to catch
        // presses meant for the window behind.
        blocker = std::make_unique<PopupBlocker>();
        addChildComponent (*blocker);
    }
    blocker->setVisible (true);
    blocker->setBounds (getLocalBounds());

    // The picture lies above the blocker.
    removeChildComponent (backgroundComponent.get());
    addAndMakeVisible (*backgroundComponent);

    titleLabel.setText (getModuleTitle (slot), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, black);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);

    // Removed and re-added so they sit above the picture; the rows added by buildControls then go
    // above them, and the toFront calls below lift the title over everything.
    for (auto* c : { (juce::Component*) &titleLabel, (juce::Component*) &closeButton })
        removeChildComponent (c);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (closeButton);

    buildControls (slot);
    addFollowListener();

    closeButton.toFront (false);
    titleLabel.toFront (false);

    if (host != nullptr)
        host->popupOpened (*this);

    setVisible (true);
    toFront (false);
    // Lays out the rows and fetches the picture, which needs isOpen and currentSlot already set.
    resized();
    repaint();
    startTimer (syncIntervalMs);
}

void FxModulePopup::close()
{
    // The listener is removed by the id stored on opening, so a page change since then does not
    // matter.
    removeFollowListener();
    isOpen.store (false);
    currentSlot = -1;
    stopTimer();
    // Cleared after the timer stops, so a change flagged now is not applied on the next opening.
    followSyncPending.store (false);
    clearControls();

    for (auto* c : { (juce::Component*) blocker.get(), (juce::Component*) backgroundComponent.get() })
        if (c != nullptr)
            c->setVisible (false);
    closeButton.setVisible (false);
    titleLabel.setVisible (false);

    if (host != nullptr)
        host->popupClosed (*this);

    setVisible (false);
    repaint();
}

//==============================================================================
// Rows

void FxModulePopup::buildControls (int slot)
{
    clearControls();
    const auto specs = getModuleControls (slot);
    // Rows are placed at the popup's current size; resized moves them again at any later size.
    const FxPopupLayout layout (getWidth(), getHeight());
    const auto font = rowFont (layout.getScale());

    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto& spec = specs[i];
        const auto row = (int) i;

        auto name = std::make_unique<juce::Label>();
        name->setText (spec.label, juce::dontSendNotification);
        name->setBounds (layout.getNameLabel (row));
        name->setJustificationType (juce::Justification::centred);
        name->setColour (juce::Label::textColourId, black);
        name->setFont (font);
        addAndMakeVisible (*name);
        nameLabels.push_back (std::move (name));

        auto value = std::make_unique<PopupValueLabel>();
        value->setBounds (layout.getValueLabel (row));
        value->setParameterID (spec.paramId);
        value->setJustificationType (juce::Justification::centred);
        value->setParameters (parameters);
        value->setFont (font);
        addAndMakeVisible (*value);

        auto control = makeControl (spec);
        // A spec with no control still gets its name and read-out; its read-out then has no
        // target.
        if (control != nullptr)
        {
            control->setBounds (layout.getControl (row));
            addAndMakeVisible (*control);
            value->setTarget (control.get());
            controls.push_back (std::move (control));
        }
        valueLabels.push_back (std::move (value));
    }

    // Raised in this order, so value labels end frontmost, then names, then controls.
    for (auto& c : controls)
        c->toFront (false);
    for (auto& l : nameLabels)
        l->toFront (false);
    for (auto& l : valueLabels)
        l->toFront (false);

    // Once more after the layout has settled, on the message thread.
    triggerAsyncUpdate();
}

std::unique_ptr<juce::Component> FxModulePopup::makeControl (const ControlSpec& spec)
{
    if (parameters == nullptr)
        return {};

    auto& tree = *parameters;
    // A knob without a range parameter is a plain slider bound to one parameter; with one it
    // becomes a range slider bound to both.
    if (spec.kind == ControlKinds::knob && spec.rangeParamId.isEmpty())
    {
        auto knob = std::make_unique<PopupParameterSlider>();
        // Values are written while dragging, not only on release.
        knob->setChangeNotificationOnlyOnRelease (false);
        // The range is set before the attachment, so the value the attachment loads falls inside
        // it.
        takeParameterRange (*knob, tree, spec.paramId);
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, spec.paramId, *knob));
        return knob;
    }
    if (spec.kind == ControlKinds::knob)
    {
        auto knob = std::make_unique<PopupRangeSlider>();
        knob->setChangeNotificationOnlyOnRelease (false);
        takeParameterRange (*knob, tree, spec.paramId);
        if (spec.rangeParamId == "lopassQRange" || spec.rangeParamId == "hipassQRange")
            knob->setSkewFactorFromMidPoint (3.0);
        rangeAttachments.push_back (std::make_unique<RangeSliderParameterAttachment> (tree, spec.paramId, spec.rangeParamId, *knob));
        return knob;
    }
    if (spec.kind == ControlKinds::toggle)
    {
        auto box = std::make_unique<PopupCheckbox>();
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, spec.paramId, *box));
        return box;
    }
    if (spec.kind == ControlKinds::choice)
    {
        auto box = std::make_unique<juce::ComboBox>();
        // Item ids start at 1, because a ComboBox uses 0 for no selection.
        for (int k = 0; k < spec.choices.size(); ++k)
            box->addItem (spec.choices[k], k + 1);
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xffffffff));
        box->setColour (juce::ComboBox::textColourId, black);
        box->setLookAndFeel (dropdownLookAndFeel.get());
        if (! offersAChoice (spec.choices))
        {
            box->setEnabled (false);
            box->setAlpha (0.5f);
            // Id 0 leaves an empty list with no selection; otherwise the single repeated entry is
            // shown.
            box->setSelectedId (spec.choices.isEmpty() ? 0 : 1, juce::dontSendNotification);
        }
        // Item k of n stands for the normalised value k / (n - 1).
        if (tree.getParameter (spec.paramId) != nullptr)
            comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, spec.paramId, *box));
        return box;
    }
    return {};
}

void FxModulePopup::clearControls()
{
    // Cancels the resync queued by buildControls, which would otherwise run on attachments about
    // to be freed.
    cancelPendingUpdate();
    // Children are taken out before anything is destroyed, so the component tree never holds a
    // deleted pointer.
    for (auto& c : controls)
        removeChildComponent (c.get());
    for (auto& l : nameLabels)
        removeChildComponent (l.get());
    for (auto& l : valueLabels)
        removeChildComponent (l.get());

    // Attachments before the controls they bind.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    rangeAttachments.clear();

    // The shared look-and-feel is detached so no box still refers to it when the box is destroyed.
    for (auto& c : controls)
        if (auto* box = dynamic_cast<juce::ComboBox*> (c.get()))
            box->setLookAndFeel (nullptr);
    controls.clear();
    nameLabels.clear();
    valueLabels.clear();
    repaint();
}

void FxModulePopup::mouseDown (const juce::MouseEvent&)
{
    // A knob's own press has already settled its click (written, or dropped for a double
    // click), so only the other knobs' clicks are still waiting here.
    for (auto& c : controls)
        if (auto* knob = dynamic_cast<PopupRangeSlider*> (c.get()))
            knob->commitPendingClick();
}

juce::Component* FxModulePopup::getControl (int row) const
{
    // Out-of-range rows give null; a row whose spec made no control shifts later controls down by
    // one index.
    return row >= 0 && row < (int) controls.size() ? controls[(size_t) row].get() : nullptr;
}

//==============================================================================
// Layout

void FxModulePopup::paint (juce::Graphics&)
{
    // The picture is a child; the window's own painting fills the letterbox margins.
}

void FxModulePopup::resized()
{
    const FxPopupLayout layout (getWidth(), getHeight());
    const auto s = layout.getScale();
    dropdownLookAndFeel->setScale (s);

    const auto font = rowFont (s);
    // A label's font is reset and repainted only when it differs, so repeated resizes at one scale
    // cause no extra repaints.
    const auto applyFont = [&font] (juce::Label& label) {
        if (label.getFont() != font)
        {
            label.setFont (font);
            label.repaint();
        }
    };
    for (auto& l : nameLabels)
        applyFont (*l);
    for (auto& l : valueLabels)
        applyFont (*l);

    closeButton.setBounds (layout.getCloseButton());
    titleLabel.setBounds (layout.getTitle());
    titleLabel.setFont (DisplayFont::make (25.0f * s, 0.12f * s));

    if (blocker != nullptr)
        blocker->setBounds (getLocalBounds());
    // The picture and rows are only handled while open, so a resize of the closed popup fetches no
    // picture.
    if (isOpen.load())
        updateBackground();
    if (isOpen.load() && currentSlot >= 0)
        layoutRows();
}

void FxModulePopup::expectBackground (int width, int height)
{
    // Uses the size passed in rather than the current one, so the window can ask for the picture
    // before laying the popup out at that size.
    const auto area = FxPopupLayout (width, height).getPictureArea();
    if (host != nullptr && ! area.isEmpty())
        host->getPictures().expect (WindowPictures::fxPopupBackground, { area.getWidth(), area.getHeight() });
}

void FxModulePopup::updateBackground()
{
    // The picture is fetched once per size, so painting it every frame is a plain copy.
    const auto area = FxPopupLayout (getWidth(), getHeight()).getPictureArea();
    if (area.isEmpty() || host == nullptr)
        return;
    if (scaledBackground.getWidth() != area.getWidth() || scaledBackground.getHeight() != area.getHeight())
    {
        // At a new size the picture shown stands in, scaled, until a worker has made it at this
        // size (the window then calls here again): this thread never makes it meanwhile.
        const WindowPictures::Size size { area.getWidth(), area.getHeight() };
        auto& pictures = host->getPictures();
        // The first picture is fetched with get; after that only a finished one replaces the shown
        // image, which meanwhile is stretched to the new bounds below.
        if (! scaledBackground.isValid())
            scaledBackground = pictures.get (WindowPictures::fxPopupBackground, size);
        else if (auto made = pictures.getIfMade (WindowPictures::fxPopupBackground, size); made.isValid())
            scaledBackground = std::move (made);
        backgroundComponent->setImage (scaledBackground);
    }
    backgroundComponent->setBounds (area);
}

WindowPictures::Progress FxModulePopup::getBackgroundProgress() const
{
    const auto area = FxPopupLayout (getWidth(), getHeight()).getPictureArea();
    // Without a host or an area there is nothing to wait for, so it counts as drawn.
    if (host == nullptr || area.isEmpty())
        return WindowPictures::Progress::drawn;
    // The last argument says whether the image shown already matches the area's size.
    return host->getPictures().progress (WindowPictures::fxPopupBackground, { area.getWidth(), area.getHeight() },
                                         scaledBackground.getBounds() == area.withZeroOrigin());
}

void FxModulePopup::layoutRows()
{
    const FxPopupLayout layout (getWidth(), getHeight());
    for (size_t i = 0; i < nameLabels.size(); ++i)
    {
        const auto row = (int) i;
        nameLabels[i]->setBounds (layout.getNameLabel (row));
        // The size checks keep a row with fewer controls or read-outs than names in bounds.
        if (i < controls.size())
            controls[i]->setBounds (layout.getControl (row));
        if (i < valueLabels.size())
            valueLabels[i]->setBounds (layout.getValueLabel (row));
    }
}

//==============================================================================
// Follow and range synchronisation

void FxModulePopup::addFollowListener()
{
    // At most one registration at a time: any earlier one is dropped first.
    removeFollowListener();
    const auto id = getFollowParamId();
    if (id.isNotEmpty() && parameters != nullptr)
    {
        parameters->addParameterListener (id, this);
        listenedFollowId = id;
    }
}

void FxModulePopup::removeFollowListener()
{
    if (listenedFollowId.isNotEmpty() && parameters != nullptr)
        parameters->removeParameterListener (listenedFollowId, this);
    listenedFollowId.clear();
}

void FxModulePopup::parameterChanged (const juce::String&, float)
{
    // Any thread, the audio thread included: only a flag, taken by the timer. The popup listens
    // to its module's Follow parameter alone.
    followNotifications.fetch_add (1);
    // While closed the call is only counted, so nothing is applied on the next opening.
    if (isOpen.load())
        followSyncPending.store (true);
}

void FxModulePopup::syncFollowCombo()
{
    if (! isOpen.load() || controls.empty() || parameters == nullptr)
        return;
    // The first row's control is taken as the Follow choice, and only if it is a ComboBox. For a
    // parameter ranged 0..2, a normalised 0.5 gives index 1, the second item. No notification is
    // sent, so the box does not write the value back.
    if (auto* follow = parameters->getParameter (listenedFollowId))
        if (auto* box = dynamic_cast<juce::ComboBox*> (controls.front().get()))
            box->setSelectedItemIndex (juce::roundToInt (follow->convertFrom0to1 (follow->getValue())), juce::dontSendNotification);
}

void FxModulePopup::handlePendingChanges()
{
    if (! isOpen.load() || currentSlot < 0)
        return;

    // exchange reads and clears in one step, so a change arriving just after is kept for the next
    // tick.
    if (followSyncPending.exchange (false))
        syncFollowCombo();
    // Only attachments that flagged a change are synced.
    for (auto& attachment : rangeAttachments)
        if (attachment->takePendingSync())
            attachment->syncFromParameters();
}

void FxModulePopup::timerCallback()
{
    handlePendingChanges();
}

void FxModulePopup::handleAsyncUpdate()
{
    // Every range knob is resynced, flagged or not, after the rows are built.
    for (auto& attachment : rangeAttachments)
        attachment->syncFromParameters();
}
