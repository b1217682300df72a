#pragma once
// vantrel-cli's commands: each file registers its commands; main dispatches.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCoreApplication;

namespace vantrel {
class Dossier_Ouvert;
class Verrou_Dossier;
} // namespace vantrel

namespace vantrel::cli {

// Exit status of a writer refused because another program holds the folder.
constexpr int Code_Dossier_Occupe = 4;

// A command's arguments as main read them against what the command declares (Usage_Cli),
// once: each option with its values in the order given (none for a flag, two words for
// "KEY VALUE", every use of a repeatable one), and the arguments that are not options.
struct Arguments_Cli {
    std::map<QString, QStringList> options;
    QStringList autres;

    bool A(const char* nom) const; // the option was given
    // The option's value; `def` when it was not given.
    QString Valeur(const char* nom, const QString& def = {}) const;
    QStringList Valeurs(const char* nom) const;
};

struct Contexte {
    QString dossier;    // program folder, ends with '/'
    Arguments_Cli args; // the command's own arguments (after its name), already checked
    QTextStream& out;   // UTF-8 stdout; control characters of cells print as "?"
    QTextStream& err;   // UTF-8 stderr, filtered as out; write escapes to stderr itself
    std::shared_ptr<Verrou_Dossier> verrou = {}; // held while a writer runs
    std::shared_ptr<Dossier_Ouvert> ouvert = {}; // the folder's tables, loaded on first use

    // The program folder, opened once for the command.
    Dossier_Ouvert& Dossier();
};

using Fonction = std::function<int(Contexte&)>;

// A command that writes the folder's data files is a writer: it holds the folder lock
// while it runs, and a second writer (a window, another command) is refused.
enum class Acces { Lecture, Ecriture };

// A command that draws with widgets (the report) makes its own application object, which
// must be the first one of the process.
using Fabrique_Application = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);

// What a command accepts, declared once beside it: main prints its help from this
// ("COMMAND --help", "-h", "help COMMAND") and refuses, before the command runs, an unknown
// option, an option without its value, a single option given twice, two options of one
// exclusive group, or a wrong number of other arguments (usage error, exit status 2). The
// command then takes its values from Contexte::args. Arguments after "--" are never options.
struct Option_Cli {
    const char* nom;              // "--site"
    const char* valeur = nullptr; // "N|PATTERN"; null for a flag; "KEY VALUE" takes two words
    const char* aide = "";        // what it does, one or two sentences
    bool repetable = false;       // may be given more than once ("--sort TAG"...)
};
struct Usage_Cli {
    const char* resume; // one line for "vantrel-cli --help"
    const char* forme;  // "stats --site N|PATTERN [--grid]...", as typed
    std::vector<Option_Cli> options = {};
    // Arguments that are not options (a file, a keyword): how many may be given.
    int arguments_min = 0;
    int arguments_max = 0;
    // Groups of options of which at most one may be given.
    std::vector<std::vector<const char*>> exclusives = {};
    const char* notes = nullptr; // a paragraph after the options (values, exit statuses)
};

// What Ctrl-C, a closed terminal or SIGTERM do while a command runs: end the program at once,
// or press Stop (the long runs: main holds one Interruption while the command runs and the
// command ends its work when Interruption::Demandee()).
enum class Arret { Immediat, Stop };

struct Enregistre {
    Enregistre(const char* nom, Usage_Cli usage, Fonction f, Acces acces = Acces::Lecture,
               Fabrique_Application fabrique = nullptr, Arret arret = Arret::Immediat);
};

// Width that the help is wrapped at.
constexpr int Largeur_Aide = 80;
// Text cut at spaces into lines of at most `largeur` columns, the first starting at column
// `debut`, the others indented by `retrait` spaces (a word longer than a line stays whole).
QString Enveloppe(const QString& texte, int retrait, int largeur = Largeur_Aide, int debut = 0);
// The whole help of a command, as "COMMAND --help" prints it.
QString Aide_Commande(const Usage_Cli& u);
// Reads args against u into `lus`: the empty text when they fit, else what is wrong (one
// line). `aide` is set when "--help" or "-h" stands where an option may.
QString Lit_Arguments(const Usage_Cli& u, const QStringList& args, Arguments_Cli& lus, bool& aide);
// The application object for the command named in argv (a plain QCoreApplication unless the
// command makes its own).
std::unique_ptr<QCoreApplication> Application_Pour(int& argc, char** argv);

// Takes the folder lock for c (main does it for writers; a reader that writes on request
// calls it). False, with the message printed, when another program holds the folder.
bool Prend_Verrou(Contexte& c);

// Text for the terminal: control characters other than TAB (C0, DEL, C1) print as "?", so
// a keyword or a page cannot move the cursor, clear the screen or retitle the window.
QString Affichable(const QString& texte);
QString Affichable(QByteArrayView cellule); // a Windows-1252 cell
inline QString Affichable(const QByteArray& cellule) {
    return Affichable(QByteArrayView(cellule));
}
// One field of a tab-separated line: TAB, CR and LF become spaces, other controls "?".
QString Champ(QByteArrayView cellule);

// Small helpers shared by the commands.
// A whole number written in decimal: false when the text is not one.
bool Entier(const QString& texte, int& valeur);
// "settings --set KEY VALUE" or the one flag that stands instead of it.
struct Reglage_Demande {
    bool drapeau = false;
    QString cle;
    QString valeur;
};
// False, with the usage printed, when both or neither are given.
bool Lit_Reglage(Contexte& c, const char* drapeau, const char* usage, Reglage_Demande& r);
// Applies "--today dd/mm/yyyy" when present; false (message printed) when malformed.
bool Applique_Today(Contexte& c);
// False, with the message printed, when the program folder does not exist: a mistyped
// --dir must not read as an empty folder.
bool Dossier_Present(Contexte& c);
// What the statistics commands share (stats, report, export). Each prints its message.
// "dd/mm/yyyy" of an option.
bool Lit_Jour(Contexte& c, const QString& option, const QString& texte, QDate& jour);
// The interval of the command's --period 0-5 or --from/--to (end today when --to is absent);
// without either, the interval saved in the settings.
bool Lit_Intervalle(Contexte& c, QDate& debut, QDate& fin);
// --site: a slot number 1..50 (its pattern; `slot` set to its row) or a pattern as typed
// (`slot` set to -1).
QByteArray Site_Demande(Contexte& c, const QString& site, int* slot = nullptr);
// Every "--sort TAG" of the arguments, checked (0, 1, 2, 3, 4, 7, 9).
bool Lit_Tris(Contexte& c, std::vector<int>& tris);

// One line of standard input, without echo when it is a terminal (the prompt then on stderr).
QString Lit_Secret(Contexte& c, const char* invite);

// Runs a command: the one boundary where an exception that escapes it (a file not read or not
// saved) becomes its message and exit status 1.
int Execute(Contexte& c, const Fonction& f);

} // namespace vantrel::cli
