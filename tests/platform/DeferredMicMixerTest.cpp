// The card named in the settings is opened at the first mute, not when the settings are read.
#include "platform/MicMixer.h"

#include <gtest/gtest.h>

TEST(DeferredMicMixer, OpensTheLastChosenCardAtTheFirstMute) {
    auto owned = std::make_unique<RecordingMicMixer>();
    RecordingMicMixer& card = *owned;
    DeferredMicMixer mixer(std::move(owned));
    EXPECT_EQ(mixer.cards(), QStringList({"Test card"}));
    EXPECT_TRUE(mixer.open(1));
    EXPECT_TRUE(mixer.open(2));
    EXPECT_EQ(card.opened, -1);

    EXPECT_TRUE(mixer.hasMute());
    EXPECT_EQ(card.opened, 2);
    card.opened = -1;
    EXPECT_TRUE(mixer.setMute(true));
    EXPECT_TRUE(card.muted);
    EXPECT_EQ(card.opened, -1) << "opened once";

    // Another card chosen later: opened at its own first mute.
    mixer.open(0);
    EXPECT_TRUE(mixer.setMute(false));
    EXPECT_EQ(card.opened, 0);
    EXPECT_FALSE(card.muted);
}
