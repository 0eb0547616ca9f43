#include "base/TextFile.h"
#include "support/TestDatabase.h"
#include "ui/ScanSounds.h"

#include <QPluginLoader>

#include <gtest/gtest.h>

// The program's player loads the scan sounds' plugin from the folder beside it at the first
// sound (or at Prepare) and plays through it; nothing goes to the error log.
TEST(PutOffSoundPlayerTest, TheFirstSoundLoadsThePluginBesideTheProgram) {
    ScratchFolder scratch;
    PutOffSoundPlayer player(ZIVO_SCAN_SOUNDS_FOLDER);
    const QString plugin = QString(ZIVO_SCAN_SOUNDS_FOLDER) + "/zivo-scan-sounds";
    player.Play(ScanSound::Booked);
    player.Play(ScanSound::NotBooked);
    EXPECT_TRUE(QPluginLoader(plugin).isLoaded());
    EXPECT_FALSE(FileExists(scratch.File("log.txt")));
}

// A missing plugin leaves the scans silent, never a crash, and the error log says why, once.
TEST(PutOffSoundPlayerTest, WithoutThePluginTheScansStaySilentAndTheErrorLogSaysWhy) {
    ScratchFolder scratch;
    PutOffSoundPlayer player(QString::fromStdString(scratch.Path()));
    player.Prepare();
    player.Play(ScanSound::Booked);
    player.Play(ScanSound::NotBooked);
    const std::string log = ReadFileBytes(scratch.File("log.txt"));
    EXPECT_EQ(log.rfind("De scangeluiden kunnen niet worden geladen: ", 0), 0u) << log;
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line: " << log;
}
