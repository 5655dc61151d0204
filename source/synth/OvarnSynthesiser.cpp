/*
 * Plays MIDI on a list of voices it does not own. renderNextBlock cuts each block at MIDI event
 * positions. For each stretch it first runs processBlock, which records the input into the capture
 * buffer and adds a dry signal that fades with whether any gate is open. It then runs
 * renderVoices, which adds every voice's output and hands runs of active freeze voices to
 * VoiceLanes. Between stretches, handleMidiEvent sends each short message to the note, wheel,
 * controller, pedal and aftertouch handlers, which walk the voice list under synthLock. Several of
 * these take that lock again while already holding it.
 */
#include "OvarnSynthesiser.h"
#include "VoiceLanes.h"
#include "ovarnDSP.h"
#include <cmath>
#include "VoiceMath.h"

OvarnSynth::OvarnSynth (ParameterValues& v, juce::AudioBuffer<float>& input)
    : inputCopy (input), values (v)
{
    // Each channel's last pitch-wheel value starts at 8192, the centre of MIDI's 14-bit wheel
    // range, so a note started before any wheel message is unbent.
    for (auto& wheel : lastWheelValues)
        wheel = 8192;

    // Reserving room for as many voice pointers as VoiceBitSet has bits lets addVoice append that
    // many without reallocating the array.
    voices.ensureStorageAllocated (VoiceBitSet::maxBits);
}

OvarnSynth::~OvarnSynth()
{
    // Clearing under the lock keeps a render or MIDI call on another thread from walking the lists
    // as they empty; the voices are not deleted, only their pointers dropped, while the sounds
    // lose this array's references.
    const SynthLock::ScopedLockType sl (synthLock);
    sounds.clear();
    voices.clear();
}

int OvarnSynth::getPolyLimit() const noexcept
{
    // The poly value becomes a voice count by truncation: 3.7 gives 3 and 2000 gives 1024, while
    // 0, negatives and NaN give 0 because the negated test also catches NaN.
    const double poly = values.poly;
    if (! (poly > 0.0))
        return 0;
    return poly >= 1024.0 ? 1024 : static_cast<int> (poly);
}

bool OvarnSynth::appliesToChannel (OvarnSynthVoice* voice, int channel) const
{
    // A voice with no sound is free and belongs to no channel.
    return voice->currentSound != nullptr && voice->currentSound->appliesToChannel (channel);
}

//==============================================================================
void OvarnSynth::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // Active freeze voices run side by side; each adds its output in the same order as
    // when the voices render one after the other, so the sum is the same to the bit.
    OvarnVoice* lanes[VoiceLanes::maxVoices];
    // How many freeze voices have been gathered so far, in the order met.
    int count = 0;

    // Voices are visited from last to first. Any other voice, or a full lane array, first flushes
    // the gathered group, so every voice's output is added in the order a plain back-to-front loop
    // would add it.
    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);
        auto* freezeVoice = voice->asFreezeVoice();

        if (freezeVoice != nullptr && ! freezeVoice->isActive())
            continue;   // it would return at once

        if (freezeVoice != nullptr && count < VoiceLanes::maxVoices)
        {
            lanes[count++] = freezeVoice;
            continue;
        }

        // Reached with a non-freeze voice or with the lanes full; with count 0, render returns at
        // once.
        VoiceLanes::render (lanes, count, output, startSample, numSamples);
        count = 0;

        // A freeze voice here is the one that found the lanes full, and it starts the next group.
        if (freezeVoice != nullptr)
            lanes[count++] = freezeVoice;
        else
            voice->renderNextBlock (output, startSample, numSamples);
    }

    // Flushes whatever group the last voices left.
    VoiceLanes::render (lanes, count, output, startSample, numSamples);
}

