/*
 * Builds the plugin's editor: a fixed-size panel of image-strip controls, scaled as a whole, kept
 * in step with the processor by a 50 ms timer. Controls write values through
 * setParameterNotifyingHost inside begin/end gestures. The timer reads atomic flags
 * (parametersChanged, channelChanged, programChanged) and sets the controls without notification,
 * so nothing is sent back. A value readout over the preset name shows a parameter's text while its
 * control is hovered, dragged or clicked. buttonClicked drives preset stepping, the file menu, the
 * A/B slots, factory-preset restore and the about panel.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorSettings.h"
#include "editor/WindowPlacement.h"
#include "presets/DialogParts.h"
#include "presets/FactoryPresetRestore.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"
#include "ui/Artwork.h"

namespace
{
// The panel's own captions, so that a value reads as the panel labels it.
const char* captionOf (int index)
{
    // Only the five parameters a readout can show have captions; any other index gets an empty
    // string.
    switch (index)
    {
        case ParameterTable::compressorType:
            return "TYPE";
        case ParameterTable::linkOn:
            return "LINK";
        case ParameterTable::compressor:
            return "COMP";
        case ParameterTable::release:
            return "RELEASE";
        case ParameterTable::level:
            return "LEVEL";
        default:
            return "";
    }
}

template <typename Control> void setStrip (Control& control, const char* resourceName)
{
    // Loads the normal strip and its sharp version under one resource name and hands both to the
    // control.
    control.setImage (Artwork::load (resourceName), Artwork::loadSharp (resourceName));
}
} // namespace

VantrelTR8140AudioProcessorEditor::VantrelTR8140AudioProcessorEditor (VantrelTR8140AudioProcessor& p) :
    juce::AudioProcessorEditor (p), vantrelProcessor (p),
    savePresetBrowser_ ("savePresetBrowser_", PresetFolder::presetFolder(), "*.vtrp", &p, &presetMenu_),
    overwritePresetComponent_ ("overwritePresetComponent_", &p, &presetMenu_), standaloneNotes_ (p, alert_)
{
    setLookAndFeel (&lookAndFeel_);

    // The background is kept as a strip, so that paint and the value readout's backdrop draw from
    // the same image.
    background_.setOrClear (Artwork::load (Artwork::background), 1, Artwork::loadSharp (Artwork::background));
    panel_.setBounds (0, 0, panelWidth, panelHeight);
    // The panel passes clicks on to its children and takes none itself, so a click on bare panel
    // reaches the editor behind it.
    panel_.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (panel_);

    // Every child is placed in panel coordinates, so the panel's scale transform resizes them all
    // together.
    const auto place = [this] (juce::Component& child, int x, int y, int w, int h)
    {
        child.setBounds (x, y, w, h);
        panel_.addAndMakeVisible (child);
    };

    // The FILE and arrow keys at their artwork's size (58 x 26 and 29 x 26), level with the display.
    setStrip (fileButton_, Artwork::fileButton);
    place (fileButton_, 5, 3, 58, 26);
    fileButton_.addListener (this);
    setStrip (presetDecButton_, Artwork::previousArrow);
    place (presetDecButton_, 262, 3, 29, 26);
    presetDecButton_.addListener (this);
    setStrip (presetIncButton_, Artwork::nextArrow);
    place (presetIncButton_, 291, 3, 29, 26);
    presetIncButton_.addListener (this);

    place (presetMenu_, 67, 3, 192, 26);
    presetMenu_.setRootFolder (PresetFolder::presetFolder().getFullPathName());
    presetMenu_.setWildcard ("*.vtrp");
    // The menu starts on the processor's current preset path; the first timer ticks set it again.
    presetMenu_.setCurrentItem (vantrelProcessor.getCurrentPresetPath());
    presetMenu_.setColour (juce::Label::textColourId, juce::Colours::black);
    presetMenu_.addListener (this);

    // The readout covers exactly the preset name's area, with the background there as its
    // backdrop. It starts hidden and hides the name while it is shown.
    valueReadout_.setBounds (presetMenu_.getBounds());
    valueReadout_.setBackdrop (background_, presetMenu_.getBounds());
    panel_.addChildComponent (valueReadout_);

    setStrip (abButton_, Artwork::abSwitch);
    place (abButton_, 92, 35, 62, 23);
    abButton_.addListener (this);
    setStrip (abCopyButton_, Artwork::copyAToB);
    place (abCopyButton_, 162, 30, 75, 26);
    abCopyButton_.addListener (this);

    setStrip (bypassButton_, Artwork::footswitch);
    place (bypassButton_, 222, 354, 90, 99);
    // Controls start from the processor's current values without notification, so building the
    // editor sends nothing to the host.
    bypassButton_.setToggleState (vantrelProcessor.getParameter (ParameterTable::onBypass) > 0.0f, juce::dontSendNotification);
    bypassButton_.addListener (this);

    setStrip (linkOnButton_, Artwork::linkButton);
    place (linkOnButton_, 263, 62, 54, 22);
    linkOnButton_.setToggleState (vantrelProcessor.getParameter (ParameterTable::linkOn) > 0.0f, juce::dontSendNotification);
    linkOnButton_.addListener (this);

    setStrip (typeKnob_, Artwork::typeSwitch);
    place (typeKnob_, 18, 297, 64, 90);
    // A step of 0.5 gives the type knob exactly three positions: 0, 0.5 and 1.
    typeKnob_.setRange (0.0, 1.0, 0.5);
    typeKnob_.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    typeKnob_.setValue (vantrelProcessor.getParameter (ParameterTable::compressorType), juce::dontSendNotification);
    typeKnob_.dragLength = 45.0;
    typeKnob_.addListener (this);

    const struct
    {
        MoviraKnob& knob;
        const char* strip;
        int x, y, parameter;
        double doubleClickValue;
    } knobs[] = {
        { compKnob_, Artwork::compKnob, 35, 136, ParameterTable::compressor, 0.2 },
        { releaseKnob_, Artwork::releaseKnob, 131, 156, ParameterTable::release, 0.5 },
        { levelKnob_, Artwork::levelKnob, 226, 177, ParameterTable::level, 0.5 },
    };
    // Each knob double-clicks back to its own value: 0.2 for COMP, and 0.5 for RELEASE and LEVEL.
    for (const auto& k : knobs)
    {
        setStrip (k.knob, k.strip);
        place (k.knob, k.x, k.y, 64, 65);
        k.knob.setValue (vantrelProcessor.getParameter (k.parameter), juce::dontSendNotification);
        k.knob.setDoubleClickReturnValue (true, k.doubleClickValue);
        k.knob.addListener (this);
    }

    // Below the type switch (which ends at y 387), around the maker's badge.
    place (aboutShowButton_, 15, 388, 109, 49);
    aboutShowButton_.addListener (this);
    // The about panel keeps the size its picture gave it, sits at the panel's top left, and stays
    // hidden until showPanel.
    aboutContainer_.setBounds (0, 0, aboutContainer_.getWidth(), aboutContainer_.getHeight());
    panel_.addChildComponent (aboutContainer_);

    place (type1ShortcutButton_, 88, 304, 39, 10);
    place (type2ShortcutButton_, 88, 323, 18, 10);
    place (type3ShortcutButton_, 88, 342, 49, 10);
    for (auto* shortcut : { &type1ShortcutButton_, &type2ShortcutButton_, &type3ShortcutButton_ })
        shortcut->addListener (this);

    // Only controls that have a readout send their mouse moves to the editor, for mouseEnter and
    // mouseExit. The destructor removes the same list again.
    for (juce::Component* control :
         std::initializer_list<juce::Component*> { &compKnob_, &releaseKnob_, &levelKnob_, &typeKnob_, &linkOnButton_,
                                                   &type1ShortcutButton_, &type2ShortcutButton_, &type3ShortcutButton_ })
        control->addMouseListener (this, false);

    // The dialogs cover the whole panel, start hidden and scale with it.
    for (juce::Component* dialog : std::initializer_list<juce::Component*> { &savePresetBrowser_, &overwritePresetComponent_, &alert_ })
    {
        dialog->setBounds (0, 0, panelWidth, panelHeight);
        panel_.addChildComponent (dialog);
    }
    savePresetBrowser_.setModalHandOver (false);
    overwritePresetComponent_.setModalHandOver (false);
    alert_.setModalHandOver (false);

    describeControls();
    // A click on the panel itself gives the editor the keys, so that Tab can start from there; a click
    // on a control leaves them with the host.
    setWantsKeyboardFocus (true);
    panel_.addChildComponent (focusRing_);
    // Opening an empty preset menu offers the factory presets instead.
    presetMenu_.onNothingToShow = [this] { offerFactoryPresets(); };

    // The saved size applies at once; keepOnScreen does nothing until the editor sits in a window
    // on the desktop.
    setEditorScale (EditorSettings::loadScalePercent());

    // All three flags are raised so the first tick fills every control, the A/B state and the copy
    // strip. The zeroed count gives three name refreshes.
    vantrelProcessor.parametersChanged = true;
    vantrelProcessor.channelChanged = true;
    vantrelProcessor.programChanged = true;
    nameRefreshCount_ = 0;
    startTimer (50);
}

VantrelTR8140AudioProcessorEditor::~VantrelTR8140AudioProcessorEditor()
{
    // The timer stops before anything is taken down, and the look-and-feel is cleared before
    // lookAndFeel_ is destroyed.
    stopTimer();
    for (juce::Component* control :
         std::initializer_list<juce::Component*> { &compKnob_, &releaseKnob_, &levelKnob_, &typeKnob_, &linkOnButton_,
                                                   &type1ShortcutButton_, &type2ShortcutButton_, &type3ShortcutButton_ })
        control->removeMouseListener (this);
    setLookAndFeel (nullptr);
}

void VantrelTR8140AudioProcessorEditor::describeControls()
{
    // Tab follows the panel as it reads, row by row; each control tells a screen reader its name
    // and, through the parameter's own text, its value.
    const struct
    {
        juce::Component& control;
        const char* title;
    } panelOrder[] = {
        { fileButton_, "File menu" },
        { presetMenu_, "Preset" },
        { presetDecButton_, "Previous preset" },
        { presetIncButton_, "Next preset" },
        { abButton_, "A/B compare" },
        { abCopyButton_, "Copy to the other slot" },
        { linkOnButton_, "Stereo link" },
        { compKnob_, "Compressor" },
        { releaseKnob_, "Release" },
        { levelKnob_, "Level" },
        { typeKnob_, "Type" },
        { bypassButton_, "On/off footswitch" },
        { aboutShowButton_, "About" },
    };
    // Focus orders start at 1: the file button is 1 and the about button is 13.
    int order = 1;
    for (const auto& entry : panelOrder)
    {
        entry.control.setTitle (entry.title);
        entry.control.setWantsKeyboardFocus (true);
        entry.control.setExplicitFocusOrder (order++);
    }
    // Click areas over the type switch's lettering: the switch itself already offers the three types.
    for (auto* shortcut : { &type1ShortcutButton_, &type2ShortcutButton_, &type3ShortcutButton_ })
    {
        shortcut->setWantsKeyboardFocus (false);
        shortcut->setAccessible (false);
    }

    // A slider's text comes from its parameter's getText, limited to 1024 characters. The index is
    // fixed when each lambda is made.
    for (auto* slider : std::initializer_list<juce::Slider*> { &compKnob_, &releaseKnob_, &levelKnob_, &typeKnob_ })
        slider->textFromValueFunction = [this, index = parameterIndexOf (slider)] (double value)
        { return vantrelProcessor.getParameters()[index]->getText ((float)value, 1024); };
}

void VantrelTR8140AudioProcessorEditor::setEditorScale (int percent)
{
    scalePercent_ = percent;
    // At 150 percent the scale is 1.5, and the editor is panelWidth and panelHeight times 1.5,
    // rounded.
    const auto scale = (float)percent / 100.0f;
    panel_.setTransform (juce::AffineTransform::scale (scale));
    setSize (juce::roundToInt (panelWidth * scale), juce::roundToInt (panelHeight * scale));
    keepOnScreen();
}

void VantrelTR8140AudioProcessorEditor::keepOnScreen()
{
    auto* window = findParentComponentOfClass<juce::ResizableWindow>();
    if (window == nullptr || !window->isOnDesktop())
        return;
    // The window is kept inside the user area of the display it overlaps, which leaves out task
    // bars.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
        keepWindowInside (display->userArea);
}

void VantrelTR8140AudioProcessorEditor::keepWindowInside (juce::Rectangle<int> workArea)
{
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
    {
        const auto bounds = window->getBounds();
        const auto placed = WindowPlacement::keepInside (bounds, workArea);
        // Bounds are set only when keepInside changed them, so a window that is already placed is
        // left alone.
        if (placed != bounds)
            window->setBounds (placed);
    }
}

void VantrelTR8140AudioProcessorEditor::chooseEditorScale (int percent)
{
    setEditorScale (percent);
    // The new size takes effect at once; the saved file only decides the size of later editors.
    EditorSettings::saveScalePercent (percent);
}

void VantrelTR8140AudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background is drawn under the panel's own scale, so it lines up with the scaled
    // controls.
    g.addTransform (panel_.getTransform());
    background_.draw (g, 0, { 0, 0, panelWidth, panelHeight });
}

void VantrelTR8140AudioProcessorEditor::timerCallback()
{
    auto& p = vantrelProcessor;
    // Taken at the start: a change the processor flags while this runs is shown on the next tick.
    if (p.parametersChanged.exchange (false))
    {
        // Values are set without notification, so the controls do not call the listeners and send
        // them to the host again.
        bypassButton_.setToggleState (p.getParameter (ParameterTable::onBypass) > 0.0f, juce::dontSendNotification);
        typeKnob_.setValue ((double)p.getParameter (ParameterTable::compressorType), juce::dontSendNotification);
        compKnob_.setValue ((double)p.getParameter (ParameterTable::compressor), juce::dontSendNotification);
        releaseKnob_.setValue ((double)p.getParameter (ParameterTable::release), juce::dontSendNotification);
        levelKnob_.setValue ((double)p.getParameter (ParameterTable::level), juce::dontSendNotification);
        linkOnButton_.setToggleState (p.getParameter (ParameterTable::linkOn) > 0.0f, juce::dontSendNotification);

        // channelChanged is acted on only in a tick that also has parametersChanged. It is cleared
        // once the A/B button and the copy strip show the active slot.
        if (p.channelChanged.load())
        {
            abButton_.setToggleState (p.getCurrentProgramSlot().activeChannel.load() != 0, juce::dontSendNotification);
            const auto [strip, sharp] = copyStripForActiveChannel();
            abCopyButton_.setImage (strip, sharp);
            p.channelChanged = false;
        }

        // A new program restarts the three name refreshes; otherwise the menu rechecks its
        // modified mark against the processor.
        if (p.programChanged.load())
        {
            p.programChanged = false;
            nameRefreshCount_ = 0;
        }
        else
        {
            presetMenu_.checkModified (&p);
        }

        // A value shown while the host automates it follows the automation.
        if (valueReadout_.isVisible() && readoutIndex_ >= 0)
            valueReadout_.setTextKeepingTime (readoutText (readoutIndex_));
    }

    // For three ticks after opening or a program change, the shown name and its mark are reset
    // from the processor's current path.
    if (nameRefreshCount_ < 3)
    {
        presetMenu_.setCurrentItem (p.getCurrentPresetPath());
        presetMenu_.checkModified (&p);
        ++nameRefreshCount_;
    }

    // Both advance on every tick, so hold counts such as readoutHoldTicks and messageHoldTicks are
    // counted in timer ticks.
    valueReadout_.tick();
    standaloneNotes_.tick();
}

std::pair<juce::Image, juce::Image> VantrelTR8140AudioProcessorEditor::copyStripForActiveChannel() const
{
    // The copy picture follows the A/B button: with B active it shows B to A, otherwise A to B.
    const auto* name = abButton_.getToggleState() ? Artwork::copyBToA : Artwork::copyAToB;
    return { Artwork::load (name), Artwork::loadSharp (name) };
}

void VantrelTR8140AudioProcessorEditor::setParameterInGesture (int index, float value)
{
    auto* parameter = vantrelProcessor.getParameters()[index];
    // A single value change wrapped in a gesture, so the host records a click as one complete
    // change.
    parameter->beginChangeGesture();
    vantrelProcessor.setParameterNotifyingHost (index, value);
    parameter->endChangeGesture();
}

void VantrelTR8140AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &fileButton_)
        showOptionMenu();
    else if ((button == &presetDecButton_ || button == &presetIncButton_) && !presetFolderHasPresets())
        offerFactoryPresets();
    else if (button == &presetDecButton_ || button == &presetIncButton_)
    {
        // The name and mark from before the step are kept, so a failed load can show them again.
        const auto nameBefore = presetMenu_.getText();
        const auto markBefore = presetMenu_.isModified();
        if (button == &presetDecButton_)
            presetMenu_.selectPrevious();
        else
            presetMenu_.selectNext();
        loadSelectedPreset (nameBefore, markBefore);
    }
    else if (button == &abButton_)
        switchChannel();
    else if (button == &abCopyButton_)
    {
        // The copy is the same sound from the same preset: it carries the preset's name with it, so
        // the other slot is compared with the file its values came from.
        const auto from = abButton_.getToggleState() ? 1 : 0;
        auto& slot = vantrelProcessor.getCurrentProgramSlot();
        vantrelProcessor.copyChannel (from, 1 - from);
        slot.presetPath[(size_t)(1 - from)] = slot.presetPath[(size_t)from];
        vantrelProcessor.updateHostDisplay();
    }
    else if (button == &bypassButton_)
        setParameterInGesture (ParameterTable::onBypass, bypassButton_.getToggleState() ? 1.0f : 0.0f);
    else if (button == &linkOnButton_)
        setParameterInGesture (ParameterTable::linkOn, linkOnButton_.getToggleState() ? 1.0f : 0.0f);
    else if (button == &type1ShortcutButton_)
        setParameterInGesture (ParameterTable::compressorType, ParameterTable::typeValueFor (ParameterTable::vca));
    else if (button == &type2ShortcutButton_)
        setParameterInGesture (ParameterTable::compressorType, ParameterTable::typeValueFor (ParameterTable::fet));
    else if (button == &type3ShortcutButton_)
        setParameterInGesture (ParameterTable::compressorType, ParameterTable::typeValueFor (ParameterTable::opto));
    else if (button == &aboutShowButton_)
        showAboutPanel();

    // After any click on a control that has a parameter, a type shortcut included, its value is
    // shown; it stays pinned while the mouse is still over that control.
    if (const auto index = parameterIndexOf (button); index >= 0)
        showReadout (index, hoveredControl_ == button);
}

void VantrelTR8140AudioProcessorEditor::switchChannel()
{
    // The A/B button's state names the slot made active: on is B (1), off is A (0).
    const auto channel = abButton_.getToggleState() ? 1 : 0;
    const auto [strip, sharp] = copyStripForActiveChannel();
    vantrelProcessor.getCurrentProgramSlot().activeChannel = channel;
    presetMenu_.setCurrentItem (vantrelProcessor.getPresetPath (channel));
    abCopyButton_.setImage (strip, sharp);
    // Every parameter is sent to the host again after the slot changes, so the host picks up the
    // values getParameter now returns.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        vantrelProcessor.setParameterNotifyingHost (i, vantrelProcessor.getParameter (i));
    vantrelProcessor.programChanged = true;
    vantrelProcessor.parametersChanged = true;
    vantrelProcessor.updateHostDisplay();
}

void VantrelTR8140AudioProcessorEditor::loadSelectedPreset (const juce::String& nameBefore, bool markBefore)
{
    auto& p = vantrelProcessor;
    const auto previousPath = p.getCurrentPresetPath();

    // The picked path is set first, because the load and the messages below read it from the
    // processor.
    p.setCurrentPresetPath (presetMenu_.getCurrentItemPath());
    const auto status = presetMenu_.loadPreset (&p, p.getCurrentPresetPath());

    // Nothing was applied: the sound, the preset path and the shown name stay as they were, and the
    // menu keeps its place so that the arrows step on past the file.
    if (status == PatchLoadResult::NotAPatch || status == PatchLoadResult::WrongDevice)
    {
        const auto failedFile = presetMenu_.fileFor (p.getCurrentPresetPath());
        const auto failedName = failedFile.getFileNameWithoutExtension();
        p.setCurrentPresetPath (previousPath);
        presetMenu_.showName (nameBefore, markBefore);
        readoutIndex_ = -1;
        // A picked file that exists but is rejected shows "Not a preset: name"; a file gone from
        // disk shows "Missing: name". Setting readoutIndex_ to -1 keeps the timer from replacing
        // this text.
        valueReadout_.showFor ((failedFile.existsAsFile() ? "Not a preset: " : "Missing: ") + failedName, messageHoldTicks);
        return;
    }

    // A preset from a newer version still loads; the alert only warns that it may not sound right.
    if (status == PatchLoadResult::NewerVersion)
    {
        alert_.setMessage ("\"" + DialogParts::shownPath (p.getCurrentPresetPath()) + "\"\nwas made using a newer version of "
                           + "Vantrel TR8140"
                           + ".\nTo use this preset correctly, please install the newest version from: " + VANTREL_DOWNLOAD_URL);
        alert_.showDialog (1, 1);
    }
    p.programChanged = true;
    p.parametersChanged = true;
    p.updateHostDisplay();
}

int VantrelTR8140AudioProcessorEditor::parameterIndexOf (juce::Component* control) const
{
    // All four type controls map to the one type parameter; -1 means no readout, as for the
    // footswitch.
    if (control == &typeKnob_ || control == &type1ShortcutButton_ || control == &type2ShortcutButton_ || control == &type3ShortcutButton_)
        return ParameterTable::compressorType;
    if (control == &linkOnButton_)
        return ParameterTable::linkOn;
    if (control == &compKnob_)
        return ParameterTable::compressor;
    if (control == &releaseKnob_)
        return ParameterTable::release;
    if (control == &levelKnob_)
        return ParameterTable::level;
    return -1;
}

juce::String VantrelTR8140AudioProcessorEditor::readoutText (int index) const
{
    // The host's own text for the value, so the display and a host's generic view agree.
    const auto* parameter = vantrelProcessor.getParameters()[index];
    return juce::String (captionOf (index)) + " " + parameter->getCurrentValueAsText();
}

void VantrelTR8140AudioProcessorEditor::showReadout (int index, bool pinned)
{
    readoutIndex_ = index;
    // A pinned readout stays until it is released; otherwise it is held for readoutHoldTicks
    // ticks.
    if (pinned)
        valueReadout_.showPinned (readoutText (index));
    else
        valueReadout_.showFor (readoutText (index), readoutHoldTicks);
}

void VantrelTR8140AudioProcessorEditor::mouseEnter (const juce::MouseEvent& event)
{
    const auto index = parameterIndexOf (event.eventComponent);
    if (index < 0)
        return;
    hoveredControl_ = event.eventComponent;
    showReadout (index, true);
}

void VantrelTR8140AudioProcessorEditor::mouseExit (const juce::MouseEvent& event)
{
    // Only leaving the control that set the hover releases the readout, and not while a drag still
    // holds it.
    if (event.eventComponent != hoveredControl_)
        return;
    hoveredControl_ = nullptr;
    if (draggedControl_ == nullptr)
        valueReadout_.release (readoutHoldTicks);
}

void VantrelTR8140AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index < 0)
        return;
    // A key press is a whole gesture of its own; a drag is one from its start to its end.
    if (slider == draggedControl_)
        vantrelProcessor.setParameterNotifyingHost (index, (float)slider->getValue());
    else
        setParameterInGesture (index, (float)slider->getValue());
    // The readout stays pinned while the slider is dragged or hovered; a key change made with the
    // mouse elsewhere shows it for readoutHoldTicks.
    showReadout (index, slider == draggedControl_ || slider == hoveredControl_);
}

void VantrelTR8140AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index < 0)
        return;
    // The drag's gesture opens here and closes in sliderDragEnded, and every value sent in between
    // belongs to it.
    vantrelProcessor.getParameters()[index]->beginChangeGesture();
    draggedControl_ = slider;
    showReadout (index, true);
}

void VantrelTR8140AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index < 0)
        return;
    vantrelProcessor.getParameters()[index]->endChangeGesture();
    draggedControl_ = nullptr;
    // If the mouse is still over the knob when the drag ends, the readout stays pinned until
    // mouseExit releases it.
    if (hoveredControl_ != slider)
        valueReadout_.release (readoutHoldTicks);
}

void VantrelTR8140AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    // A pick reaches here before the menu shows its name and clears its mark, except for a pick of
    // the marked preset again, which has already dropped the mark from the name.
    if (label == &presetMenu_)
    {
        const auto marked = presetMenu_.isModified();
        // The name from before the pick comes from the processor's path, which still names the old
        // preset; a star is added when it was marked.
        const auto name = presetMenu_.fileFor (vantrelProcessor.getCurrentPresetPath()).getFileNameWithoutExtension();
        loadSelectedPreset (marked ? name + "*" : name, marked);
    }
}

bool VantrelTR8140AudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Only Tab while the editor itself holds focus is handled; returning false leaves other keys
    // to the host.
    if (key.getKeyCode() != juce::KeyPress::tabKey || !hasKeyboardFocus (false))
        return false;
    const auto order = juce::KeyboardFocusTraverser().getAllComponents (this);
    if (order.empty())
        return false;
    (key.getModifiers().isShiftDown() ? order.back() : order.front())->grabKeyboardFocus();
    return true;
}

OptionMenu::Targets VantrelTR8140AudioProcessorEditor::optionMenuTargets()
{
    OptionMenu::Targets targets { vantrelProcessor, overwritePresetComponent_, savePresetBrowser_, alert_ };
    targets.scalePercent = scalePercent_;
    // The choice arrives after the menu closes, so the callback first checks that the editor still
    // exists.
    targets.chooseScale = [safeThis = juce::Component::SafePointer<VantrelTR8140AudioProcessorEditor> (this)] (int percent)
    {
        if (safeThis != nullptr)
            safeThis->chooseEditorScale (percent);
    };
    return targets;
}

juce::PopupMenu VantrelTR8140AudioProcessorEditor::optionMenu()
{
    auto menu = OptionMenu::build (scalePercent_);
    menu.setLookAndFeel (&lookAndFeel_);
    return menu;
}

void VantrelTR8140AudioProcessorEditor::showOptionMenu()
{
    optionMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&fileButton_),
                                [safeThis = juce::Component::SafePointer<VantrelTR8140AudioProcessorEditor> (this)] (int id)
                                {
                                    // The menu is async and the editor may close before a choice
                                    // arrives, so Targets is built only once safeThis is known to
                                    // be alive.
                                    if (safeThis == nullptr)
                                        return;
                                    auto targets = safeThis->optionMenuTargets();
                                    OptionMenu::act (id, targets);
                                });
}

bool VantrelTR8140AudioProcessorEditor::presetFolderHasPresets()
{
    if (!presetMenu_.getRootFolder().isDirectory())
        return false;
    // The menu is rebuilt first, so files added or removed since the last scan are counted.
    presetMenu_.rebuildMenu();
    return presetMenu_.getNumItems() > 0;
}

void VantrelTR8140AudioProcessorEditor::offerFactoryPresets()
{
    const auto folder = presetMenu_.getRootFolder();
    const auto what = folder.isDirectory() ? juce::String ("holds no presets") : juce::String ("is missing");
    // OK runs restoreFactoryPresets only if the editor still exists by then.
    alert_.ask ("The preset folder\n\"" + folder.getFullPathName() + "\"\n" + what
                    + ".\n\nOK puts the factory presets back there; presets you saved are never replaced.",
                [safeThis = juce::Component::SafePointer<VantrelTR8140AudioProcessorEditor> (this)]
                {
                    if (safeThis != nullptr)
                        safeThis->restoreFactoryPresets();
                });
}

void VantrelTR8140AudioProcessorEditor::restoreFactoryPresets()
{
    const auto folder = presetMenu_.getRootFolder();
    // A negative count from restoreMissing means the presets could not be written.
    if (FactoryPresetRestore::restoreMissing (folder) < 0)
    {
        alert_.setMessage ("The factory presets could not be written to\n\"" + folder.getFullPathName()
                           + "\".\nPlease check that this folder can be written.");
        alert_.showDialog (1, 4);
        return;
    }
    // The name shown was marked as missing; it is found now if it was a factory preset.
    presetMenu_.setCurrentItem (vantrelProcessor.getCurrentPresetPath());
    presetMenu_.checkModified (&vantrelProcessor);
}

void VantrelTR8140AudioProcessorEditor::showAboutPanel()
{
    // The version text is set each time the panel opens.
    aboutContainer_.versionLabel_.setText (juce::String (JucePlugin_VersionString) + " (64bit)", juce::dontSendNotification);
    aboutContainer_.showPanel();
}
