// Sends one request to the installed apply service the way the program does, for
// apply-service-test.sh: apply-pipe-client <adapter GUID or lo> <operation word> [value...]
// (one step), the service trusted only in session 0. Prints the step's code, or why not.
#include "platform/PlatformError.h"
#include "platform/privileged/ApplyRequest.h"
#include "platform/windows/ApplyServiceClient.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: apply-pipe-client ADAPTER OPERATION [VALUE...]\n");
        return 2;
    }
    // The reader knows the operation words; a request of one step is the shortest way there.
    const QByteArray text = "quillon-apply 1\nadapter " + arguments[0].toUtf8() + '\n'
        + arguments.mid(1).join(u' ').toUtf8() + "\nend\n";
    const quillon::DecodedApplyRequest request = quillon::DecodeApplyRequest(text);
    if (!request.request) {
        std::fprintf(stderr, "apply-pipe-client: %s\n", qPrintable(request.error));
        return 2;
    }
    try {
        for (const quillon::ResultCode code : quillon::ApplyServiceClient().Run(*request.request))
            std::printf("%u\n", code);
        return 0;
    } catch (const quillon::PlatformError& error) {
        std::fprintf(stderr, "apply-pipe-client: %s\n", error.what());
        return 1;
    }
}
