/*
 * The save dialog, built around a framework FileBrowserComponent. layOut creates the filter, the
 * browser, a FolderFirstList laid over the browser's own list, the three buttons and a hidden
 * new-folder dialog. showDialog picks the folder to open, rereads browser and list, offers
 * suggestedFileName, and polls every 200 ms so OK is usable only while the browser holds a valid
 * file name. OK, Return, a double-click and an opened file row all reach onOk, and CANCEL and
 * Escape reach onCancel; in this class both only hide the dialog, and both are virtual.
 */
#include "presets/MoviraFileBrowser.h"

#include "presets/DialogParts.h"
#include "ui/Artwork.h"

// A blank or all-space pattern becomes "*", so the filter then accepts every file.
MoviraFileBrowser::MoviraFileBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern, int layoutMode,
                                      int titlePicture, int okPicture) :
    juce::Component (name),
    wildcard (pattern.trim().isEmpty() ? juce::String ("*") : pattern), startingFolder (folder), mode (layoutMode),
    titlePictureIndex (titlePicture), okPictureIndex (okPicture)
{
    // Only the save layout is built; for any other mode every member layOut creates stays empty.
    if (mode == saveModeLayout)
        layOut();
}

MoviraFileBrowser::~MoviraFileBrowser()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
    // fileBrowser is null when layOut never ran.
    if (fileBrowser != nullptr)
        fileBrowser->removeListener (this);
}

void MoviraFileBrowser::layOut()
{
    filter = std::make_unique<juce::WildcardFileFilter> (wildcard, juce::String(), "preset files");
    background = DialogParts::picture (Artwork::browserPanel);
    setSize (DialogParts::dialogWidth, DialogParts::dialogHeight);
    title = DialogParts::titlePicture (titlePictureIndex);

    // doNotClearFileNameOnRootChange keeps the typed name while the user moves between folders,
    // including the move into a folder just made by the new-folder dialog.
    const auto browserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting | juce::FileBrowserComponent::doNotClearFileNameOnRootChange;
    fileBrowser = std::make_unique<juce::FileBrowserComponent> (browserFlags, startingFolder, filter.get(), nullptr);
    fileBrowser->setBounds (12, 59, 300, 275);
    fileBrowser->setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, DialogParts::textColour);
    fileBrowser->setColour (juce::FileBrowserComponent::filenameBoxTextColourId, DialogParts::textColour);
    fileBrowser->setColour (juce::DirectoryContentsDisplayComponent::textColourId, DialogParts::textColour);
    fileBrowser->addListener (this);
    fileBrowser->getProperties().set (PedalLookAndFeel::pathBaseProperty, startingFolder.getFullPathName());
    addAndMakeVisible (*fileBrowser);
    // The browser's own Return handling already ends in fileDoubleClicked; only Escape is ours.
    for (auto* child : fileBrowser->getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            fileNameBox = box;
    // The name field is the last TextEditor found among the browser's children; the code below
    // assumes one exists.
    jassert (fileNameBox != nullptr);
    fileNameBox->addListener (this);
    // Given the same filter, the list shows exactly the files the browser accepts.
    fileList = std::make_unique<FolderFirstList> (*fileBrowser, *filter);
    // The file's name goes into the browser first, so that when the triggered OK runs, the browser
    // already holds that file as current.
    fileList->onOpenFile = [this] (const juce::File& file)
    {
        fileBrowser->setFileName (file.getFileName());
        fileDoubleClicked (file);
    };
    // A child of the browser rather than of the dialog, so cover can copy the bounds of the
    // browser's own list, which are in the same coordinate space.
    fileBrowser->addAndMakeVisible (*fileList);
    fileList->cover();

    okButton = DialogParts::makeButton ("OK", okPictureIndex, *this);
    okButton->setBounds (179, 336, 132, 51);
    addAndMakeVisible (*okButton);
    cancelButton = DialogParts::makeButton ("CANCEL", cancelPictureIndex, *this);
    cancelButton->setBounds (179, 386, 132, 51);
    addAndMakeVisible (*cancelButton);
    newFolderButton = DialogParts::makeButton ("New Folder", newFolderPictureIndex, *this);
    newFolderButton->setBounds (16, 336, 132, 51);
    addAndMakeVisible (*newFolderButton);

    // The new-folder dialog acts on this browser through a raw pointer; it is declared after
    // fileBrowser, so it is destroyed first.
    newFolderComponent
        = std::make_unique<MoviraNewFolderComponent> ("newFolderComponent_", fileBrowser.get(), "Please enter the name of the new folder:");
    addChildComponent (*newFolderComponent);
    newFolderComponent->setModalHandOver (true);
    DialogParts::takeKeyboard (*this);
}

