// Web analytics from the command line: the visit count update as the window runs it, the
// reading of saved data feed pages, and the analytics account of the settings.
#include "cli/Commande.h"
#include "programme/Dossier_Ouvert.h"

#include "analytics/Affichage_Analytics.h"
#include "analytics/C_analytics.h"
#include "analytics/Flux_Analytics.h"
#include "analytics/Visites.h"
#include "app/C_Config_avance.h"
#include "cli/Interruption.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "platform/Protection.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace vantrel::cli {

namespace {

// A field of a tab-separated line from text: TAB, CR and LF become spaces, other controls "?".
QString Champ_Texte(QString s) {
    // Line breaks and tabs become spaces first; Affichable alone would keep TAB and turn CR and LF
    // into "?".
    for (QChar& ch : s)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return Affichable(s);
}

// The terminal as the update's display: warnings and messages on stderr, Ctrl-C (or SIGTERM,
// SIGHUP) as the raised update panel.
class Vue_Terminal : public Affichage_Analytics {
public:
    // Whether stderr is a terminal is read once, when the view is made.
    explicit Vue_Terminal(Contexte& c) : c_(c), tty_(isatty(STDERR_FILENO)) {}
    // Status lines appear only on a terminal and only when non-empty.
    void Statut(const QString& texte) override {
        if (tty_ && !texte.isEmpty()) {
            c_.err << Affichable(texte) << "\n";
            c_.err.flush();
        }
    }
    void Avertissement(const QString& texte, const QString& titre) override {
        c_.err << titre << ": " << texte << "\n";
        c_.err.flush();
    }
    void Message(const QString& texte, const QString& titre) override {
        // Split so each line is filtered on its own and the breaks survive; Affichable would turn
        // each LF into "?".
        c_.err << titre << ": ";
        for (const QString& l : texte.split(QLatin1Char('\n')))
            c_.err << Affichable(l) << "\n";
        c_.err.flush();
    }
    void Erreur_Sauvegarde(const QString& raison) override {
        c_.err << "error: the visits could not be saved: " << Affichable(raison) << "\n";
        c_.err.flush();
    }
    // Polled by the update: true once an interruption has been requested.
    bool Annule() override { return Interruption::Demandee(); }

private:
    Contexte& c_;
    const bool tty_;
};

int Analytics(Contexte& c) {
    const char* usage =
        "usage: analytics [--days 1|7|31 | --month K | --after-run] [--today dd/mm/yyyy]\n"
        "  K: item of the month list, 0 for last month to 17\n";
    // Before Horloge::Aujourdhui, so --today moves the day the offsets are counted from.
    if (!Applique_Today(c))
        return 2;
    const QString jours = c.args.Valeur("--days");
    const QString mois = c.args.Valeur("--month");
    const bool apres = c.args.A("--after-run");
    const QDate aujourdhui = Horloge::Aujourdhui();
    // Default offsets, also those of "--days 1". The registration's exclusive group lets at most
    // one of --days, --month and --after-run through.
    std::vector<int> decalages = Decalages(Declencheur::Jour, aujourdhui);
    // Valeur returns a null string when the option is absent, so isNull tells absent from given.
    if (!jours.isNull()) {
        if (jours == QLatin1String("7"))
            decalages = Decalages(Declencheur::Sept, aujourdhui);
        else if (jours == QLatin1String("31"))
            decalages = Decalages(Declencheur::Trente_Et_Un, aujourdhui);
        else if (jours != QLatin1String("1")) {
            c.err << "--days is 1, 7 or 31\n" << usage;
            return 2;
        }
    } else if (!mois.isNull()) {
        bool n_ok = false;
        const int k = mois.toInt(&n_ok);
        // toInt fails on non-numbers; the month list runs 0 to 17.
        if (!n_ok || k < 0 || k > 17) {
            c.err << "--month is 0 (last month) to 17\n" << usage;
            return 2;
        }
        decalages = Decalages(Declencheur::Mois, aujourdhui, k);
    } else if (apres) {
        decalages = Decalages(Declencheur::Differe, aujourdhui);
    }
    // Argument errors exit 2 before the folder is looked at.
    if (!Dossier_Present(c))
        return 2;
    Dossier_Ouvert& d = c.Dossier();
    const C_Config_avance& conf = d.Config();
    // Exit 0: turned off counts as nothing to do, not as a failure.
    if (apres && !(conf.Check_active_ana && conf.autoana && !conf.edit_email.isEmpty())) {
        // As the window's timer: nothing to do unless both boxes are set and an account is.
        c.err << "the update after a run is off (\"active ana\", \"auto ana\" and "
                 "\"email\" must be set)\n";
        return 0;
    }
    C_URL& sites = d.Sites();
    C_MotClef& mots = d.Mots();
    Recherche& historique = d.Historique();
    d.Charge_Hotes();

    Vue_Terminal vue(c);
    C_analytics client(vue);
    client.Mot_De_Passe_Illisible = conf.Mot_De_Passe_Illisible;
    c_Visites visites(client, sites, mots, historique, vue);
    const Bilan_Visites b = [&] {
        // The pump is set only for the duration of Lance, which runs events through processEvents
        // while it waits.
        const Garde_Pompe pompe([] { QCoreApplication::processEvents(); });
        return visites.Lance(decalages, conf.edit_email, conf.MaskEdit1);
    }();

    // One tab-separated line per day fetched: profile, ISO date, rows, matches.
    for (const Jour_Recupere& j : b.jours)
        c.out << Champ(j.profil) << "\t" << j.jour.toString(QStringLiteral("yyyy-MM-dd")) << "\t"
              << j.lignes << "\t" << j.concordances << "\n";
    c.out.flush();
    // A failure (no ids, refused, an error) gives 1 even when the run was also cancelled.
    if (b.ids == 0 || b.refuse || !b.erreur.isEmpty())
        return 1;
    // The interruption's own code when one was requested, else 130.
    if (b.annule)
        return Interruption::Demandee() ? Interruption::Code() : 130;
    return 0;
}

// Files in the given order; the first one that cannot be opened ends with 1, after the lines of
// those before it.
int Analytics_Parse(Contexte& c) {
    const bool total = c.args.A("--total");
    for (const QString& nom : c.args.autres) {
        QFile f(nom);
        if (!f.open(QIODevice::ReadOnly)) {
            c.err << "error: " << Affichable(nom) << ": " << f.errorString() << "\n";
            return 1;
        }
        const QString texte = Texte_Flux(f.readAll());
        if (total) {
            // With --total, one line per file instead of its rows.
            c.out << Lit_Total(texte) << "\n";
            continue;
        }
        for (const Entree_Flux& e : Lit_Entrees(texte))
            c.out << Champ_Texte(e.mot) << "\t" << Champ_Texte(e.chemin) << "\t"
                  << Champ_Texte(e.visites) << "\n";
    }
    return 0;
}

} // namespace

