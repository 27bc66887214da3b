#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The keyboard focus made visible: a cream outline with a dark rim, the pedal's silkscreen colours,
// drawn around whichever control below the watched area has the focus. It lies on top of its
// parent, takes no clicks, and hides when the focus leaves the area.
class FocusRing : public juce::Component, private juce::FocusChangeListener, private juce::ComponentListener
{
public:
    static constexpr int margin = 3;

    explicit FocusRing (juce::Component& watchedArea);
    ~FocusRing() override;

    // Rings target (a control below the watched area) or hides for anything else, dialogs and other
    // focus containers included: the ring belongs around the control inside them that has the keys.
    void follow (juce::Component* target);
    juce::Component* getTarget() const { return target_.getComponent(); }

    void paint (juce::Graphics& g) override;

private:
    void globalFocusChanged (juce::Component* focused) override { follow (focused); }
    void componentMovedOrResized (juce::Component& component, bool, bool) override { follow (&component); }
    void componentVisibilityChanged (juce::Component& component) override { follow (&component); }
    void componentBeingDeleted (juce::Component&) override { follow (nullptr); }

    juce::Component& area_;
    juce::Component::SafePointer<juce::Component> target_;
};
