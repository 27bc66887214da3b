/*
 * Checks that PatchDocument::parse and PatchDocument::unwrapHostChunk accept patches nested up to
 * 32 element levels deep and refuse anything deeper or malformed, comparing every accepted tree
 * with what juce::parseXML builds from the same text. NestedMarkup supplies the fixtures: a patch
 * nested a chosen number of levels through each way of opening an element, and the wrapping of
 * text as a host chunk. Each fixture is first measured with depthOf on JUCE's own result, so the
 * limit is tested against a depth that really exists. Every case goes through both entry points,
 * the plain text and the same text as a chunk.
 */
#include "processor/PatchDocument.h"
#include "tests/badinput/NestedMarkup.h"

#include <gtest/gtest.h>

// The check before parsing must count open elements exactly as JUCE's recursive parser opens
// them, whatever markup the parser skips inside and between tags.
namespace
{
using NestedMarkup::openings;

// Counts element levels recursively and skips text nodes, so an element with no element children
// is 1 deep and a root whose only child has none is 2.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}

// Wraps the text as a host chunk and unwraps it, so each case also reaches the chunk path; a null
// result means the chunk was refused.
std::unique_ptr<juce::XmlElement> unwrapped (const std::string& text)
{
    const auto chunk = NestedMarkup::hostChunk (text);
    return PatchDocument::unwrapHostChunk (chunk.getData(), (int)chunk.getSize());
}

TEST (XmlNesting, EveryWayOfOpeningAnElementIsCountedUpToTheLimit)
{
    // Root and "Properties" are two levels; 30 more reach the limit of 32.
    for (const auto& opening : openings)
    {
        SCOPED_TRACE (opening.description);
        const auto atLimit = NestedMarkup::nestedPatch (opening, 30);
        // The fixture opens what it claims: JUCE's parser itself nests it 32 deep.
        const auto byJuce = juce::parseXML (atLimit);
        ASSERT_NE (byJuce, nullptr);
        ASSERT_EQ (depthOf (*byJuce), 32);

        const auto parsed = PatchDocument::parse (atLimit);
        ASSERT_NE (parsed, nullptr);
        // With false, the attributes must also appear in the same order in both trees.
        EXPECT_TRUE (parsed->isEquivalentTo (byJuce.get(), false));
        EXPECT_NE (unwrapped (atLimit), nullptr);

        // One opening more gives 33 levels, one past the limit, and both entry points must refuse
        // it.
        const auto overLimit = NestedMarkup::nestedPatch (opening, 31);
        EXPECT_EQ (PatchDocument::parse (overLimit), nullptr);
        EXPECT_EQ (unwrapped (overLimit), nullptr);
    }
}

TEST (XmlNesting, DeepNestingIsRefusedWithoutParsing)
{
    for (const auto& opening : openings)
    {
        SCOPED_TRACE (opening.description);
        // Refusal at NestedMarkup::deepCount levels shows the depth is checked ahead of the
        // recursive parser, which would otherwise descend every one of them.
        const auto deep = NestedMarkup::nestedPatch (opening, NestedMarkup::deepCount);
        EXPECT_EQ (PatchDocument::parse (deep), nullptr);
        EXPECT_EQ (unwrapped (deep), nullptr);
    }
}

TEST (XmlNesting, InputsTheParserMishandlesAreRefused)
{
    const std::string patchStart = "<moviraPatch><Properties>";
    const std::string patchEnd = "</Properties></moviraPatch>";
    // Every case is either malformed or handled wrongly by the parser, down to empty and
    // white-space-only text, and both entry points must return null for each.
    const struct
    {
        const char* description;
        std::string text;
    } cases[] = {
        // The parser reads an unknown entity as its own name, and a name beginning with '<' as markup.
        { "entity whose name is markup", patchStart + "&<a/>;" + patchEnd },
        { "entity whose name nests deep", patchStart + "&" + NestedMarkup::repeated ("<a>", NestedMarkup::deepCount) + ";" + patchEnd },
        { "document type with entities", "<!DOCTYPE p [<!ENTITY e \"<a/>\">]>" + patchStart + "&e;" + patchEnd },
        // Skipped as white space, then met again as the start of text: the parser never ends.
        { "processing instruction before text", patchStart + "<?p?>text" + patchEnd },
        { "comment and processing instruction before text", patchStart + " <!--c--> <?p?> text" + patchEnd },
        { "cut short", patchStart + "<a>" },
        { "cut short in a closing tag", patchStart + "</Properties></moviraPa" },
        { "cut short in an attribute", "<moviraPatch version=\"1." },
        { "cut short after a character reference", patchStart + "&#x" },
        { "unterminated comment", patchStart + "<!-- " + patchEnd },
        { "unterminated CDATA", patchStart + "<![CDATA[ " + patchEnd },
        { "unterminated processing instruction", "<?xml version=\"1.0\"" + patchStart + patchEnd },
        { "tag without a name", patchStart + "<!x>" + patchEnd },
        { "attribute without a value", "<moviraPatch version><Properties/></moviraPatch>" },
        { "empty", "" },
        { "white space only", " \n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (PatchDocument::parse (c.text), nullptr);
        EXPECT_EQ (unwrapped (c.text), nullptr);
    }
}

TEST (XmlNesting, WellFormedDocumentsLoadAsJuceReadsThem)
{
    juce::XmlElement written ("moviraPatch");
    written.setAttribute ("version", "1.0");
    written.createNewChildElement ("DeviceName")->addTextElement ("Vantrel <TR8140> & \"friends\"\n");
    auto* properties = written.createNewChildElement ("Properties");
    properties->setAttribute ("note", "a < b > c & 'd' \"e\"\ttab\nline");
    properties->createNewChildElement ("Value")->addTextElement ("0.50000");

    // Three layouts from JUCE's own writer, then hand-written text with comments, processing
    // instructions, CDATA, references, spaced or unquoted attributes and trailing text after the
    // root; each must load as a tree equal to JUCE's.
    const std::string cases[] = {
        written.toString().toStdString(),
        written.toString (juce::XmlElement::TextFormat().singleLine()).toStdString(),
        written.toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString(),
        "<?xml version=\"1.0\"?><!-- saved --><?app x?>\n<moviraPatch><!--a--><?b?><Properties><![CDATA[<x>]]>\r\n"
        "t &amp; &#65;&#x42; &q; <Value property='level'>1</Value></Properties></moviraPatch>trailing <",
        "< moviraPatch a = 'b' c=\"d\" ><Properties/></moviraPatch >",
        "<moviraPatch a=b>text</moviraPatch>",
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE (text);
        const auto byJuce = juce::parseXML (text);
        ASSERT_NE (byJuce, nullptr);
        const auto parsed = PatchDocument::parse (text);
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (byJuce.get(), false));
        const auto fromChunk = unwrapped (text);
        ASSERT_NE (fromChunk, nullptr);
        EXPECT_TRUE (fromChunk->isEquivalentTo (byJuce.get(), false));
    }
}
} // namespace
