#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// Call-log forms of method arguments: a text, an array of texts, null for an omitted one.
inline QJsonValue SimArgument(const QString& text)
{
    return text;
}

inline QJsonValue SimArgument(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

inline QJsonValue SimArgument(const std::optional<QStringList>& list)
{
    return list ? SimArgument(*list) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue SimArgument(bool flag)
{
    return flag;
}

} // namespace quillon
