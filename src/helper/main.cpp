// quillon-apply-helper: the only part of Quillon that runs as root. pkexec starts it for a
// desktop user who may change the network settings, once per activation: it reads requests on
// standard input one after another until the input ends, checks each as if anyone had written
// it, applies it through the same backend the program uses with the rights itself, and answers
// each with one result code per step and a status line on standard output (ApplyReply).
//
// Exit status, that of the last request: 0 applied, 1 refused because a value is not valid
// (nothing of that request changed), 2 a malformed request (nothing changed; the helper stops
// reading), 3 a service failed while applying (its text also on standard error).
#include "helper/ApplyRunner.h"
#include "platform/PlatformError.h"
#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/privileged/ApplyRequest.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

constexpr int MalformedRequest = 2;

void Say(const QString& text)
{
    std::fprintf(stderr, "quillon-apply-helper: %s\n", qPrintable(text));
}

// The requests as they come: the next whole one, or what is left when the input ends first.
class RequestReader {
public:
    // nullopt when the input ended with nothing left over.
    std::optional<QByteArray> Next()
    {
        for (;;) {
            if (const qsizetype length = quillon::CompleteApplyRequestLength(pending_)) {
                QByteArray request = pending_.left(length);
                pending_.remove(0, length);
                return request;
            }
            // An incomplete request beyond the limit is refused unread.
            if (ended_ || pending_.size() > quillon::MaxApplyRequestBytes)
                return pending_.isEmpty() ? std::nullopt
                                          : std::optional<QByteArray>(std::exchange(pending_, {}));
            ReadMore();
        }
    }

private:
    void ReadMore()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0)
            pending_.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            ended_ = true;
    }

    QByteArray pending_;
    bool ended_ = false;
};

void Answer(const quillon::ApplyReply& reply)
{
    const QByteArray text = quillon::EncodeApplyReply(reply);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fflush(stdout);
}

quillon::ApplyReply Apply(const quillon::ApplyRequest& request,
                          quillon::AdapterConfigService& adapters,
                          quillon::MachineIdentity& identity)
{
    try {
        const quillon::ApplyOutcome outcome = quillon::RunApplyRequest(request, adapters, identity);
        if (!outcome.refusal.isEmpty())
            Say(QStringLiteral("request refused: ") + outcome.refusal);
        return quillon::ReplyOf(request, outcome);
    } catch (const quillon::PlatformError& error) {
        const QString why = QString::fromLocal8Bit(error.what());
        Say(why);
        return {quillon::ApplyStatus::ServiceFailed, {}, why};
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 1) {
        Say(QStringLiteral("takes no arguments; the requests come on standard input"));
        return MalformedRequest;
    }
    quillon::LinuxAdapterConfigService adapters;
    quillon::LinuxMachineIdentity identity;
    RequestReader reader;
    int status = 0;
    while (const std::optional<QByteArray> text = reader.Next()) {
        const quillon::DecodedApplyRequest decoded = quillon::DecodeApplyRequest(*text);
        if (!decoded.request) {
            Say(QStringLiteral("request refused: ") + decoded.error);
            return MalformedRequest;
        }
        const quillon::ApplyReply reply = Apply(*decoded.request, adapters, identity);
        Answer(reply);
        status = static_cast<int>(reply.status);
    }
    return status;
}