// Echo is turned off and the prompt written (on stderr, keeping stdout for output) only when stdin
// is a terminal; the old terminal settings are put back after the one line is read.
QString Lit_Secret(Contexte& c, const char* invite) {
    const bool tty = isatty(STDIN_FILENO);
    termios avant{};
    if (tty) {
        c.err << invite;
        c.err.flush();
        tcgetattr(STDIN_FILENO, &avant);
        termios sans_echo = avant;
        sans_echo.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sans_echo);
    }
    QFile in;
    (void)in.open(stdin, QIODevice::ReadOnly);
    // At end of input this is empty, and so is the returned text.
    QByteArray ligne = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &avant);
        c.err << "\n";
        c.err.flush();
    }
    // A loop, so a "\r\n" ending goes too.
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    QString s = QString::fromUtf8(ligne);
    // Overwrites the raw bytes; the returned QString still holds the text.
    ligne.fill('\0');
    return s;
}

namespace {

// Why a row cannot hold a value, empty when it can: numbers and switches as the window
// would write them, or nothing (the row's default); free text elsewhere.
QString Refus_Valeur(int rang, const QString& v) {
    // An empty value is accepted for every row: it stands for the row's default.
    if (v.isEmpty())
        return {};
    const auto nombre = [&](int min, int max) {
        bool ok = false;
        const int n = v.toInt(&ok);
        // The text must be exactly the number's own decimal form: "07" reads as 7 but differs from
        // "7", so it is refused, as are "+3" and " 3".
        return ok && n >= min && n <= max && v == QString::number(n);
    };
    switch (rang) {
    case 0:
        // Only these five texts; "0100" or "250" are refused.
        for (const char* m : {"100", "200", "300", "500", "1000"})
            if (v == QLatin1String(m))
                return {};
        return QStringLiteral("100, 200, 300, 500 or 1000");
    case 1:
        return nombre(0, 99) ? QString() : QStringLiteral("a number from 0 to 99");
    case 2:
        return nombre(0, 5) ? QString() : QStringLiteral("a number from 0 to 5");
    // Rows 5, 8 and 9 take any text.
    case 5:
    case 8:
    case 9:
        return {};
    case 11:
        return v == QLatin1String("bvRaised") || v == QLatin1String("bvLowered")
                   ? QString()
                   : QStringLiteral("bvRaised or bvLowered");
    // Every other row is a switch.
    default:
        return v == QLatin1String("0") || v == QLatin1String("1") ? QString()
                                                                  : QStringLiteral("1 or 0");
    }
}

// "portable secrets" set: its row (after the 22) written, and the password protected again
// under the key of its new place, so that it still opens.
int Secrets_Portables_Ecrit(Contexte& c, C_Config_avance& conf, bool oui) {
    // Read before any row is written, so the password can be protected again afterwards.
    const QString mdp = conf.MaskEdit1;
    const bool illisible = conf.Mot_De_Passe_Illisible;
    // Missing rows up to Nb_Reglages get their keys, so the new row is placed after all of them.
    for (int r = conf.Nombre(); r < Nb_Reglages; ++r)
        conf.Ecrit(Cles_Reglages[static_cast<size_t>(r)], r, 0);
    // The row of that name is reused when present, else one is appended at the end.
    int rang = conf.Rang_Nomme(C_Config_avance::Cle_Secrets_Portables);
    if (rang < 0)
        rang = conf.Nombre();
    // Column 0 the key, column 1 "1" or "0".
    conf.Ecrit(C_Config_avance::Cle_Secrets_Portables, rang, 0);
    conf.Ecrit(oui ? "1" : "0", rang, 1);
    // Set before Protege, so the password is protected under the key of the new place.
    vantrel::Secrets_Portables(oui ? c.dossier : QString());
    // An unreadable password is left as it is; the user is told to enter it again below.
    if (!illisible && !mdp.isEmpty()) {
        const QByteArray octets = vantrel::Protege(mdp.toUtf8());
        // An empty result means it could not be protected: the return comes before Sauve, so the
        // file is not written.
        if (octets.isEmpty()) {
            c.err << "error: the password cannot be protected there (no key in "
                  << Affichable(Fichier_Cle()) << "); nothing changed\n";
            return 1;
        }
        // Row 10, column 1: the same cell "--password" writes.
        conf.Ecrit(octets, 10, 1);
    }
    conf.Sauve();
    if (illisible)
        c.err << "note: the stored password cannot be read here: enter it again "
                 "(settings --password)\n";
    return 0;
}

} // namespace

