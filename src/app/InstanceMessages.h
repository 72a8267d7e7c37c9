#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillon {

// What a later start asks of the first instance over the single-instance channel, and what the
// first one answers. Each message is one line of compact JSON.
struct InstanceRequest {
    enum class Kind { Wake, Activate };
    Kind kind = Kind::Wake;
    std::optional<QString> profile; // Activate: the second argument as typed, when there is one
    bool json = false; // Activate: --json was given; the results come back as one document
};

struct InstanceAnswer {
    enum class Kind {
        Started, // the activation is under way; lines and the end follow
        Out, // a line for standard output
        Err, // a line for standard error
        Document, // --json's document for standard output, written as it is (UTF-8)
        End, // the request is done; status is the exit status of the later start
    };
    Kind kind = Kind::End;
    QString text;
    int status = 0;
};

QByteArray EncodeRequest(const InstanceRequest& request);
std::optional<InstanceRequest> DecodeRequest(const QByteArray& line);
QByteArray EncodeAnswer(const InstanceAnswer& answer);
std::optional<InstanceAnswer> DecodeAnswer(const QByteArray& line);

// Cuts what arrives on a channel into lines. A line longer than the bound (no request or answer
// of ours is near it) marks the channel as broken.
class LineReader {
public:
    void append(const QByteArray& bytes);
    std::optional<QByteArray> nextLine();
    bool broken() const;

private:
    QByteArray buffer_;
    bool broken_ = false;
};

} // namespace quillon
