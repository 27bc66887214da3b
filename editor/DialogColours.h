#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dark colours for the framework's own parts of the dialogs and menus, to sit on the dark panels.
namespace DialogColours
{
void apply (juce::LookAndFeel& lookAndFeel);
}
