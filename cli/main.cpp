/*
 * Runs the command-line tool. Each command registers itself through an Enregistre object into one
 * name-sorted map. main first builds the application object, using a command's own factory when
 * one is given. It then wraps stdout and stderr in filtering devices and removes "--dir FOLDER"
 * from the arguments. Next it answers help and version, finds the command and parses its
 * arguments, then resolves the program folder. Commands marked for writing take the folder lock
 * before they run, and commands marked Stop get an Interruption for their run. Execute turns any
 * escaping std::exception into an error line and status 1.
 */
#include "cli/Commande.h"
#include "cli/Interruption.h"

#include "platform/Memoire.h"
#include "platform/Verrou_Dossier.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Dossier.h"
#include "store/Erreurs.h"
#include "store/Horloge.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QIODevice>
#include <cstdio>
#include <map>
#include <optional>

namespace vantrel::cli {

namespace {
// One registered command. A default Entree reads the folder, has no application factory, and stops
// immediately on a signal.
struct Entree {
    Usage_Cli usage;
    Fonction f;
    Acces acces = Acces::Lecture;
    Fabrique_Application fabrique = nullptr;
    Arret arret = Arret::Immediat;
};
// A function-local static is built on first use, so Enregistre objects in other files find the map
// ready during static initialisation. std::map keeps the names sorted, which is the order aide
// lists them in.
std::map<QString, Entree>& registre() {
    static std::map<QString, Entree> r;
    return r;
}

// Also true for LF, unlike the filter on the output streams, so Affichable turns line breaks into
// '?' as well. The test looks at one UTF-16 code unit at a time.
bool controle(char16_t u) {
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

// stdout and stderr as every command writes them (UTF-8): a control character that a
// command prints from a cell, a page, a language file or an argument (a folder name) comes
// out as "?"; TAB and LF keep the layout.
class Sortie_Filtree : public QIODevice {
public:
    // The device is unbuffered, so each QTextStream flush reaches writeData at once. The FILE is
    // not closed here.
    explicit Sortie_Filtree(FILE* f) : f_(f) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // A 0xC2 that ended the last write is still waiting in c2_. It is written out so that no byte
    // is lost, and then the stream is flushed.
    ~Sortie_Filtree() override {
        if (c2_)
            std::fputc(0xC2, f_);
        std::fflush(f_);
    }

protected:
    // The device is write-only, so a read always fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override {
        QByteArray o;
        o.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(d[i]);
            // The flag lives in the object, not in the loop, so a 0xC2 0x80..0x9F pair split
            // across two writes is still caught.
            if (c2_) { // U+0080..U+009F are 0xC2 0x80..0x9F
                c2_ = false;
                if (c >= 0x80 && c <= 0x9F) {
                    o += '?';
                    continue;
                }
                // The pair is not a C1 character, so the held 0xC2 goes out as it was. The current
                // byte then passes through the tests below, so 0xC2 0xC2 holds the second one back
                // in turn.
                o += '\xC2';
            }
            if (c == 0xC2) {
                c2_ = true;
                continue;
            }
            // Bytes from 0x80 are parts of longer characters: only C0 and DEL are tested here.
            const bool c0 = (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
            o += c0 ? '?' : static_cast<char>(c);
        }
        // Each call writes and flushes at once, so filtered output and other writers to the same
        // FILE keep their order.
        std::fwrite(o.constData(), 1, static_cast<size_t>(o.size()), f_);
        std::fflush(f_);
        return n;
    }

private:
    FILE* f_;
    bool c2_ = false;
};
} // namespace

// The folder is opened lazily on first use and shared afterwards. Commands that never call this
// open nothing.
Dossier_Ouvert& Contexte::Dossier() {
    if (!ouvert)
        ouvert = std::make_shared<Dossier_Ouvert>(dossier);
    return *ouvert;
}

// A second registration under the same name replaces the first.
Enregistre::Enregistre(const char* nom, Usage_Cli usage, Fonction f, Acces acces,
                       Fabrique_Application fabrique, Arret arret) {
    registre()[QString::fromUtf8(nom)] = {std::move(usage), std::move(f), acces, fabrique, arret};
}

// Runs before any QCoreApplication exists, so it reads the raw argv. Example: "--dir X search"
// skips index 1 and its value at 2, then looks up "search" at 3. An unknown name or a command
// without a factory gets a plain QCoreApplication.
std::unique_ptr<QCoreApplication> Application_Pour(int& argc, char** argv) {
    // The command is the first argument that is not "--dir FOLDER".
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--dir") {
            ++i;
            continue;
        }
        const auto it = registre().find(QString::fromLocal8Bit(argv[i]));
        if (it != registre().end() && it->second.fabrique)
            return it->second.fabrique(argc, argv);
        // Only the first word that is not "--dir" is tried, even when it names no command.
        break;
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

QString Affichable(const QString& texte) {
    QString s = texte;
    for (QChar& ch : s)
        if (controle(ch.unicode()))
            ch = QLatin1Char('?');
    return s;
}

QString Affichable(QByteArrayView cellule) {
    return Affichable(Vers_Unicode(cellule));
}

// Tabs and line breaks become spaces before the '?' pass, so a cell stays on one line and one
// field. Example: "a\tb" followed by 0x01 gives "a b?".
QString Champ(QByteArrayView cellule) {
    QString s = Vers_Unicode(cellule);
    for (QChar& ch : s)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return Affichable(s);
}

// Returns true at once when the context already holds a lock. A taken lock is kept in the
// Contexte, so it lasts for the rest of the command. The Impossible state reaches the final return
// and also counts as success.
bool Prend_Verrou(Contexte& c) {
    if (c.verrou)
        return true;
    auto v = std::make_shared<Verrou_Dossier>(c.dossier);
    switch (v->Prend()) {
    case Verrou_Dossier::Etat::Pris:
        c.verrou = std::move(v);
        return true;
    case Verrou_Dossier::Etat::Occupe:
        // The flush puts the message out before main returns Code_Dossier_Occupe.
        c.err << Verrou_Dossier::Message_Occupe << ": " << Affichable(c.dossier) << "\n";
        c.err.flush();
        return false;
    case Verrou_Dossier::Etat::Invalide:
        c.err << "error: " << Affichable(v->Raison()) << "\n";
        c.err.flush();
        return false;
    case Verrou_Dossier::Etat::Impossible:
        // No file can be written there, by this command or another: its own saves report it.
        break;
    }
    return true;
}

// On text that is not an integer, valeur becomes 0 and false is returned.
bool Entier(const QString& texte, int& valeur) {
    bool ok = false;
    valeur = texte.toInt(&ok);
    return ok;
}

// The request stands when the flag's presence differs from that of "--set". With both or neither,
// the usage line goes to err and false is returned. The key and value are the first two values of
// "--set", or empty when they are absent.
bool Lit_Reglage(Contexte& c, const char* drapeau, const char* usage, Reglage_Demande& r) {
    r.drapeau = c.args.A(drapeau);
    const QStringList set = c.args.Valeurs("--set");
    r.cle = set.value(0);
    r.valeur = set.value(1);
    if (r.drapeau != c.args.A("--set"))
        return true;
    c.err << usage << "\n";
    return false;
}

// With no "--today" or an empty one, the clock is left as it is. A valid day/month/year date fixes
// Horloge for the rest of the run.
bool Applique_Today(Contexte& c) {
    const QString t = c.args.Valeur("--today");
    if (t.isEmpty())
        return true;
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        c.err << "not a date (dd/mm/yyyy): " << t << "\n";
        return false;
    }
    Horloge::Fixe(d);
    return true;
}