void OvarnSynth::renderNextBlock (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                                  int startSample, int numSamples)
{
    // The lock is held for the whole block, so the voice and sound lists cannot change mid-block;
    // the handlers called below take it again.
    const SynthLock::ScopedLockType sl (synthLock);

    // This is the first event at or after startSample; earlier events in the buffer are skipped.
    auto event = midi.findNextSamplePosition (startSample);
    const auto end = midi.cend();

    while (numSamples > 0)
    {
        // An event inside the remaining stretch ends the stretch. With startSample 0, 512 samples
        // and an event at 100, samples 0 to 99 render, the event applies, then the loop goes on
        // from 100. Events at or past the end are left untouched.
        const bool useEvent = event != end && (*event).samplePosition < startSample + numSamples;
        const int n = useEvent ? (*event).samplePosition - startSample : numSamples;

        // n is 0 when the event falls on the stretch's first sample or shares a position with the
        // previous one; then only the event is handled.
        if (n > 0)
        {
            // processBlock updates dryLevel and the capture for these samples before the voices
            // add to the same samples.
            processBlock (output, startSample, n);

            renderVoices (output, startSample, n);
        }

        if (useEvent)
        {
            // only short messages carry anything played here; longer ones (system
            // exclusive) would make the message allocate
            if ((*event).numBytes <= 3)
                handleMidiEvent ((*event).getMessage());

            ++event;
        }

        // With n 0 the loop repeats at the same position, which lets several events at one sample
        // apply in buffer order.
        startSample += n;
        numSamples -= n;
    }
}

void OvarnSynth::processBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // A rate never set (still 0) falls back to 44100 for the smoothing coefficients.
    const double rate = synthRate > 0.0 ? synthRate : 44100.0;
    const double a = VoiceMath::onePole (values.attack, rate);
    const double r = VoiceMath::onePole (values.release, rate);
    // Only channels present in the output, the input copy and the capture are processed; extra
    // output channels get no dry signal.
    const int numChannels = juce::jmin (output.getNumChannels(), inputCopy.getNumChannels(),
                                        CaptureBuffer::numChannels);

    for (int s = startSample; s < startSample + numSamples; ++s)
    {
        // dryLevel glides toward 1 with the release coefficient while no gate bit is set, and
        // toward 0 with the attack coefficient once one is.
        const bool silent = soundingVoices.isZero();
        const double target = silent ? 1.0 : 0.0;
        const double k = silent ? r : a;
        dryLevel = target * k + (1.0 - k) * dryLevel;

        // The square bends the fade, so a level of 0.5 gives 0.75.
        const double curve = 1.0 - (1.0 - dryLevel) * (1.0 - dryLevel);
        // above wet 1 the gain would turn negative and invert the dry signal
        const double dryGain = juce::jlimit (0.0, 1.0, 2.0 - 2.0 * values.wet);

        for (int ch = numChannels; --ch >= 0;)
        {
            const float in = inputCopy.getSample (ch, s);
            // Every input sample enters the capture, whether or not anything sounds.
            capture.write (ch, in);
            output.addSample (ch, s, static_cast<float> (dryGain * static_cast<double> (in) * curve));
        }

        // The capture advances once per frame, after all channels are written, so every channel of
        // a frame shares one position.
        capture.advance();
    }
}

//==============================================================================
void OvarnSynth::startVoice (OvarnSynthVoice* voice, juce::SynthesiserSound* sound, int channel, int note, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    // With poly above 1, a voice still holding a sound is cut hard before reuse; at poly 1 or
    // below, startNote is called on it without stopping it first.
    if (voice->currentSound != nullptr && values.poly > 1.0)
        voice->stopNote (false);

    // wheelSlot maps channels 1 to 16 onto slots 0 to 15 and clamps any other channel to the
    // nearest end.
    voice->startNote (note, velocity, sound, lastWheelValues[wheelSlot (channel)]);
    voice->currentNote = note;
    // The stamp grows with every note-on, so the smallest stamp marks the oldest note for the two
    // stealing searches.
    voice->noteOnStamp = ++noteOnCounter;
    voice->currentSound = sound;
    voice->keyDown = true;
    voice->sostenutoHeld = false;
}

OvarnSynthVoice* OvarnSynth::getVoice (int index) const
{
    const SynthLock::ScopedLockType sl (synthLock);
    // JUCE's Array operator[] returns null for an index out of range.
    return voices[index];
}

void OvarnSynth::clearVoices()
{
    const SynthLock::ScopedLockType sl (synthLock);

    // clearQuick keeps the allocated storage, so adding voices back does not allocate.
    voices.clearQuick();
    numVoices = 0;
    voicesCleared();
}

OvarnSynthVoice* OvarnSynth::addVoice (OvarnSynthVoice* newVoice)
{
    const SynthLock::ScopedLockType sl (synthLock);
    // A new voice takes the current rate; a rate set later reaches it through
    // setCurrentPlaybackSampleRate.
    newVoice->playbackRate = synthRate;
    voices.add (newVoice);
    // The atomic copy of the count lets getNumVoices read it without the lock.
    numVoices = voices.size();
    return newVoice;
}

