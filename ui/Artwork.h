#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded pictures, decoded from their PNG data on every call (callers keep what they need).
namespace Artwork
{
// A null image when the resource does not exist.
juce::Image load (const char* resourceName);
// The same picture drawn at twice the pixels (the generator's "_2x" twin), or a null image.
juce::Image loadSharp (const char* resourceName);

constexpr const char* background = "background_png";
constexpr const char* about = "about_png";
constexpr const char* fileButton = "button_file_png";
constexpr const char* previousArrow = "arrow_previous_png";
constexpr const char* nextArrow = "arrow_next_png";
constexpr const char* abSwitch = "switch_ab_png";
constexpr const char* copyAToB = "copy_a_to_b_png";
constexpr const char* copyBToA = "copy_b_to_a_png";
constexpr const char* footswitch = "footswitch_png";
constexpr const char* linkButton = "button_link_png";
constexpr const char* typeSwitch = "switch_type_png";
constexpr const char* compKnob = "knob_comp_png";
constexpr const char* releaseKnob = "knob_release_png";
constexpr const char* levelKnob = "knob_level_png";
constexpr const char* browserPanel = "dialog_browser_png";
constexpr const char* saveAsTitle = "dialog_title_saveas_png";
constexpr const char* dialogPanel = "dialog_panel_png";
constexpr const char* warning = "dialog_warning_png";
constexpr const char* error = "dialog_error_png";
constexpr const char* okButton = "dialog_button_ok_png";
constexpr const char* cancelButton = "dialog_button_cancel_png";
constexpr const char* saveButton = "dialog_button_save_png";
constexpr const char* newFolderButton = "dialog_button_newfolder_png";
} // namespace Artwork
