/*
 * Exposes one processor parameter, addressed by index, as a JUCE parameter: the value lives in the
 * processor, and every read and write goes there.
 */
#include "OvarnParameter.h"
#include "PluginProcessor.h"

OvarnParameter::OvarnParameter (OvarnbAudioProcessor& owner, int index, const juce::String& key)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { key, 1 }, key),
      processor (owner), parameterIndex (index)
{
}

float OvarnParameter::getValue() const               { return processor.getNormalizedValue (parameterIndex); }
void OvarnParameter::setValue (float newValue)
{
    // Every write through this object comes from the host or is announced to it.
    processor.setParameter (parameterIndex, newValue);
    processor.hostHasValue (parameterIndex);
}

float OvarnParameter::getDefaultValue() const        { return processor.getNormalizedValue (parameterIndex); }
bool OvarnParameter::isAutomatable() const           { return processor.isParameterAutomatable (parameterIndex); }

juce::String OvarnParameter::getText (float normalizedValue, int maximumLength) const
{
    // A negative maximumLength clamps to 0 and gives empty text.
    return OvarnbAudioProcessor::formatNormalized (normalizedValue).substring (0, juce::jmax (0, maximumLength));
}

float OvarnParameter::getValueForText (const juce::String& text) const
{
    // Text that is not a number parses as 0, and every result is clamped to 0..1.
    return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
}
