/*
 * Fixture shared by the preset tests. Before each test it empties and recreates the real preset
 * folder and points the menu at it with the preset wildcard; after each test it deletes the
 * folder. writePreset builds genuine preset files through the processor, and entries flattens one
 * level of a popup menu into plain records that tests can compare.
 */
#pragma once

#include "presets/MoviraPresetMenu.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

#include <gtest/gtest.h>

// A preset folder in the temporary documents folder, emptied before every test.
class PresetFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = PresetFolder::presetFolder();
        // Deleting first keeps files left by an earlier run or a failed test from showing up.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        menu.setRootFolder (folder.getFullPathName());
        // Only files matching this pattern become menu items, which is why a notes.txt file never
        // appears.
        menu.setWildcard ("*.vtrp");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // A real preset file holding the given level (the other values stay at their defaults).
    juce::File writePreset (const juce::String& relativePath, float level = 0.5f)
    {
        VantrelTR8140AudioProcessor source;
        source.setParameter (ParameterTable::level, level);
        juce::XmlElement document ("moviraPatch");
        source.writePatch (document, true);
        // Resolves the relative path against the preset folder.
        const auto file = PresetFolder::resolve (relativePath);
        // Creates the parent folder so nested paths such as Sub\Deep.vtrp can be written.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (document.writeTo (file));
        return file;
    }

    // One menu item's visible state. subMenu points into the popup and is valid only while that
    // popup exists.
    struct Entry
    {
        juce::String text;
        int id;
        bool enabled, ticked;
        const juce::PopupMenu* subMenu;
    };

    static std::vector<Entry> entries (const juce::PopupMenu& popup)
    {
        std::vector<Entry> result;
        // The iterator walks the top level only; submenus are reached through subMenu.
        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        {
            const auto& item = it.getItem();
            result.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked, item.subMenu.get() });
        }
        return result;
    }

    juce::File folder;
    MoviraPresetMenu menu { "presetMenu_" };
};

// Counts labelTextChanged calls so tests can tell whether a change was announced to listeners.
struct LabelChangeCounter : juce::Label::Listener
{
    int calls = 0;
    void labelTextChanged (juce::Label*) override { ++calls; }
};
