#include "Recherche.h"

#include "C_MotClef.h"
#include "C_URL.h"
#include "Erreurs.h"
#include "Horloge.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

namespace vantrel {

const char* const Resumes[5] = {"[Total_position]", "[Moyenne_position]", "[Total_evolution]",
                                "[Moyenne_evolution]", "[Moyenne_pond_evolution]"};

QDate Lit_Date(QByteArrayView texte) {
    if (texte.size() != 10 || texte[2] != '/' || texte[5] != '/')
        return {};
    const int j = Vers_Entier(texte.sliced(0, 2), -1);
    const int m = Vers_Entier(texte.sliced(3, 2), -1);
    const int a = Vers_Entier(texte.sliced(6, 4), -1);
    if (j < 1 || m < 1 || a < 1)
        return {};
    return QDate(a, m, j);
}

void Recherche::Charge_Historique(const QString& chemin) {
    Charge(chemin);
    for (int i = 0; i < Nombre(); ++i)
        if (Cellule(i, H_Date).size() > 12)
            Efface_Ligne(i, 3);
    if (Nombre() > 0 && Cellule(0, H_Date).size() == 5) {
        for (int i = 0; i < Nombre(); ++i) {
            // A deleted row must stay deleted, and a full date must not get a second year.
            const QByteArrayView d = Cellule(i, H_Date);
            if (d.isEmpty() || Lit_Date(d).isValid())
                continue;
            Ecrit(d.toByteArray() + (d.startsWith("01/01") ? "/2009" : "/2008"), i, H_Date);
        }
        // Written once for the whole upgrade, not once per row.
        Sauve();
    }
}

void Recherche::Ajoute_Position(int position, QByteArrayView mot, QByteArrayView site,
                                QByteArrayView requete, QByteArrayView nb_resultats,
                                QByteArrayView url_trouvee) {
    Ajoute(Ligne{Date_Jour(), Depuis_Entier(position), mot.toByteArray(), site.toByteArray(),
                 requete.toByteArray(), nb_resultats.toByteArray(), url_trouvee.toByteArray()});
}

void Recherche::Ecrit_Resume(int valeur, QByteArrayView nom, QByteArrayView site) {
    const QByteArray jour = Date_Jour();
    const Ligne l{jour, Depuis_Entier(valeur), nom.toByteArray(), site.toByteArray()};
    const int i = Cherche(H_Date, jour, H_MotClef, nom, H_Site, site);
    if (i != Aucune)
        Remplace(l, i);
    else
        Ajoute(l);
}

int Recherche::Derniere_Position(QByteArrayView mot, QByteArrayView site) const {
    return Vers_Entier(Cellule(Cherche(H_MotClef, mot, H_Site, site), H_Position), 0);
}

int Recherche::Position_Du_Jour(QByteArrayView mot, QByteArrayView site) const {
    const QByteArray jour = Date_Jour();
    return Vers_Entier(Cellule(Cherche(H_Date, jour, H_MotClef, mot, H_Site, site), H_Position), 0);
}

QByteArray Recherche::Premiere_Date() const {
    return Lit(0, H_Date);
}

int Recherche::Premiere_Annee() const {
    const QByteArray d = Premiere_Date();
    return Vers_Entier(d.mid(6, 4), 2009);
}

int Recherche::Efface_Jour_Site(QByteArrayView site) {
    return efface_jour(&site);
}

int Recherche::Efface_Jour() {
    return efface_jour(nullptr);
}

int Recherche::efface_jour(const QByteArrayView* site) {
    const QByteArray jour = Date_Jour();
    int n = 0;
    for (int i = Nombre() - 1; i >= 0; --i) {
        const QByteArrayView date = Cellule(i, H_Date);
        // Rows deleted earlier today sit among today's records: pass over them.
        if (date.isEmpty())
            continue;
        if (!Egal_Sans_Casse(date, jour))
            break;
        if (!site || Cellule(i, H_Site) == *site) {
            Efface_Ligne(i, 7);
            ++n;
        }
    }
    Sauve_Auto = true;
    Sauve();
    return n;
}

namespace {
struct Paire {
    QByteArrayView mot, site;
};
struct Hache_Paire {
    std::size_t operator()(const Paire& p) const {
        return Hache_Sans_Casse(p.mot) * 1000003u ^ Hache_Sans_Casse(p.site);
    }
};
struct Egal_Paire {
    bool operator()(const Paire& a, const Paire& b) const {
        return Egal_Sans_Casse(a.mot, b.mot) && Egal_Sans_Casse(a.site, b.site);
    }
};
bool est_resume(QByteArrayView mot) {
    return mot.startsWith('[');
}
} // namespace

Recherche::Bilan_Optimise Recherche::Optimise(C_MotClef& mots, const C_URL& sites) {
    Bilan_Optimise b;
    b.orphelins = mots.Supprime_Orphelins(sites);

    {
        // A hashed set of (keyword, site) with the same case-insensitive equality as
        // comparing each record with each keyword row.
        std::unordered_set<Paire, Hache_Paire, Egal_Paire> paires;
        paires.reserve(static_cast<size_t>(mots.Nombre()) * 2);
        for (int k = 0; k < mots.Nombre(); ++k)
            paires.insert(Paire{mots.Cellule(k, 0), mots.Cellule(k, 1)});
        for (int i = 0; i < Nombre(); ++i) {
            const QByteArrayView mot = Cellule(i, H_MotClef);
            if (est_resume(mot))
                continue;
            if (!paires.count(Paire{mot, Cellule(i, H_Site)})) {
                b.sans_mot += !Cellule(i, H_Date).isEmpty();
                Efface_Ligne(i, 9);
            }
        }
    }
    Vers_Liste();

    const QDate aujourdhui = Horloge::Aujourdhui();
    const QDate trois_ans = aujourdhui.addDays(-1095);
    const QDate trois_mois = aujourdhui.addDays(-93);
    for (int i = 0; i < Nombre(); ++i) {
        const QByteArrayView cell = Cellule(i, H_Date);
        if (cell.isEmpty())
            continue;
        const QDate d = Lit_Date(cell);
        if (!d.isValid())
            continue;
        if (d < trois_ans) {
            Efface_Ligne(i, 7);
            ++b.vieux;
        } else if (d < trois_mois) {
            if (!Cellule(i, H_Requete).isEmpty() || !Cellule(i, H_Url_Trouvee).isEmpty())
                ++b.allege;
            Ecrit({}, i, H_Requete);
            Ecrit({}, i, H_Url_Trouvee);
        }
    }
    Vers_Liste();

    const QByteArray jour = Date_Jour();
    for (int i = 0; i < Nombre(); ++i) {
        if (Egal_Sans_Casse(Cellule(i, H_Date), jour) || est_resume(Cellule(i, H_MotClef)))
            continue;
        if (Vers_Entier(Cellule(i, H_Position), 0) > 1000) {
            b.echecs += !Cellule(i, H_Date).isEmpty();
            Efface_Ligne(i, 7);
        }
    }
    Vers_Liste();

    // The keyword rows of vanished sites were removed from memory: the file follows.
    mots.Sauve_Auto = true;
    mots.Sauve();
    Sauve_Auto = true;
    Sauve();
    return b;
}

int Recherche::Sauvegarde(const QString& dossier_programme) {
    const QDir dossier(dossier_programme);
    const QString save = dossier.filePath(QStringLiteral("save"));
    if (!dossier.mkpath(QStringLiteral("save")))
        throw ErreurFichier(save, QFileInfo(save).exists() ? qt_error_string(ENOTDIR)
                                                           : qt_error_string(errno));
    int n = 0;
    for (const char* nom : {"positions.csv", "Conf3.csv", "URL.csv", "MotClef.csv",
                            "Concurrence.csv", "rss_conf.txt"}) {
        const QString source = dossier.filePath(QLatin1String(nom));
        if (!QFileInfo(source).isFile())
            continue;
        const QString cible = save + QLatin1Char('/') + QLatin1String(nom);
        const QString tmp = cible + QStringLiteral(".tmp");
        QFile::remove(tmp);
        QFile src(source);
        // Copy beside, then rename over: an interrupted copy never replaces a good one.
        if (!src.copy(tmp))
            throw ErreurFichier(cible, src.errorString());
        if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(cible).constData())) {
            const QString msg = qt_error_string(errno);
            QFile::remove(tmp);
            throw ErreurFichier(cible, msg);
        }
        ++n;
    }
    return n;
}

} // namespace vantrel
