/*
 * Tests of the boxes the program shows through Person(). They check how a scanner's key burst is
 * told apart from typing, how boxes are sized and placed for fingers, and what happens to a scan
 * that comes in while a box is up. Such a scan is held in the box, sounded as not booked and
 * written to the day log; it neither closes the box nor reaches a field. MessageBoxTest builds a
 * window whose scan field shows an Inform box on Enter and then moves the focus to a quantity
 * field. WhenBoxIsUp acts inside the box's own loop, and the key times come from TimedKeys, so a
 * scanner and a person differ only in the gaps between keys. The last tests check the progress
 * window and the built-in sounds.
 */
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "support/TestDatabase.h"
#include "support/qt/BoxWatch.h"
#include "support/qt/RecordingSoundPlayer.h"
#include "support/qt/TimedKeys.h"
#include "ui/Handlers.h"
#include "ui/QtPerson.h"
#include "ui/ScanBursts.h"

#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>

using Texts = std::vector<std::string>;

// Each case sends KeyBurst one "8", then digits at the listed gaps, then Enter after the last gap.
// Only a burst returns a code, and that code is the typed text.
TEST(KeyBurstTest, OnlyAScannersSpeedEndedByEnterIsABurst) {
    struct Case {
        const char* who;
        // For example, {3, 3, 3} types "801" and then Enter, 3 ms after each key.
        std::vector<int> gaps;  // before each character after the first, then before Enter
        bool burst;
    };
    // The cases at 40 ms and at 41 ms sit on either side of this limit.
    const int maxGap = kDefaultScannerKeyGapMs;
    for (const Case& c : {
             // "short code" types only three characters and fails although it is fast. "Enter
             // pressed by hand" fails on its 900 ms Enter alone. "typist rolling two keys" fails
             // although one gap is 25 ms.
             Case{"USB scanner", {2, 3, 2, 4, 3, 2, 3, 2, 4, 3, 2, 3, 2}, true},
             Case{"Bluetooth scanner", {18, 20, 15, 19, 20, 17, 18, 20}, true},
             Case{"scanner at the threshold", {40, 40, 40, 40}, true},
             Case{"fast typist", {95, 80, 120, 85, 110, 90, 100}, false},
             Case{"typist rolling two keys", {110, 25, 130, 95, 140}, false},
             Case{"short code", {3, 3, 3}, false},
             Case{"Enter pressed by hand after a scan", {3, 3, 3, 3, 3, 900}, false},
             Case{"scanner just too slow", {41, 41, 41, 41}, false},
         }) {
        SCOPED_TRACE(c.who);
        KeyBurst burst;
        uint64_t time = 1000;
        QString typed = "8";
        burst.Character("8", time, maxGap);
        // The last gap is kept for the Enter, so gaps.size() − 1 digits follow the "8". The digit
        // is i % 10.
        for (size_t i = 0; i + 1 < c.gaps.size(); ++i) {
            time += c.gaps[i];
            typed += QString::number(i % 10);
            burst.Character(QString::number(i % 10), time, maxGap);
        }
        const std::optional<QString> code = burst.Enter(time + c.gaps.back(), maxGap);
        EXPECT_EQ(code.has_value(), c.burst);
        if (code) {
            EXPECT_EQ(*code, typed);
        }
        // A second Enter 1 ms later returns nothing: the Enter ended the burst and cleared it.
        EXPECT_FALSE(burst.Enter(time + c.gaps.back() + 1, maxGap)) << "a burst is over with its Enter";
    }
}

