/*
 * Checks the example documents that explain four pattern forms. Rtf_Exemple and Html_Exemple give
 * the French or the English text, and each must name every pattern in Motifs. Ecrit_Exemples_Lang
 * rewrites both RTF files in the language folder and returns the one that matches the language.
 * Ecrit_Exemples_Manquants writes into the program folder only the files that are missing.
 */
#include "Impression.h"
#include "i18n/Exemple.h"
#include "i18n/Langues.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

QByteArray lit(const QString& chemin) {
    QFile f(chemin);
    // An unreadable file reads as empty, so it never equals an example.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const Motifs[] = {"http://blog.site.test", "site.test", "blog.site.test/news",
                              "http://www.site.test/page.html"};

} // namespace

TEST(Exemple, RtfIsWellFormedWindows1252AndExplainsTheFourCases) {
    for (const bool francais : {true, false}) {
        SCOPED_TRACE(francais ? "fr" : "en");
        const QByteArray r = Rtf_Exemple(francais);
        EXPECT_TRUE(r.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        int profondeur = 0;
        // The RTF is walked once: every byte must be ASCII, and the brace depth must never drop
        // below zero and must end at zero.
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_LT(static_cast<unsigned char>(r[i]), 0x80) << "bytes above ASCII are escaped";
            if (r[i] == '\\') {
                // The byte after a backslash is skipped, so \{ and \} leave the depth alone.
                ++i; // an escaped brace does not count
                continue;
            }
            profondeur += r[i] == '{' ? 1 : r[i] == '}' ? -1 : 0;
            ASSERT_GE(profondeur, 0);
        }
        EXPECT_EQ(profondeur, 0);
        const QString html = Html_Exemple(francais);
        for (const char* m : Motifs) {
            EXPECT_TRUE(r.contains(m)) << m;
            EXPECT_TRUE(html.contains(m)) << m;
        }
    }
    EXPECT_TRUE(Rtf_Exemple(true).contains("caract\\'e8re")) << "accents as \\'hh escapes";
}

TEST(Exemple, WritesBothFilesIntoLangAndChoosesByLanguage) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    struct Cas {
        QString langue;
        const char* montre;
    };
    for (const Cas& c : std::vector<Cas>{{"francais", "exemple_fr.rtf"},
                                         {"FRANCAIS", "exemple_fr.rtf"},
                                         {"english", "exemple_en.rtf"},
                                         {"espanol", "exemple_en.rtf"},
                                         {"", "exemple_en.rtf"}}) {
        SCOPED_TRACE(c.langue.toStdString());
        // Each round deletes the English file and overwrites the French one, so both must be
        // written again. Only francais, in any case, picks the French file.
        QFile::remove(Dossier_Langues(dossier) + "exemple_en.rtf");
        if (QFile f(Dossier_Langues(dossier) + "exemple_fr.rtf"); f.open(QIODevice::WriteOnly))
            f.write("user edit");
        EXPECT_EQ(Ecrit_Exemples_Lang(dossier, c.langue), Dossier_Langues(dossier) + c.montre);
        EXPECT_EQ(lit(Dossier_Langues(dossier) + "exemple_fr.rtf"), Rtf_Exemple(true));
        EXPECT_EQ(lit(Dossier_Langues(dossier) + "exemple_en.rtf"), Rtf_Exemple(false));
    }
}

TEST(Exemple, ProgramFolderCopiesAreWrittenOnlyWhenMissing) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    // A user's edit in the program folder is kept; only the missing English copy is written.
    if (QFile f(dossier + "exemple_fr.rtf"); f.open(QIODevice::WriteOnly))
        f.write("user edit");
    Ecrit_Exemples_Manquants(dossier);
    EXPECT_EQ(lit(dossier + "exemple_fr.rtf"), "user edit");
    EXPECT_EQ(lit(dossier + "exemple_en.rtf"), Rtf_Exemple(false));
}
