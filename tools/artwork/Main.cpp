/*
 * Command-line tool that renders every picture and writes each as a PNG file. Given one folder it
 * draws the whole set twice, at pixel scale 1 under plain names and at scale 2 with an _2x suffix;
 * given --icon and a folder it writes only the launcher icon. writePng encodes in memory, hands
 * the bytes to SafeOutput::writeFile and reports the result, while drawAll builds the
 * name-to-picture list at the current scale. The exit code is 0 when every write succeeded, 1 when
 * any failed and 2 for wrong arguments.
 */
#include "tools/artwork/Controls.h"
#include "tools/artwork/Icon.h"
#include "tools/artwork/Panels.h"
#include "tools/artwork/Shading.h"
#include "tools/common/SafeOutput.h"

#include <iostream>
#include <vector>

namespace
{
bool writePng (const juce::File& folder, const juce::String& name, const juce::Image& image)
{
    const auto file = folder.getChildFile (name);
    juce::MemoryOutputStream png;
    // A failed encode yields its own message and writeFile reports failure as a non-empty string,
    // so one empty check below covers both paths.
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

std::vector<std::pair<juce::String, juce::Image>> drawAll()
{
    // One knob strip serves all three knob names; it is drawn once per call rather than three
    // times.
    const auto knob = Art::knobStrip();
    // Every drawing function reads the global pixel scale when it runs, so this must be called
    // after setPixelScale.
    return {
        { "background", Art::pedalBackground() },
        { "about", Art::aboutPanel() },
        { "button_file", Art::fileButtonStrip() },
        { "arrow_previous", Art::arrowStrip (false) },
        { "arrow_next", Art::arrowStrip (true) },
        { "switch_ab", Art::abSwitchStrip() },
        { "copy_a_to_b", Art::copyStrip (true) },
        { "copy_b_to_a", Art::copyStrip (false) },
        { "footswitch", Art::footswitchStrip() },
        { "button_link", Art::linkButtonStrip() },
        { "switch_type", Art::typeSwitchStrip() },
        { "knob_comp", knob },
        { "knob_release", knob },
        { "knob_level", knob },
        { "dialog_browser", Art::browserPanel() },
        { "dialog_title_saveas", Art::saveAsCaption() },
        { "dialog_panel", Art::dialogPanel() },
        { "dialog_warning", Art::warningPicture() },
        { "dialog_error", Art::errorPicture() },
        { "dialog_button_ok", Art::dialogButtonStrip ("OK") },
        { "dialog_button_cancel", Art::dialogButtonStrip ("CANCEL") },
        { "dialog_button_save", Art::dialogButtonStrip ("SAVE") },
        { "dialog_button_newfolder", Art::dialogButtonStrip ("NEW FOLDER") },
    };
}
} // namespace

int main (int argc, char** argv)
{
    // The launcher icon is not embedded in the plug-in, so it goes to a folder of its own.
    if (argc == 3 && juce::String (argv[1]) == "--icon")
    {
        // A relative path resolves against the working directory; createDirectory is called
        // whether or not the folder already exists.
        const juce::File iconFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        iconFolder.createDirectory();
        // appIcon draws at a fixed 256 pixels, so this path needs no setPixelScale.
        return writePng (iconFolder, "vantrel-tr8140.png", Art::appIcon()) ? 0 : 1;
    }
    if (argc != 2)
    {
        std::cerr << "usage: VantrelArtwork <resources folder>\n       VantrelArtwork --icon <desktop folder>\n";
        return 2;
    }
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    auto ok = true;
    // The layout's size first, then the sharp twin at twice the pixels for scaled-up editors.
    for (const auto scale : { 1, 2 })
    {
        // Each pass redraws every picture, because images are sized in units times the current
        // scale.
        Art::setPixelScale (scale);
        for (const auto& [name, image] : drawAll())
            ok = writePng (folder, scale == 1 ? name + ".png" : name + "_2x.png", image) && ok;
    }
    return ok ? 0 : 1;
}
