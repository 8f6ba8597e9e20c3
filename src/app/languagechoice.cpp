#include "app/languagechoice.h"

#include <QStringList>
#include <optional>

namespace {
using Language = LanguageChoice::Language;

// A locale or language name such as "zh_CN.UTF-8", "en_GB" or "de".
std::optional<Language> knownLanguage(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    if (lower.startsWith(QLatin1String("zh")))
        return Language::Chinese;
    if (lower.startsWith(QLatin1String("en")))
        return Language::English;
    return std::nullopt;
}

bool isPlainLocale(const QString &name)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    return base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX");
}
} // namespace

LanguageChoice::Language LanguageChoice::decide(const QString &override, const QString &lcAll,
                                                const QString &lcMessages, const QString &lang,
                                                const QString &languageList)
{
    if (const auto chosen = knownLanguage(override))
        return *chosen;
    QString messages = lcAll;
    if (messages.isEmpty())
        messages = lcMessages;
    if (messages.isEmpty())
        messages = lang;
    // The program's own texts are Chinese: a machine without a configured language
    // (services, kiosks, test runs) shows them unchanged.
    if (isPlainLocale(messages))
        return Language::Chinese;
    // gettext's order of preference; the first entry the program can speak wins.
    for (const QString &entry : languageList.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (const auto chosen = knownLanguage(entry))
            return *chosen;
    }
    return knownLanguage(messages).value_or(Language::English);
}

LanguageChoice::Language LanguageChoice::fromEnvironment(const QProcessEnvironment &environment)
{
    return decide(environment.value(QStringLiteral("ZOVOZ_LANG")), environment.value(QStringLiteral("LC_ALL")),
                  environment.value(QStringLiteral("LC_MESSAGES")), environment.value(QStringLiteral("LANG")),
                  environment.value(QStringLiteral("LANGUAGE")));
}

QString LanguageChoice::code(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh_CN");
}
