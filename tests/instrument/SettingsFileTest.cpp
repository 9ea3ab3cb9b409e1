#include "instrument/SettingsFile.h"
#include "composition/ResetFirmware.h"
#include "display/CardFiles.h"
#include "display/Page.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "support/ScratchCard.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

std::string Image() {
  return std::string(reinterpret_cast<const char*>(&Settings), sizeof Settings);
}

void SetImage(const std::string& bytes) {
  memcpy(&Settings, bytes.data(), sizeof Settings);
}

// A record image where every byte differs from its neighbours and from the factory values.
std::string Pattern() {
  std::string bytes(sizeof(TSettingsRecord), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + 3) & 0xFF);
  return bytes;
}

void OtherPage() {}

class SettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
    ClearStoreHookCalls();
    CurrentPage = OtherPage;
  }
  void TearDown() override { CardSetWriteLimitForTest(-1); }

  ScratchCard card;
};

TEST_F(SettingsFile, SaveWritesTheExactImageAndShowsDone) {
  SetImage(Pattern());
  SaveSettingsToSdCard();
  EXPECT_EQ(card.Read("SETTINGS.JW"), Pattern());
  EXPECT_FALSE(card.Exists("TEMP.JW"));
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 0u);
}

TEST_F(SettingsFile, SaveThenRecallRestoresEveryField) {
  SetImage(Pattern());
  Settings.Version = 204;
  std::string saved = Image();
  SaveSettingsToSdCard();
  SetFactoryDefaults();
  ClearStoreHookCalls();
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image(), saved);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
}

TEST_F(SettingsFile, RecallForcesTheVersionAndLoadsAnyOtherVersion) {
  std::string file = Pattern();
  file[0] = char(0x34);
  file[1] = char(0x12);
  card.Write("SETTINGS.JW", file);
  RecallSettingsFromSdCard();
  EXPECT_EQ(int(Settings.Version), 204);
  EXPECT_EQ(Image().substr(2), file.substr(2));
}

TEST_F(SettingsFile, ShortFileChangesOnlyItsLeadingBytes) {
  std::string before = Image();
  std::string file = Pattern().substr(0, 100);
  card.Write("SETTINGS.JW", file);
  RpmConversionConstant = 0;
  FuelSystemType = 99;
  RecallSettingsFromSdCard();
  std::string after = Image();
  EXPECT_EQ(int(Settings.Version), 204);
  EXPECT_EQ(after.substr(2, 98), file.substr(2, 98));
  EXPECT_EQ(after.substr(100), before.substr(100));
  // Derived again from the (unchanged) RPM 1 and fuel fields.
  EXPECT_EQ(RpmConversionConstant, 1558600u);
  EXPECT_EQ(FuelSystemType, 0);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
}

// The derivations see the recalled values: 12.0 pulses per revolution halves the constant,
// a second flow sender feeding tank 2 on its sender makes the dual system.
TEST_F(SettingsFile, RecallDerivesFromTheRecalledFields) {
  Settings.Rpm1PulsesPerRev = 120;
  Settings.Flow2On = 1;
  Settings.Tank2Mode = 0;
  SaveSettingsToSdCard();
  SetFactoryDefaults();
  RecallSettingsFromSdCard();
  EXPECT_EQ(RpmConversionConstant, 50u * 15586u);
  EXPECT_EQ(FuelSystemType, 10);
}

TEST_F(SettingsFile, LongFileLoadsOnlyTheRecord) {
  std::string file = Pattern() + std::string(64, '\x77');
  card.Write("SETTINGS.JW", file);
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image().substr(2), file.substr(2, sizeof(TSettingsRecord) - 2));
}

TEST_F(SettingsFile, NameIsFoundWithoutRegardToCase) {
  card.Write("settings.jw", Pattern());
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image().substr(2), Pattern().substr(2));
}

