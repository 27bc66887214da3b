/*
 * A modal message box. showDialog enters modal state, places either one centred OK button or OK
 * and CANCEL side by side, and takes the keyboard focus; hideDialog leaves modal state and hands
 * the parent and focus back. ask stores a callback that only onOk runs, once and after the box is
 * hidden; onCancel and each new showDialog drop it. Buttons and keys all end in onOk or onCancel.
 */
#include "presets/MoviraAlertComponent.h"

#include "presets/DialogParts.h"
#include "ui/Artwork.h"

MoviraAlertComponent::MoviraAlertComponent (const juce::String& name) : juce::Component (name)
{
    background = DialogParts::picture (Artwork::dialogPanel);
    setSize (DialogParts::dialogWidth, DialogParts::dialogHeight);
    // Loaded here for the starting pictureIndex; showDialog reloads the picture only when a
    // different index is asked for.
    picture = DialogParts::alertPicture (pictureIndex);

    messageLabel = DialogParts::makeLabel ("titleText_", {});
    addAndMakeVisible (*messageLabel);
    okButton = DialogParts::makeButton ("OK", okPictureIndex, *this);
    cancelButton = DialogParts::makeButton ("CANCEL", cancelPictureIndex, *this);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);
    DialogParts::takeKeyboard (*this);
}

MoviraAlertComponent::~MoviraAlertComponent()
{
    // A box destroyed while still shown leaves modal state with result 0, where hideDialog uses 1.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void MoviraAlertComponent::setMessage (const juce::String& text) { messageLabel->setText (text, juce::dontSendNotification); }

void MoviraAlertComponent::showDialog (int buttons, int newPicture)
{
    // Any other count returns before anything changes, so the box stays as it was.
    if (buttons != 1 && buttons != 2)
        return;
    // Cleared first so a callback left from an earlier ask cannot run on a plain OK box; ask sets
    // its own callback after calling showDialog.
    confirmAction = nullptr;
    DialogParts::releaseParent (*this, modalHandOver);
    // The check keeps an already shown box from entering modal state a second time.
    if (!isCurrentlyModal (false))
        enterModalState (true);
    if (newPicture != pictureIndex)
    {
        pictureIndex = newPicture;
        picture = DialogParts::alertPicture (newPicture);
    }
    messageLabel->setBoundsRelative (0.1f, 0.3f, 0.8f, 0.4f);
    if (buttons == 2)
    {
        // With one button, OK is centred at x 97 + 132 / 2 = 163, midway between the outer edges
        // 16 and 311 of the two-button row.
        okButton->setBounds (16, 307, 132, 51);
        cancelButton->setBounds (179, 307, 132, 51);
        cancelButton->setVisible (true);
    }
    else
    {
        okButton->setBounds (97, 307, 132, 51);
        cancelButton->setVisible (false);
    }
    setVisible (true);
    grabKeyboardFocus();
}

void MoviraAlertComponent::hideDialog()
{
    exitModalState (1);
    DialogParts::restoreParent (*this, modalHandOver);
    DialogParts::handBackKeyboardFocus (*this);
    setVisible (false);
}

void MoviraAlertComponent::ask (const juce::String& message, std::function<void()> onConfirm)
{
    setMessage (message);
    showDialog (2, 1);
    // Set after showDialog, which clears confirmAction; in the other order the callback would be
    // lost.
    confirmAction = std::move (onConfirm);
}

void MoviraAlertComponent::onOk()
{
    // Taken out before hiding, so the action runs at most once and runs with the box already
    // closed, free to open this box again.
    const auto action = std::exchange (confirmAction, nullptr);
    hideDialog();
    if (action)
        action();
}

void MoviraAlertComponent::onCancel()
{
    confirmAction = nullptr;
    hideDialog();
}

bool MoviraAlertComponent::keyPressed (const juce::KeyPress& key)
{
    // A hidden box lets key presses pass on to other components.
    if (!isVisible())
        return false;
    return DialogParts::confirmOrCancel (
        key, [this] { onOk(); }, [this] { cancelButton->isVisible() ? onCancel() : onOk(); });
}

void MoviraAlertComponent::paint (juce::Graphics& g)
{
    DialogParts::drawPicture (g, background, 0, 0);
    // The picture is centred horizontally, 12 pixels from the top: on a 320-wide panel a 100-wide
    // frame is drawn at x 160 - 50 = 110.
    if (picture.image.isValid())
        DialogParts::drawPicture (g, picture, juce::roundToInt (getWidth() / 2.0) - picture.frameWidth / 2, 12);
}

void MoviraAlertComponent::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        onOk();
    else if (button == cancelButton.get())
        onCancel();
}
