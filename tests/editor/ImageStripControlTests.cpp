/*
 * Checks that the image-strip controls pick the right frame of their artwork for each value or
 * button state, and that they draw exactly that frame. Each test loads a strip, sizes the control
 * and sets a value or toggle state. It then compares a snapshot of the control pixel by pixel with
 * the expected frame cut from the strip, using showsFrame, or uses isBlank to confirm that an
 * empty image leaves the control blank. The knob cases cover ceiling rounding and stretching, the
 * switch cases cover snapping and click bands, and the button cases cover frame tables and the
 * faded disabled look.
 */
#include "ui/Artwork.h"
#include "ui/MoviraButtons.h"
#include "ui/MoviraKnob.h"
#include "ui/MoviraVerticalSwitch2.h"

#include <gtest/gtest.h>

namespace
{
// True when every pixel of the snapshot equals the strip's frame drawn at the given opacity.
bool showsFrame (const juce::Image& snapshot, const juce::Image& strip, juce::Rectangle<int> frame, float opacity = 1.0f)
{
    // The new image is cleared to transparent, so any pixel the frame does not cover stays at
    // alpha zero, as it does on a control that paints only its frame.
    juce::Image expected (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.setOpacity (opacity);
        // Draws the frame at its own size from its source rectangle in the strip, so the snapshot
        // must be exactly frame-sized to pass the size check below.
        g.drawImage (strip, 0, 0, frame.getWidth(), frame.getHeight(), frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
    }
    // A size mismatch fails at once instead of comparing only the overlapping pixels.
    if (snapshot.getWidth() != expected.getWidth() || snapshot.getHeight() != expected.getHeight())
        return false;
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
        {
            const auto a = snapshot.getPixelAt (x, y), b = expected.getPixelAt (x, y);
            // Each channel may differ by 1 to absorb rounding from opacity blending; for example,
            // alpha 102 against 103 still passes.
            if (std::abs (a.getAlpha() - b.getAlpha()) > 1 || std::abs (a.getRed() - b.getRed()) > 1
                || std::abs (a.getGreen() - b.getGreen()) > 1 || std::abs (a.getBlue() - b.getBlue()) > 1)
                return false;
        }
    return true;
}

// True when no pixel has any alpha; an image with zero width or height counts as blank.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// Renders the component over its own bounds at scale 1, without its children, so the result is
// what its own paint draws.
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f); }

TEST (MoviraKnob, TakesTheCeilingOfTheFramePosition)
{
    MoviraKnob knob ("compKnob_");
    const auto strip = Artwork::load (Artwork::compKnob);
    knob.setImage (strip);
    // The bounds equal one 64 by 65 frame, so the snapshot can be compared with showsFrame at unit
    // scale.
    knob.setBounds (0, 0, 64, 65);
    // 101 frames cover values 0 to 1 in steps of 0.01, so the expected frame for a value v is the
    // ceiling of v times 100.
    EXPECT_EQ (knob.getStrip().frameCount, 101);
    EXPECT_EQ (knob.getStrip().frameHeight, 65);
    EXPECT_EQ (knob.getStrip().frameWidth, 64);

    // (double)0.2f is slightly above 0.2, so its ceiling is frame 21, while an exact 0.2 must give
    // 20; 0.001 already lifts the frame to 1, and 1.0 stays on the last frame, 100.
    const std::pair<double, int> cases[] = {
        { 0.0, 0 }, { 0.001, 1 }, { (double)0.2f, 21 }, { 0.2, 20 }, { 0.5, 50 }, { 0.501, 51 }, { 0.999, 100 }, { 1.0, 100 },
    };
    for (const auto& [value, frame] : cases)
    {
        // The value changes without listener callbacks, and the drawn frame must still follow it.
        knob.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (knob.frameIndex(), frame) << value;
        EXPECT_TRUE (showsFrame (snapshot (knob), strip, knob.getStrip().frame (frame))) << value;
    }
}

TEST (MoviraKnob, StretchesItsFrameAndIgnoresLeftoverRows)
{
    MoviraKnob knob ("knob");
    // 6566 rows hold 101 frames of 65 rows (6565 rows) plus one leftover row; the last frame, 100,
    // is painted red and the leftover row blue.
    juce::Image tall (juce::Image::ARGB, 64, 6566, true);
    tall.clear ({ 0, 100 * 65, 64, 65 }, juce::Colours::red);
    tall.clear ({ 0, 6565, 64, 1 }, juce::Colours::blue);
    knob.setImage (tall);
    EXPECT_EQ (knob.getStrip().frameHeight, 65);

    // Twice the frame size in both directions, so the single frame must be stretched to fill 128
    // by 130.
    knob.setBounds (0, 0, 128, 130);
    knob.setValue (1.0);
    const auto shot = snapshot (knob);
    // Resampling softens the outermost pixels a little; the leftover blue row never shows.
    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 64, 65 }, std::pair { 127, 129 } })
    {
        const auto pixel = shot.getPixelAt (x, y);
        EXPECT_GT (pixel.getAlpha(), 240) << x << "," << y;
        EXPECT_GT (pixel.getRed(), 240);
        EXPECT_EQ (pixel.getBlue(), 0);
    }

    // An empty image drops the frame count to zero, and the control must then paint nothing
    // instead of a stale frame.
    knob.setImage ({});
    EXPECT_EQ (knob.getStrip().frameCount, 0);
    EXPECT_TRUE (isBlank (snapshot (knob)));
}

