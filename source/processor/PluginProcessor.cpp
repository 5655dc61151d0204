/*
 * Connects the host to the synth. Host parameters are stored as internal values through a start,
 * span and skew table per index, and MIDI controllers, including learned ones, drive the same
 * setParameter path. Note events are delayed by a time taken from the parameters before the synth
 * renders them. Poly changes rebuild the synth's voices from a pool allocated once. Code that may
 * run on the audio thread only sets atomic flags, and the 100 ms timer turns them into messages on
 * the message thread.
 */
#include "PluginProcessor.h"
#include "OvarnParameter.h"
#include "editor/PluginEditor.h"
#include "synth/ovarnDSP.h"
#include <cmath>
#include <limits>
#include <optional>

namespace
{
    constexpr int refreshPeriodMs = 100;
    constexpr int displayFrames = 512;
    constexpr int midiBufferBytes = 64 * 1024;
    constexpr int longestMidiDelay = 1 << 30;   // keeps event positions inside int

    // Guards every table access by host index: negative indices and indices of numParameters or
    // more fall outside.
    bool isInTable (int index) noexcept   { return index >= 0 && index < numParameters; }
}

//==============================================================================
OvarnbAudioProcessor::OvarnbAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      synth (values, inputCopy, polyMode)
{
    // -1 marks an unbound controller, both here and in every lookup below.
    for (auto& entry : ccMap)
        entry = -1;

    // NaN equals nothing, so the first pass of sendUnreportedValues sends every parameter.
    for (auto& known : hostKnownValues)
        known = std::numeric_limits<float>::quiet_NaN();

    presetBank->resetToDefaultBankFile();

    // addParam takes its index from parameterNames.size(), so the members must arrive one per slot
    // in host order for index i to match parameterRows[i] and ParameterIndex.
    static_assert (std::tuple_size_v<decltype (values.inHostOrder())> == numParameters);
    const auto members = values.inHostOrder();

    for (int i = 0; i < numParameters; ++i)
        addParam (*members[(size_t) i], parameterRows[(size_t) i]);

    synth.setNoteStealingEnabled (true);
    synth.addMidiCCListener (this);

    // Voices are built once for the largest poly value. Their storage comes untouched
    // from the system, so what no note reaches costs no memory, and a poly change (even
    // from a controller on the audio thread) never allocates.
    sound = new noSound();
    const VoiceContext context { *this, values, playState, inputCopy, synth.getCapture(), synth.soundingVoices };
    // setPoly adds jmax (8, 2 * poly) of these voices, always starting from the front of the pool.
    for (int i = 0; i < 2 * maxPoly; ++i)
        voicePool.push_back (std::make_unique<OvarnVoice> (context, i, 0));

    // Comes after the pool is built, because setPoly also installs the one sound and takes voices
    // from the pool; addParam has already set values.poly to its default.
    setPoly (static_cast<int> (values.poly.get()));

    // Reserves room up front so that adding events in the block path does not allocate while it
    // stays under this size.
    delayedMidi.ensureSize (midiBufferBytes);
    pendingMidi.ensureSize (midiBufferBytes);

    // The first tick sends every value to the host, because hostReportPending starts true.
    startTimer (refreshPeriodMs);
}

OvarnbAudioProcessor::~OvarnbAudioProcessor()
{
    // Stopped first so that no tick reads the synth's voices while they are being removed.
    stopTimer();

    const OvarnSynth::SynthLock::ScopedLockType sl (synth.getLock());
    synth.clearVoices();
    synth.clearSounds();
}

void OvarnbAudioProcessor::addParam (SharedDouble& value, const ParameterRow& row)
{
    // The index is the number of rows already added, so call order decides the host index.
    const auto i = (size_t) parameterNames.size();
    parameterValues[i] = &value;
    parameterStart[i] = row.atZero;
    parameterSpan[i] = row.atOne - row.atZero;
    parameterSkew[i] = row.skew;
    parameterNames.add (row.key);
    value = row.defaultValue;

    addParameter (new OvarnParameter (*this, (int) i, row.key));
}

