#include "presets/FirstUseFiles.h"
#include "tools/render/RenderJob.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <unistd.h>

namespace
{
// A bar on stderr, redrawn when the percentage changes.
class ProgressBar
{
public:
    void operator() (double share)
    {
        const int percent = (int)(share * 100.0);
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        constexpr int width = 40;
        const int filled = percent * width / 100;
        std::fprintf (stderr, "\r[%s%s] %3d%%", std::string ((size_t)filled, '#').c_str(),
                      std::string ((size_t)(width - filled), ' ').c_str(), percent);
        std::fflush (stderr);
    }

    void finish() const
    {
        if (lastPercent >= 0)
            std::fprintf (stderr, "\n");
    }

private:
    int lastPercent = -1;
};
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = RenderJob::parseArguments (arguments);
    switch (parsed.action)
    {
        case RenderJob::Parsed::Action::help:
            std::fputs (RenderJob::usage().toRawUTF8(), stdout);
            return 0;
        case RenderJob::Parsed::Action::version:
            std::printf ("%s\n", RenderJob::versionText().toRawUTF8());
            return 0;
        case RenderJob::Parsed::Action::error:
            std::fprintf (stderr, "vantrel-render: %s (see --help)\n", parsed.error.toRawUTF8());
            return 2;
        case RenderJob::Parsed::Action::render:
        case RenderJob::Parsed::Action::demo:
        case RenderJob::Parsed::Action::plot:
            break;
    }

    // The processor lives with a message manager, as in a host.
    juce::ScopedJuceInitialiser_GUI juce;
    // As the editor does on a packaged install; a preset named on this command line was found
    // already, from the factory table when the user's folder lacks it.
    FirstUseFiles::copyMissing();

    RenderJob::Report report;
    const auto finish = [&report, &parsed] (const juce::String& error)
    {
        for (const auto& warning : report.warnings)
            std::fprintf (stderr, "vantrel-render: warning: %s\n", warning.toRawUTF8());
        if (error.isNotEmpty())
        {
            std::fprintf (stderr, "vantrel-render: %s\n", error.toRawUTF8());
            return 1;
        }
        // A plot has printed its timings, one line per type.
        if (parsed.action != RenderJob::Parsed::Action::plot)
            std::printf ("vantrel-render: %s\n", RenderJob::summaryLine (report).toRawUTF8());
        return 0;
    };

    if (parsed.action == RenderJob::Parsed::Action::demo)
        return finish (RenderJob::writeDemo (parsed.options, &report));
    if (parsed.action == RenderJob::Parsed::Action::plot)
        return finish (RenderJob::writePlot (parsed.options, &report));

    // A bar only where someone watches, and only for inputs long enough to need one.
    constexpr double barFromSeconds = 5.0;
    ProgressBar bar;
    RenderJob::Progress progress;
    if (::isatty (STDERR_FILENO) != 0)
        progress = [&bar] (juce::int64 done, juce::int64 total, double sampleRate)
        {
            if ((double)total / sampleRate > barFromSeconds)
                bar ((double)done / (double)total);
        };

    const auto error = RenderJob::render (parsed.options, progress, &report);
    bar.finish();
    return finish (error);
}
