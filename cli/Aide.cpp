// The help of the commands and the check of their arguments, from what each declares.
#include "cli/Commande.h"

#include <QStringList>

namespace vantrel::cli {

// Greedy fill. Example: largeur 20, debut 10, "aaaa bbbb cccc": 10+4+1+4 = 19 fits, giving "aaaa
// bbbb"; 10+9+1+4 = 24 does not, so "cccc" starts a new line after `retrait` spaces. Empty text
// gives an empty result.
QString Enveloppe(const QString& texte, int retrait, int largeur, int debut) {
    const QString marge(retrait, QLatin1Char(' '));
    QString sortie;
    QString ligne;
    int colonne_debut = debut; // where the current line starts
    const auto termine = [&] {
        sortie += ligne;
        ligne.clear();
    };
    // Only spaces split; runs of spaces collapse, and a tab or newline stays inside its word.
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (ligne.isEmpty()) {
            // A line's first word is taken without a width check, so an overlong word stays whole.
            ligne = mot;
            continue;
        }
        // +1 is the joining space; on the first line colonne_debut is `debut`, then `retrait`.
        if (colonne_debut + ligne.size() + 1 + mot.size() > largeur) {
            termine();
            sortie += QLatin1Char('\n') + marge;
            colonne_debut = retrait;
            ligne = mot;
        } else {
            ligne += QLatin1Char(' ') + mot;
        }
    }
    termine();
    return sortie;
}

namespace {

// Words of the placeholder: "KEY VALUE" is 2, "N|PATTERN" 1, a flag 0.
int nombre_valeurs(const Option_Cli& o) {
    return o.valeur ? int(QString::fromUtf8(o.valeur).split(QLatin1Char(' ')).size()) : 0;
}

const Option_Cli* trouve(const Usage_Cli& u, const QString& nom) {
    for (const Option_Cli& o : u.options)
        if (nom == QLatin1String(o.nom))
            return &o;
    return nullptr;
}

// An argument that reads as an option: "-x", "--xyz"; a lone "-" or a negative number does not.
bool forme_option(const QString& a) {
    if (a.size() < 2 || a.at(0) != QLatin1Char('-'))
        return false;
    bool nombre = false;
    a.toDouble(&nombre);
    return !nombre;
}

} // namespace

QString Aide_Commande(const Usage_Cli& u) {
    QString s = QStringLiteral("usage: vantrel-cli [--dir FOLDER] ");
    // The form's first line is measured from the end of the prefix; its further lines are indented
    // 4.
    s += Enveloppe(QString::fromUtf8(u.forme), 4, Largeur_Aide, int(s.size())) + QLatin1Char('\n');
    s += Enveloppe(QString::fromUtf8(u.resume), 0) + QLatin1Char('\n');
    {
        s += QStringLiteral("\noptions:\n");
        for (const Option_Cli& o : u.options) {
            QString tete = QStringLiteral("  ") + QString::fromUtf8(o.nom);
            if (o.valeur)
                tete += QLatin1Char(' ') + QString::fromUtf8(o.valeur);
            // Help beside a short head, on the next line under a long one.
            constexpr int colonne = 24;
            // A head of at most 22 characters is padded to 24, leaving at least two spaces before
            // its help.
            if (tete.size() <= colonne - 2)
                s += tete.leftJustified(colonne, QLatin1Char(' '));
            else
                s += tete + QLatin1Char('\n') + QString(colonne, QLatin1Char(' '));
            // Width counted from column 24 on the first line too, matching the padding or indent
            // just written.
            s += Enveloppe(QString::fromUtf8(o.aide), colonne, Largeur_Aide, colonne);
            s += QLatin1Char('\n');
        }
        // Printed for every command, whatever its options.
        s += QStringLiteral("  -h, --help            print this help\n");
    }
    if (u.notes)
        s += QLatin1Char('\n') + Enveloppe(QString::fromUtf8(u.notes), 0) + QLatin1Char('\n');
    return s;
}

// Checks in order: "--"/help/declared options per word, then exclusive groups, then the count of
// other arguments; the first failure is returned.
QString Lit_Arguments(const Usage_Cli& u, const QStringList& args, Arguments_Cli& lus, bool& aide) {
    aide = false;
    lus = {};
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!options) {
            lus.autres << a;
            continue;
        }
        // What follows "--" is never an option: a keyword may begin with "-".
        if (a == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            aide = true;
            // Returns before the remaining words are read, so later errors are not reported.
            return {};
        }
        if (const Option_Cli* o = trouve(u, a)) {
            const int n = nombre_valeurs(*o);
            // Example: ["--set", "k"] with n = 2 at i = 0: 0 + 2 >= 2, so the second value is
            // missing.
            if (i + n >= args.size())
                return a + QStringLiteral(" needs ") + QString::fromUtf8(o->valeur);
            // Checked before operator[] below, which would create the key.
            if (!o->repetable && lus.options.count(a))
                return a + QStringLiteral(" is given twice");
            // Creates the entry even for a flag (empty list), which is what A() looks for.
            QStringList& valeurs = lus.options[a];
            // The following words are taken as values whatever their form, even "--grid" or "-3".
            valeurs += args.mid(i + 1, n);
            i += n;
            continue;
        }
        if (forme_option(a))
            return QStringLiteral("unknown option: ") + a;
        lus.autres << a;
    }
    for (const auto& groupe : u.exclusives) {
        QStringList donnees;
        for (const char* nom : groupe)
            if (lus.A(nom))
                donnees << QString::fromUtf8(nom);
        // Names reported in the group's order, e.g. "--days and --month exclude each other".
        if (donnees.size() > 1)
            return donnees.join(QStringLiteral(" and ")) + QStringLiteral(" exclude each other");
    }
    if (lus.autres.size() > u.arguments_max)
        return u.arguments_max == 0 ? QStringLiteral("unexpected argument: ") + lus.autres.first()
                                    : QStringLiteral("too many arguments");
    if (lus.autres.size() < u.arguments_min)
        return QStringLiteral("missing argument");
    return {};
}

bool Arguments_Cli::A(const char* nom) const {
    return options.count(QString::fromUtf8(nom)) > 0;
}

QString Arguments_Cli::Valeur(const char* nom, const QString& def) const {
    const auto it = options.find(QString::fromUtf8(nom));
    // `def` also for a flag (empty list); for "KEY VALUE" only the first word, the key.
    return it == options.end() || it->second.isEmpty() ? def : it->second.first();
}

QStringList Arguments_Cli::Valeurs(const char* nom) const {
    const auto it = options.find(QString::fromUtf8(nom));
    // For a repeatable option, the values of every use, in order.
    return it == options.end() ? QStringList() : it->second;
}

} // namespace vantrel::cli
