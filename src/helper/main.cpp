// quillon-apply-helper: the only part of Quillon that runs as root. pkexec starts it for a
// desktop user who may change the network settings; it reads one request on standard input,
// checks it as if anyone had written it, applies it through the same backend the program uses
// with the rights itself, and answers one result code per step on standard output.
//
// Exit status: 0 applied (each step's code on its own line), 1 refused because a value is not
// valid (that step's code on the line, nothing changed), 2 a malformed request (nothing
// changed), 3 a service failed while applying (its text on standard error).
#include "helper/ApplyRunner.h"
#include "platform/PlatformError.h"
#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/privileged/ApplyRequest.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int RefusedValue = 1;
constexpr int MalformedRequest = 2;
constexpr int ServiceFailed = 3;

void Say(const QString& text)
{
    std::fprintf(stderr, "quillon-apply-helper: %s\n", qPrintable(text));
}

QByteArray ReadRequest()
{
    QByteArray text;
    char buffer[4096];
    while (text.size() <= quillon::MaxApplyRequestBytes) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, got);
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 1) {
        Say(QStringLiteral("takes no arguments; the request comes on standard input"));
        return MalformedRequest;
    }
    const quillon::DecodedApplyRequest decoded = quillon::DecodeApplyRequest(ReadRequest());
    if (!decoded.request) {
        Say(QStringLiteral("request refused: ") + decoded.error);
        return MalformedRequest;
    }
    quillon::LinuxAdapterConfigService adapters;
    quillon::LinuxMachineIdentity identity;
    try {
        const quillon::ApplyOutcome outcome =
            quillon::RunApplyRequest(*decoded.request, adapters, identity);
        if (!outcome.refusal.isEmpty()) {
            Say(QStringLiteral("request refused: ") + outcome.refusal);
            std::printf("%u\n", outcome.refusalCode);
            return RefusedValue;
        }
        for (const quillon::ResultCode code : outcome.codes)
            std::printf("%u\n", code);
        return 0;
    } catch (const quillon::PlatformError& error) {
        Say(QString::fromLocal8Bit(error.what()));
        return ServiceFailed;
    }
}
