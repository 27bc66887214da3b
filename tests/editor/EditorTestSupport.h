#pragma once

#include "editor/EditorSettings.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace EditorTestSupport
{
template <typename ComponentType> ComponentType* findIn (juce::Component& root, const juce::String& name)
{
    for (auto* c : root.getChildren())
    {
        if (c->getName() == name)
            if (auto* found = dynamic_cast<ComponentType*> (c))
                return found;
        if (auto* found = findIn<ComponentType> (*c, name))
            return found;
    }
    return nullptr;
}

// The descendant with the given component name, as the type it was built with.
template <typename ComponentType> ComponentType& child (juce::Component& root, const juce::String& name)
{
    auto* found = findIn<ComponentType> (root, name);
    if (found == nullptr)
        throw std::runtime_error (("no child " + name).toStdString());
    return *found;
}

// A click as the framework delivers it: toggling buttons have flipped before the listeners hear of it.
inline void click (juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState (!button.getToggleState(), juce::sendNotificationSync);
    else if (auto* owner = button.findParentComponentOfClass<juce::Button::Listener>())
        owner->buttonClicked (&button);
    else
        ADD_FAILURE() << "nobody listens to " << button.getName();
}

// A real preset file with the given values written by a separate processor.
inline juce::File writePreset (const juce::String& relativePath, std::initializer_list<std::pair<int, float>> values,
                               const juce::String& presetVersion = "1.0")
{
    VantrelTR8140AudioProcessor source;
    for (const auto& [index, value] : values)
        source.setParameter (index, value);
    juce::XmlElement document ("moviraPatch");
    source.writePatch (document, true);
    if (auto* properties = document.getChildByName ("Properties"))
        properties->setAttribute ("presetVersion", presetVersion);
    const auto file = PresetFolder::resolve (relativePath);
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (document.writeTo (file));
    return file;
}

// An emptied preset folder for each test, removed afterwards.
class PresetFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditorSettings::file().deleteFile();
        PresetFolder::documentsFolder().getChildFile ("Movira").deleteRecursively();
        ASSERT_TRUE (PresetFolder::presetFolder().createDirectory());
    }
    void TearDown() override
    {
        PresetFolder::documentsFolder().getChildFile ("Movira").deleteRecursively();
        EditorSettings::file().deleteFile();
    }
};
} // namespace EditorTestSupport

namespace EditorTestSupport
{
// A left-button mouse event on a component, for driving sliders as the user would.
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                             downPosition, now, clicks, position != downPosition);
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace EditorTestSupport
