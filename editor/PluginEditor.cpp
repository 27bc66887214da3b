#include "editor/PluginEditor.h"

#include "editor/Artwork.h"
#include "editor/DialogColours.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

VantrelTR8140AudioProcessorEditor::VantrelTR8140AudioProcessorEditor (VantrelTR8140AudioProcessor& p) :
    juce::AudioProcessorEditor (p), vantrelProcessor (p),
    savePresetBrowser_ ("savePresetBrowser_", PresetFolder::presetFolder(), "*.vtrp", &p, &presetMenu_),
    overwritePresetComponent_ ("overwritePresetComponent_", &p, &presetMenu_)
{
    DialogColours::apply (lookAndFeel_);
    setLookAndFeel (&lookAndFeel_);

    backgroundImage_ = Artwork::load (Artwork::background);
    setSize (backgroundImage_.getWidth(), backgroundImage_.getHeight());

    const auto place = [this] (juce::Component& child, int x, int y, int w, int h)
    {
        child.setBounds (x, y, w, h);
        addAndMakeVisible (child);
    };

    fileButton_.setImage (Artwork::load (Artwork::fileButton));
    place (fileButton_, 4, 3, 60, 28);
    fileButton_.addListener (this);
    presetDecButton_.setImage (Artwork::load (Artwork::previousArrow));
    place (presetDecButton_, 262, 3, 29, 28);
    presetDecButton_.addListener (this);
    presetIncButton_.setImage (Artwork::load (Artwork::nextArrow));
    place (presetIncButton_, 291, 3, 29, 28);
    presetIncButton_.addListener (this);

    place (presetMenu_, 67, 3, 192, 26);
    presetMenu_.setRootFolder (PresetFolder::presetFolder().getFullPathName());
    presetMenu_.setWildcard ("*.vtrp");
    presetMenu_.setCurrentItem (vantrelProcessor.getCurrentPresetPath());
    presetMenu_.setColour (juce::Label::textColourId, juce::Colours::black);
    presetMenu_.addListener (this);

    abButton_.setImage (Artwork::load (Artwork::abSwitch));
    place (abButton_, 92, 35, 62, 23);
    abButton_.addListener (this);
    abCopyButton_.setImage (Artwork::load (Artwork::copyAToB));
    place (abCopyButton_, 162, 30, 75, 26);
    abCopyButton_.addListener (this);

    bypassButton_.setImage (Artwork::load (Artwork::footswitch));
    place (bypassButton_, 222, 354, 90, 99);
    bypassButton_.setToggleState (vantrelProcessor.getParameter (0) > 0.0f, juce::dontSendNotification);
    bypassButton_.addListener (this);

    linkOnButton_.setImage (Artwork::load (Artwork::linkButton));
    place (linkOnButton_, 263, 62, 54, 22);
    linkOnButton_.setToggleState (vantrelProcessor.getParameter (2) > 0.0f, juce::dontSendNotification);
    linkOnButton_.addListener (this);

    typeKnob_.setImage (Artwork::load (Artwork::typeSwitch));
    place (typeKnob_, 18, 297, 64, 90);
    typeKnob_.setRange (0.0, 1.0, 0.5);
    typeKnob_.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    typeKnob_.setValue (vantrelProcessor.getParameter (1), juce::dontSendNotification);
    typeKnob_.dragLength = 45.0;
    typeKnob_.addListener (this);

    const struct
    {
        MoviraKnob& knob;
        const char* strip;
        int x, y, parameter;
        double doubleClickValue;
    } knobs[] = {
        { compKnob_, Artwork::compKnob, 35, 136, 3, 0.2 },
        { releaseKnob_, Artwork::releaseKnob, 131, 156, 4, 0.5 },
        { levelKnob_, Artwork::levelKnob, 226, 177, 5, 0.5 },
    };
    for (const auto& k : knobs)
    {
        k.knob.setImage (Artwork::load (k.strip));
        place (k.knob, k.x, k.y, 64, 65);
        k.knob.setValue (vantrelProcessor.getParameter (k.parameter), juce::dontSendNotification);
        k.knob.setDoubleClickReturnValue (true, k.doubleClickValue);
        k.knob.addListener (this);
    }

    place (aboutShowButton_, 15, 379, 109, 58);
    aboutShowButton_.addListener (this);
    aboutContainer_.setBounds (0, 0, aboutContainer_.getWidth(), aboutContainer_.getHeight());
    addChildComponent (aboutContainer_);

    place (type1ShortcutButton_, 88, 304, 39, 10);
    place (type2ShortcutButton_, 88, 323, 18, 10);
    place (type3ShortcutButton_, 88, 342, 49, 10);
    for (auto* shortcut : { &type1ShortcutButton_, &type2ShortcutButton_, &type3ShortcutButton_ })
        shortcut->addListener (this);

    for (juce::Component* dialog : std::initializer_list<juce::Component*> { &savePresetBrowser_, &overwritePresetComponent_, &alert_ })
    {
        dialog->setBounds (0, 0, 325, 454);
        addChildComponent (dialog);
    }
    savePresetBrowser_.setModalHandOver (false);
    overwritePresetComponent_.setModalHandOver (false);
    alert_.setModalHandOver (false);

    vantrelProcessor.parametersChanged = true;
    vantrelProcessor.channelChanged = true;
    vantrelProcessor.programChanged = true;
    nameRefreshCount_ = 0;
    startTimer (50);
}