// A window with a scan field and a quantity field, as the visit screens have; Enter in the
// scan field shows a box, then puts the focus on the quantity field as picking does.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ResetProcessState runs here and again in TearDown, so process state from one test does
        // not reach the next. LoadSettings and CreateDayLogIfMissing come before DayLog() is read.
        ResetProcessState();
        LoadSettings();
        CreateDayLogIfMissing();
        // From here on Person() shows its boxes through this QtPerson; TearDown unhooks it before
        // person is destroyed.
        SetPersonPort(&person);
        window.resize(934, 612);
        scanField = new QLineEdit(&window);
        scanField->setObjectName("EditScan");
        // The scan tests below expect the focus to be back on this field after the box held a
        // scan.
        MarkScanField(scanField);
        quantityField = new QLineEdit(&window);
        quantityField->move(0, 60);
        // Inform runs the box's own loop, so the focus moves to the quantity field only after the
        // box has closed.
        OnKeyDown(scanField, Qt::Key_Return, [this] {
            Person().Inform("Dit product (APN 999999) moest niet meer gepakt worden.");
            quantityField->setFocus();
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        scanField->setFocus();
    }
    void TearDown() override {
        SetPersonPort(nullptr);
        ResetProcessState();
    }
    std::string DayLog() { return ReadFileBytes(DayLogPath()); }
    // Held scans are shown as the box's informative text, one "Niet verwerkt: <code>" line each.
    static QString HeldLines(const QMessageBox& box) { return box.informativeText(); }

    ScratchFolder folder;
    QtPerson person;
    // While the fixture lives, every sound played is recorded here instead of being heard.
    RecordingSoundPlayer sounds;
    QDialog window;
    QLineEdit* scanField = nullptr;
    QLineEdit* quantityField = nullptr;
};

TEST_F(MessageBoxTest, EveryKindOfBoxIsMadeForFingers) {
    struct Case {
        const char* kind;
        std::function<void()> show;
        int buttons;
    };
    for (const Case& c : {Case{"inform", [] { Person().Inform("Assortiment is opgehaald"); }, 1},
                          Case{"yes/no", [] { Person().Ask("Backorder versturen?", false); }, 2},
                          Case{"yes/no/cancel", [] { Person().Ask("Backorder versturen?", true); }, 3},
                          Case{"error", [] { Person().ShowError("Lost connection to server"); }, 1}}) {
        SCOPED_TRACE(c.kind);
        window.activateWindow();  // as the desktop does once the box before is gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool seen = false;
        WhenBoxIsUp([&](QMessageBox& box) {
            seen = true;
            const QLabel* text = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(text, nullptr);
            EXPECT_GE(QFontInfo(text->font()).pixelSize(), 20);
            const QList<QAbstractButton*> boxButtons = box.buttons();
            std::vector<QAbstractButton*> buttons(boxButtons.begin(), boxButtons.end());
            EXPECT_EQ(static_cast<int>(buttons.size()), c.buttons);
            // Sorted from left to right, so each button is compared with its left neighbour. There
            // must be at least 20 px between one button's right edge and the next button's left
            // edge.
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_GE(buttons[i]->width(), 120);
                EXPECT_GE(buttons[i]->height(), 70);
                if (i > 0) {
                    EXPECT_GE(buttons[i]->x() - buttons[i - 1]->geometry().right(), 20);
                }
            }
            const QRect place = box.frameGeometry();
            EXPECT_TRUE(box.screen()->availableGeometry().contains(place)) << place.x() << "," << place.y();
            // The box must be centred on the window within 2 px, counted as x plus y.
            EXPECT_LE((place.center() - window.frameGeometry().center()).manhattanLength(), 2);
            EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
            // Escape closes every kind, even the one-button boxes, so c.show() returns.
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        c.show();
        // seen proves that the watcher ran before show() returned.
        EXPECT_TRUE(seen);
    }
}

TEST_F(MessageBoxTest, ALongTextWrapsInsideTheScreen) {
    std::string text = "Probleem met insert into bestelregels values(";
    // 60 numbers of six characters each ("1000, ") make a text far wider than the screen.
    for (int i = 0; i < 60; ++i) text += std::to_string(1000 + i) + ", ";
    WhenBoxIsUp([&](QMessageBox& box) {
        const QLabel* label = box.findChild<QLabel*>("qt_msgbox_label");
        EXPECT_TRUE(label->wordWrap());
        // At least two lines tall, so the text did wrap.
        EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing());
        EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
        box.buttons().first()->click();
    });
    Person().ShowError(text);
}

