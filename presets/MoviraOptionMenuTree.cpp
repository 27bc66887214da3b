/*
 * A label that shows the current preset's name and opens a popup menu of every file matching the
 * wildcard under the root folder, with subfolders as sub-menus. rebuildMenu walks the tree depth
 * first and builds each folder's menu after its children's, so menus holds the root menu last, and
 * item ids count 1, 2, ... in the order files are added; itemPaths and itemNames are indexed by id
 * - 1. Paths are stored with preset separators, relative to the root where possible, and turned
 * native only to reach files. Choosing a new item tells the change listeners.
 */
#include "presets/MoviraOptionMenuTree.h"

#include "presets/NaturalOrder.h"
#include "processor/PresetFolder.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Resolves links and dot segments so two paths to one folder compare equal; when canonical fails,
// for example for a folder that is gone, the path is used as given.
juce::File realFolder (const juce::File& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? folder : juce::File (juce::String (real.string()));
}
} // namespace

// Starts at the user's documents folder until setRootFolder is called.
MoviraOptionMenuTree::MoviraOptionMenuTree (const juce::String& name) :
    juce::Label (name, {}), rootFolder (PresetFolder::toPresetSeparators (PresetFolder::documentsFolder().getFullPathName()))
{
    setJustificationType (juce::Justification::centred);
    setEditable (false, false, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void MoviraOptionMenuTree::setRootFolder (const juce::String& path) { rootFolder = PresetFolder::toPresetSeparators (path); }

void MoviraOptionMenuTree::setWildcard (const juce::String& pattern) { wildcard = pattern; }

juce::String MoviraOptionMenuTree::getCurrentItemPath() const { return currentItemPath; }

juce::File MoviraOptionMenuTree::getRootFolder() const
{
    // A relative or empty root gives an empty File, which fileFor and addFolderToMenu treat as no
    // folder.
    const auto native = PresetFolder::toNativeSeparators (rootFolder);
    return juce::File::isAbsolutePath (native) ? juce::File (native) : juce::File();
}

juce::File MoviraOptionMenuTree::fileFor (const juce::String& path) const
{
    // A path in either separator form is brought to preset form first, then to native form.
    const auto native = PresetFolder::toNativeSeparators (PresetFolder::toPresetSeparators (path));
    if (native.isEmpty())
        return {};
    if (juce::File::isAbsolutePath (native))
        return juce::File (native);
    const auto root = getRootFolder();
    // A relative path with no usable root gives an empty File rather than a path against the
    // working directory.
    return root == juce::File() ? juce::File() : root.getChildFile (native);
}

// Only a full path is made relative, and only when it lies below the root: matching the root
// as a substring would take "/x/Presets-old/a" for a file below "/x/Presets".
juce::String MoviraOptionMenuTree::relativePathFor (const juce::String& path) const
{
    const auto backslashed = PresetFolder::toPresetSeparators (path);
    if (!juce::File::isAbsolutePath (PresetFolder::toNativeSeparators (backslashed)))
        return backslashed;
    return PresetFolder::toPresetSeparators (PresetFolder::toPresetPathIn (getRootFolder(), fileFor (path)));
}

const juce::PopupMenu& MoviraOptionMenuTree::getRootMenu() const
{
    static const juce::PopupMenu empty;
    // The root's menu is last because addFolderToMenu pushes each folder's menu only after all of
    // its sub-menus; before any build an empty static menu is returned.
    return menuCount > 0 ? menus[(size_t)menuCount - 1] : empty;
}

juce::PopupMenu MoviraOptionMenuTree::menuToShow()
{
    // Sub-menus take the look of the menu that opens them.
    auto menu = getRootMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    return menu;
}

bool MoviraOptionMenuTree::rebuildMenu()
{
    // Everything is rebuilt from disk, so files added or removed since the last build show up; ids
    // restart at 1.
    menus.clear();
    filesBelow.clear();
    menuCount = 0;
    nextItemId = 1;
    itemPaths.clear();
    itemNames.clear();
    // addFolderToMenu sets this when a file's full path equals the current item's; it is the
    // return value.
    currentFound = false;

    juce::Array<juce::File> ancestors;
    addFolderToMenu (getRootFolder(), ancestors);
    return currentFound;
}

int MoviraOptionMenuTree::addFolderToMenu (const juce::File& folder, juce::Array<juce::File>& ancestors)
{
    juce::Array<juce::File> subFolders;
    juce::Array<juce::File> files;
    if (folder.isDirectory())
    {
        // A link back to a folder being listed would recurse for ever.
        ancestors.add (realFolder (folder));
        // findChildFiles follows links by default, so a linked folder is listed unless its real
        // path is a folder still being listed above it.
        for (const auto& subFolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
            if (!ancestors.contains (realFolder (subFolder)))
                subFolders.add (subFolder);
        files = folder.findChildFiles (juce::File::findFiles, false, wildcard);
        NaturalOrder::sortByName (subFolders);
        NaturalOrder::sortByName (files);
    }

    // Subfolders are numbered before this folder's files: a root with folder A holding a1, plus
    // its own file r1, gives a1 id 1 and r1 id 2.
    std::vector<int> subMenus;
    for (const auto& subFolder : subFolders)
        subMenus.push_back (addFolderToMenu (subFolder, ancestors));
    // Removed once the children are done, so a folder counts as an ancestor only within its own
    // subtree and links to it from elsewhere are still listed.
    if (!ancestors.isEmpty())
        ancestors.removeLast();

    juce::PopupMenu menu;
    int fileCount = 0;
    for (size_t i = 0; i < subMenus.size(); ++i)
    {
        // Each recursive call returned the index its menu got in menus and filesBelow.
        const auto index = (size_t)subMenus[i];
        // A folder tree without any file is shown, but greyed out.
        menu.addSubMenu (subFolders[(int)i].getFileName(), menus[index], filesBelow[index] > 0);
        // Counts files anywhere below, so a folder whose only files lie deep in subfolders stays
        // enabled.
        fileCount += filesBelow[index];
    }

    // For an empty currentItemPath fileFor gives an empty File; the isNotEmpty test below keeps
    // that from matching anything.
    const auto currentPath = fileFor (currentItemPath).getFullPathName();
    for (const auto& file : files)
    {
        const auto isCurrent = currentItemPath.isNotEmpty() && file.getFullPathName() == currentPath;
        if (isCurrent)
        {
            currentFound = true;
            currentItemId = nextItemId;
        }
        // The tick marks the current preset in the menu.
        menu.addItem (nextItemId, file.getFileName(), true, isCurrent);
        itemPaths.add (file.getFullPathName());
        itemNames.add (file.getFileNameWithoutExtension());
        ++nextItemId;
        ++fileCount;
    }

    menus.push_back (menu);
    filesBelow.push_back (fileCount);
    // Returns the index just filled and counts this menu; the root's call returns menuCount - 1.
    return menuCount++;
}

bool MoviraOptionMenuTree::showCurrentItem (const juce::String& relativePath, const juce::String& missingMark)
{
    currentItemPath = PresetFolder::toPresetSeparators (relativePath);
    if (rebuildMenu())
    {
        // Ids start at 1, so the name for id n is itemNames[n - 1].
        setText (itemNames[currentItemId - 1], juce::dontSendNotification);
        return true;
    }
    // A current item that is not on disk still shows its file name, followed by missingMark.
    setText (fileFor (currentItemPath).getFileNameWithoutExtension() + missingMark, juce::dontSendNotification);
    return false;
}

void MoviraOptionMenuTree::setCurrentItem (const juce::String& relativePath) { showCurrentItem (relativePath, {}); }

// Unlike itemChosen, this changes the shown item without telling the change listeners.
void MoviraOptionMenuTree::selectItem (int id)
{
    // Ids that fail isItemId leave the current item unchanged.
    if (!isItemId (id))
        return;
    currentItemId = id;
    currentItemPath = relativePathFor (itemPaths[id - 1]);
    setText (itemNames[id - 1], juce::dontSendNotification);
}

// Wraps around: with 5 items, selectNext from 5 picks 1 and selectPrevious from 1 picks 5.
void MoviraOptionMenuTree::selectNext() { selectItem (currentItemId < getNumItems() ? currentItemId + 1 : 1); }

void MoviraOptionMenuTree::selectPrevious() { selectItem (currentItemId > 1 ? currentItemId - 1 : getNumItems()); }

void MoviraOptionMenuTree::mouseDown (const juce::MouseEvent&) { showMenu(); }

bool MoviraOptionMenuTree::keyPressed (const juce::KeyPress& key)
{
    if (!(key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey || key == juce::KeyPress::downKey))
        return false;
    showMenu();
    return true;
}

void MoviraOptionMenuTree::showMenu()
{
    // Rebuilt on every opening so the menu matches the disk and ticks the current item.
    rebuildMenu();
    auto menu = menuToShow();
    // Folders without a single file offer nothing to pick either.
    if (getNumItems() == 0)
    {
        if (onNothingToShow)
            onNothingToShow();
        return;
    }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::Component::SafePointer<MoviraOptionMenuTree> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->itemChosen (result);
                        });
}

void MoviraOptionMenuTree::itemChosen (int result)
{
    if (!isItemId (result))
        return;

    currentItemId = result;
    currentItemPath = relativePathFor (itemPaths[result - 1]);

    // Listeners hear only a pick that differs from the last one they were told about; choosing the
    // same preset again does not reach them.
    if (currentItemPath != lastChosenPath)
    {
        // A listener may delete this label; after that no member may be touched.
        const juce::Component::SafePointer<MoviraOptionMenuTree> safeThis (this);
        callChangeListeners();
        if (safeThis == nullptr)
            return;
        lastChosenPath = currentItemPath;
        setText (itemNames[result - 1], juce::dontSendNotification);
    }
    else
    {
        // Tells the listeners only when the text changes, i.e. when the name carried a mark.
        setText (itemNames[result - 1], juce::sendNotificationSync);
    }
}