VantrelTR8140AudioProcessorEditor::~VantrelTR8140AudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void VantrelTR8140AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage_, 0, 0, backgroundImage_.getWidth(), backgroundImage_.getHeight(), 0, 0, backgroundImage_.getWidth(),
                 backgroundImage_.getHeight());
}

void VantrelTR8140AudioProcessorEditor::timerCallback()
{
    auto& p = vantrelProcessor;
    if (p.parametersChanged.load())
    {
        bypassButton_.setToggleState (p.getParameter (0) > 0.0f, juce::dontSendNotification);
        typeKnob_.setValue ((double)p.getParameter (1), juce::dontSendNotification);
        compKnob_.setValue ((double)p.getParameter (3), juce::dontSendNotification);
        releaseKnob_.setValue ((double)p.getParameter (4), juce::dontSendNotification);
        levelKnob_.setValue ((double)p.getParameter (5), juce::dontSendNotification);
        linkOnButton_.setToggleState (p.getParameter (2) > 0.0f, juce::dontSendNotification);

        if (p.channelChanged.load())
        {
            abButton_.setToggleState (p.getCurrentProgramSlot().activeChannel.load() != 0, juce::dontSendNotification);
            abCopyButton_.setImage (copyStripForActiveChannel());
            p.channelChanged = false;
        }

        if (p.programChanged.load())
        {
            p.programChanged = false;
            nameRefreshCount_ = 0;
        }
        else
        {
            presetMenu_.markModified();
        }
        p.parametersChanged = false;
    }

    if (nameRefreshCount_ < 3)
    {
        presetMenu_.setCurrentItem (p.getCurrentPresetPath());
        presetMenu_.checkModified (&p);
        ++nameRefreshCount_;
    }
}

juce::Image VantrelTR8140AudioProcessorEditor::copyStripForActiveChannel() const
{
    return Artwork::load (abButton_.getToggleState() ? Artwork::copyBToA : Artwork::copyAToB);
}

void VantrelTR8140AudioProcessorEditor::setParameterInGesture (int index, float value)
{
    auto* parameter = vantrelProcessor.getParameters()[index];
    parameter->beginChangeGesture();
    vantrelProcessor.setParameterNotifyingHost (index, value);
    parameter->endChangeGesture();
}