// "settings --set KEY VALUE" and "settings --password": one row of "Conf3.csv" rewritten,
// every other row left as it is.
int Settings_Ecrit(Contexte& c) {
    const char* usage = "usage: settings [--set KEY VALUE | --password]\n"
                        "  KEY \"portable secrets\" 1: the protection key in the program folder";
    // Exactly one of "--set KEY VALUE" and "--password" passes; otherwise exit 2.
    Reglage_Demande demande;
    if (!Lit_Reglage(c, "--password", usage, demande))
        return 2;
    const bool mdp = demande.drapeau;
    const QString& cle = demande.cle;
    const QString& valeur = demande.valeur;
    // This key is handled apart from Cles_Reglages and accepts only "0" or "1".
    const bool portable = !mdp && cle == QLatin1String(C_Config_avance::Cle_Secrets_Portables);
    if (portable && valeur != QLatin1String("0") && valeur != QLatin1String("1")) {
        c.err << "\"portable secrets\" is 1 (the protection key kept in the program folder, "
                 "which then carries the secrets) or 0 (kept by the user)\n";
        return 2;
    }
    int rang = -1;
    if (!mdp && !portable) {
        // No break: with a repeated key, the last matching row wins.
        for (int r = 0; r < Nb_Reglages; ++r)
            if (cle == QLatin1String(Cles_Reglages[static_cast<size_t>(r)]))
                rang = r;
        // "pwd" and "null" are refused even when found in the table; the password goes through
        // --password.
        if (rang < 0 || cle == QLatin1String("pwd") || cle == QLatin1String("null")) {
            c.err << "unknown setting: " << Affichable(cle)
                  << (cle == QLatin1String("pwd") ? " (use --password)" : "") << "\n";
            return 2;
        }
        // Each setting is one row with tab-separated cells, so a tab or line break in a value is
        // refused.
        for (const QChar ch : valeur)
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                c.err << "a setting cannot hold a tab or a line break\n";
                return 2;
            }
        const QString refus = Refus_Valeur(rang, valeur);
        if (!refus.isEmpty()) {
            c.err << Affichable(cle) << " cannot hold " << Affichable(valeur) << ": it takes "
                  << refus << "\n";
            return 2;
        }
    }
    // Every check on the request comes before the folder is checked and locked.
    if (!Dossier_Present(c))
        return 2;
    // Taken only for a valid request; Code_Dossier_Occupe when another program holds the folder.
    if (!Prend_Verrou(c))
        return Code_Dossier_Occupe;
    C_Config_avance& conf = c.Dossier().Config();
    if (portable)
        return Secrets_Portables_Ecrit(c, conf, valeur == QLatin1String("1"));
    QByteArray octets;
    if (mdp) {
        // The password row.
        rang = 10;
        QString secret = Lit_Secret(c, "Password: ");
        octets = vantrel::Protege(secret.toUtf8());
        // Lost only when a non-empty secret gave no bytes; an empty entry stores an empty value.
        const bool perdu = octets.isEmpty() && !secret.isEmpty();
        // Overwritten before the error return, so no path keeps the typed text here.
        secret.fill(QLatin1Char('\0'));
        if (perdu) {
            c.err << "error: the password cannot be protected for this user (no key in "
                  << Affichable(Fichier_Cle()) << "); it is not stored\n";
            return 1;
        }
    } else {
        // Any other value is stored as Vers_Ansi converts it.
        octets = Vers_Ansi(valeur);
    }
    // Rows the file lacks get their keys; their values stay empty (their defaults).
    for (int r = conf.Nombre(); r <= rang; ++r)
        conf.Ecrit(Cles_Reglages[static_cast<size_t>(r)], r, 0);
    // A row present with an empty key cell gets its key back.
    if (conf.Lit(rang, 0).isEmpty())
        conf.Ecrit(Cles_Reglages[static_cast<size_t>(rang)], rang, 0);
    // Only column 1 of that row changes; the other rows are saved as read.
    conf.Ecrit(octets, rang, 1);
    conf.Sauve();
    return 0;
}

namespace {
// A writer that holds the folder lock; Arret::Stop makes Ctrl-C request a stop, which
// Vue_Terminal::Annule reports to the update.
Enregistre r_analytics("analytics",
                       {"fetch the visits of the sites' analytics profiles into the history",
                        "analytics [--days 1|7|31 | --month K | --after-run] [--today dd/mm/yyyy]",
                        {{"--days", "1|7|31", "the last day, 7 days or 31 days (default 1)"},
                         {"--month", "K", "a month of the month list: 0 for last month to 17"},
                         {"--after-run", nullptr, "the days an unattended run updates"},
                         {"--today", "dd/mm/yyyy", "work as on that day"}},
                        0,
                        0,
                        {{"--days", "--month", "--after-run"}}},
                       Analytics, Acces::Ecriture, nullptr, Arret::Stop);
// One to 1,000,000 files; a reader, ended at once by Ctrl-C.
Enregistre r_parse("analytics-parse",
                   {"the rows (or the day's total) of saved analytics data feed pages",
                    "analytics-parse [--total] FILE...",
                    {{"--total", nullptr, "print only each page's total of the day"}},
                    1,
                    1000000},
                   Analytics_Parse);
} // namespace

} // namespace vantrel::cli
