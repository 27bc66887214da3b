/*
 * Checks the editor's GUI extension: it accepts embedded X11 and not Wayland, and any preferred
 * API it states is X11, non-floating. A test parameterised on whether the host offers timer
 * support opens the editor three times in a real X window. Each time it drives a simple host event
 * loop, then closes the editor and checks that no timer is left. Afterwards the values, processing
 * and thread record must be unaffected by the editor.
 */
#include "tests/clap/ClapFixture.h"

#include <X11/Xlib.h>

#include <cstring>

// The editor embedded in a host's X11 window. With timer support offered the plug-in runs its editor
// on the host's timers (registered while open, gone when closed); without, on its own. Needs a display.
namespace
{
using namespace ClapFixture;

TEST (ClapGui, OffersEmbeddedX11Only)
{
    VANTREL_NEW_INSTANCE (instance);
    const auto* gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    EXPECT_TRUE (gui->is_api_supported (instance.plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (instance.plugin, CLAP_WINDOW_API_WAYLAND, false));
    const char* api = nullptr;
    bool floating = true;
    // get_preferred_api may decline to answer; only when it answers must it name embedded X11.
    if (gui->get_preferred_api (instance.plugin, &api, &floating))
    {
        EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
        EXPECT_FALSE (floating);
    }
}

// The parameter is whether the host offers timer support.
class ClapGuiOnScreen : public ::testing::TestWithParam<bool>
{
};

TEST_P (ClapGuiOnScreen, OpensInTheHostWindowAndClosesRepeatedly)
{
    const bool offerTimers = GetParam();
    // Uses the default display; without one the test fails here.
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X display";
    // The 800 by 600 parent the editor is embedded into; XSync makes sure the server has it before
    // the plug-in is given it.
    const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    {
        // The single option says whether the host offers timers.
        Instance instance (Module::shared(), pluginId, Instance::Options { offerTimers });
        ASSERT_NE (instance.plugin, nullptr);
        const auto* gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        // Values set before opening, so the final check shows the editor changed none of them.
        setByFlush (instance, distinct);
        // Three openings in one instance catch state left behind by a previous editor.
        for (int n = 0; n < 3; ++n)
        {
            SCOPED_TRACE ("opening " + std::to_string (n));
            ASSERT_TRUE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));
            uint32_t width = 0, height = 0;
            EXPECT_TRUE (gui->get_size (instance.plugin, &width, &height));
            EXPECT_GT (width, 100u);
            EXPECT_GT (height, 100u);
            clap_window_t window {};
            window.api = CLAP_WINDOW_API_X11;
            window.x11 = parent;
            EXPECT_TRUE (gui->set_parent (instance.plugin, &window));
            EXPECT_TRUE (gui->show (instance.plugin));
            if (offerTimers)
            {
                EXPECT_FALSE (instance.record().timers.empty()) << "no timer registered while the editor is open";
            }

            // The host's event loop for a while: its timers fire and requested callbacks run.
            const auto* timerSupport = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
            // Without offered timers the extension may be absent; the loop below then never
            // dereferences it because the record holds no timers.
            if (offerTimers)
            {
                ASSERT_NE (timerSupport, nullptr);
            }
            // Fifty ticks of the host's loop: each fires every registered timer once, runs
            // requested callbacks and flushes X requests.
            for (int tick = 0; tick < 50; ++tick)
            {
                for (const auto& [id, period] : instance.record().timers)
                    timerSupport->on_timer (instance.plugin, id);
                instance.serviceCallbacks();
                XSync (display, False);
            }
            EXPECT_TRUE (gui->hide (instance.plugin));
            gui->destroy (instance.plugin);
            // Callbacks requested during destroy run here, so a timer unregistered from one of
            // them is gone before the check.
            instance.serviceCallbacks();
            EXPECT_TRUE (instance.record().timers.empty()) << "a timer outlived the editor";
        }
        EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
        EXPECT_TRUE (processesFiniteAndBounded (instance));
        const auto record = instance.record();
        EXPECT_TRUE (record.threadViolations.empty()) << record.threadViolations.front();
    }
    // Window and display are torn down only after the instance's scope ends, so the editor is gone
    // before its parent.
    XDestroyWindow (display, parent);
    XCloseDisplay (display);
}

// Names the two cases Offered and NotOffered instead of by index.
INSTANTIATE_TEST_SUITE_P (TimerSupport, ClapGuiOnScreen, ::testing::Values (true, false),
                          [] (const auto& testInfo) { return testInfo.param ? "Offered" : "NotOffered"; });
} // namespace
