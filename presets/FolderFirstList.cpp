/*
 * Lists the browser's current folder in its own rows. refresh reads the folder's visible
 * subfolders and the files the filter accepts, sorts each group with NaturalOrder, and stores the
 * folders ahead of the files; folderCount marks where one group ends. Every row method uses
 * folderCount to tell a folder row from a file row. The list drives the browser back: selecting a
 * file row sets the typed name, opening a folder row sets the browser's root, which calls
 * browserRootChanged and so the next refresh, and opening a file row calls onOpenFile.
 */
#include "presets/FolderFirstList.h"

#include "presets/NaturalOrder.h"

FolderFirstList::FolderFirstList (juce::FileBrowserComponent& browserToDrive, const juce::FileFilter& fileFilter) :
    juce::ListBox ("folderFirstList_"), browser (browserToDrive), filter (fileFilter)
{
    // The list is its own model, so the ListBox calls getNumRows and paintListBoxItem back on this
    // object.
    setModel (this);
    setRowHeight (22);
    // Registered before the first refresh so that later root changes reach browserRootChanged; the
    // destructor removes this listener again.
    browser.addListener (this);
    refresh();
}

FolderFirstList::~FolderFirstList() { browser.removeListener (this); }

void FolderFirstList::cover()
{
    // When the browser has no display component nothing changes: the list keeps its own bounds and
    // the browser's list stays visible.
    if (auto* own = dynamic_cast<juce::Component*> (browser.getDisplayComponent()))
    {
        setBounds (own->getBounds());
        own->setVisible (false);
        // Rows and frame measured as the browser's own list measures them, so nothing moves.
        if (auto* ownList = dynamic_cast<juce::ListBox*> (own))
        {
            setRowHeight (ownList->getRowHeight());
            setOutlineThickness (ownList->getOutlineThickness());
        }
    }
}

void FolderFirstList::refresh()
{
    juce::Array<juce::File> folders, matching;
    const auto folder = browser.getRoot();
    if (folder.isDirectory())
    {
        // Hidden entries are left out, as the framework's list leaves them out (a preset being
        // written is a hidden file for a moment).
        for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (!child.isHidden())
                folders.add (child);
        for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            if (!child.isHidden() && filter.isFileSuitable (child))
                matching.add (child);
    }
    NaturalOrder::sortByName (folders);
    NaturalOrder::sortByName (matching);
    // Folders fill rows 0 to folderCount - 1 and files follow; for example 2 folders and 3 presets
    // give folder rows 0 and 1, file rows 2 to 4, and folderCount 2.
    files = folders;
    files.addArray (matching);
    folderCount = folders.size();
    // An old selection would point at a row of the previous folder, so it is dropped before the
    // content is reloaded.
    deselectAllRows();
    updateContent();
    repaint();
}

juce::StringArray FolderFirstList::getShownNames() const
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

void FolderFirstList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    // The ListBox also paints empty rows past the end of the list to fill the view; those rows
    // stay blank.
    if (!juce::isPositiveAndBelow (row, files.size()))
        return;
    const auto& file = files.getReference (row);
    const auto isFolder = row < folderCount;
    // Drawn by the look and feel exactly as the browser's own list draws a row.
    if (auto* own = browser.getDisplayComponent())
        getLookAndFeel().drawFileBrowserRow (g, width, height, file, file.getFileName(), nullptr, {}, {}, isFolder, isSelected, row, *own);
}

void FolderFirstList::selectedRowsChanged (int row)
{
    // Folder rows are ignored, so picking a folder leaves the typed name as it is.
    if (juce::isPositiveAndBelow (row, files.size()) && row >= folderCount)
        browser.setFileName (files[row].getFileName());
}

void FolderFirstList::open (int row)
{
    if (!juce::isPositiveAndBelow (row, files.size()))
        return;
    const auto file = files[row];
    // setRoot calls browserRootChanged, which refreshes this list for the new folder.
    if (row < folderCount)
        browser.setRoot (file);
    else if (onOpenFile)
        onOpenFile (file);
}