TEST_F(MessageBoxTest, QuestionsKeepTheirDefaultAndEscapeButtons) {
    struct Case {
        bool withCancel;
        int key;
        Answer answer;
    };
    // Enter gives the default answer, Yes. Escape gives No when there is no Cancel button and
    // Cancel when there is one.
    for (const Case& c : {Case{false, Qt::Key_Return, Answer::Yes}, Case{false, Qt::Key_Escape, Answer::No},
                          Case{true, Qt::Key_Return, Answer::Yes}, Case{true, Qt::Key_Escape, Answer::Cancel}}) {
        SCOPED_TRACE(std::to_string(c.withCancel) + " " + std::to_string(c.key));
        // A single key is no burst, so it acts as a person's key.
        WhenBoxIsUp([&](QMessageBox& box) { KeyAt(5000, c.key, QString(), KeysOf(box)); });
        EXPECT_EQ(Person().Ask("Toch doorgaan?", c.withCancel), c.answer);
    }
}

TEST_F(MessageBoxTest, AScanCannotCloseABoxAndIsHeldUntilAPersonDoes) {
    struct Case {
        const char* closedBy;
        std::vector<QString> scans;
        const char* focus;
    };
    // Two held scans put the focus back on the scan field. Without a scan, the handler's move to
    // the quantity field stands.
    for (const Case& c : {Case{"Enter after two scans", {"8710000000001", "123456"}, "EditScan"},
                          Case{"Enter without a scan", {}, "quantity"}}) {
        SCOPED_TRACE(c.closedBy);
        sounds.played.clear();
        window.activateWindow();  // as the desktop does once a box is gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        scanField->setFocus();
        bool stayed = true;
        WhenBoxIsUp([&](QMessageBox& box) {
            uint64_t time = 10000;
            // Each scan starts 300 ms after the previous key, so each one is a burst of its own.
            // TypeWithEnter returns the time of its Enter, which the next scan starts from.
            for (const QString& code : c.scans) time = TypeWithEnter(time + 300, code, kScannerGapMs, KeysOf(box));
            // Read before the person's Enter: the scans alone must have left the box up.
            stayed = box.isVisible();
            EXPECT_EQ(box.text(), "Dit product (APN 999999) moest niet meer gepakt worden.");
            QStringList held;
            for (const QString& code : c.scans) held << "Niet verwerkt: " + code;
            EXPECT_EQ(HeldLines(box), held.join('\n'));
            EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
            // This Enter comes 800 ms after the last key, far beyond the scanner gap, so it counts
            // as a person's key.
            KeyAt(time + 800, Qt::Key_Return, "\r", KeysOf(box));  // the person, on purpose
        });
        // Scanning 999999 into the scan field opens the box with its Enter, and the watcher above
        // runs while the box is up.
        TypeWithEnter(1000, "999999", kScannerGapMs);
        EXPECT_TRUE(stayed);
        // One "not booked" sound for each held scan, and none when there was no scan.
        EXPECT_EQ(sounds.played, Texts(c.scans.size(), "not booked"));
        // Lets the events of the closed box be handled before the focus is read.
        QApplication::processEvents();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), c.focus == std::string("EditScan") ? scanField : quantityField);
        // One day-log line for each held scan, ended by CRLF.
        for (const QString& code : c.scans)
            EXPECT_NE(DayLog().find(" Scan niet verwerkt tijdens melding: " + code.toStdString() + "\r\n"),
                      std::string::npos);
    }
}

