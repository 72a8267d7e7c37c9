#include "app/InstanceHandOver.h"

#include "app/ExitStatus.h"
#include "ui/terminal/ConsoleResultEcho.h"

#include "app/LocalChannel.h"

namespace quillon {

namespace {

// As the start that applies the profile itself writes it: UTF-8 whatever the console's code page.
void WriteDocument(std::FILE* out, const QString& document)
{
    const QByteArray bytes = document.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
    std::fflush(out);
}

} // namespace

std::optional<int> HandOver(const QString& serverName, const InstanceRequest& request,
                            const QDeadlineTimer& firstAnswer, std::FILE* out, std::FILE* err)
{
    const std::unique_ptr<LocalChannel> channel =
        LocalChannel::ConnectTo(serverName, int(firstAnswer.remainingTime()));
    if (!channel)
        return std::nullopt;
    channel->Write(EncodeRequest(request));

    LineReader reader;
    bool answered = false;
    for (;;) {
        while (const std::optional<QByteArray> line = reader.nextLine()) {
            const std::optional<InstanceAnswer> answer = DecodeAnswer(*line);
            if (!answer)
                continue;
            answered = true;
            switch (answer->kind) {
            case InstanceAnswer::Kind::Started:
                break;
            case InstanceAnswer::Kind::Out:
                ConsoleResultEcho::WriteLine(out, answer->text);
                break;
            case InstanceAnswer::Kind::Err:
                ConsoleResultEcho::WriteLine(err, answer->text);
                break;
            case InstanceAnswer::Kind::Document:
                WriteDocument(out, answer->text);
                break;
            case InstanceAnswer::Kind::End:
                return answer->status;
            }
        }
        // Once under way, an activation takes as long as it takes (a script's pause, a password
        // asked for); the first instance going away still ends the wait.
        const int wait = answered ? -1 : int(firstAnswer.remainingTime());
        if (reader.broken() || !channel->WaitForData(wait))
            break;
        reader.append(channel->ReadAll());
    }
    ConsoleResultEcho::WriteLine(
        err,
        answered ? QStringLiteral("Quillon: the running Quillon went away before it had "
                                  "finished; the profile may be applied in part")
                 : QStringLiteral("Quillon: the running Quillon did not answer within %1 s")
                       .arg(kFirstAnswerBoundMs / 1000));
    return kNoAnswerStatus;
}

} // namespace quillon
