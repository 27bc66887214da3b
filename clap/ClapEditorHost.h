#pragma once

#include "clap/ClapPlugin.h"

// The plug-in's editor inside a CLAP host's X11 window. While an editor exists the host's main
// thread is JUCE's message thread, serviced by a host timer; JUCE's own message thread pauses
// meanwhile (as JUCE's VST2 wrapper does with the host's idle calls).
class ClapEditorHost : private juce::ComponentListener
{
public:
    explicit ClapEditorHost (ClapPlugin& ownerToUse) : owner (ownerToUse) {}
    ~ClapEditorHost() override;

    static const clap_plugin_gui_t extension;
    static bool isApiSupported (const ClapPlugin& plugin, const char* api, bool isFloating);

    bool create();
    bool setParent (const clap_window_t& window);
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setVisible (bool shouldBeVisible);
    void onTimer (clap_id id);

private:
    static ClapEditorHost* editorOf (const clap_plugin_t* p);
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    ClapPlugin& owner;
    std::unique_ptr<juce::SharedResourcePointer<juce::HostDrivenEventLoop>> eventLoop;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    clap_id timerId = CLAP_INVALID_ID;
    bool resizingForHost = false;
};
