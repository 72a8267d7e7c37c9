// Rewrites one key of a settings file over and over, until it is killed.
#include "settings/IniFile.h"

#include "WriteLoop.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    for (int round = 0;; ++round) {
        quillon::IniFile ini(path);
        ini.writeString(QStringLiteral("Loop"), QStringLiteral("value"),
                        quillon::test::LoopValue(round));
    }
}
