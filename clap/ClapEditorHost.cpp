/*
 * Puts the processor's editor into a CLAP host's embedded X11 window and drives JUCE's message
 * handling from a host timer. create registers the timer and builds the editor, setParent embeds
 * the editor in the host window, and each tick of the registered timer runs JUCE's pending events.
 * Size queries and requests go through the editor's resizability and constrainer, capped at
 * largestSide on each side. The static extension table routes each CLAP gui call to these methods
 * through the plug-in's editorHost, which the gui create call makes and destroy resets.
 */
#include "clap/ClapEditorHost.h"

#include <cstring>

namespace
{
// Period requested from the host for the timer that services JUCE's pending messages.
constexpr uint32_t messagePeriodMs = 15;
// Cap on each side of a size the host asks for, and the outer bound handed to the constrainer.
constexpr int largestSide = 16384;
} // namespace

// Null whenever no editor host exists, which is why each extension entry below checks it before
// use.
ClapEditorHost* ClapEditorHost::editorOf (const clap_plugin_t* p) { return ClapPlugin::from (p).editorHost.get(); }

// The listener is removed first, so tearing the editor down sends no resize request to the host.
// The processor hears of the deletion while the editor still exists.
ClapEditorHost::~ClapEditorHost()
{
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        owner.getProcessor()->editorBeingDeleted (editor.get());
        editor.reset();
    }

    // Only a timer that create actually registered is unregistered.
    if (timerId != CLAP_INVALID_ID && owner.getHostTimers() != nullptr)
        owner.getHostTimers()->unregister_timer (owner.getHost(), timerId);
}

bool ClapEditorHost::isApiSupported (const ClapPlugin& plugin, const char* api, bool isFloating)
{
    // Embedded X11 only, and only where the host can give JUCE's messages a timer on its thread.
    return ! isFloating && api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0
           && plugin.getHostTimers() != nullptr;
}

bool ClapEditorHost::create()
{
    auto* timers = owner.getHostTimers();
    // On a refused registration timerId goes back to invalid, so the destructor does not
    // unregister a timer the host never gave.
    if (timers == nullptr || ! timers->register_timer (owner.getHost(), messagePeriodMs, &timerId))
    {
        timerId = CLAP_INVALID_ID;
        return false;
    }

    // Held from here until this object goes; the header describes what holding it does to JUCE's
    // message thread.
    eventLoop = std::make_unique<juce::SharedResourcePointer<juce::HostDrivenEventLoop>>();
    editor.reset (owner.getProcessor()->createEditorIfNeeded());
    // The timer stays registered on this failure; the extension's create then resets editorHost,
    // and the destructor unregisters the timer.
    if (editor == nullptr)
        return false;

    editor->setOpaque (true);
    editor->addComponentListener (this);
    return true;
}

bool ClapEditorHost::setParent (const clap_window_t& window)
{
    // Only a non-zero X11 window is accepted, matching the only API that isApiSupported allows.
    if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0
        || window.x11 == 0)
        return false;

    // The editor stays hidden while it is attached and reparented, and is shown only after the X
    // server has the change.
    editor->setVisible (false);
    editor->addToDesktop (0, (void*) window.x11);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    // As JUCE's own VST wrapper does: the host resizes the window right after this call, so the
    // X server must already know it is a child of the host's window.
    juce::X11Symbols::getInstance()->xReparentWindow (display, (::Window) editor->getWindowHandle(),
                                                      (::Window) window.x11, 0, 0);
    // The flush sends the reparent to the server before control returns to the host.
    juce::X11Symbols::getInstance()->xFlush (display);
    editor->setVisible (true);
    return true;
}

bool ClapEditorHost::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    width = (uint32_t) editor->getWidth();
    height = (uint32_t) editor->getHeight();
    return true;
}

bool ClapEditorHost::canResize() const { return editor != nullptr && editor->isResizable(); }

// Clamping comes first, then the editor's rules. For example, a request of 20000 × 300 becomes
// 16384 × 300. A fixed-size editor then answers its current size, and a resizable one with a
// constrainer has the size checked with only the bottom and right edges moving. With no
// constrainer, the clamped size stands.
bool ClapEditorHost::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;

    juce::Rectangle<int> bounds (0, 0, (int) std::min<uint32_t> (width, largestSide),
                                 (int) std::min<uint32_t> (height, largestSide));
    if (! editor->isResizable())
        bounds.setSize (editor->getWidth(), editor->getHeight());
    else if (auto* constrainer = editor->getConstrainer())
        constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, largestSide, largestSide }, false, false, true, true);

    width = (uint32_t) bounds.getWidth();
    height = (uint32_t) bounds.getHeight();
    return true;
}

