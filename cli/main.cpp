#include "Commande.h"

#include "Dossier.h"
#include "Erreurs.h"
#include "Horloge.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <map>

namespace vantrel::cli {

namespace {
struct Entree {
    QString usage;
    Fonction f;
};
std::map<QString, Entree>& registre() {
    static std::map<QString, Entree> r;
    return r;
}
} // namespace

Enregistre::Enregistre(const char* nom, const char* usage, Fonction f) {
    registre()[QString::fromUtf8(nom)] = {QString::fromUtf8(usage), std::move(f)};
}

QString Option(QStringList& args, const QString& nom, const QString& def, bool& ok) {
    const qsizetype i = args.indexOf(nom);
    if (i < 0)
        return def;
    if (i + 1 >= args.size()) {
        ok = false;
        args.removeAt(i);
        return def;
    }
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool Drapeau(QStringList& args, const QString& nom) { return args.removeAll(nom) > 0; }

bool Applique_Today(Contexte& c) {
    bool ok = true;
    const QString t = Option(c.args, QStringLiteral("--today"), {}, ok);
    if (!ok) {
        c.err << "--today needs a date dd/mm/yyyy\n";
        return false;
    }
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

int Protege(Contexte& c, const std::function<int()>& f) {
    try {
        return f();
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

static void aide(QTextStream& o) {
    o << "usage: vantrel-cli [--dir FOLDER] COMMAND [ARGS]\n"
         "The program folder is FOLDER, else $VANTREL_HOME, else the folder of the program.\n\n"
         "commands:\n";
    for (const auto& [nom, e] : registre())
        o << "  " << e.usage << "\n";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = app.arguments().mid(1);
    bool ok = true;
    const QString dir = Option(args, QStringLiteral("--dir"), {}, ok);
    if (!ok) {
        err << "--dir needs a folder\n";
        return 2;
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        aide(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString nom = args.takeFirst();
    const auto it = registre().find(nom);
    if (it == registre().end()) {
        err << "unknown command: " << nom << "\n";
        aide(err);
        return 2;
    }
    Contexte c{vantrel::Dossier_Programme(dir), args, out, err};
    const int rc = it->second.f(c);
    out.flush();
    err.flush();
    return rc;
}