// A tap closes the box while the scanner is still typing: the rest of the code, up to its
// Enter, reaches neither field behind the box, and the whole code is heard and logged.
TEST_F(MessageBoxTest, ATapThatClosesTheBoxDuringAScanCutsNothingOffIt) {
    const QString code = "8710000000001";
    const std::string logged = " Scan niet verwerkt tijdens melding: " + code.toStdString() + "\r\n";
    int quantityEnters = 0;
    OnKeyDown(quantityField, Qt::Key_Return, [&] { ++quantityEnters; });
    struct Case {
        const char* closedAfter;
        int inBox;  // characters the box got before the tap
    };
    // The tap falls after the first character, in the middle, or after the last character, when
    // only the code's Enter is still to come.
    const Case cases[] = {
        {"the first character", 1}, {"a middle character", 6}, {"the last character", static_cast<int>(code.size())}};
    for (int n = 0; n < 3; ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.closedAfter);
        sounds.played.clear();
        scanField->clear();
        quantityField->clear();
        quantityEnters = 0;
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        scanField->setFocus();
        // The scan of code goes on from this time, one key every scanner gap.
        const uint64_t scan = 100000 + 10000 * static_cast<uint64_t>(n);
        // Key i of the code is due at scan + 4 × i ms.
        const auto keyTime = [&](int i) { return scan + static_cast<uint64_t>(kScannerGapMs * i); };
        WhenBoxIsUp([&](QMessageBox& box) {
            // The first inBox characters reach the box, and then the tap closes it in the middle
            // of the scan.
            for (int i = 0; i < c.inBox; ++i) KeyAt(keyTime(i), code[i].unicode(), code.mid(i, 1), KeysOf(box));
            QTest::mouseClick(box.buttons().first(), Qt::LeftButton);  // the person's tap
        });
        // Starts 1000 ms before the code, so the Enter that opens the box is long over when the
        // code begins.
        TypeWithEnter(scan - 1000, "999999", kScannerGapMs);
        // The rest lands wherever the operation behind the box put the focus.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // After the box closed, the handler moved the focus to the quantity field.
        ASSERT_EQ(QApplication::focusWidget(), quantityField);
        // The rest of the code and its Enter keep the burst's times and go to whatever widget has
        // the focus.
        for (int i = c.inBox; i < code.size(); ++i) KeyAt(keyTime(i), code[i].unicode(), code.mid(i, 1));
        KeyAt(keyTime(static_cast<int>(code.size())), Qt::Key_Return, "\r");
        QApplication::processEvents();

        // Nothing of the code reached either field, and the scan field still holds only 999999.
        EXPECT_EQ(quantityField->text(), "");
        EXPECT_EQ(quantityEnters, 0);
        EXPECT_EQ(scanField->text(), "999999");
        // The whole code counts as one held scan: a single "not booked" sound, because the list
        // was cleared for this case.
        EXPECT_EQ(sounds.played, Texts{"not booked"});
        const std::string log = DayLog();
        int lines = 0;
        for (size_t at = log.find(logged); at != std::string::npos; at = log.find(logged, at + 1)) ++lines;
        // The day log is not cleared between cases, so case n finds n + 1 lines for the same code.
        EXPECT_EQ(lines, n + 1);
        EXPECT_EQ(QApplication::focusWidget(), scanField) << "the person scans it again";

        // What comes after the scan is typed as always.
        quantityField->setFocus();
        // 5000 ms later and at typist speed, the quantity field takes keys again as usual.
        TypeWithEnter(scan + 5000, "3", kTypistGapMs);
        EXPECT_EQ(quantityField->text(), "3");
        EXPECT_EQ(quantityEnters, 1);
    }
}