bool ClapEditorHost::setSize (uint32_t width, uint32_t height)
{
    // The request goes through adjustSize on copies, so the size applied obeys the same rules the
    // host was told.
    if (! adjustSize (width, height))
        return false;
    // The flag stops componentMovedOrResized from sending the host a request_resize for a resize
    // the host itself asked for.
    const juce::ScopedValueSetter<bool> guard (resizingForHost, true);
    editor->setSize ((int) width, (int) height);
    return true;
}

bool ClapEditorHost::setVisible (bool shouldBeVisible)
{
    if (editor == nullptr)
        return false;
    editor->setVisible (shouldBeVisible);
    return true;
}

void ClapEditorHost::onTimer (clap_id id)
{
    // Ticks for other timer ids are ignored, since timerExtension forwards every id here.
    if (id == timerId && eventLoop != nullptr)
        (*eventLoop)->processPendingEvents();
}

void ClapEditorHost::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The editor changed its own size (its scale setting): the host's window follows.
    if (wasResized && ! resizingForHost && owner.getHostGui() != nullptr)
        owner.getHostGui()->request_resize (owner.getHost(), (uint32_t) component.getWidth(),
                                            (uint32_t) component.getHeight());
}

// Entries follow the clap_plugin_gui_t order. set_scale and set_transient return false, because
// only an embedded window is supported, and suggest_title is ignored. show and hide map to
// setVisible.
const clap_plugin_gui_t ClapEditorHost::extension {
    [] (const clap_plugin_t* p, const char* api, bool isFloating) { return isApiSupported (ClapPlugin::from (p), api, isFloating); },
    [] (const clap_plugin_t* p, const char** api, bool* isFloating)
    {
        // X11 embedded is named as preferred only when isApiSupported would accept it, host timers
        // included.
        if (api == nullptr || isFloating == nullptr || ! isApiSupported (ClapPlugin::from (p), CLAP_WINDOW_API_X11, false))
            return false;
        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        auto& plugin = ClapPlugin::from (p);
        // A second create while an editor host exists is refused rather than replacing it.
        if (! isApiSupported (plugin, api, isFloating) || plugin.editorHost != nullptr)
            return false;
        plugin.editorHost = std::make_unique<ClapEditorHost> (plugin);
        if (plugin.editorHost->create())
            return true;
        // Resetting on failure runs the destructor, which unregisters any timer that create did
        // register.
        plugin.editorHost.reset();
        return false;
    },
    [] (const clap_plugin_t* p) { ClapPlugin::from (p).editorHost.reset(); },
    [] (const clap_plugin_t*, double) { return false; },
    [] (const clap_plugin_t* p, uint32_t* w, uint32_t* h)
    { return editorOf (p) != nullptr && w != nullptr && h != nullptr && editorOf (p)->getSize (*w, *h); },
    [] (const clap_plugin_t* p) { return editorOf (p) != nullptr && editorOf (p)->canResize(); },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        if (editorOf (p) == nullptr || hints == nullptr)
            return false;
        const auto resizable = editorOf (p)->canResize();
        *hints = { resizable, resizable, false, 1, 1 };
        return true;
    },
    [] (const clap_plugin_t* p, uint32_t* w, uint32_t* h)
    { return editorOf (p) != nullptr && w != nullptr && h != nullptr && editorOf (p)->adjustSize (*w, *h); },
    [] (const clap_plugin_t* p, uint32_t w, uint32_t h) { return editorOf (p) != nullptr && editorOf (p)->setSize (w, h); },
    [] (const clap_plugin_t* p, const clap_window_t* window)
    { return editorOf (p) != nullptr && window != nullptr && editorOf (p)->setParent (*window); },
    [] (const clap_plugin_t*, const clap_window_t*) { return false; },
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) { return editorOf (p) != nullptr && editorOf (p)->setVisible (true); },
    [] (const clap_plugin_t* p) { return editorOf (p) != nullptr && editorOf (p)->setVisible (false); },
};
