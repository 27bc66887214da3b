#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A label showing the current item of a folder tree of files; a click opens the tree as a popup
// menu, one sub-menu per folder, sub-folders first, then files, each sorted by name in natural
// order regardless of case ("Take 2" before "Take 10"), the same on every file system.
//
// Items are named by paths relative to the root folder with backslash separators ("Sub\a.vtrp");
// a full path is accepted wherever such a path is expected. Item ids run from 1 depth first: every
// file below a sub-folder comes before the files of the folder itself.
//
// Listeners (Label::Listener) get labelTextChanged when the user picks an item from the menu.
class MoviraOptionMenuTree : public juce::Label
{
public:
    explicit MoviraOptionMenuTree (const juce::String& name);

    virtual void setRootFolder (const juce::String& path);
    // Makes relativePath current ("/" is read as "\"), rebuilding the menu from disk; the label
    // shows its name, also when the file is not in the tree.
    virtual void setCurrentItem (const juce::String& relativePath);
    // Shows item id (1 to getNumItems()) without rebuilding and without telling the listeners.
    virtual void selectItem (int id);
    virtual void setWildcard (const juce::String& pattern);
    virtual juce::String getCurrentItemPath() const;
    // Step through the items of the last rebuild, wrapping around; the caller loads the item.
    virtual void selectNext();
    virtual void selectPrevious();

    // Rebuilds and shows the menu asynchronously; the choice goes to itemChosen. With no file to
    // pick, onNothingToShow is called instead.
    void mouseDown (const juce::MouseEvent&) override;
    // Return, Space and Down open the menu as a click does.
    bool keyPressed (const juce::KeyPress& key) override;
    void showMenu();
    std::function<void()> onNothingToShow;
    // Acts on a menu result: 0 or less is a dismissed menu.
    virtual void itemChosen (int result);

    // Reads the tree from disk; true when the current item was found in it.
    bool rebuildMenu();

    const juce::PopupMenu& getRootMenu() const;
    // The root menu as a click shows it, drawn with this label's look and feel.
    juce::PopupMenu menuToShow();
    int getNumItems() const { return nextItemId - 1; }
    int getCurrentItemId() const { return currentItemId; }
    juce::String getItemPath (int id) const { return itemPaths[id - 1]; }
    juce::String getItemName (int id) const { return itemNames[id - 1]; }

    // The file a preset path names, and its path relative to the root (or the full path outside it).
    juce::File fileFor (const juce::String& path) const;
    juce::String relativePathFor (const juce::String& path) const;
    juce::File getRootFolder() const;
    juce::String getWildcard() const { return wildcard; }

protected:
    bool isItemId (int id) const { return id > 0 && id <= getNumItems() && !itemPaths.isEmpty(); }
    // The shared part of setCurrentItem; returns whether the item was found.
    bool showCurrentItem (const juce::String& relativePath, const juce::String& missingMark);

private:
    int addFolderToMenu (const juce::File& folder, juce::Array<juce::File>& ancestors);

    std::vector<juce::PopupMenu> menus;
    std::vector<int> filesBelow;
    int menuCount = 0;
    int nextItemId = 1;
    juce::StringArray itemPaths;
    juce::StringArray itemNames;
    juce::String rootFolder;
    juce::String lastChosenPath;
    juce::String currentItemPath;
    int currentItemId = 0;
    juce::String wildcard { "*" };
    bool currentFound = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraOptionMenuTree)
};
