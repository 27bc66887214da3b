/*
 * The modal new-folder prompt. showDialog clears the name field and polls every 200 ms so OK is
 * usable only while something is typed. OK, Return and the confirm key run createFolder, which
 * makes the text a legal file name, shows a one-button alert for a taken name or a failed create,
 * and otherwise creates the folder under the browser's current root, moves the browser into it and
 * hides. The alert is a child covering the whole prompt and enters modal state above it.
 */
#include "presets/MoviraNewFolderComponent.h"

#include "presets/DialogParts.h"
#include "ui/Artwork.h"

// browser may be null; createFolder then does nothing.
MoviraNewFolderComponent::MoviraNewFolderComponent (const juce::String& name, juce::FileBrowserComponent* browser,
                                                    const juce::String& prompt) :
    juce::Component (name),
    fileBrowser (browser)
{
    background = DialogParts::picture (Artwork::dialogPanel);
    setSize (DialogParts::dialogWidth, DialogParts::dialogHeight);

    promptLabel = DialogParts::makeLabel ("titleText_", prompt);
    addAndMakeVisible (*promptLabel);
    promptLabel->setBoundsRelative (0.0f, 0.3f, 1.0f, 0.3f);

    textEditor = std::make_unique<juce::TextEditor> ("textEditor_");
    textEditor->setBounds (23, 229, 280, 24);
    textEditor->addListener (this);
    addAndMakeVisible (*textEditor);

    // Picture indices 1 and 3 are the ones the other dialogs use for OK and CANCEL.
    okButton = DialogParts::makeButton ("OK", 1, *this);
    okButton->setBounds (16, 307, 132, 51);
    addAndMakeVisible (*okButton);
    cancelButton = DialogParts::makeButton ("CANCEL", 3, *this);
    cancelButton->setBounds (179, 307, 132, 51);
    addAndMakeVisible (*cancelButton);

    alert = std::make_unique<MoviraAlertComponent> ("alertComponent_");
    alert->setBounds (0, 0, DialogParts::dialogWidth, DialogParts::dialogHeight);
    // addChildComponent keeps the alert hidden until an error shows it.
    addChildComponent (*alert);
    alert->setModalHandOver (true);
    DialogParts::takeKeyboard (*this);
}

MoviraNewFolderComponent::~MoviraNewFolderComponent()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void MoviraNewFolderComponent::showDialog()
{
    DialogParts::releaseParent (*this, modalHandOver);
    // Cleared on every opening, so the first check below starts with OK unusable.
    textEditor->clear();
    if (!isCurrentlyModal (false))
        enterModalState (true);
    setVisible (true);
    textEditor->grabKeyboardFocus();
    // Sets OK's state at once instead of waiting 200 ms for the first tick.
    timerCallback();
    startTimer (200);
}

void MoviraNewFolderComponent::hideDialog()
{
    exitModalState (1);
    DialogParts::restoreParent (*this, modalHandOver);
    DialogParts::handBackKeyboardFocus (*this);
    setVisible (false);
    stopTimer();
}

void MoviraNewFolderComponent::paint (juce::Graphics& g) { DialogParts::drawPicture (g, background, 0, 0); }

void MoviraNewFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        createFolder();
    else if (button == cancelButton.get())
        hideDialog();
}

bool MoviraNewFolderComponent::keyPressed (const juce::KeyPress& key)
{
    if (!isVisible())
        return false;
    return DialogParts::confirmOrCancel (
        key, [this] { createFolder(); }, [this] { hideDialog(); });
}

// triggerClick posts the click, so createFolder runs after this key event and only while OK is
// enabled.
void MoviraNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&) { okButton->triggerClick(); }

void MoviraNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&) { cancelButton->triggerClick(); }

// Only emptiness is checked; a name that turns empty in createLegalFileName is caught in
// createFolder.
void MoviraNewFolderComponent::timerCallback() { DialogParts::setUsable (*okButton, !textEditor->isEmpty()); }

void MoviraNewFolderComponent::createFolder()
{
    // createLegalFileName removes characters a file name cannot hold, so "a/b" becomes "ab"; text
    // made only of such characters ends empty and is ignored.
    const auto name = juce::File::createLegalFileName (textEditor->getText());
    if (name.isEmpty() || fileBrowser == nullptr)
        return;

    const auto target = fileBrowser->getRoot().getChildFile (name);
    // exists is also true for a file of that name, so a preset with the name blocks it too; the
    // prompt stays open for another try.
    if (target.exists())
    {
        alert->setMessage ("The folder name already exist! Try different name.");
        alert->showDialog (1, 1);
        return;
    }
    // A failed create also keeps the prompt open.
    if (target.createDirectory().failed())
    {
        alert->setMessage ("Couldn't create the folder! Try different name.");
        alert->showDialog (1, 1);
        return;
    }
    // Made to save into: the browser moves into it, keeping the typed name.
    fileBrowser->setRoot (target);
    hideDialog();
}