// The desktop still sends the keys typed right after the tap to the box's window until it
// has moved the focus on: queued for the box when it closes, they are kept with the code,
// wherever the tap fell in it and however fast the scanner types.
TEST_F(MessageBoxTest, KeysOnTheirWayToAClosingBoxAreLoggedWithTheScan) {
    const QString code = "8710000000130";
    const std::string logged = " Scan niet verwerkt tijdens melding: " + code.toStdString() + "\r\n";
    int quantityEnters = 0;
    OnKeyDown(quantityField, Qt::Key_Return, [&] { ++quantityEnters; });
    int n = 0;
    // Each of the two gaps is combined with a tap after 1, 3 or 6 characters in the box.
    for (int gap : {kScannerGapMs, 9}) {
        for (int inBox : {1, 3, 6}) {
            SCOPED_TRACE(std::to_string(gap) + " ms, " + std::to_string(inBox) + " in the box");
            quantityField->clear();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            scanField->setFocus();
            // Cases lie 10000 ms apart, so the keys of one case cannot join a burst of another.
            const uint64_t scan = 200000 + 10000 * static_cast<uint64_t>(n++);
            const auto keyTime = [&](int i) { return scan + static_cast<uint64_t>(gap * i); };
            WhenBoxIsUp([&](QMessageBox& box) {
                for (int i = 0; i < inBox; ++i) KeyAt(keyTime(i), code[i].unicode(), code.mid(i, 1), KeysOf(box));
                // Key inBox is queued for the box's window without being delivered; it is handled
                // only after the tap has closed the box.
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        box.windowHandle(), static_cast<ulong>(keyTime(inBox)), type, code[inBox].unicode(),
                        Qt::NoModifier, code.mid(inBox, 1));
                QTest::mouseClick(box.buttons().first(), Qt::LeftButton);  // the person's tap
            });
            TypeWithEnter(scan - 1000, "999999", kScannerGapMs);
            QApplication::processEvents();  // the key on its way comes in now
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            // The keys after the queued one go to whatever widget has the focus.
            for (int i = inBox + 1; i < code.size(); ++i) KeyAt(keyTime(i), code[i].unicode(), code.mid(i, 1));
            KeyAt(keyTime(static_cast<int>(code.size())), Qt::Key_Return, "\r");
            QApplication::processEvents();

            EXPECT_EQ(quantityField->text(), "");
            EXPECT_EQ(quantityEnters, 0);
            const std::string log = DayLog();
            int lines = 0;
            for (size_t at = log.find(logged); at != std::string::npos; at = log.find(logged, at + 1)) ++lines;
            // n was already increased for this case, so it is the number of cases run so far, one
            // line each.
            EXPECT_EQ(lines, n) << log;
        }
    }
}

TEST_F(MessageBoxTest, AScanDoesNotAnswerAQuestion) {
    WhenBoxIsUp([&](QMessageBox& box) {
        // TypeWithEnter returns the time of the Enter, and the Escape 5 ms after it is a lone key.
        const uint64_t end = TypeWithEnter(20000, "8712345678906", kScannerGapMs, KeysOf(box));
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(HeldLines(box), "Niet verwerkt: 8712345678906");
        // The default button is unchanged, so the scan's Enter did not answer the question.
        EXPECT_EQ(box.defaultButton()->text(), "Yes");
        KeyAt(end + 5, Qt::Key_Escape, QString(), KeysOf(box));
    });
    // Escape on a question without Cancel answers No.
    EXPECT_EQ(Person().Ask("Van dit product (APN 123456) zijn er maar 3 op voorraad. Toch doorgaan?", false),
              Answer::No);
}

TEST_F(MessageBoxTest, APersonTypingIsNeverTakenForTheScanner) {
    WhenBoxIsUp([&](QMessageBox& box) {
        // At 120 ms per key the Enter is a person's and closes the box.
        TypeWithEnter(30000, "12345678", kTypistGapMs, KeysOf(box));
        EXPECT_FALSE(box.isVisible());
        // Closes a box that is still up, so Inform returns even when the expectation above fails.
        if (box.isVisible()) box.buttons().first()->click();
    });
    Person().Inform("Assortiment is opgehaald");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(DayLog().find("Scan niet verwerkt"), std::string::npos);
}