//==============================================================================
// Parameters

int OvarnbAudioProcessor::getNumParameters()                     { return parameterNames.size(); }

const juce::String OvarnbAudioProcessor::getParameterName (int index)
{
    return isInTable (index) ? parameterNames[index] : juce::String();
}

float OvarnbAudioProcessor::getParameter (int index)             { return getNormalizedValue (index); }
float OvarnbAudioProcessor::getParameterDefaultValue (int index) { return getNormalizedValue (index); }

const juce::String OvarnbAudioProcessor::getParameterText (int index)
{
    return formatNormalized (getNormalizedValue (index));
}

bool OvarnbAudioProcessor::isParameterAutomatable (int index) const
{
    return index != ParameterIndex::poly;
}

juce::String OvarnbAudioProcessor::formatNormalized (float normalizedValue)
{
    return juce::String (normalizedValue, 2);
}

// Inverts setParameter's mapping: ((v - start) / span) ^ skew, clamped to 0..1. With start 0, span
// 2 and skew 0.5, an internal value of 0.5 gives base 0.25 and a result of 0.5; setParameter maps
// 0.5 back to 0 + 2 · 0.5² = 0.5.
float OvarnbAudioProcessor::getNormalizedValue (int index) const
{
    if (! isInTable (index))
        return 0.0f;

    const auto i = (size_t) index;
    const double base = (parameterValues[i]->get() - parameterStart[i]) / parameterSpan[i];

    if (! (base > 0.0))   // below the range, or not a number
        return 0.0f;

    const double x = std::pow (base, parameterSkew[i]);
    return x > 1.0 ? 1.0f : static_cast<float> (x);
}

double OvarnbAudioProcessor::getInternalValue (int index) const
{
    return isInTable (index) ? parameterValues[(size_t) index]->get() : 0.0;
}

// Non-finite values are ignored. Nothing here rebuilds voices or relinks, so callers follow up
// with setPoly and updateLinkOffsets, as loadPresetXML does.
void OvarnbAudioProcessor::setInternalValue (int index, double value)
{
    if (isInTable (index) && std::isfinite (value))
        *parameterValues[(size_t) index] = value;
}

int OvarnbAudioProcessor::findParameterIndex (const juce::String& key)
{
    for (int i = 0; i < numParameters; ++i)
        if (key == parameterRows[(size_t) i].key)
            return i;

    return -1;
}

// These differences hold formant at a fixed distance from pitch while link is exactly 1.
void OvarnbAudioProcessor::updateLinkOffsets()
{
    formantOffset = values.formant - values.pitch;
    formantLfoOffset = values.formantlfo - values.pitchlfo;
    formantEnvOffset = values.formantenv - values.pitchenv;
}

void OvarnbAudioProcessor::setParameter (int index, float newValue)
{
    // a value that is not a finite number would poison every voice that reads it
    if (! isInTable (index) || ! std::isfinite (newValue))
        return;

    const auto i = (size_t) index;
    *parameterValues[i] = parameterStart[i] + parameterSpan[i] * std::pow ((double) newValue, 1.0 / parameterSkew[i]);

    // A write to link captures the current distances, so turning link on keeps the present gaps.
    if (index == ParameterIndex::link)
        updateLinkOffsets();

    if (index == ParameterIndex::poly)
    {
        // For example, 0.25 gives 8 voices and 0.99 gives 31.68, truncated to 31; anything at or
        // past maxPoly gives maxPoly, and zero, negative or NaN gives 0.
        const float voices = newValue * 32.0f;
        setPoly (voices >= (float) maxPoly ? maxPoly : (voices > 0.0f ? static_cast<int> (voices) : 0));
    }

    if (values.link != 1.0)
        return;

    switch (index)
    {
        case ParameterIndex::pitch:
            values.formant = values.pitch + formantOffset;

            // posting a message takes locks, and this may run on the audio thread:
            // the timer sends the change message from the message thread
            formantChangePending = true;
            break;

        // Moving formant itself re-reads the distance, so the next pitch move keeps the new gap.
        case ParameterIndex::formant:     formantOffset = values.formant - values.pitch; break;
        case ParameterIndex::pitchlfo:    values.formantlfo = values.pitchlfo + formantLfoOffset; break;
        case ParameterIndex::formantlfo:  formantLfoOffset = values.formantlfo - values.pitchlfo; break;
        case ParameterIndex::pitchenv:    values.formantenv = values.pitchenv + formantEnvOffset; break;
        case ParameterIndex::formantenv:  formantEnvOffset = values.formantenv - values.pitchenv; break;
        default: break;
    }
}

