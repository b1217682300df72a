#include "store/Recherche.h"

#include "store/Fichiers_Donnees.h"

#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Ecriture_Groupee.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "store/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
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

const Index_Historique& Recherche::Index() const {
    if (index_a_refaire_) {
        index_.Reconstruit(*this);
        index_a_refaire_ = false;
    }
    return index_;
}

void Recherche::Lignes_Ajoutees(int /*premiere*/) {
    if (!index_a_refaire_)
        index_.Ajoute(*this, index_.Nombre());
}

void Recherche::Ligne_Changee(int ligne, int colonne) {
    if (!index_a_refaire_ && colonne != H_Requete && colonne != H_Nb_Resultats &&
        colonne <= H_Visites)
        index_.Change(*this, ligne);
}

void Recherche::Table_Changee() {
    index_.Vide();
    index_a_refaire_ = Nombre() > 0;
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

int Recherche::Nombre_Jour_Site(QByteArrayView site) const {
    return static_cast<int>(lignes_jour(&site).size());
}

int Recherche::Nombre_Jour() const {
    return static_cast<int>(lignes_jour(nullptr).size());
}

QList<int> Recherche::lignes_jour(const QByteArrayView* site) const {
    const QByteArray jour = Date_Jour();
    QList<int> lignes;
    for (int i = Nombre() - 1; i >= 0; --i) {
        const QByteArrayView date = Cellule(i, H_Date);
        // Rows deleted earlier today sit among today's records: pass over them.
        if (date.isEmpty())
            continue;
        if (!Egal_Sans_Casse(date, jour))
            break;
        if (!site || Cellule(i, H_Site) == *site)
            lignes.append(i);
    }
    return lignes;
}

int Recherche::efface_jour(const QByteArrayView* site) {
    const QList<int> lignes = lignes_jour(site);
    for (int i : lignes)
        Efface_Ligne(i, 7);
    Sauve_Auto = true;
    Sauve();
    return static_cast<int>(lignes.size());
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

QString Recherche::Bilan_Optimise::Raison() const {
    const QString nom = QFileInfo(fichier).fileName();
    switch (refus) {
    case Refus_Optimise::Aucun:
        return {};
    case Refus_Optimise::Fichier_Manquant:
        return QStringLiteral("clean-up not done: %1 is missing, every record would look orphaned")
            .arg(nom);
    case Refus_Optimise::Fichier_Vide:
        return QStringLiteral("clean-up not done: %1 is empty, every record would look orphaned")
            .arg(nom);
    case Refus_Optimise::Fichier_Illisible:
        return QStringLiteral("clean-up not done: %1 cannot be read (%2)").arg(nom, cause);
    case Refus_Optimise::Copie_Impossible:
        return QStringLiteral("clean-up not done: the backup copies could not be made (%1: %2)")
            .arg(fichier, cause);
    }
    return {};
}

namespace {

int lignes_vivantes(const TableauAnsiString& t) {
    int n = 0;
    for (int i = 0; i < t.Nombre(); ++i)
        n += !t.Cellule(i, 0).isEmpty();
    return n;
}

// Whether the file behind a table can be trusted to say what exists; sets the refusal.
bool fichier_sur(const TableauAnsiString& t, const char* nom, const QString& dossier,
                 Recherche::Bilan_Optimise& b) {
    using R = Recherche::Refus_Optimise;
    // A table whose load failed forgets its file.
    b.fichier = t.Fichier.isEmpty() ? dossier + QLatin1String(nom) : t.Fichier;
    if (t.Fichier.isEmpty()) {
        b.refus = R::Fichier_Illisible;
        b.cause = QStringLiteral("it could not be loaded");
        return false;
    }
    const QFileInfo info(t.Fichier);
    if (!info.exists()) {
        b.refus = R::Fichier_Manquant;
        return false;
    }
    QFile f(t.Fichier);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        b.refus = R::Fichier_Illisible;
        b.cause = info.isDir() ? qt_error_string(EISDIR) : f.errorString();
        return false;
    }
    // A file cut to nothing (a failed copy, a crash elsewhere) says no more than a missing one.
    if (lignes_vivantes(t) == 0) {
        b.refus = R::Fichier_Vide;
        return false;
    }
    b.fichier.clear();
    return true;
}

} // namespace

namespace {

// The folder of the data files, from whichever of the three tables knows its file.
QString Dossier_Des(const Recherche& h, const C_MotClef& mots, const C_URL& sites) {
    for (const QString* f :
         std::initializer_list<const QString*>{&h.Fichier, &mots.Fichier, &sites.Fichier})
        if (!f->isEmpty())
            return QFileInfo(*f).absolutePath() + QLatin1Char('/');
    return {};
}

// Whether the clean-up may run: the files it trusts are there and readable, and the backup
// copies are made. Sets the refusal otherwise.
bool Optimise_Permis(const Recherche& h, const C_MotClef& mots, const C_URL& sites,
                     Recherche::Bilan_Optimise& b) {
    const QString dossier = Dossier_Des(h, mots, sites);
    // A missing sites or keywords file would make every record an orphan: a clean-up then
    // would empty the history instead of tidying it.
    const int records = lignes_vivantes(h);
    if ((records > 0 || lignes_vivantes(mots) > 0) &&
        !fichier_sur(sites, Fichiers_Donnees::Sites, dossier, b))
        return false;
    if (records > 0 && !fichier_sur(mots, Fichiers_Donnees::Mots, dossier, b))
        return false;
    if (dossier.isEmpty())
        return true;
    try {
        Recherche::Sauvegarde(dossier);
    } catch (const ErreurFichier& e) {
        b.refus = Recherche::Refus_Optimise::Copie_Impossible;
        b.fichier = e.Fichier;
        b.cause = e.Message;
        return false;
    }
    return true;
}

// The records of keywords that no longer exist.
void Efface_Sans_Mot(Recherche& h, const C_MotClef& mots, Recherche::Bilan_Optimise& b) {
    // A hashed set of (keyword, site) with the same case-insensitive equality as comparing
    // each record with each keyword row.
    std::unordered_set<Paire, Hache_Paire, Egal_Paire> paires;
    paires.reserve(static_cast<size_t>(mots.Nombre()) * 2);
    for (int k = 0; k < mots.Nombre(); ++k)
        paires.insert(Paire{mots.Cellule(k, 0), mots.Cellule(k, 1)});
    for (int i = 0; i < h.Nombre(); ++i) {
        const QByteArrayView mot = h.Cellule(i, H_MotClef);
        if (est_resume(mot))
            continue;
        if (!paires.count(Paire{mot, h.Cellule(i, H_Site)})) {
            b.sans_mot += !h.Cellule(i, H_Date).isEmpty();
            h.Efface_Ligne(i, 9);
        }
    }
}

// Records older than three years go; those older than three months lose their addresses.
void Efface_Vieux(Recherche& h, Recherche::Bilan_Optimise& b) {
    const QDate aujourdhui = Horloge::Aujourdhui();
    const QDate trois_ans = aujourdhui.addDays(-1095);
    const QDate trois_mois = aujourdhui.addDays(-93);
    for (int i = 0; i < h.Nombre(); ++i) {
        const QByteArrayView cell = h.Cellule(i, H_Date);
        if (cell.isEmpty())
            continue;
        const QDate d = Lit_Date(cell);
        if (!d.isValid())
            continue;
        if (d < trois_ans) {
            h.Efface_Ligne(i, 7);
            ++b.vieux;
        } else if (d < trois_mois) {
            if (!h.Cellule(i, H_Requete).isEmpty() || !h.Cellule(i, H_Url_Trouvee).isEmpty())
                ++b.allege;
            h.Ecrit({}, i, H_Requete);
            h.Ecrit({}, i, H_Url_Trouvee);
        }
    }
}

// Failed searches of past days.
void Efface_Echecs(Recherche& h, Recherche::Bilan_Optimise& b) {
    const QByteArray jour = TableauAnsiString::Date_Jour();
    for (int i = 0; i < h.Nombre(); ++i) {
        if (Egal_Sans_Casse(h.Cellule(i, H_Date), jour) || est_resume(h.Cellule(i, H_MotClef)))
            continue;
        if (Vers_Entier(h.Cellule(i, H_Position), 0) > 1000) {
            b.echecs += !h.Cellule(i, H_Date).isEmpty();
            h.Efface_Ligne(i, 7);
        }
    }
}

} // namespace

Recherche::Bilan_Optimise Recherche::Optimise(C_MotClef& mots, const C_URL& sites) {
    Bilan_Optimise b;
    if (!Optimise_Permis(*this, mots, sites, b))
        return b;

    b.orphelins = mots.Supprime_Orphelins(sites);
    // Rows change all over the table: the index is built again once, when next read.
    index_.Vide();
    index_a_refaire_ = true;

    Efface_Sans_Mot(*this, mots, b);
    Vers_Liste();
    Efface_Vieux(*this, b);
    Vers_Liste();
    Efface_Echecs(*this, b);
    Vers_Liste();

    // The keyword rows of vanished sites were removed from memory: the file follows, and
    // both files are replaced only once both were written.
    mots.Sauve_Auto = true;
    Sauve_Auto = true;
    Ecriture_Groupee groupe;
    mots.Sauve(groupe);
    Sauve(groupe);
    groupe.Valide();
    return b;
}

Recherche::Bilan_Optimise Recherche::Compte_Optimise(const C_MotClef& mots,
                                                     const C_URL& sites) const {
    // The steps of Optimise over the same rows, a row counted by the first step that
    // would erase it; an emptied keyword row leaves an empty pair, as it does there.
    Bilan_Optimise b;
    const std::vector<bool> orphelins = mots.Orphelins(sites);
    std::unordered_set<Paire, Hache_Paire, Egal_Paire> paires;
    paires.reserve(static_cast<size_t>(mots.Nombre()) * 2);
    for (int k = 0; k < mots.Nombre(); ++k) {
        if (orphelins[static_cast<size_t>(k)]) {
            b.orphelins += !mots.Cellule(k, 0).isEmpty();
            paires.insert(Paire{{}, {}});
        } else {
            paires.insert(Paire{mots.Cellule(k, 0), mots.Cellule(k, 1)});
        }
    }
    const QDate aujourdhui = Horloge::Aujourdhui();
    const QDate trois_ans = aujourdhui.addDays(-1095);
    const QDate trois_mois = aujourdhui.addDays(-93);
    const QByteArray jour = Date_Jour();
    for (int i = 0; i < Nombre(); ++i) {
        const QByteArrayView mot = Cellule(i, H_MotClef);
        const QByteArrayView date = Cellule(i, H_Date);
        if (!est_resume(mot) && !paires.count(Paire{mot, Cellule(i, H_Site)})) {
            b.sans_mot += !date.isEmpty();
            continue;
        }
        if (date.isEmpty())
            continue;
        if (const QDate d = Lit_Date(date); d.isValid()) {
            if (d < trois_ans) {
                ++b.vieux;
                continue;
            }
            if (d < trois_mois &&
                (!Cellule(i, H_Requete).isEmpty() || !Cellule(i, H_Url_Trouvee).isEmpty()))
                ++b.allege;
        }
        if (!Egal_Sans_Casse(date, jour) && !est_resume(mot) &&
            Vers_Entier(Cellule(i, H_Position), 0) > 1000)
            ++b.echecs;
    }
    return b;
}

int Recherche::Sauvegarde(const QString& dossier_programme) {
    const QDir dossier(dossier_programme);
    const QString save = dossier.filePath(QStringLiteral("save"));
    if (!dossier.mkpath(QStringLiteral("save")))
        throw ErreurFichier(save, QFileInfo(save).exists() ? qt_error_string(ENOTDIR)
                                                           : qt_error_string(errno));
    Ecriture_Groupee groupe;
    int n = 0;
    for (const char* nom :
         {Fichiers_Donnees::Historique, Fichiers_Donnees::Reglages, Fichiers_Donnees::Sites,
          Fichiers_Donnees::Mots, Fichiers_Donnees::Concurrence, Fichiers_Donnees::News}) {
        const QString source = dossier.filePath(QLatin1String(nom));
        const QByteArray chemin = QFile::encodeName(source);
        // Read with the system's calls so that the message says why a copy failed.
        const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            continue;
        if (fd < 0)
            throw ErreurFichier(source, qt_error_string(errno));
        A_La_Sortie ferme([fd] { ::close(fd); });
        auto& copie = groupe.Ouvre(save + QLatin1Char('/') + QLatin1String(nom));
        QByteArray tampon(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t lu = ::read(fd, tampon.data(), static_cast<size_t>(tampon.size()));
            if (lu < 0 && errno == EINTR)
                continue;
            if (lu < 0)
                throw ErreurFichier(source, qt_error_string(errno));
            if (lu == 0)
                break;
            copie.Ecrit(QByteArrayView(tampon.constData(), lu));
        }
        ++n;
    }
    // Copies are written beside the older ones and replace them only when all are complete.
    groupe.Valide();
    return n;
}

} // namespace vantrel
