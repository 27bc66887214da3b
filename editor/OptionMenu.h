#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MoviraAlertComponent;
class MoviraOverwriteComponent;
class MoviraPresetBrowser;
class VantrelTR8140AudioProcessor;

// The FILE button's menu: save, save as, the user manual, the maker's web site and the editor size.
namespace OptionMenu
{
enum Item
{
    savePreset = 1,
    savePresetAs = 2,
    userManual = 3,
    website = 4,
    // The editor sizes: this id plus the size's position in EditorSettings::scalePercents.
    firstEditorSize = 11
};

// The menu, with the editor size in use ticked.
juce::PopupMenu build (int scalePercent = 100);

// What the menu acts on; the two openers are replaceable so that tests need no browser or PDF viewer.
// An opener returns false when nothing could open the file or address; the user is then told
// where to find it by hand.
struct Targets
{
    VantrelTR8140AudioProcessor& processor;
    MoviraOverwriteComponent& overwrite;
    MoviraPresetBrowser& saveBrowser;
    MoviraAlertComponent& alert;
    std::function<bool (const juce::File&)> openDocument = [] (const juce::File& file) { return file.startAsProcess(); };
    std::function<bool (const juce::URL&)> openWebPage = [] (const juce::URL& url) { return url.launchInDefaultBrowser(); };
    int scalePercent = 100;
    std::function<void (int percent)> chooseScale = [] (int) {};
};

// Acts on a chosen menu id; 0 (menu dismissed) and unknown ids do nothing.
void act (int id, Targets& targets);

juce::File userManualFile();
juce::URL websiteAddress();
} // namespace OptionMenu