//==============================================================================
// Controllers

void OvarnbAudioProcessor::handleController (int, int controllerNumber, int controllerValue)
{
    if (controllerNumber < 0 || controllerNumber >= numControllers)
        return;

    // Divides by 128, so value 127 maps to about 0.992 and never reaches 1.
    const float normalized = (float) controllerValue * (1.0f / 128.0f);

    // CC 1 feeds the mod wheel and can still drive a bound parameter below.
    if (controllerNumber == 1)
        playState.modWheel = (double) normalized;

    // The exchange consumes the learn request, so only the first controller after autoDetectMidiCC
    // is bound.
    const int learn = learnParameter.exchange (-1);

    if (learn >= 0)
    {
        // Any other controller bound to the learned parameter is released first.
        for (auto& entry : ccMap)
            if (entry.load() == learn)
                entry = -1;

        ccMap[(size_t) controllerNumber] = learn;
    }

    const int bound = ccMap[(size_t) controllerNumber].load();

    // Goes through setParameter, with its link and poly side effects. A poly rebuild triggered
    // from here can run on the audio thread, which setPoly detects.
    if (bound != -1)
        setParameter (bound, normalized);
}

void OvarnbAudioProcessor::autoDetectMidiCC (int parameterIndex)
{
    learnParameter = parameterIndex;
}

void OvarnbAudioProcessor::setMidiCC (int parameterIndex, int controllerNumber)
{
    if (controllerNumber < 0 || controllerNumber >= numControllers)
        return;

    auto& entry = ccMap[(size_t) controllerNumber];

    // Choosing the current pair toggles it off; otherwise the parameter is moved here from any
    // other controller.
    if (entry.load() == parameterIndex)
    {
        entry = -1;   // choosing the current binding again removes it
        return;
    }

    for (auto& other : ccMap)
        if (other.load() == parameterIndex)
            other = -1;

    entry = parameterIndex;
}

// When several controllers hold the same parameter, the lowest number is returned.
int OvarnbAudioProcessor::getMidiCC (int parameterIndex) const
{
    for (int cc = 0; cc < numControllers; ++cc)
        if (ccMap[(size_t) cc].load() == parameterIndex)
            return cc;

    return -1;
}

int OvarnbAudioProcessor::getControllerBinding (int controllerNumber) const
{
    return controllerNumber >= 0 && controllerNumber < numControllers ? ccMap[(size_t) controllerNumber].load() : -1;
}

void OvarnbAudioProcessor::setControllerBinding (int controllerNumber, int parameterIndex)
{
    if (controllerNumber >= 0 && controllerNumber < numControllers)
        ccMap[(size_t) controllerNumber] = isInTable (parameterIndex) ? parameterIndex : -1;
}

//==============================================================================
// Block path

bool OvarnbAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Input and output must match, either both mono or both stereo.
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void OvarnbAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Zero, negative, NaN or infinite rates are ignored and the previous rate stays.
    if (! (sampleRate > 0.0 && std::isfinite (sampleRate)))
        return;

    currentSampleRate = sampleRate;
    synth.setCurrentPlaybackSampleRate (sampleRate);

    for (int i = synth.getNumVoices(); --i >= 0;)
        if (auto* voice = dynamic_cast<OvarnVoice*> (synth.getVoice (i)))
            voice->samplerateChangeCallback();

    // Reserves the copy's storage here. processBlock's makeCopyOf, which avoids reallocating, then
    // fits any block up to this size, mono or stereo.
    inputCopy.setSize (2, juce::jmax (maximumBlockSize, 1), false, false, true);
}

void OvarnbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) OVARN_NONBLOCKING
{
    juce::ScopedNoDenormals noDenormals;

    // the host holds the callback lock around this call: a poly change from a
    // mapped controller must not take it again
    processingThread = std::this_thread::get_id();
    // Clears the id on every exit, so later setPoly calls from other threads take the lock again.
    const juce::ScopeGuard leaving { [this] { processingThread = std::thread::id(); } };

    // a host without a play head or a position keeps the last tempo and playing state
    bool isPlaying = wasPlaying;
    // Reset every block and set only when the host reports a finite position.
    playState.hasPpqPosition = false;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            // Assumes four beats per bar: 120 bpm gives 0.5 bars per second.
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
                playState.barsPerSecond = *bpm / 240.0;

            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
            {
                playState.ppqPosition = *ppq;
                playState.hasPpqPosition = true;
            }

            isPlaying = position->getIsPlaying();
        }
    }

    // On transport stop, notes end with their tails.
    if (wasPlaying && ! isPlaying)
        synth.allNotesOff (0, true);

    wasPlaying = isPlaying;

    const int numSamples = buffer.getNumSamples();
    midiDelay (midi, numSamples);

    // The buffer is both input and output, so the input is copied before it is cleared; voices
    // read the copy.
    inputCopy.makeCopyOf (buffer, true);
    buffer.clear();
    synth.renderNextBlock (buffer, delayedMidi, 0, numSamples);

    // the plug-in produces no MIDI: whatever is left here some wrappers would send on
    midi.clear();
}

void OvarnbAudioProcessor::midiDelay (const juce::MidiBuffer& midi, int numSamples)
{
    delayedMidi.clear();
    // Events left over from the last block become this block's starting set, and pendingMidi
    // starts empty.
    delayedMidi.swapWith (pendingMidi);

    const double rate = getSampleRate() > 0.0 ? getSampleRate() : currentSampleRate.load();
    const double delayValue = values.mididelay;
    const double pitch = values.pitch;

    for (const auto event : midi)
    {
        const auto* data = event.data;
        const int status = event.numBytes > 0 ? (data[0] & 0xf0) : 0;
        // Only note-on and note-off events are delayed; all other events keep their position.
        const bool isNote = event.numBytes >= 3 && (status == 0x80 || status == 0x90);
        int d = 0;

        if (isNote)
        {
            const double f = juce::MidiMessage::getMidiNoteInHertz (data[1] & 0x7f);
            // With delayValue 1, the delay is one period of the note shifted by pitch octaves × 4.
            // Note 69 is 440 Hz; at 44100 Hz with pitch 0 that is 100.2, truncated to 100 samples.
            // Otherwise the delay is delayValue seconds.
            const double delay = delayValue == 1.0 ? rate / (f * std::pow (2.0, 4.0 * pitch))
                                                   : delayValue * rate;

            // a negative, huge or non-finite delay plays the note now or as late as positions allow
            d = delay > 0.0 ? (delay < (double) longestMidiDelay ? static_cast<int> (delay) : longestMidiDelay) : 0;
        }

        const int t = event.samplePosition + d;

        // Events past the block go to pendingMidi, positioned relative to the start of the next
        // block.
        if (t < numSamples)
            delayedMidi.addEvent (data, event.numBytes, t);
        else
            pendingMidi.addEvent (data, event.numBytes, t - numSamples);
    }

    // Carried events still beyond this block move on one more block: position 1000 in a 512-sample
    // block becomes 488 next time.
    for (const auto event : delayedMidi)
        if (event.samplePosition >= numSamples)
            pendingMidi.addEvent (event.data, event.numBytes, event.samplePosition - numSamples);
}