void VantrelTR8140AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &fileButton_)
        showOptionMenu();
    else if (button == &presetDecButton_)
    {
        presetMenu_.selectPrevious();
        loadSelectedPreset();
    }
    else if (button == &presetIncButton_)
    {
        presetMenu_.selectNext();
        loadSelectedPreset();
    }
    else if (button == &abButton_)
        switchChannel();
    else if (button == &abCopyButton_)
    {
        if (abButton_.getToggleState())
            vantrelProcessor.copyChannel (1, 0);
        else
            vantrelProcessor.copyChannel (0, 1);
    }
    else if (button == &bypassButton_)
        setParameterInGesture (0, bypassButton_.getToggleState() ? 1.0f : 0.0f);
    else if (button == &linkOnButton_)
        setParameterInGesture (2, linkOnButton_.getToggleState() ? 1.0f : 0.0f);
    else if (button == &type1ShortcutButton_)
        setParameterInGesture (1, 0.0f);
    else if (button == &type2ShortcutButton_)
        setParameterInGesture (1, 0.5f);
    else if (button == &type3ShortcutButton_)
        setParameterInGesture (1, 1.0f);
    else if (button == &aboutShowButton_)
        showAboutPanel();
}

void VantrelTR8140AudioProcessorEditor::switchChannel()
{
    const auto channel = abButton_.getToggleState() ? 1 : 0;
    const auto strip = copyStripForActiveChannel();
    vantrelProcessor.getCurrentProgramSlot().activeChannel = channel;
    presetMenu_.setCurrentItem (vantrelProcessor.getPresetPath (channel));
    abCopyButton_.setImage (strip);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        vantrelProcessor.setParameterNotifyingHost (i, vantrelProcessor.getParameter (i));
    vantrelProcessor.programChanged = true;
    vantrelProcessor.parametersChanged = true;
    vantrelProcessor.updateHostDisplay();
}

void VantrelTR8140AudioProcessorEditor::loadSelectedPreset()
{
    auto& p = vantrelProcessor;
    p.setCurrentPresetPath (presetMenu_.getCurrentItemPath());
    const auto status = presetMenu_.loadPreset (&p, p.getCurrentPresetPath());
    if (status == PatchLoadResult::NewerVersion)
    {
        alert_.setMessage ("\"" + p.getCurrentPresetPath() + "\"\nwas made using a newer version of " + "Vantrel TR8140"
                           + ".\nTo use this preset correctly, please install the newest version from: " + VANTREL_DOWNLOAD_URL);
        alert_.showDialog (1, 1);
    }
    p.programChanged = true;
    p.parametersChanged = true;
    p.updateHostDisplay();
}

int VantrelTR8140AudioProcessorEditor::parameterIndexOf (juce::Slider* slider) const
{
    if (slider == &typeKnob_)
        return 1;
    if (slider == &compKnob_)
        return 3;
    if (slider == &releaseKnob_)
        return 4;
    if (slider == &levelKnob_)
        return 5;
    return -1;
}

void VantrelTR8140AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index >= 0)
        vantrelProcessor.setParameterNotifyingHost (index, (float)slider->getValue());
}

void VantrelTR8140AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index >= 0)
        vantrelProcessor.getParameters()[index]->beginChangeGesture();
}

void VantrelTR8140AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index >= 0)
        vantrelProcessor.getParameters()[index]->endChangeGesture();
}

void VantrelTR8140AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == &presetMenu_)
        loadSelectedPreset();
}

OptionMenu::Targets VantrelTR8140AudioProcessorEditor::optionMenuTargets()
{
    return { vantrelProcessor, overwritePresetComponent_, savePresetBrowser_, alert_ };
}

void VantrelTR8140AudioProcessorEditor::showOptionMenu()
{
    OptionMenu::build().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&fileButton_),
                                       [safeThis = juce::Component::SafePointer<VantrelTR8140AudioProcessorEditor> (this)] (int id)
                                       {
                                           if (safeThis == nullptr)
                                               return;
                                           auto targets = safeThis->optionMenuTargets();
                                           OptionMenu::act (id, targets);
                                       });
}

void VantrelTR8140AudioProcessorEditor::showAboutPanel()
{
    aboutContainer_.versionLabel_.setText (juce::String (JucePlugin_VersionString) + " (64bit)", juce::dontSendNotification);
    aboutContainer_.showPanel();
}
