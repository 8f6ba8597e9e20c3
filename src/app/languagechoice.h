#pragma once
// Which language the program speaks: Simplified Chinese (the texts in the source) or
// English. Decided once at start: ZOVOZ_LANG ("en" or "zh_CN") wins; else the
// desktop's language for messages as gettext reads it (LC_ALL, LC_MESSAGES, LANG,
// and the LANGUAGE list unless the locale is C). A Chinese desktop, the plain C/POSIX
// locale and no locale at all keep Chinese; any other desktop language gets English,
// the only other language the program has.
#include <QProcessEnvironment>
#include <QString>

class LanguageChoice
{
public:
    enum class Language { Chinese, English };

    // override: the value of ZOVOZ_LANG; the others as in the environment.
    static Language decide(const QString &override, const QString &lcAll, const QString &lcMessages,
                           const QString &lang, const QString &languageList);
    static Language fromEnvironment(const QProcessEnvironment &environment);
    // "zh_CN" or "en", as ZOVOZ_LANG spells them.
    static QString code(Language language);
};
