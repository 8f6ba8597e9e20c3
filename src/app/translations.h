#pragma once
// Puts the chosen language into effect: the program's English catalogue for English,
// Qt's own Chinese catalogue (file dialogs, message boxes, standard buttons) for
// Chinese, whose source texts are English. The translators are children of the given
// owner and leave the application with it. The language stays known for the few
// pictures that carry words.
#include "app/languagechoice.h"

#include <QObject>
#include <QString>

class Translations
{
public:
    // The stand-alone program, which owns the application's translators.
    static void installForProgram(LanguageChoice::Language language, QObject *owner);
    // Inside the whiteboard host: the camera window's catalogue joins the host's
    // translators, which stay; Qt's Chinese catalogue is added only when the host has
    // not translated Qt's own texts itself.
    static void installForPlugin(LanguageChoice::Language language, QObject *owner);

    static LanguageChoice::Language language();
    // A picture below ":/images/" that carries words: its English drawing in English.
    static QString picturePath(const QString &name);
    // Where Debian keeps Qt's catalogues (package qttranslations5-l10n).
    static QString qtCatalogueFolder();
    // Whether Qt's standard texts ("Cancel" and the like) come out translated now.
    static bool qtTextsTranslated();
};
