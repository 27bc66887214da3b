#pragma once

#include "clap/ClapPlugin.h"

#include <functional>

// The plug-in's editor inside a CLAP host's X11 window. Where the host offers timers, the host's
// main thread is JUCE's message thread while an editor exists, serviced by a host timer, and
// JUCE's own message thread pauses (as JUCE's VST2 wrapper does with the host's idle calls).
// Without them the editor lives on JUCE's message thread and the host's requests wait for it.
class ClapEditorHost : private juce::ComponentListener
{
public:
    explicit ClapEditorHost (ClapPlugin& ownerToUse) : owner (ownerToUse) {}
    ~ClapEditorHost() override;

    static const clap_plugin_gui_t extension;
    static bool isApiSupported (const char* api, bool isFloating);

    bool create();
    bool setParent (const clap_window_t& window);
    bool getSize (uint32_t& width, uint32_t& height);
    bool canResize();
    bool adjustSize (uint32_t& width, uint32_t& height);
    bool setSize (uint32_t width, uint32_t height);
    bool setVisible (bool shouldBeVisible);
    void onTimer (clap_id id);

private:
    static ClapEditorHost* editorOf (const clap_plugin_t* p);
    bool onMessageThread (std::function<bool()> call);
    bool adjustOnMessageThread (uint32_t& width, uint32_t& height) const;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    ClapPlugin& owner;
    std::unique_ptr<juce::SharedResourcePointer<juce::HostDrivenEventLoop>> eventLoop;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    clap_id timerId = CLAP_INVALID_ID;
    bool resizingForHost = false;
};