TEST (MoviraVerticalSwitch2, ThreeValuesThreeFrames)
{
    MoviraVerticalSwitch2 typeSwitch ("typeKnob_");
    // Without a text box, the whole 64 by 90 bounds are the drawn area, so the snapshot matches
    // one frame.
    typeSwitch.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    const auto strip = Artwork::load (Artwork::typeSwitch);
    typeSwitch.setImage (strip);
    typeSwitch.setBounds (0, 0, 64, 90);
    // Three frames of 90 rows, so the values 0, 0.5 and 1.0 map one to one onto frames 0, 1 and 2.
    EXPECT_EQ (typeSwitch.getStrip().frameCount, 3);
    EXPECT_EQ (typeSwitch.getStrip().frameHeight, 90);

    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 0.5, 1 }, { 1.0, 2 } };
    for (const auto& [value, frame] : cases)
    {
        typeSwitch.setValue (value);
        EXPECT_EQ (typeSwitch.frameIndex(), frame);
        EXPECT_TRUE (showsFrame (snapshot (typeSwitch), strip, typeSwitch.getStrip().frame (frame)));
    }

    // Values between the three positions snap to the nearest one.
    typeSwitch.setValue (0.3);
    // 0.3 is 0.2 from 0.5 but 0.3 from 0, so it lands on 0.5; 0.8 is nearer to 1.0 than to 0.5.
    EXPECT_DOUBLE_EQ (typeSwitch.getValue(), 0.5);
    typeSwitch.setValue (0.8);
    EXPECT_DOUBLE_EQ (typeSwitch.getValue(), 1.0);

    typeSwitch.setImage ({});
    EXPECT_EQ (typeSwitch.getStrip().frameCount, 0);
    EXPECT_TRUE (isBlank (snapshot (typeSwitch)));
}

TEST (MoviraVerticalSwitch2, ClickBandsAreEighthsOfTheWholeHeight)
{
    MoviraVerticalSwitch2 typeSwitch ("typeKnob_");
    typeSwitch.setImage (Artwork::load (Artwork::typeSwitch));
    typeSwitch.setBounds (0, 0, 64, 90);
    typeSwitch.dragLength = 45.0;

    // A click at y (pixels from the top of the 90 px switch): VCA above 90 / 8 = 11.25,
    // FET down to 3 * 90 / 8 = 33.75, Opto below; the lever's drawn frame follows.
    const std::pair<float, double> cases[] = {
        { 0.0f, 0.0 },  { 5.0f, 0.0 },  { 11.0f, 0.0 }, { 11.5f, 0.5 }, { 18.0f, 0.5 },
        { 33.5f, 0.5 }, { 34.0f, 1.0 }, { 45.0f, 1.0 }, { 89.0f, 1.0 },
    };
    for (const auto& [y, value] : cases)
    {
        // Starts from a value other than the expected one, so each click must move the value
        // rather than leave it in place.
        typeSwitch.setValue (value == 0.0 ? 1.0 : 0.0);
        const juce::Point<float> at (32.0f, y);
        const auto now = juce::Time::getCurrentTime();
        // A synthetic left-button press at the point, with the switch as both event and original
        // component, handed straight to mouseDown and mouseUp.
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at,
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &typeSwitch, &typeSwitch, now, at, now, 1, false);
        typeSwitch.mouseDown (press);
        typeSwitch.mouseUp (press.withNewPosition (at));
        EXPECT_DOUBLE_EQ (typeSwitch.getValue(), value) << "y " << y;
    }

    // Each of the three values must survive a round trip through a proportion of length and back,
    // first with the current inversion setting and again with invertedDrag off.
    for (const auto value : { 0.0, 0.5, 1.0 })
        EXPECT_NEAR (typeSwitch.proportionOfLengthToValue (typeSwitch.valueToProportionOfLength (value)), value, 1e-12);

    typeSwitch.invertedDrag = false;
    for (const auto value : { 0.0, 0.5, 1.0 })
        EXPECT_NEAR (typeSwitch.proportionOfLengthToValue (typeSwitch.valueToProportionOfLength (value)), value, 1e-12);
}

// One row of a button's frame table: its toggle mode, its toggle state, the hover and press flags,
// and the frame index expected.
struct ButtonCase
{
    bool toggles, on, over, down;
    int frame;
};