// Only a directory passes: a plain file at that path is reported as no such folder.
bool Dossier_Present(Contexte& c) {
    if (QFileInfo(c.dossier).isDir())
        return true;
    c.err << "error: " << c.dossier << ": no such folder\n";
    return false;
}

// ErreurFichier is caught before std::exception so that its own text is used. Both branches flush
// err and return 1. Exceptions not derived from std::exception are not caught here.
int Execute(Contexte& c, const Fonction& f) {
    try {
        return f(c);
    } catch (const ErreurFichier& e) {
        c.err << "error: " << e.texte() << "\n";
    } catch (const std::exception& e) {
        c.err << "error: " << QString::fromUtf8(e.what()) << "\n";
    }
    c.err.flush();
    return 1;
}

} // namespace vantrel::cli

using namespace vantrel::cli;

// "--dir FOLDER" stands anywhere, before or after the command's name: taken out first.
static bool prend_dossier(QStringList& args, QString& dir) {
    // Only the first "--dir" is taken out, together with its value, so the command never sees it.
    // False means "--dir" was the last word.
    const qsizetype i = args.indexOf(QStringLiteral("--dir"));
    if (i < 0)
        return true;
    if (i + 1 >= args.size())
        return false;
    dir = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

static void aide(QTextStream& o) {
    o << "usage: vantrel-cli [--dir FOLDER] COMMAND [ARGS]\n"
         "       vantrel-cli COMMAND --help | --help | --version\n\n"
      << Enveloppe(
             QStringLiteral("The program folder is FOLDER, else $VANTREL_HOME, else the folder "
                            "of the program when it is a portable copy, else "
                            "$XDG_DATA_HOME/vantrel (~/.local/share/vantrel)."),
             0)
      << "\n\ncommands:\n";
    // A name plus its two-space indent of up to 16 characters is padded to column 18, with the
    // summary beside it. A longer one gets its own line, and the summary starts on the next line
    // under column 18.
    constexpr int colonne = 18;
    for (const auto& [nom, e] : registre()) {
        const QString tete = QStringLiteral("  ") + nom;
        if (tete.size() <= colonne - 2)
            o << tete.leftJustified(colonne, QLatin1Char(' '));
        else
            o << tete << "\n" << QString(colonne, QLatin1Char(' '));
        o << Enveloppe(QString::fromUtf8(e.usage.resume), colonne, Largeur_Aide, colonne) << "\n";
    }
    o << "\n"
      << Enveloppe(QStringLiteral("'vantrel-cli COMMAND --help' prints a command's options."), 0)
      << "\n\n"
      << Enveloppe(
             QStringLiteral("exit status: 0 done, 1 error (a file not read or not saved), 2 "
                            "usage, 3 search completed with errors, 4 another Vantrel is "
                            "using this folder (or its lock file cannot be taken: the message "
                            "says how to mend it), 5 the results API refused the key (or "
                            "none is set), 130 search or analytics interrupted (Ctrl-C; the "
                            "rows so far are saved; 143 for SIGTERM, 129 for SIGHUP)"),
             2)
      << "\n";
}

// Order of work: application, filtered streams, "--dir", global help and version, the command
// lookup, its arguments, the program folder, the lock, the interruption, then the run.
int main(int argc, char** argv) {
    vantrel::Garde_Memoire_Liberee();
    const std::unique_ptr<QCoreApplication> app = Application_Pour(argc, argv);
    // The devices are declared before the streams. The QTextStream objects are destroyed first, so
    // they flush into devices that still exist, and the app object is destroyed last.
    Sortie_Filtree sortie(stdout);
    Sortie_Filtree erreurs(stderr);
    QTextStream out(&sortie);
    QTextStream err(&erreurs);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // mid(1) drops the program name. arguments() needs the application built above.
    QStringList args = app->arguments().mid(1);
    QString dir;
    if (!prend_dossier(args, dir)) {
        err << "--dir needs a folder\n";
        return 2;
    }
    // With no arguments at all, help goes to stderr with status 2. An explicit request prints it
    // to stdout with status 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        aide(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "vantrel-cli " << VANTREL_VERSION << "\n";
        return 0;
    }
    // "help COMMAND" is "COMMAND --help".
    if (args.first() == QLatin1String("help")) {
        args.removeFirst();
        if (args.isEmpty()) {
            aide(out);
            return 0;
        }
        // The option goes in after the command name: "help search x" becomes "search --help x".
        args.insert(1, QStringLiteral("--help"));
    }
    const QString nom = args.takeFirst();
    const auto it = registre().find(nom);
    if (it == registre().end()) {
        err << "unknown command: " << nom << "\n"
            << "'vantrel-cli --help' lists the commands.\n";
        return 2;
    }
    const Usage_Cli& usage = it->second.usage;
    bool demande_aide = false;
    Arguments_Cli lus;
    // A help request wins over a parsing fault, so "COMMAND --bad --help" still prints help.
    const QString faute = Lit_Arguments(usage, args, lus, demande_aide);
    if (demande_aide) {
        out << Aide_Commande(usage);
        return 0;
    }
    if (!faute.isEmpty()) {
        err << nom << ": " << Affichable(faute) << "\n"
            << "usage: vantrel-cli [--dir FOLDER] " << usage.forme << "\n"
            << "'vantrel-cli " << nom << " --help' explains the options.\n";
        return 2;
    }
    QString erreur;
    // dir is empty when no "--dir" was given, and Dossier_Programme then picks the folder itself.
    // A non-empty erreur ends the run with status 1 before any lock is taken.
    Contexte c{vantrel::Dossier_Programme(dir, &erreur), std::move(lus), out, err};
    if (!erreur.isEmpty()) {
        err << "error: " << Affichable(erreur) << "\n";
        return 1;
    }
    // Only write commands take the lock. An invalid lock also exits with the busy status.
    if (it->second.acces == Acces::Ecriture && !Prend_Verrou(c))
        return Code_Dossier_Occupe;
    // Scoped to main, so the interruption handling covers just the command's run, and only for
    // Stop commands.
    std::optional<Interruption> arret;
    if (it->second.arret == Arret::Stop)
        arret.emplace();
    const int rc = Execute(c, it->second.f);
    out.flush();
    err.flush();
    return rc;
}
