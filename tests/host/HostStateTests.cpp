// Saved state as hosts handle it: through each format's own state wrapping,
// into a fresh instance, and from one format to the other.

#include <gtest/gtest.h>
#include "HostHarness.h"

namespace
{
    using host::Format;

    /** Host values that land on internal values a float cannot hold, so any
        detour through single precision would show in the bytes. */
    const std::pair<const char*, float> unusualSettings[] = {
        { "pitch", 0.3f }, { "glide", 0.37f }, { "wet", 0.75f }, { "lforate", 0.2f },
        { "formantenv", 0.61f }, { "attack", 0.45f }, { "envdelay", 0.9f },
    };

    void applyUnusualSettings (juce::AudioPluginInstance& plugin)
    {
        for (const auto& [name, value] : unusualSettings)
        {
            auto* parameter = host::findParameter (plugin, name);
            ASSERT_NE (parameter, nullptr) << name;
            parameter->setValueNotifyingHost (value);
        }
    }

    /** The length of the plug-in's own state at the start of `data`: magic,
        32-bit length, text, zero byte. 0 when the data does not start with one. */
    size_t ownStateLength (const juce::MemoryBlock& data)
    {
        if (data.getSize() < 9 || juce::ByteOrder::littleEndianInt (data.getData()) != 0x21324356u)
            return 0;

        const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + 4) + 9;
        return length <= data.getSize() ? length : 0;
    }

    /** Where the plug-in's base64 state sits in the LV2 host's state text. */
    juce::Range<int> lv2StateStringRange (const juce::String& text)
    {
        const auto key = text.indexOf (juce::String (host::lv2Uri) + ":StateString");

        if (key < 0)
            return {};

        auto start = text.indexOfChar (key, '"');

        while (start >= 0 && text[start] == '"')
            ++start;

        const auto end = text.indexOfChar (start, '"');
        return start > 0 && end > start ? juce::Range<int> (start, end) : juce::Range<int>();
    }

    /** The bytes the plug-in itself wrote, taken out of the host format's wrapping:
        the VST3 host's "IComponent" stream without the wrapper's private trailer,
        or the LV2 host's "StateString" property. */
    juce::MemoryBlock pluginOwnState (Format format, juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostState, own;
        plugin.getStateInformation (hostState);

        if (format == Format::vst3)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

            if (xml != nullptr)
                if (auto* component = xml->getChildByName ("IComponent"))
                    own.fromBase64Encoding (component->getAllSubText().trim());

            own.setSize (ownStateLength (own));
            return own;
        }

        const auto text = hostState.toString();
        const auto range = lv2StateStringRange (text);

        if (! range.isEmpty())
            own.fromBase64Encoding (text.substring (range.getStart(), range.getEnd()));

        return own;
    }

    /** Restores the plug-in's own bytes through the host format's state wrapping. */
    void setPluginOwnState (Format format, juce::AudioPluginInstance& plugin, const juce::MemoryBlock& own)
    {
        juce::MemoryBlock hostState;

        if (format == Format::vst3)
        {
            juce::XmlElement xml ("VST3PluginState");
            xml.createNewChildElement ("IComponent")->addTextElement (own.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (xml, hostState);
        }
        else
        {
            plugin.getStateInformation (hostState);
            auto text = hostState.toString();
            const auto range = lv2StateStringRange (text);
            ASSERT_FALSE (range.isEmpty()) << text;
            text = text.replaceSection (range.getStart(), range.getLength(), own.toBase64Encoding());
            hostState.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    void expectSameParameterValues (juce::AudioPluginInstance& expected, juce::AudioPluginInstance& actual)
    {
        const auto expectedParameters = host::ownParameters (expected);
        const auto actualParameters = host::ownParameters (actual);
        ASSERT_EQ (expectedParameters.size(), actualParameters.size());

        for (size_t i = 0; i < expectedParameters.size(); ++i)
            EXPECT_EQ (actualParameters[i]->getValue(), expectedParameters[i]->getValue())
                << expectedParameters[i]->getName (64);
    }

    /** Gives a prepared plug-in time to announce what changed and the host the blocks that
        carry the announcements (an LV2 plug-in sends them with its output), as a running host
        would. (JUCE's LV2 host builds a new instance on every prepareToPlay, so a test prepares
        once.) */
    void settle (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& firstBlockMidi = {})
    {
        juce::AudioBuffer<float> buffer (2, host::blockSize);
        juce::MidiBuffer midi (firstBlockMidi);

        for (int i = 0; i < 6; ++i)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
            midi.clear();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }
    }

    /** The plug-in's own state as its preset element. */
    std::unique_ptr<juce::XmlElement> pluginOwnPreset (Format format, juce::AudioPluginInstance& plugin)
    {
        const auto own = pluginOwnState (format, plugin);
        return juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format)
    {
        juce::String error;
        auto plugin = host::PluginHost::get().load (format, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    class HostedState : public ::testing::TestWithParam<Format> {};
}

TEST_P (HostedState, RestoresIntoAFreshInstanceWithIdenticalBytes)
{
    auto source = loadPlugin (GetParam());
    auto restored = loadPlugin (GetParam());
    ASSERT_TRUE (source != nullptr && restored != nullptr);
    ASSERT_TRUE (host::prepare (*source, juce::AudioChannelSet::stereo()));
    ASSERT_TRUE (host::prepare (*restored, juce::AudioChannelSet::stereo()));

    applyUnusualSettings (*source);
    settle (*source);                   // an LV2 host hands parameter changes over with a block

    juce::MemoryBlock hostState;
    source->getStateInformation (hostState);
    restored->setStateInformation (hostState.getData(), (int) hostState.getSize());

    // The VST3 wrapper reads every parameter back after a state change; an LV2 host
    // hears of the new values when the plug-in announces them, in a following block.
    settle (*restored);
    expectSameParameterValues (*source, *restored);

    const auto own = pluginOwnState (GetParam(), *source);
    ASSERT_GT (own.getSize(), 9u);
    EXPECT_EQ (pluginOwnState (GetParam(), *restored), own);
}

TEST_P (HostedState, IgnoresAStateThatIsNotItsOwn)
{
    auto plugin = loadPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    applyUnusualSettings (*plugin);
    const auto before = pluginOwnState (GetParam(), *plugin);
    ASSERT_GT (before.getSize(), 9u);

    juce::MemoryBlock garbage (700);
    juce::Random (5).fillBitsRandomly (garbage.getData(), garbage.getSize());
    setPluginOwnState (GetParam(), *plugin, garbage);

    EXPECT_EQ (pluginOwnState (GetParam(), *plugin), before);
}

TEST_P (HostedState, ANewInstanceShowsTheValuesItHolds)
{
    auto plugin = loadPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (host::prepare (*plugin, juce::AudioChannelSet::stereo()));
    settle (*plugin);

    for (auto* parameter : host::ownParameters (*plugin))
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6f) << parameter->getName (64);
}

TEST_P (HostedState, AMappedControllerMovesThePluginAndNotTheHost)
{
    auto plugin = loadPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    auto* wet = host::findParameter (*plugin, "wet");
    ASSERT_NE (wet, nullptr);
    ASSERT_TRUE (host::prepare (*plugin, juce::AudioChannelSet::stereo()));
    wet->setValueNotifyingHost (0.25f);
    settle (*plugin);

    // controller 7 bound to "wet" (index 11) through the saved state
    auto preset = pluginOwnPreset (GetParam(), *plugin);
    ASSERT_NE (preset, nullptr);
    preset->setAttribute ("CC7", 11);
    juce::MemoryBlock bound;
    juce::AudioProcessor::copyXmlToBinary (*preset, bound);
    setPluginOwnState (GetParam(), *plugin, bound);
    settle (*plugin);
    ASSERT_NEAR (wet->getValue(), 0.25f, 1.0e-6f);

    juce::MidiBuffer controller;
    controller.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    settle (*plugin, controller);

    preset = pluginOwnPreset (GetParam(), *plugin);
    ASSERT_NE (preset, nullptr);
    EXPECT_DOUBLE_EQ (preset->getDoubleAttribute ("wet"), 100.0 / 128.0);
    EXPECT_NEAR (wet->getValue(), 0.25f, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedState, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& param) { return std::string (host::toString (param.param)); });

TEST (HostedStateAcrossFormats, Vst3StateLoadsInLv2AndBackWithIdenticalBytes)
{
    auto vst3 = loadPlugin (Format::vst3);
    auto lv2 = loadPlugin (Format::lv2);
    auto vst3Again = loadPlugin (Format::vst3);
    ASSERT_TRUE (vst3 != nullptr && lv2 != nullptr && vst3Again != nullptr);

    applyUnusualSettings (*vst3);
    const auto saved = pluginOwnState (Format::vst3, *vst3);
    ASSERT_GT (saved.getSize(), 9u);

    setPluginOwnState (Format::lv2, *lv2, saved);
    const auto throughLv2 = pluginOwnState (Format::lv2, *lv2);
    EXPECT_EQ (throughLv2, saved);

    ASSERT_TRUE (host::prepare (*vst3Again, juce::AudioChannelSet::stereo()));
    setPluginOwnState (Format::vst3, *vst3Again, throughLv2);
    EXPECT_EQ (pluginOwnState (Format::vst3, *vst3Again), saved);
    settle (*vst3Again);                // a report begun before the load is followed by one after it
    expectSameParameterValues (*vst3, *vst3Again);
}
