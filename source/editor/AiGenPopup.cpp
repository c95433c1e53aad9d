/*
 * Builds the AI GEN overlay's children, stacks them over a blocker and the popup picture, and runs
 * a generation from the typed description on a worker thread. startGeneration checks the text,
 * marks the popup busy and starts the worker through launchThread. The worker runs the generator
 * and the applier, then posts a call that sets resultReady. timerCallback polls that flag each
 * tick, shows the applied settings or the failure, and clears isGenerating. Only the destructor
 * sets cancelRequested, and it then joins the worker, so the generator and the parameter tree
 * outlive every run.
 */
#include "AiGenPopup.h"
#include "PopupFrame.h"
#include "WindowPictures.h"

namespace L = DesignLayout;

// The default launcher starts a plain std::thread; setThreadLauncher can replace it before a
// generation starts.
AiGenPopup::AiGenPopup (PopupHost& popupHost, juce::AudioProcessorValueTreeState& parameters)
    : host (popupHost),
      applier (parameters),
      launchThread ([] (std::function<void()> body) { return std::thread (std::move (body)); })
{
    closeButton.setComponentID ("aiGenCloseButton");
    closeButton.setAlpha (0.0f); // the picture draws the close mark
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { hidePopup(); };
    addAndMakeVisible (closeButton);

    descriptionEditor.setComponentID ("aiGenDescription");
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    // Escape and Return are not consumed here, so they also reach the parent components' key
    // handling.
    descriptionEditor.setEscapeAndReturnKeysConsumed (false);
    descriptionEditor.setPopupMenuEnabled (true);
    descriptionEditor.setWantsKeyboardFocus (true);
    descriptionEditor.setFont (juce::Font (14.0f));
    descriptionEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff));
    descriptionEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    descriptionEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    // The 2000-character cap also bounds how long the generator's keyword search can take.
    descriptionEditor.setInputRestrictions (maxDescriptionLength);
    // The placeholder is real text, so startGeneration treats an unchanged placeholder like an
    // empty box.
    descriptionEditor.setText (initialText, juce::dontSendNotification);
    addAndMakeVisible (descriptionEditor);

    generateButton.setComponentID ("aiGenGenerateButton");
    generateButton.setButtonText ("Generate");
    generateButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    generateButton.onClick = [this] { startGeneration(); };
    addAndMakeVisible (generateButton);

    resultLabel.setComponentID ("aiGenResultLabel");
    resultLabel.setJustificationType (juce::Justification::topLeft);
    resultLabel.setFont (juce::Font (12.0f));
    resultLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    resultLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xe6ffffff));
    // addChildComponent adds the label hidden; it is shown only when there is an outcome to
    // report.
    addChildComponent (resultLabel);

    statusLabel.setComponentID ("aiGenStatusLabel");
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff0000ff));
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xccffffff));
    addChildComponent (statusLabel);

    // Readied by the window in the background; kept here only at the size drawn. At a new size
    // the copy drawn before stands in until a worker has made it (this thread never makes it).
    backgroundComponent = std::make_unique<FittedPictureComponent> ([this] (int width, int height, float scale) {
        const WindowPictures::Size size { width, height, scale };
        auto& pictures = host.getPictures();
        return backgroundComponent->getDrawnPicture().isValid() ? pictures.getIfMade (WindowPictures::aiGenPopupBackground, size)
                                                                : pictures.get (WindowPictures::aiGenPopupBackground, size);
    });
    backgroundComponent->setComponentID ("aiGenBackground");
    // Clicks pass through the picture to the blocker beneath it.
    backgroundComponent->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*backgroundComponent);
}

AiGenPopup::~AiGenPopup()
{
    // Stopping the timer first means no tick can touch the labels while the popup is being torn
    // down.
    stopTimer();
    // The worker uses the generator and sets parameters: it must be done before the popup goes.
    // Called off, it ends within one keyword's search, or, when it had already begun to apply,
    // after setting the parameters it had left to set: the host's message thread waits for
    // milliseconds at most.
    cancelRequested.store (true);
    joinWorker();
}

