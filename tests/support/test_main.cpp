// The GoogleTest main of every C++ test: the tests run inside a QApplication so that async
// code runs on a real event loop, as it does in the client.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
