/*
 * Installs a translator for the chosen language and records that language in a file-level
 * variable, which language() and picturePath() read. Both entry points register the compiled-in
 * resources before loading, since the English catalogue lies there. A catalogue that fails to load
 * is logged, and the language is remembered all the same.
 */
#include "app/translations.h"

#include "app/logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void initTranslationResources() { Q_INIT_RESOURCE(translations); }

namespace {
using Language = LanguageChoice::Language;

Language g_language = Language::Chinese;

bool installCatalogue(const QString &file, const QString &folder, QObject *owner)
{
    auto *translator = new QTranslator(owner);
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
        qCWarning(lcApp) << "the language catalogue" << file << "could not be loaded from" << folder;
        // Deleted at once, or it would linger as a useless child until the owner dies.
        delete translator;
        return false;
    }
    return true;
}

void remember(Language language, QObject *owner)
{
    g_language = language;
    // The default language returns when the owner goes, as its child translators go then too.
    QObject::connect(owner, &QObject::destroyed, [] { g_language = Language::Chinese; });
    qCDebug(lcApp) << "language:" << LanguageChoice::code(language);
}
} // namespace

void Translations::installForProgram(Language language, QObject *owner)
{
    initTranslationResources();
    if (language == Language::English)
        installCatalogue(QStringLiteral("zovoz_en"), QStringLiteral(":/translations"), owner);
    else
        installCatalogue(QStringLiteral("qtbase_zh_CN"), qtCatalogueFolder(), owner);
    remember(language, owner);
}

void Translations::installForPlugin(Language language, QObject *owner)
{
    initTranslationResources();
    if (language == Language::English)
        installCatalogue(QStringLiteral("zovoz_en"), QStringLiteral(":/translations"), owner);
    else if (!qtTextsTranslated())
        installCatalogue(QStringLiteral("qtbase_zh_CN"), qtCatalogueFolder(), owner);
    remember(language, owner);
}

Language Translations::language()
{
    return g_language;
}

QString Translations::picturePath(const QString &name)
{
    if (g_language == Language::English) {
        const QString english = QStringLiteral(":/images/en/") + name;
        // A picture without an English drawing falls through to the common path, whose existence
        // is not checked.
        if (QFile::exists(english))
            return english;
    }
    return QStringLiteral(":/images/") + name;
}

QString Translations::qtCatalogueFolder()
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
}

bool Translations::qtTextsTranslated()
{
    // Held in variables so that the program's own catalogue does not collect Qt's text.
    const char *context = "QPlatformTheme";
    const char *cancel = "Cancel";
    // translate() returns the source text when no installed translator knows it, so an unchanged
    // "Cancel" means Qt's texts are still English.
    return QCoreApplication::translate(context, cancel) != QLatin1String(cancel);
}
