// Interface languages from the command line: the "lang" folder and the texts of a language.
#include "cli/Commande.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"

namespace vantrel::cli {
namespace {

int lang(Contexte& c) {
    const bool ecrire = c.args.A("--write");
    const bool sauvegarde = c.args.A("--backup");
    const QString langue = c.args.Valeur("--text");
    if ((!langue.isEmpty() && c.args.autres.size() != 1) ||
        (langue.isEmpty() && !c.args.autres.isEmpty())) {
        c.err << "usage: lang [--backup] [--write] [--text LANGUAGE KEY]\n";
        return 2;
    }
    // Writing or backing up the files makes it a writer, like every other command that
    // changes the folder.
    if ((ecrire || sauvegarde) && !Prend_Verrou(c))
        return Code_Dossier_Occupe;
    if (sauvegarde)
        Sauvegarde_Langues(c.dossier);
    // A built-in file that was missing and could not be written fails the command.
    QStringList echecs;
    const auto echec = [&c, &echecs] {
        for (const QString& f : echecs)
            c.err << "cannot write " << f << "\n";
        return echecs.isEmpty() ? 0 : 1;
    };
    if (!langue.isEmpty()) {
        if (ecrire)
            Rafraichit_Langues(c.dossier, &echecs);
        if (echec() != 0)
            return 1;
        const QString fichier = Fichier_Langue(c.dossier, langue);
        C_Langue l;
        l.Charge(fichier);
        if (l.Table.Nombre() == 0) {
            c.err << "no texts in " << fichier << "\n";
            return 1;
        }
        c.out << l.LookupText(c.args.autres.first()) << "\n";
        return 0;
    }
    const QStringList liste =
        ecrire ? Rafraichit_Langues(c.dossier, &echecs) : Liste_Langues(c.dossier);
    for (const QString& n : liste)
        c.out << n << "\n";
    return echec();
}

Enregistre r("lang",
             {"list the interface languages of the folder \"lang\", or print one text of a "
              "language",
              "lang [--backup] [--write] [--text LANGUAGE KEY]",
              {{"--backup", nullptr, "first rename the built-in languages' files to .old"},
               {"--write", nullptr, "first write the built-in files that are missing"},
               {"--text", "LANGUAGE", "print the text of KEY in LANGUAGE (a file name less .csv)"}},
              0,
              1},
             lang);

} // namespace
} // namespace vantrel::cli
