#include "tools/artwork/Controls.h"
#include "tools/artwork/Panels.h"
#include "tools/common/SafeOutput.h"

#include <iostream>

namespace
{
bool writePng (const juce::File& folder, const juce::String& name, const juce::Image& image)
{
    const auto file = folder.getChildFile (name);
    juce::MemoryOutputStream png;
    const auto error = juce::PNGImageFormat().writeImageToStream (image, png)
                           ? SafeOutput::writeFile (file.getFullPathName().toStdString(), png.getData(), png.getDataSize(), {}, "picture")
                           : "cannot encode " + file.getFullPathName().toStdString();
    if (!error.empty())
    {
        std::cerr << error << "\n";
        return false;
    }
    std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: VantrelArtwork <resources folder>\n";
        return 2;
    }
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    const auto knob = Art::knobStrip();
    const std::pair<const char*, juce::Image> pictures[] = {
        { "background.png", Art::pedalBackground() },
        { "about.png", Art::aboutPanel() },
        { "button_file.png", Art::fileButtonStrip() },
        { "arrow_previous.png", Art::arrowStrip (false) },
        { "arrow_next.png", Art::arrowStrip (true) },
        { "switch_ab.png", Art::abSwitchStrip() },
        { "copy_a_to_b.png", Art::copyStrip (true) },
        { "copy_b_to_a.png", Art::copyStrip (false) },
        { "footswitch.png", Art::footswitchStrip() },
        { "button_link.png", Art::linkButtonStrip() },
        { "switch_type.png", Art::typeSwitchStrip() },
        { "knob_comp.png", knob },
        { "knob_release.png", knob },
        { "knob_level.png", knob },
        { "dialog_browser.png", Art::browserPanel() },
        { "dialog_title_saveas.png", Art::saveAsCaption() },
        { "dialog_panel.png", Art::dialogPanel() },
        { "dialog_warning.png", Art::warningPicture() },
        { "dialog_error.png", Art::errorPicture() },
        { "dialog_button_ok.png", Art::dialogButtonStrip ("OK") },
        { "dialog_button_cancel.png", Art::dialogButtonStrip ("CANCEL") },
        { "dialog_button_save.png", Art::dialogButtonStrip ("SAVE") },
        { "dialog_button_newfolder.png", Art::dialogButtonStrip ("NEW FOLDER") },
    };

    auto ok = true;
    for (const auto& [name, image] : pictures)
        ok = writePng (folder, name, image) && ok;
    return ok ? 0 : 1;
}
