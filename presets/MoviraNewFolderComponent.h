/*
 * Declares the new-folder prompt: a label, a name field, OK and CANCEL and a child alert for
 * errors, with the component listening to its own buttons and field and polling through its timer.
 * The browser pointer is not owned; the prompt acts on it until destroyed, so the browser must
 * outlive it.
 */
#pragma once

#include "presets/MoviraAlertComponent.h"

// Asks for a folder name, creates that folder in the file browser's current folder and moves the
// browser into it.
class MoviraNewFolderComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener,
                                 public juce::Timer
{
public:
    MoviraNewFolderComponent (const juce::String& name, juce::FileBrowserComponent* browser, const juce::String& prompt);
    ~MoviraNewFolderComponent() override;

    virtual void setModalHandOver (bool shouldHandOver) { modalHandOver = shouldHandOver; }
    virtual void showDialog();
    virtual void hideDialog();

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void timerCallback() override;

    juce::TextEditor& getTextEditor() { return *textEditor; }
    juce::Button& getOkButton() { return *okButton; }
    juce::Button& getCancelButton() { return *cancelButton; }
    MoviraAlertComponent& getAlert() { return *alert; }

private:
    void createFolder();

    ImageStrip background;
    bool modalHandOver = false;
    std::unique_ptr<juce::Label> promptLabel;
    std::unique_ptr<juce::TextEditor> textEditor;
    std::unique_ptr<Movira2StateKickButton> okButton;
    std::unique_ptr<Movira2StateKickButton> cancelButton;
    std::unique_ptr<MoviraAlertComponent> alert;
    // Not owned; when null, OK does nothing.
    juce::FileBrowserComponent* fileBrowser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraNewFolderComponent)
};