void AiGenPopup::joinWorker()
{
    // Joining a thread that is not joinable throws std::system_error, so the check also covers
    // "never started" and "already joined".
    if (worker.joinable())
        worker.join();
}

void AiGenPopup::setThreadLauncher (ThreadLauncher launcher)
{
    launchThread = std::move (launcher);
}

//==============================================================================
void AiGenPopup::resized()
{
    const PopupFrame frame (getWidth(), getHeight());
    closeButton.setBounds (frame.place (L::aiGenPopupCloseButton));
    descriptionEditor.setBounds (frame.place (L::aiGenPopupDescription));
    generateButton.setBounds (frame.place (L::aiGenPopupGenerateButton));
    statusLabel.setBounds (frame.place (L::aiGenPopupStatus));
    resultLabel.setBounds (frame.place (L::aiGenPopupResult));
    // The blocker is null until the first showPopup, so both pointers are checked.
    for (auto* c : { (juce::Component*) backgroundComponent.get(), (juce::Component*) blocker.get() })
        if (c != nullptr)
            c->setBounds (getLocalBounds());
}

void AiGenPopup::expectBackground (int width, int height)
{
    // A zero or negative size, such as a collapsed window, is not worth readying a picture for.
    if (width > 0 && height > 0)
        host.getPictures().expect (WindowPictures::aiGenPopupBackground,
                                   { width, height, juce::Component::getApproximateScaleFactorForComponent (this) });
}

WindowPictures::Progress AiGenPopup::getBackgroundProgress() const
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // An empty popup has nothing to draw, so it counts as drawn and nobody waits on it.
    if (getWidth() <= 0 || getHeight() <= 0)
        return WindowPictures::Progress::drawn;
    return host.getPictures().progress (WindowPictures::aiGenPopupBackground, { getWidth(), getHeight(), scale },
                                        backgroundComponent->isDrawnAt (scale));
}

void AiGenPopup::showPopup()
{
    // The blocker is made on the first show and kept for later shows.
    if (blocker == nullptr)
    {
        blocker = std::make_unique<PopupBlocker>();
        blocker->setComponentID ("aiGenBlocker");
    }
    addAndMakeVisible (*blocker);
    blocker->setBounds (getLocalBounds());

    // Bottom to top: blocker, picture, description, Generate, close.
    removeChildComponent (backgroundComponent.get());
    addAndMakeVisible (*backgroundComponent);
    backgroundComponent->setBounds (getLocalBounds());
    for (auto* c : { (juce::Component*) &descriptionEditor, (juce::Component*) &generateButton, (juce::Component*) &closeButton })
    {
        removeChildComponent (c);
        addAndMakeVisible (c);
    }

    // Each show starts without the previous outcome on screen.
    resultLabel.setVisible (false);
    statusLabel.setVisible (false);
    descriptionEditor.setWantsKeyboardFocus (true);
    descriptionEditor.setPopupMenuEnabled (true);

    host.popupOpened (*this);

    setVisible (true);
    toFront (false);
    // Bounds are set again now that the popup is visible and the blocker exists.
    resized();
    repaint();

    // Focus can only go to a showing component, so ask once the popup is up: the user can type
    // at once.
    if (descriptionEditor.isShowing())
        descriptionEditor.grabKeyboardFocus();
}

void AiGenPopup::hidePopup()
{
    // A running generation is not touched here; its completion is still picked up by the timer.
    for (auto* c : { (juce::Component*) blocker.get(), (juce::Component*) backgroundComponent.get() })
        if (c != nullptr)
            c->setVisible (false);
    for (auto* c : { (juce::Component*) &closeButton, (juce::Component*) &descriptionEditor, (juce::Component*) &generateButton,
                     (juce::Component*) &resultLabel, (juce::Component*) &statusLabel })
        c->setVisible (false);

    setVisible (false);
    repaint();
    host.popupClosed (*this);
}

