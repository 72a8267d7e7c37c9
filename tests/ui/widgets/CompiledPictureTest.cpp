// The pictures compiled into the program come out of the built-in PNG reader whole.
#include "ui/widgets/CompiledPicture.h"

#include <QTest>

namespace {

class CompiledPictureTest : public QObject {
    Q_OBJECT
private slots:
    void ThePicturesOfTheProgramLoad()
    {
        QCOMPARE(quillon::CompiledPng(QStringLiteral(":/quillon/logo.png")).isNull(), false);
        QCOMPARE(quillon::CompiledPng(QStringLiteral(":/quillon/icon.png")).size(), QSize(64, 64));
    }

    void AMissingPictureIsEmpty()
    {
        QVERIFY(quillon::CompiledPng(QStringLiteral(":/quillon/none.png")).isNull());
    }
};

} // namespace

QTEST_MAIN(CompiledPictureTest)
#include "CompiledPictureTest.moc"
