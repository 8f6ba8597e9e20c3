#pragma once
// Reading the service's replies. Anything that is not the expected JSON counts as
// "no answer" rather than as an error to report.
#include <QByteArray>
#include <QStringList>

class OcrReply
{
public:
    // "access_token" of a token reply; empty for an error, a non-JSON body or a
    // missing member.
    static QByteArray accessToken(const QByteArray &body);

    // A recognition reply: whether it carried a "words_result" array at all (an
    // error reply or a broken body does not), and the "words" of its elements.
    struct Words
    {
        bool answered = false;
        QStringList lines;
    };
    static Words words(const QByteArray &body);
};
