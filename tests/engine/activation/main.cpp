#include "lang/LangText.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The activation processes events and its pauses run event loops: they need an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quillon::SelectLanguage(QStringLiteral("en"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