juce::File MoviraFileBrowser::folderToOpen()
{
    // The starting folder may have been created since the browser was built (a first run starts
    // in its parent then): open in it unless the user has moved to a folder below it.
    const auto root = fileBrowser->getRoot();
    // With startingFolder /d/Presets: a root of /d, as on a first run, opens /d/Presets; a root of
    // /d/Presets/Live stays; a root that is no longer a folder also gives /d/Presets.
    if (startingFolder.isDirectory() && (!root.isDirectory() || !(root == startingFolder || root.isAChildOf (startingFolder))))
        return startingFolder;
    return root;
}

void MoviraFileBrowser::showDialog()
{
    DialogParts::releaseParent (*this, modalHandOver);
    if (!isCurrentlyModal (false))
        enterModalState (true);
    const auto folder = folderToOpen();
    // setRoot notifies the list through browserRootChanged; the refresh calls after it still
    // reread files made since the last showing when the folder is unchanged.
    if (folder != fileBrowser->getRoot())
        fileBrowser->setRoot (folder);
    fileBrowser->refresh();
    fileList->refresh();
    // Run on each showing so the list follows the browser list's current bounds.
    fileList->cover();
    // Asked after any setRoot, so suggestedFileName sees the folder actually opened.
    fileBrowser->setFileName (suggestedFileName (folder));
    newFolderComponent->setBounds (0, 0, DialogParts::dialogWidth, DialogParts::dialogHeight);
    setVisible (true);
    // Typing replaces the offered name at once.
    fileNameBox->grabKeyboardFocus();
    fileNameBox->selectAll();
    // Runs the OK check once now, so the button is right before the first timer tick 200 ms later.
    timerCallback();
    startTimer (200);
}

void MoviraFileBrowser::hideDialog()
{
    exitModalState (1);
    DialogParts::restoreParent (*this, modalHandOver);
    DialogParts::handBackKeyboardFocus (*this);
    setVisible (false);
    // The OK check pauses while the dialog is hidden.
    stopTimer();
}

void MoviraFileBrowser::onOk() { hideDialog(); }

void MoviraFileBrowser::onCancel() { hideDialog(); }

void MoviraFileBrowser::openNewFolderDialog()
{
    const auto folder = fileBrowser->getRoot();
    // Without a real current folder there is nowhere to create one, so the button does nothing.
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        newFolderComponent->showDialog();
}

void MoviraFileBrowser::paint (juce::Graphics& g)
{
    DialogParts::drawPicture (g, background, 0, 0);
    DialogParts::drawPicture (g, title, 0, 0);
}

bool MoviraFileBrowser::keyPressed (const juce::KeyPress& key)
{
    if (!isVisible())
        return false;
    return DialogParts::confirmOrCancel (
        key,
        [this]
        {
            // Return does nothing while OK is disabled, so an invalid name cannot be confirmed by
            // keyboard.
            if (okButton->isEnabled())
                onOk();
        },
        [this] { onCancel(); });
}

void MoviraFileBrowser::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        onOk();
    else if (button == cancelButton.get())
        onCancel();
    else if (button == newFolderButton.get())
        openNewFolderDialog();
}

// triggerClick posts the click, so onOk runs after this callback returns, and a disabled button
// ignores it.
void MoviraFileBrowser::fileDoubleClicked (const juce::File&) { okButton->triggerClick(); }

// Polled rather than tied to text edits; the result depends on both the typed name and the current
// folder.
void MoviraFileBrowser::timerCallback() { DialogParts::setUsable (*okButton, fileBrowser->currentFileIsValid()); }