// Key events that come without a time of their own (QTest's, an on-screen keyboard's)
// take the key clock's.
TEST_F(MessageBoxTest, KeysWithoutATimeOfTheirOwnTakeTheKeyClock) {
    struct Case {
        int step;
        bool held;
    };
    for (const Case& c : {Case{kScannerGapMs, true}, Case{kTypistGapMs, false}}) {
        SCOPED_TRACE(c.step);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        uint64_t now = 50000;
        // Each read of the key clock moves it on by step, so the untimed QTest keys come c.step ms
        // apart.
        SetKeyClock([&] { return now += c.step; });
        bool stayed = false;
        WhenBoxIsUp([&](QMessageBox& box) {
            QTest::keyClicks(KeysOf(box), "87100001");
            QTest::keyClick(KeysOf(box), Qt::Key_Return);
            stayed = box.isVisible();
            if (stayed) box.buttons().first()->click();
        });
        Person().Inform("Assortiment is opgehaald");
        // Cleared before the next case sets a clock of its own.
        SetKeyClock(nullptr);
        // At 4 ms steps the keys are a burst and are held; at 120 ms the Enter closes the box.
        EXPECT_EQ(stayed, c.held);
    }
}

TEST_F(MessageBoxTest, OutsideABoxBurstsAndTypingReachTheFieldAlike) {
    QLineEdit search(&window);
    search.move(0, 120);
    search.show();
    int enters = 0;
    OnKeyDown(&search, Qt::Key_Return, [&] { ++enters; });
    for (int gap : {kScannerGapMs, kTypistGapMs}) {
        SCOPED_TRACE(gap);
        search.clear();
        search.setFocus();
        // No box is up here, so text typed at either speed reaches the field.
        TypeWithEnter(40000, "Jansen", gap);
        EXPECT_EQ(search.text(), "Jansen");
    }
    // One Enter for each speed.
    EXPECT_EQ(enters, 2);
}

TEST_F(MessageBoxTest, TheProgressWindowIsReadableAndBoxesOpenOverTheWindowBeneathIt) {
    person.ShowProgress("Artikellijst: 1200 regels");
    QLabel* label = nullptr;
    // The progress label is a top-level window of its own and is found by its object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "LabelVoortgang") label = qobject_cast<QLabel*>(top);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(QFontInfo(label->font()).pixelSize(), 20);
    EXPECT_TRUE(label->screen()->availableGeometry().contains(label->frameGeometry()));
    // Shown without activating, so the window keeps its focus.
    EXPECT_TRUE(label->testAttribute(Qt::WA_ShowWithoutActivating));
    WhenBoxIsUp([&](QMessageBox& box) {
        // The box's parent is the window, not the progress label.
        EXPECT_EQ(box.parentWidget(), &window);
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
        box.buttons().first()->click();
    });
    Person().Inform("Assortiment is opgehaald");
    person.ShowProgress("");
}

TEST(QtSoundPlayerTest, TheSoundsAreBuiltIntoTheProgramAsPcmWaveFiles) {
    for (const char* name : {":/sounds/scan-booked.wav", ":/sounds/scan-not-booked.wav"}) {
        SCOPED_TRACE(name);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // 44 bytes is the standard RIFF/WAVE header: "RIFF" at 0, "WAVEfmt " at 8, and the format
        // code at 20, where 1 means PCM.
        const QByteArray header = file.read(44);
        EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 8) == "WAVEfmt ");
        EXPECT_EQ(header.at(20), 1) << "PCM";
        // 44100 / 20 = 2205 bytes must follow the header.
        EXPECT_GT(file.size(), 44 + 44100 / 20) << "at least a twentieth of a second";
    }
}

// The test machine has no audio output: playing must neither fail nor wait.
TEST(QtSoundPlayerTest, AMachineWithoutAnAudioOutputStaysSilent) {
    // The test passes by returning: playing with no audio output must not throw or block.
    QtSoundPlayer player;
    player.Play(ScanSound::Booked);
    player.Play(ScanSound::NotBooked);
}