void OvarnbAudioProcessor::setPoly (int poly)
{
    poly = juce::jlimit (0, maxPoly, poly);

    // Inside processBlock the host already holds the callback lock. From any other thread the lock
    // keeps rendering out while the voices are swapped.
    const bool fromAudioCallback = processingThread.load() == std::this_thread::get_id();
    std::optional<juce::ScopedLock> heldCallbackLock;

    if (! fromAudioCallback)
        heldCallbackLock.emplace (getCallbackLock());

    // Notes are cut without tails before their voices are removed.
    synth.allNotesOff (0, false);
    synth.clearVoices();

    // the one sound stays: removing and adding it again would reallocate the sound list
    if (synth.getNumSounds() != 1)
    {
        synth.clearSounds();
        synth.addSound (sound);
    }

    // At least 8 voices even for poly 0 or 1: poly 4 gives 8, poly 6 gives 12.
    const int numVoices = juce::jmax (8, 2 * poly);

    for (int i = 0; i < numVoices; ++i)
    {
        auto& voice = *voicePool[(size_t) i];
        voice.reset (poly);
        synth.addVoice (&voice);
    }

    // Poly 0 and 1 both count as mono; the synth reads polyMode through the reference passed at
    // construction.
    polyMode = poly > 1;
}

//==============================================================================
// Notifications

void OvarnbAudioProcessor::registerAsyncHandler (juce::AsyncUpdater* handler)
{
    asyncHandler = handler;
}

void OvarnbAudioProcessor::setSamples (const float* samples, int length)
{
    // Without a registered handler nothing is stored.
    if (asyncHandler.load() == nullptr)
        return;

    samplesLength = length;
    samplesPointer = samples;
    // posting a message takes a lock: the timer delivers it from the message thread
    samplesPending = true;
}

void OvarnbAudioProcessor::timerCallback()
{
    // The wrappers attach their listeners after construction, so the values a new instance
    // holds reach the host from here.
    if (hostReportPending.exchange (false))
        sendUnreportedValues();

    if (formantChangePending.exchange (false))
        sendChangeMessage();

    auto* handler = asyncHandler.load();

    // A handed-over sample block takes this tick, and the capture view waits for the next one.
    if (samplesPending.exchange (false) && handler != nullptr)
    {
        handler->triggerAsyncUpdate();
        return;
    }

    // The newest capture is shown only while no voice sounds.
    if (! synth.soundingVoices.isZero() || synth.getNumVoices() == 0 || handler == nullptr)
        return;

    // the newest frames, kept whole inside the ring
    const int start = juce::jmax (displayFrames,
                                  juce::jmin (synth.getCapture().getWriteIndex() - displayFrames,
                                              CaptureBuffer::numFrames - displayFrames));
    // start is writeIndex - 512, held between 512 and numFrames - 512: a write index of 2000 gives
    // 1488, and 300 gives 512.
    samplesLength = displayFrames;
    samplesPointer = synth.getCapture().getChannel (0) + start;
    handler->triggerAsyncUpdate();
}

void OvarnbAudioProcessor::hostHasValue (int index)
{
    // Storing the value the host now holds lets sendUnreportedValues skip it.
    if (isInTable (index))
        hostKnownValues[(size_t) index].store (getNormalizedValue (index), std::memory_order_relaxed);
}

void OvarnbAudioProcessor::reportValuesToHost()
{
    // The flag is set first. The exchange decides whether this call or the timer sends, so the
    // values go out only once.
    hostReportPending = true;

    if (juce::MessageManager::existsAndIsCurrentThread() && hostReportPending.exchange (false))
        sendUnreportedValues();
}

void OvarnbAudioProcessor::sendUnreportedValues()
{
    const auto& parameters = getParameters();

    // Bounded by both counts, in case the host-facing list is shorter.
    for (int i = 0; i < numParameters && i < parameters.size(); ++i)
    {
        const float value = getNormalizedValue (i);
        auto& known = hostKnownValues[(size_t) i];

        if (known.load (std::memory_order_relaxed) == value)   // false for NaN: never told
            continue;

        known.store (value, std::memory_order_relaxed);
        // Notifies listeners without calling setValue, so nothing writes back into the processor.
        parameters[i]->sendValueChangedMessageToListeners (value);
    }
}

juce::AudioProcessorEditor* OvarnbAudioProcessor::createEditor()
{
    return new OvarnbAudioProcessorEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OvarnbAudioProcessor();
}
