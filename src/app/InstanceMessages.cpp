/*
 * Turns the requests and answers exchanged by two instances into single lines of compact JSON and
 * back, and cuts arriving bytes into such lines. Encoding runs through NameOf and Line, decoding
 * through ObjectOf and KindNamed, and both directions share the key constants and name tables, so
 * a change there reaches both. A receiver appends bytes to a LineReader, takes a line with
 * nextLine and gives it to a decoder; nullopt from nextLine means waiting for more, unless
 * broken() is then true.
 */
#include "app/InstanceMessages.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace quillon {

namespace {

// Two command-line arguments of the longest length Linux passes, escaped, fit well.
constexpr qsizetype kMaxLine = 4 << 20;

const QString kRequestKey = QStringLiteral("request");
const QString kProfileKey = QStringLiteral("profile");
const QString kAnswerKey = QStringLiteral("answer");
const QString kTextKey = QStringLiteral("text");
const QString kStatusKey = QStringLiteral("status");
const QString kJsonKey = QStringLiteral("json");

const std::array<std::pair<InstanceRequest::Kind, const char*>, 2> kRequestNames{{
    {InstanceRequest::Kind::Wake, "wake"},
    {InstanceRequest::Kind::Activate, "activate"},
}};
const std::array<std::pair<InstanceAnswer::Kind, const char*>, 5> kAnswerNames{{
    {InstanceAnswer::Kind::Started, "started"},
    {InstanceAnswer::Kind::Out, "out"},
    {InstanceAnswer::Kind::Err, "err"},
    {InstanceAnswer::Kind::Document, "document"},
    {InstanceAnswer::Kind::End, "end"},
}};

// A kind without an entry in its table would encode as an empty name, which KindNamed then
// refuses.
template<typename Kind, std::size_t N>
QString NameOf(const std::array<std::pair<Kind, const char*>, N>& names, Kind kind)
{
    for (const auto& [known, name] : names) {
        if (known == kind)
            return QString::fromLatin1(name);
    }
    return {};
}

template<typename Kind, std::size_t N>
std::optional<Kind> KindNamed(const std::array<std::pair<Kind, const char*>, N>& names,
                              const QString& name)
{
    for (const auto& [kind, known] : names) {
        if (name == QLatin1String(known))
            return kind;
    }
    return std::nullopt;
}

// Compact JSON escapes a line break inside a string, so the one added here is the only raw one and
// marks the end of the message.
QByteArray Line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> ObjectOf(const QByteArray& line)
{
    // Text that does not parse gives a null document, so the one test below refuses both broken
    // JSON and an array.
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

QByteArray EncodeRequest(const InstanceRequest& request)
{
    // No profile is sent as null, which stays apart from an empty string: DecodeRequest reads the
    // first as nullopt and the second as a profile.
    return Line({{kRequestKey, NameOf(kRequestNames, request.kind)},
                 {kProfileKey, request.profile ? QJsonValue(*request.profile) : QJsonValue()},
                 {kJsonKey, request.json}});
}

std::optional<InstanceRequest> DecodeRequest(const QByteArray& line)
{
    const std::optional<QJsonObject> object = ObjectOf(line);
    if (!object)
        return std::nullopt;
    // A missing or non-string field reads as "", which matches no name, so the line is refused.
    const auto kind = KindNamed(kRequestNames, object->value(kRequestKey).toString());
    if (!kind)
        return std::nullopt;
    const QJsonValue profile = object->value(kProfileKey);
    // A later start of a version before --json sends no such field: plain lines for it.
    return InstanceRequest{*kind,
                           profile.isString() ? std::optional(profile.toString()) : std::nullopt,
                           object->value(kJsonKey).toBool()};
}

QByteArray EncodeAnswer(const InstanceAnswer& answer)
{
    return Line({{kAnswerKey, NameOf(kAnswerNames, answer.kind)},
                 {kTextKey, answer.text},
                 {kStatusKey, answer.status}});
}

std::optional<InstanceAnswer> DecodeAnswer(const QByteArray& line)
{
    const std::optional<QJsonObject> object = ObjectOf(line);
    if (!object)
        return std::nullopt;
    const auto kind = KindNamed(kAnswerNames, object->value(kAnswerKey).toString());
    if (!kind)
        return std::nullopt;
    return InstanceAnswer{*kind, object->value(kTextKey).toString(),
                          object->value(kStatusKey).toInt()};
}

void LineReader::append(const QByteArray& bytes)
{
    buffer_ += bytes;
}

std::optional<QByteArray> LineReader::nextLine()
{
    const qsizetype end = buffer_.indexOf('\n');
    if (end < 0) {
        if (buffer_.size() > kMaxLine)
            broken_ = true;
        return std::nullopt;
    }
    QByteArray line = buffer_.left(end);
    // Takes the line break too: "ab\ncd" yields "ab" and leaves "cd" to be completed by the next
    // append.
    buffer_.remove(0, end + 1);
    return line;
}

bool LineReader::broken() const
{
    return broken_;
}

} // namespace quillon
