#include <QCoreApplication>
#include <gtest/gtest.h>

// The output closes an idle or lost device from a timer on this thread's event loop, as in the
// game; the tests run that loop while they wait (testsounds::waitFor).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
