#pragma once

#include "ui/MoviraButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's own message box: a picture near the top, a message, and OK (and CANCEL) buttons.
class MoviraAlertComponent : public juce::Component, public juce::Button::Listener
{
public:
    explicit MoviraAlertComponent (const juce::String& name);
    ~MoviraAlertComponent() override;

    virtual void setMessage (const juce::String& text);
    // buttons: 1 (OK) or 2 (OK and CANCEL); picture: 1 warning, 4 error. Other button counts do nothing.
    virtual void showDialog (int buttons, int picture);
    virtual void hideDialog();
    virtual void onOk();
    virtual void onCancel();
    // Asks with OK and CANCEL; OK closes the box and then runs onConfirm.
    void ask (const juce::String& message, std::function<void()> onConfirm);
    virtual void setModalHandOver (bool shouldHandOver) { modalHandOver = shouldHandOver; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    // Return is OK; Escape is CANCEL, or OK when OK is the only button.
    bool keyPressed (const juce::KeyPress& key) override;

    juce::String getMessage() const { return messageLabel->getText(); }
    int getPictureIndex() const { return pictureIndex; }
    juce::Button& getOkButton() { return *okButton; }
    juce::Button& getCancelButton() { return *cancelButton; }

private:
    ImageStrip background;
    ImageStrip picture;
    int pictureIndex = 1;
    const int okPictureIndex = 1;
    const int cancelPictureIndex = 3;
    bool modalHandOver = false;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<Movira2StateKickButton> okButton;
    std::unique_ptr<Movira2StateKickButton> cancelButton;
    std::function<void()> confirmAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraAlertComponent)
};