void OvarnSynth::clearSounds()
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = sounds.size(); --i >= 0;)
        sounds.remove (i);
}

juce::SynthesiserSound* OvarnSynth::addSound (const juce::SynthesiserSound::Ptr& newSound)
{
    const SynthLock::ScopedLockType sl (synthLock);
    return sounds.add (newSound);
}

void OvarnSynth::setCurrentPlaybackSampleRate (double rate)
{
    // An unchanged rate returns before locking and leaves playing notes alone.
    if (rate == synthRate)
        return;

    const SynthLock::ScopedLockType sl (synthLock);
    // A rate change tails off every note, since channel 0 reaches all voices; allNotesOff takes
    // the lock again while it is held here.
    allNotesOff (0, false);
    synthRate = rate;

    for (auto* voice : voices)
        voice->playbackRate = rate;
}

//==============================================================================
void OvarnSynth::noteOn (int channel, int note, float velocity)
{
    const SynthLock::ScopedLockType sl (synthLock);

    // Each sound that matches the note and channel starts its own voice, so with noSound alone one
    // voice starts per note-on.
    for (int si = sounds.size(); --si >= 0;)
    {
        auto* sound = sounds.getUnchecked (si).get();

        if (! (sound->appliesToNote (note) && sound->appliesToChannel (channel)))
            continue;

        int counted = 0;

        for (int i = voices.size(); --i >= 0;)
        {
            auto* voice = voices.getUnchecked (i);

            // A key struck again while its voice still has an open gate is cut hard, so the old
            // voice does not keep sounding under the new one.
            if (voice->currentNote == note && appliesToChannel (voice, channel)
                && voice->isPlayingQR() && voice->isGateOn())
                voice->stopNote (false);   // re-strike of a held note: hard stop

            // Voices are counted against the polyphony limit after any re-strike stop above.
            if (voice->isPlayingQR())
                ++counted;
        }

        const int limit = getPolyLimit();

        // At the limit, for example poly 4 with 4 voices playing, the oldest playing voice is
        // stopped hard, but only while its gate is open. A limit of 0 or 1 steals nothing here.
        if (counted >= limit && limit > 1)
            if (auto* oldest = findPlayingVoiceToSteal (sound))
                if (oldest->isGateOn())
                    oldest->stopNote (false);

        // findFreeVoice returns a voice with no note, or, with stealing enabled, the oldest voice
        // able to play the sound; a null result makes startVoice return without playing.
        startVoice (findFreeVoice (sound, stealingEnabled), sound, channel, note, velocity);
    }
}

void OvarnSynth::noteOff (int channel, int note, bool allowTailOff)
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (auto* voice : voices)
    {
        // Voices holding another note, or a sound that does not cover this note and channel, are
        // skipped.
        if (voice->currentNote != note || voice->currentSound == nullptr
            || ! voice->currentSound->appliesToNote (note) || ! voice->currentSound->appliesToChannel (channel))
            continue;

        // keyDown is cleared even while a pedal holds the voice, so a later pedal release knows
        // the key is up.
        voice->keyDown = false;

        // The note stops only if the channel's sustain bit is clear, sostenuto is not holding it,
        // and its gate is still open.
        if ((sustainPedals & channelBit (channel)) == 0 && ! voice->sostenutoHeld && voice->isGateOn())
            voice->stopNote (allowTailOff);
    }
}

void OvarnSynth::allNotesOff (int channel, bool allowTailOff)
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        // A channel of 0 or less reaches every voice.
        if (channel <= 0 || appliesToChannel (voice, channel))
            voice->stopNote (allowTailOff);
    }

    // Clearing every gate bit lets processBlock fade the dry signal back in. Zeroing the pedal
    // bits means the next note-off stops its note even if a pedal was never released.
    soundingVoices.clear();
    sustainPedals = 0;
}

void OvarnSynth::handlePitchWheel (int channel, int value)
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        if (channel <= 0 || appliesToChannel (voice, channel))
            voice->pitchWheelMoved (value);
    }
}

