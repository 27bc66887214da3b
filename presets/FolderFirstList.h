#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The save dialog's list of the browser's current folder: folders first, then the files its filter
// accepts, each sorted as the preset menu sorts them (the framework's own list mixes them on Linux).
// It lies over the browser's list, which it hides, and drives the browser: a picked file becomes the
// typed name, an opened folder the browser's folder, an opened file goes to onOpenFile.
class FolderFirstList : public juce::ListBox, private juce::ListBoxModel, private juce::FileBrowserListener
{
public:
    FolderFirstList (juce::FileBrowserComponent& browser, const juce::FileFilter& filter);
    ~FolderFirstList() override;

    // Reads the browser's current folder again.
    void refresh();
    // Places the list where the browser's own list is.
    void cover();

    int getNumRows() override { return files.size(); }
    juce::File getFileAt (int row) const { return files[row]; }
    juce::StringArray getShownNames() const;

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override;
    void selectedRowsChanged (int row) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override { open (row); }
    void returnKeyPressed (int row) override { open (row); }

    std::function<void (const juce::File&)> onOpenFile;

private:
    void open (int row);
    void selectionChanged() override { }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override { }
    void fileDoubleClicked (const juce::File&) override { }
    void browserRootChanged (const juce::File&) override { refresh(); }

    juce::FileBrowserComponent& browser;
    const juce::FileFilter& filter;
    juce::Array<juce::File> files;
    int folderCount = 0;
};
