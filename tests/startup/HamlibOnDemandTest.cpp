// Hamlib is loaded only when a Hamlib model is asked for. This is a program of its own, so
// that what its memory maps show comes from this test alone.
#include "app/gui/OstrelogUnit.h"
#include "cat/CATFunctions.h"
#include "cat/Hamlib.h"
#include "common/HomeFixture.h"
#include "log/ContestFile.h"
#include "log/gui/LogUnit.h"
#include "platform/IniFile.h"
#include "startup/StartupSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
struct HamlibOnDemand : HomeFixture {};
} // namespace

TEST_F(HamlibOnDemand, StartLeavesHamlibOutAndTheFirstModelListBringsItIn) {
    ASSERT_FALSE(mapped("libhamlib"));
    // A station at work without Hamlib: a contest reopened, our own radio chosen, no rotator.
    ReopenedContest(home.path());
    {
        IniFile ini(iniPath());
        ini.writeString("CAT", "Manufacturer", "ICOM");
        ini.writeString("CAT", "ModelType", "IC-275");
        ini.writeString("Rotator", "Model", "NONE");
    }
    {
        T_Ostrelog w;
        w.firstShow();
        ASSERT_TRUE(w.contest().isOpen());
        EXPECT_EQ(w.options().modelType, "IC-275");
        EXPECT_EQ(w.logForm()->rotator(), nullptr);
        EXPECT_FALSE(mapped("libhamlib"));
        EXPECT_FALSE(mapped("ostrelog-hamlib"));
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();

    // The first list loads it, with the models it always offered.
    const std::vector<HamlibModel>& rigs = Hamlib::RigModels();
    EXPECT_TRUE(mapped("ostrelog-hamlib"));
    EXPECT_TRUE(mapped("libhamlib"));
    EXPECT_GT(rigs.size(), 200u);
    ASSERT_TRUE(Hamlib::RigModel(1));
    EXPECT_EQ(Hamlib::RigModel(1)->name(), "Hamlib Dummy");
    EXPECT_EQ(Hamlib::RotatorModel(Hamlib::NetRotctl)->name(), "Hamlib NET rotctl");
    EXPECT_TRUE(Hamlib::RotatorModel(Hamlib::NetRotctl)->network);
    EXPECT_TRUE(CATFunctions::IsModel("Icom IC-9700"));
    EXPECT_FALSE(CATFunctions::IsModel("Icom IC-9999"));
}