// One button serves every row, and the mode and state are reset before each row, so no row may
// depend on the row before it.
template <typename ButtonType> void expectFrames (std::initializer_list<ButtonCase> cases)
{
    ButtonType button ("button");
    for (const auto& c : cases)
    {
        button.setClickingTogglesState (c.toggles);
        button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (button.frameIndex (c.over, c.down), c.frame)
            << "toggles " << c.toggles << " on " << c.on << " over " << c.over << " down " << c.down;
    }
}

TEST (MoviraButtons, FrameTables)
{
    // Of the four types, only the kick button starts without toggling on click.
    EXPECT_TRUE (Movira2StateButton ("b").getClickingTogglesState());
    EXPECT_FALSE (Movira2StateKickButton ("b").getClickingTogglesState());
    EXPECT_TRUE (Movira4StateButton ("b").getClickingTogglesState());
    EXPECT_TRUE (Movira4StateButton3PDT ("b").getClickingTogglesState());

    // With toggling, the frame is the toggle state and ignores hover and press; without toggling,
    // it is the press alone.
    expectFrames<Movira2StateButton> ({
        { true, false, true, true, 0 },
        { true, true, false, false, 1 },
        { false, true, true, false, 0 },
        { false, false, false, true, 1 },
    });
    // The frame follows only the press, down giving 1 and up giving 0, whatever the toggle state
    // or mode.
    expectFrames<Movira2StateKickButton> ({
        { false, false, true, false, 0 },
        { false, true, false, false, 0 },
        { false, false, true, true, 1 },
        { true, true, false, true, 1 },
    });
    // With toggling, off picks 0 or 1 by hover, and on gives 2 when hovered and pressed and 3 with
    // neither; without toggling, the state is ignored: a press gives 2, hover alone 1, otherwise
    // 0.
    expectFrames<Movira4StateButton> ({
        { true, false, false, false, 0 },
        { true, false, true, false, 1 },
        { true, true, true, true, 2 },
        { true, true, false, false, 3 },
        { false, true, false, false, 0 },
        { false, false, true, false, 1 },
        { false, false, true, true, 2 },
        { false, true, false, true, 2 },
    });
    // With toggling, off gives 0 when hovered and 1 when pressed, and on gives 2 and 3 the same
    // way; without toggling, both rows shown give 0.
    expectFrames<Movira4StateButton3PDT> ({
        { true, false, true, false, 0 },
        { true, false, false, true, 1 },
        { true, true, true, false, 2 },
        { true, true, false, true, 3 },
        { false, true, true, true, 0 },
        { false, false, false, true, 0 },
    });
}

TEST (MoviraButtons, FootswitchDrawsItsFrameAndFadesWhenDisabled)
{
    // The parent lets the test check that disabling an ancestor fades the footswitch just as
    // disabling the footswitch does.
    juce::Component parent;
    parent.setBounds (0, 0, 90, 99);
    Movira4StateButton3PDT footswitch ("bypassButton_");
    Movira2StateButton link ("linkOnButton_");
    const auto footswitchStrip = Artwork::load (Artwork::footswitch);
    const auto linkStrip = Artwork::load (Artwork::linkButton);
    footswitch.setImage (footswitchStrip);
    link.setImage (linkStrip);
    footswitch.setBounds (0, 0, 90, 99);
    link.setBounds (0, 0, 54, 22);
    parent.addAndMakeVisible (footswitch);
    parent.addAndMakeVisible (link);
    EXPECT_EQ (footswitch.getStrip().frameHeight, 99);

    footswitch.setToggleState (true, juce::dontSendNotification);
    link.setToggleState (true, juce::dontSendNotification);
    // On, with no hover or press, the footswitch shows frame 2.
    EXPECT_TRUE (showsFrame (snapshot (footswitch), footswitchStrip, footswitch.getStrip().frame (2)));

    footswitch.setEnabled (false);
    // Disabled, the same frame must be drawn at 0.4 opacity.
    EXPECT_TRUE (showsFrame (snapshot (footswitch), footswitchStrip, footswitch.getStrip().frame (2), 0.4f));
    footswitch.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_TRUE (showsFrame (snapshot (footswitch), footswitchStrip, footswitch.getStrip().frame (2), 0.4f));
    // The link button sits under the same disabled parent but is still expected at full opacity,
    // on frame 1.
    EXPECT_TRUE (showsFrame (snapshot (link), linkStrip, link.getStrip().frame (1)));
}

TEST (MoviraButtons, NullStripKeepsGeometryAndDrawsNothing)
{
    Movira2StateKickButton button ("fileButton_");
    button.setBounds (0, 0, 60, 28);
    button.setImage (Artwork::load (Artwork::fileButton));
    EXPECT_FALSE (isBlank (snapshot (button)));
    // Unlike the knob and switch above, clearing this button's image keeps the frame count and
    // size of the previous strip while drawing stops.
    button.setImage ({});
    EXPECT_EQ (button.getStrip().frameCount, 2);
    EXPECT_EQ (button.getStrip().frameHeight, 26);
    EXPECT_EQ (button.getStrip().frameWidth, 58);
    EXPECT_TRUE (isBlank (snapshot (button)));
}
} // namespace
