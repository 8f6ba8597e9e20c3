/*
 * Picks the token and the recognised lines out of reply bodies. A body that fails to parse becomes
 * an empty object, so neither reader needs an error branch.
 */
#include "ocr/ocrreply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray OcrReply::accessToken(const QByteArray &body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    return object.value(QStringLiteral("access_token")).toString().toUtf8();
}

OcrReply::Words OcrReply::words(const QByteArray &body)
{
    Words result;
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue wordsResult = object.value(QStringLiteral("words_result"));
    // An empty array still sets answered, which keeps "nothing recognised" apart from "no answer".
    if (!wordsResult.isArray())
        return result;
    result.answered = true;
    const QJsonArray elements = wordsResult.toArray();
    for (const QJsonValue &element : elements)
        result.lines.append(element.toObject().value(QStringLiteral("words")).toString());
    return result;
}
