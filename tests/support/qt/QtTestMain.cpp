// Entry of the form tests: one QApplication on the offscreen platform for all tests, with a
// recording stand-in for the on-screen keyboard.
#include <QApplication>
#include <QtPlugin>

#include <gtest/gtest.h>

Q_IMPORT_PLUGIN(RecordingInputContextPlugin)

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QT_IM_MODULE", "zivorecording");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
