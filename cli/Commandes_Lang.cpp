// Interface languages from the command line: the "lang" folder and the texts of a language.
#include "C_Langue.h"
#include "Commande.h"
#include "Langues.h"

namespace vantrel::cli {
namespace {

int lang(Contexte& c) {
    bool ok = true;
    const bool ecrire = Drapeau(c.args, QStringLiteral("--write"));
    const bool sauvegarde = Drapeau(c.args, QStringLiteral("--backup"));
    const QString langue = Option(c.args, QStringLiteral("--text"), {}, ok);
    if (!ok || (!langue.isEmpty() && c.args.size() != 1) ||
        (langue.isEmpty() && !c.args.isEmpty())) {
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
        c.out << l.LookupText(c.args.first()) << "\n";
        return 0;
    }
    const QStringList liste =
        ecrire ? Rafraichit_Langues(c.dossier, &echecs) : Liste_Langues(c.dossier);
    for (const QString& n : liste)
        c.out << n << "\n";
    return echec();
}

Enregistre r("lang",
             "lang [--backup] [--write] [--text LANGUAGE KEY]  list the languages of \"lang\" "
             "(--write: first write the missing built-in files; --text: one text of a language)",
             lang);

} // namespace
} // namespace vantrel::cli