// A file of zeros is outside input with a 0 in every divisor and every curve count: it
// loads as it is, and the safe readers keep it harmless.
TEST_F(SettingsFile, FileOfZerosRecallsWithoutHarm) {
  card.Write("SETTINGS.JW", std::string(sizeof(TSettingsRecord), '\0'));
  RecallSettingsFromSdCard();
  EXPECT_EQ(int(Settings.Version), 204);
  EXPECT_EQ(int(Settings.Rpm1PulsesPerRev), 0);
  EXPECT_EQ(RpmConversionConstant, 0u);
  EXPECT_EQ(int(Settings.AnalogTempSetup[0].UserCurve.PointCount), 0);
  EXPECT_EQ(SenderCurvePointCount(Settings.AnalogTempSetup[0].UserCurve), 2);
  EXPECT_EQ(DivideOrZero(6000, Settings.Rpm1PulsesPerRev), 0);
  EXPECT_EQ(DivideOrZero(4500 * 100, Settings.Rpm1At100Percent), 0);
  EXPECT_EQ(DivideOrZero(1000, Settings.Flow1KFactor), 0);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
}

TEST_F(SettingsFile, ShortFileStillEndsOnDone) {
  card.Write("SETTINGS.JW", Pattern().substr(0, 100));
  RecallSettingsFromSdCard();
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  card.Write("SETTINGS.JW", "");
  CurrentPage = OtherPage;
  RecallSettingsFromSdCard();
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
}

// A file that cannot be opened: RECALL changes nothing and SAVE writes nothing, and both
// show FILE ERROR.
TEST_F(SettingsFile, AFileThatCannotBeOpenedShowsFileError) {
  const std::string before = Image();
  RecallSettingsFromSdCard(); // no SETTINGS.JW
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 0u);

  // A folder where the file should be: neither written nor read.
  ASSERT_EQ(mkdir(card.Path("SETTINGS.JW").c_str(), 0755), 0);
  CurrentPage = OtherPage;
  SaveSettingsToSdCard();
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_TRUE(std::filesystem::is_directory(card.Path("SETTINGS.JW")));
  EXPECT_FALSE(card.Exists("TEMP.JW"));
  CurrentPage = OtherPage;
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);

  // A folder where the temporary file goes: the old file stays.
  std::filesystem::remove(card.Path("SETTINGS.JW"));
  card.Write("SETTINGS.JW", "old");
  ASSERT_EQ(mkdir(card.Path("TEMP.JW").c_str(), 0755), 0);
  CurrentPage = OtherPage;
  SaveSettingsToSdCard();
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_EQ(card.Read("SETTINGS.JW"), "old");

  card.RemoveCard();
  CurrentPage = OtherPage;
  SaveSettingsToSdCard();
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  CurrentPage = OtherPage;
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
}

// A write that fails anywhere (at the first byte, in the middle, at the last byte) keeps
// the previous file whole, leaves no temporary file behind and shows FILE ERROR.
TEST_F(SettingsFile, FailedWriteKeepsThePreviousFile) {
  SaveSettingsToSdCard();
  const std::string good = card.Read("SETTINGS.JW");
  ASSERT_EQ(good.size(), sizeof(TSettingsRecord));
  for (int64_t limit : {0, 1, 100, 1287}) {
    SetImage(Pattern());
    CurrentPage = OtherPage;
    CardSetWriteLimitForTest(limit);
    SaveSettingsToSdCard();
    CardSetWriteLimitForTest(-1);
    EXPECT_EQ(card.Read("SETTINGS.JW"), good) << "limit " << limit;
    EXPECT_FALSE(card.Exists("TEMP.JW")) << "limit " << limit;
    EXPECT_EQ(CurrentPage, ShowFileErrorPage) << "limit " << limit;
  }
  // With the card working again the next SAVE replaces the file.
  CurrentPage = OtherPage;
  SaveSettingsToSdCard();
  EXPECT_EQ(card.Read("SETTINGS.JW"), Pattern());
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
}

TEST_F(SettingsFile, SaveOverAnOldFileOfAnotherCaseIsWhatRecallFinds) {
  card.Write("Settings.jw", "old");
  std::string factory = Image();
  SaveSettingsToSdCard();
  // The old file is replaced under its own name, not joined by a second one.
  EXPECT_EQ(card.Read("Settings.jw"), factory);
  EXPECT_FALSE(card.Exists("SETTINGS.JW"));
  SetImage(Pattern());
  RecallSettingsFromSdCard();
  EXPECT_EQ(Image(), factory);
}

} // namespace
