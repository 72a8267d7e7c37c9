#include <QCoreApplication>

#include <gtest/gtest.h>

// The tests start tools with QProcess and may talk D-Bus: both want an application object.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
