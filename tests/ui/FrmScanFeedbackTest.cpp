// The flash of a scan field: one per field, started afresh by a scan during it, and the
// field's own colour back once it is over, however the scans came.
#include "support/qt/RecordingSoundPlayer.h"
#include "ui/ScanFeedback.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class ScanFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPalette own = field.palette();
        own.setColor(QPalette::Base, kOwnColour);
        field.setPalette(own);
        field.show();
    }
    QColor Background() const { return field.palette().color(QPalette::Base); }
    QList<QTimer*> Flashes() const { return field.findChildren<QTimer*>("ScanFlash"); }
    // Waits at most a few seconds for the flash to end.
    ::testing::AssertionResult OwnColourComesBack() {
        if (QTest::qWaitFor([this] { return Background() == kOwnColour; }, 10 * kScanFlashMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the field stayed " << Background().name().toStdString();
    }

    static inline const QColor kOwnColour{255, 255, 200};
    RecordingSoundPlayer sounds;
    QLineEdit field;
};

TEST_F(ScanFlashTest, EveryRunOfScansEndsInTheFieldsOwnColourWithOneFlash) {
    struct Case {
        const char* name;
        std::vector<bool> booked;
    };
    for (const Case& c :
         {Case{"booked", {true}}, Case{"not booked", {false}}, Case{"not booked during a booked one", {true, false}},
          Case{"five in a row", {true, true, false, true, true}}}) {
        SCOPED_TRACE(c.name);
        for (bool booked : c.booked) ShowScanOutcome(&field, booked);
        const QColor flashing = Background();
        EXPECT_NE(flashing, kOwnColour);
        EXPECT_EQ(flashing.green() > flashing.red(), c.booked.back()) << "the last scan's colour";
        EXPECT_EQ(Flashes().size(), 1);
        EXPECT_TRUE(OwnColourComesBack());
    }
}

TEST_F(ScanFlashTest, AScanDuringAFlashStartsItAfresh) {
    ShowScanOutcome(&field, true);
    ASSERT_EQ(Flashes().size(), 1);
    QTimer* flash = Flashes().front();
    ASSERT_TRUE(QTest::qWaitFor([flash] { return flash->remainingTime() < kScanFlashMs / 2; }, 10 * kScanFlashMs));
    ShowScanOutcome(&field, false);
    EXPECT_GT(flash->remainingTime(), kScanFlashMs / 2);
    EXPECT_GT(Background().red(), Background().green());
    EXPECT_TRUE(OwnColourComesBack());
}

// The moment a flash ends is the moment a scan may come in; the flash it starts ends too.
TEST_F(ScanFlashTest, AScanJustAsAFlashEndsDoesNotLeaveTheColourBehind) {
    ShowScanOutcome(&field, true);
    ASSERT_EQ(Flashes().size(), 1);
    bool scanned = false;
    QObject::connect(Flashes().front(), &QTimer::timeout, &field, [&] {
        if (!std::exchange(scanned, true)) ShowScanOutcome(&field, false);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned; }, 10 * kScanFlashMs));
    EXPECT_NE(Background(), kOwnColour);
    EXPECT_TRUE(OwnColourComesBack());
    QTest::qWait(kScanFlashMs / 5);  // anything left to clean up after the flash
    EXPECT_EQ(Background(), kOwnColour);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"booked", "not booked"}));
}

TEST_F(ScanFlashTest, AFieldFlashesApartFromAnother) {
    QLineEdit other;
    other.show();
    const QColor otherOwn = other.palette().color(QPalette::Base);
    ShowScanOutcome(&field, true);
    ShowScanOutcome(&other, false);
    EXPECT_EQ(Flashes().size(), 1);
    EXPECT_EQ(other.findChildren<QTimer*>("ScanFlash").size(), 1);
    EXPECT_TRUE(OwnColourComesBack());
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.palette().color(QPalette::Base) == otherOwn; }, 10 * kScanFlashMs));
}