void OvarnSynth::handleController (int channel, int controllerNumber, int value)
{
    switch (controllerNumber)
    {
        // Values of 64 and above count as down. The pedal handlers lock on their own, and the
        // controller still goes to the voices below like any other.
        case 0x40: handleSustainPedal (channel, value >= 64); break;
        case 0x42: handleSostenutoPedal (channel, value >= 64); break;
        case 0x43: handleSoftPedal (channel, value >= 64); break;
        default: break;
    }

    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        if (channel <= 0 || appliesToChannel (voice, channel))
            voice->controllerMoved (controllerNumber, value);
    }
}

void OvarnSynth::handleAftertouch (int channel, int note, int value)
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        if (voice->currentNote == note && (channel <= 0 || appliesToChannel (voice, channel)))
            voice->aftertouchChanged (value);
    }
}

void OvarnSynth::handleSustainPedal (int channel, bool isDown)
{
    const SynthLock::ScopedLockType sl (synthLock);

    if (isDown)
    {
        // Pressing only sets the channel's bit; while it is set, noteOff leaves that channel's
        // notes ringing.
        sustainPedals |= channelBit (channel);
        return;
    }

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        // On release, voices whose key is already up and whose gate is still open tail off, while
        // voices whose key is still down keep playing.
        if (appliesToChannel (voice, channel) && ! voice->keyDown && voice->isGateOn())
            voice->stopNote (true);
    }

    // The bit is cleared only after the held voices have been stopped.
    sustainPedals &= ~channelBit (channel);
}

void OvarnSynth::handleSostenutoPedal (int channel, bool isDown)
{
    const SynthLock::ScopedLockType sl (synthLock);

    for (int i = voices.size(); --i >= 0;)
    {
        auto* voice = voices.getUnchecked (i);

        if (! appliesToChannel (voice, channel))
            continue;

        // Pressing marks every voice on the channel, whatever its key state; releasing tails off
        // the marked voices whose gate is open. Marks are not cleared here but in startVoice.
        if (isDown)
            voice->sostenutoHeld = true;
        else if (voice->sostenutoHeld && voice->isGateOn())
            voice->stopNote (true);
    }
}

//==============================================================================
OvarnSynthVoice* OvarnSynth::findFreeVoice (juce::SynthesiserSound* sound, bool stealIfNoneFree) const
{
    const SynthLock::ScopedLockType sl (synthLock);

    // Free means no current note, and the first such voice in list order wins.
    for (auto* voice : voices)
        if (voice->currentNote < 0 && voice->canPlaySound (sound))
            return voice;

    return stealIfNoneFree ? findVoiceToSteal (sound) : nullptr;
}

OvarnSynthVoice* OvarnSynth::findVoiceToSteal (juce::SynthesiserSound* sound) const
{
    OvarnSynthVoice* oldest = nullptr;

    // The voice with the smallest stamp among those able to play the sound wins, playing or not;
    // on equal stamps the earlier voice in the list is kept.
    for (auto* voice : voices)
        if (voice->canPlaySound (sound) && (oldest == nullptr || voice->noteOnStamp < oldest->noteOnStamp))
            oldest = voice;

    return oldest;
}

OvarnSynthVoice* OvarnSynth::findPlayingVoiceToSteal (juce::SynthesiserSound* sound) const
{
    OvarnSynthVoice* oldest = nullptr;

    // The same oldest-first search, limited to voices that count against polyphony.
    for (auto* voice : voices)
        if (voice->canPlaySound (sound) && voice->isPlayingQR()
            && (oldest == nullptr || voice->noteOnStamp < oldest->noteOnStamp))
            oldest = voice;

    return oldest;
}

void OvarnSynth::handleMidiEvent (const juce::MidiMessage& m)
{
    const int channel = m.getChannel();

    // JUCE's isNoteOn is false for velocity 0 by default, so such a message falls to the note-off
    // branch.
    if (m.isNoteOn())
        noteOn (channel, m.getNoteNumber(), m.getFloatVelocity());
    else if (m.isNoteOff())
        noteOff (channel, m.getNoteNumber(), true);
    else if (m.isAllNotesOff() || m.isAllSoundOff())
        allNotesOff (channel, true);
    else if (m.isPitchWheel())
    {
        const int wheel = m.getPitchWheelValue();
        // The bend is stored before the voices hear it, so a later note-on on this channel starts
        // from it.
        lastWheelValues[wheelSlot (channel)] = wheel;
        handlePitchWheel (channel, wheel);
    }
    else if (m.isAftertouch())
        handleAftertouch (channel, m.getNoteNumber(), m.getAfterTouchValue());
    else if (m.isController())
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
}
