/*
 * Keeps the ring over the focused control. Desktop focus changes and the target's moves,
 * visibility changes and deletion all feed follow, which re-checks the target and re-places the
 * ring.
 */
#include "ui/FocusRing.h"

#include "ui/PedalLookAndFeel.h"

FocusRing::FocusRing (juce::Component& watchedArea) : juce::Component ("focusRing_"), area_ (watchedArea)
{
    // Clicks pass through to the controls underneath.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    if (auto* target = target_.getComponent())
        target->removeComponentListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::follow (juce::Component* target)
{
    if (auto* previous = target_.getComponent(); previous != nullptr && previous != target)
        previous->removeComponentListener (this);
    auto* parent = getParentComponent();
    if (target == nullptr || parent == nullptr || target == this || !area_.isParentOf (target) || !target->isVisible()
        || target->isKeyboardFocusContainer())
    {
        target_ = nullptr;
        setVisible (false);
        return;
    }
    // The listener is registered only when the target changes, since follow also runs for the
    // current target's own moves.
    if (target_.getComponent() != target)
        target->addComponentListener (this);
    target_ = target;
    // The target's bounds in the parent's coordinates, grown by 3 pixels on each side.
    setBounds (parent->getLocalArea (target, target->getLocalBounds()).expanded (margin));
    toFront (false);
    setVisible (true);
}

void FocusRing::paint (juce::Graphics& g)
{
    // Inset by half the 3 pixel stroke so that the wide rim stays inside the bounds.
    const auto outline = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (PedalLookAndFeel::paint.darker (0.6f).withAlpha (0.8f));
    g.drawRoundedRectangle (outline, 5.0f, 3.0f);
    g.setColour (PedalLookAndFeel::ink);
    g.drawRoundedRectangle (outline, 5.0f, 1.5f);
}
