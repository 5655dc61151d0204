#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include "editor/Oscilloscope.h"

namespace
{
    /** A published block and the display reading it; reads are bounded by the block's own end. */
    struct ScopeRig
    {
        explicit ScopeRig (int frames) : data ((size_t) frames)
        {
            std::iota (data.begin(), data.end(), 0.0f);
        }

        void publish (int offset, int length)
        {
            count = length;
            slot = data.data() + offset;
        }

        std::vector<float> data;
        std::atomic<const float*> slot { nullptr };
        std::atomic<int> count { 0 };
        VoiceBitSet gates;
        Oscilloscope scope { slot, count, gates, [this] (const float* p) { return (int) (data.data() + data.size() - p); } };
    };
}

TEST (Oscilloscope, ReducesLongBlocksToMeansOfWholeSteps)
{
    const struct { int length; int step; int points; } cases[] = {
        { 512, 3, 150 }, { 300, 2, 150 }, { 301, 2, 150 }, { 151, 1, 150 }, { 150, 1, 150 }, { 1, 1, 1 }, { 0, 1, 0 },
    };

    for (const auto& c : cases)
    {
        ScopeRig rig (c.length);
        rig.publish (0, c.length);
        rig.scope.trigger();
        ASSERT_EQ (rig.scope.getNumPoints(), c.points) << c.length;

        // samples are 0, 1, 2, ...: the mean of step samples from i × step is i × step + (step − 1) / 2
        for (int i = 0; i < c.points; ++i)
            EXPECT_FLOAT_EQ (rig.scope.getPoint (i), (float) (i * c.step) + (float) (c.step - 1) * 0.5f) << c.length << " point " << i;
    }
}

TEST (Oscilloscope, NoPublicationDrawsNothing)
{
    ScopeRig rig (16);
    rig.scope.trigger();                                  // slot still null
    EXPECT_EQ (rig.scope.getNumPoints(), 0);

    rig.publish (0, -5);
    rig.scope.trigger();
    EXPECT_EQ (rig.scope.getNumPoints(), 0);
}

TEST (Oscilloscope, ALengthFromAnotherPublicationNeverReadsPastTheBlock)
{
    // the capture window near the end of its ring, paired with a long loop's length
    ScopeRig rig (1000);
    rig.publish (1000 - 512, 220499);
    rig.scope.trigger();
    EXPECT_EQ (rig.scope.getNumPoints(), 150);            // 512 readable frames: step 3
    EXPECT_FLOAT_EQ (rig.scope.getPoint (149), (float) (488 + 447 + 1));
}

TEST (Oscilloscope, ReadsWhileTheAudioThreadPublishes)
{
    ScopeRig rig (441000);
    rig.publish (0, 512);
    std::atomic<bool> running { true };

    std::thread audio ([&]
    {
        for (int n = 0; running; ++n)
            n % 2 == 0 ? rig.publish (440488, 512) : rig.publish (0, 220499);
    });

    // a torn pair (the window at the end of the ring with a loop's length) must stop at the end
    int pictures = 0;
    for (int i = 0; i < 2000; ++i)
    {
        rig.scope.trigger();
        pictures += rig.scope.getNumPoints() == 150 ? 1 : 0;
    }
    running = false;
    audio.join();
    EXPECT_EQ (pictures, 2000);
}

TEST (Oscilloscope, ConstantZeroIsAFlatLineThroughTheMiddle)
{
    const float zeros[150] {};
    const auto path = Oscilloscope::makePath (zeros, 150, 371.0f, 39.0f);
    const auto box = path.getBounds();
    EXPECT_FLOAT_EQ (box.getX(), 0.0f);
    EXPECT_FLOAT_EQ (box.getRight(), 371.0f);
    EXPECT_FLOAT_EQ (box.getY(), 19.5f);
    EXPECT_FLOAT_EQ (box.getHeight(), 0.0f);

    const float half[] = { 0.5f, -0.5f };
    const auto extremes = Oscilloscope::makePath (half, 2, 100.0f, 40.0f).getBounds();
    EXPECT_FLOAT_EQ (extremes.getY(), 4.0f);               // +0.5 at 0.1 × H
    EXPECT_FLOAT_EQ (extremes.getBottom(), 36.0f);         // −0.5 at 0.9 × H
}

TEST (Oscilloscope, LineIsBrighterWhileAGateIsOpen)
{
    ScopeRig rig (4);
    EXPECT_EQ (rig.scope.getLineColour(), juce::Colour (0xff556576));
    rig.gates.setBit (5);
    EXPECT_EQ (rig.scope.getLineColour(), juce::Colour (0xff657586));
}
