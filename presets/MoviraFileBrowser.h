/*
 * Declares the save dialog: a component that owns a framework file browser, the folder-first list
 * over it, OK, CANCEL and New Folder buttons and a new-folder dialog, and listens to all of them.
 * It is its own timer, which keeps OK in step with the browser while shown. Subclasses hook in
 * through the virtual show, hide, OK and cancel methods and through suggestedFileName. layOut must
 * have run before showDialog or any getter is used, since they dereference what it creates.
 */
#pragma once

#include "presets/FolderFirstList.h"
#include "presets/MoviraNewFolderComponent.h"

// A file browser dialog drawn from the plug-in's pictures. Only the save layout (mode 5) exists.
class MoviraFileBrowser : public juce::Component,
                          public juce::Button::Listener,
                          public juce::TextEditor::Listener,
                          public juce::FileBrowserListener,
                          public juce::Timer
{
public:
    // The only mode value for which the constructor builds anything.
    static constexpr int saveModeLayout = 5;

    MoviraFileBrowser (const juce::String& name, const juce::File& startingFolder, const juce::String& wildcard, int mode, int titlePicture,
                       int okPicture);
    ~MoviraFileBrowser() override;

    virtual void showDialog();
    virtual void hideDialog();
    virtual void onOk();
    virtual void onCancel();
    virtual void openNewFolderDialog();
    virtual void setModalHandOver (bool shouldHandOver) { modalHandOver = shouldHandOver; }

    void paint (juce::Graphics& g) override;
    // Return is OK (when it can be pressed), Escape is CANCEL.
    bool keyPressed (const juce::KeyPress& key) override;
    // Escape in the name field goes straight to onCancel.
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { onCancel(); }
    void buttonClicked (juce::Button* button) override;
    void selectionChanged() override { }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override { }
    void fileDoubleClicked (const juce::File&) override;
    // Left empty: FolderFirstList follows root changes itself.
    void browserRootChanged (const juce::File&) override { }
    void timerCallback() override;

    juce::FileBrowserComponent& getBrowser() { return *fileBrowser; }
    // The browser's file name field.
    juce::TextEditor& getFileNameBox() { return *fileNameBox; }
    FolderFirstList& getFileList() { return *fileList; }
    MoviraNewFolderComponent& getNewFolderDialog() { return *newFolderComponent; }
    juce::Button& getOkButton() { return *okButton; }
    juce::Button& getCancelButton() { return *cancelButton; }
    juce::Button& getNewFolderButton() { return *newFolderButton; }

protected:
    // Called from the constructor, where the language runs this class's version; an override takes
    // effect only for later calls.
    virtual void layOut();
    // The name the dialog offers in the folder it opens in; none by default.
    virtual juce::String suggestedFileName (const juce::File&) { return {}; }

private:
    juce::File folderToOpen();

    juce::String wildcard;
    juce::File startingFolder;
    int mode;
    int titlePictureIndex;
    // OK's picture comes from the caller; CANCEL and New Folder use the fixed indices 3 and 8.
    int okPictureIndex;
    const int cancelPictureIndex = 3;
    const int newFolderPictureIndex = 8;
    bool modalHandOver = false;
    ImageStrip background;
    ImageStrip title;
    std::unique_ptr<Movira2StateKickButton> okButton;
    std::unique_ptr<Movira2StateKickButton> cancelButton;
    std::unique_ptr<Movira2StateKickButton> newFolderButton;
    // Declared before fileBrowser and fileList, so it is destroyed after both, which hold it by
    // pointer and by reference.
    std::unique_ptr<juce::WildcardFileFilter> filter;
    std::unique_ptr<juce::FileBrowserComponent> fileBrowser;
    std::unique_ptr<MoviraNewFolderComponent> newFolderComponent;
    // Points at a child the browser owns.
    juce::TextEditor* fileNameBox = nullptr;
    // Declared last, so it is destroyed first, while the browser it unregisters from and the
    // filter it uses still exist.
    std::unique_ptr<FolderFirstList> fileList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraFileBrowser)
};