//==============================================================================
void AiGenPopup::startGeneration()
{
    // A second click while a worker runs is ignored.
    if (isGenerating.load())
        return;

    const auto description = descriptionEditor.getText().trim();
    // For example, "  Enter your sound description...  " trims to the placeholder and only brings
    // up the prompt.
    if (description.isEmpty() || description == initialText)
    {
        resultLabel.setText ("Please enter a description", juce::dontSendNotification);
        resultLabel.setVisible (true);
        resultLabel.toFront (false);
        return;
    }

    isGenerating.exchange (true);
    // Clears the failure flag left by the previous run.
    generationFailed.store (false);
    generateButton.setEnabled (false);
    generateButton.setButtonText ("Generating...");
    statusLabel.setText ("Analyzing your description...", juce::dontSendNotification);
    statusLabel.setVisible (true);
    statusLabel.toFront (false);
    resultLabel.setVisible (false);

    // The previous worker has posted its completion; it may still be returning.
    joinWorker();
    // Assigning to a std::thread that is still joinable calls std::terminate, which is why the
    // join comes first.
    try
    {
        // The completion is posted through a pointer made here, on the message thread.
        worker = launchThread ([this, description, safe = juce::Component::SafePointer<AiGenPopup> (this)] {
            runGeneration (description);
            // The SafePointer turns null if the popup is deleted before the posted call runs, so
            // the flag is then never set.
            juce::MessageManager::callAsync ([safe] {
                if (safe != nullptr)
                    safe->resultReady.exchange (true);
            });
        });
    }
    catch (...)
    {
        // The launcher threw, for example when no thread could be created, so the popup goes back
        // to idle and says so.
        finishWithFailure (failedToStartText);
        return;
    }
    // The timer starts only after a worker exists to post a completion.
    startTimer (timerIntervalMs);
}

void AiGenPopup::runGeneration (const juce::String& description)
{
    // Nothing may escape the thread: a failure is reported like any other outcome.
    try
    {
        // The generator returns empty text and takes no draw once cancelRequested is set during
        // its search.
        const auto text = generator.generatePresetText (description, cancelRequested);
        // Called off, the run applies nothing and leaves resultMessage as it was.
        if (cancelRequested.load())
            return;
        // Written on the worker; the message thread reads it only after the completion posted
        // after this call has set resultReady.
        resultMessage = applier.applyGeneratedText (text);
    }
    catch (...)
    {
        // Read by timerCallback once the completion arrives.
        generationFailed.store (true);
    }
}

void AiGenPopup::timerCallback()
{
    // Nothing happens on a tick until the worker's completion has been posted.
    if (! resultReady.load())
        return;

    stopTimer();
    isGenerating.exchange (false);

    if (generationFailed.load())
    {
        // Stays open so the failure can be read; Generate is ready for another try.
        resultReady.exchange (false);
        finishWithFailure (failedText);
        return;
    }

    statusLabel.setText ("Generation complete!", juce::dontSendNotification);
    statusLabel.setVisible (true);
    statusLabel.toFront (false);
    setGenerateIdle();
    // resultMessage is whatever the applier reported for this run.
    resultLabel.setText ("Applied Settings:\n" + resultMessage, juce::dontSendNotification);
    resultLabel.setVisible (true);
    resultLabel.toFront (false);
    // Cleared so the next run's ticks wait for their own completion.
    resultReady.exchange (false);

    // The popup closes on a later message-loop turn; the SafePointer skips the close if the popup
    // is gone by then.
    juce::Timer::callAfterDelay (0, [safe = juce::Component::SafePointer<AiGenPopup> (this)] {
        if (safe != nullptr)
            safe->hidePopup();
    });
}

void AiGenPopup::finishWithFailure (const juce::String& text)
{
    // On the launch-failure path the timer never started, and stopping it there does nothing.
    stopTimer();
    isGenerating.exchange (false);
    setGenerateIdle();
    // The status line is hidden so that the failure text is the only message on screen.
    statusLabel.setVisible (false);
    resultLabel.setText (text, juce::dontSendNotification);
    resultLabel.setVisible (true);
    resultLabel.toFront (false);
}

void AiGenPopup::setGenerateIdle()
{
    generateButton.setEnabled (true);
    generateButton.setButtonText ("Generate");
}
