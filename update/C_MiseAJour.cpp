#include "update/C_MiseAJour.h"

#include "i18n/Langues.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "store/Dossier.h"
#include "update/Adresses_Maj.h"
#include "update/Signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdlib>

namespace vantrel {

const char* const Nom_Programme = "vantrel";
const std::array<const char*, 4> Noms_Mise_A_Jour = {"vantrel_update", "Vantrel_update",
                                                     "Vantrel update", "temp"};
const char* const Ancien_Nom_Programme = "stat";

namespace {

// The program file runs to a few tens of MB (build/ui/vantrel: 24 MB with debug information);
// an answer above this is not a program file of ours.
constexpr qsizetype Taille_Max_Programme = 512 * 1024 * 1024;
// A signature is 64 bytes, or 128 hex digits.
constexpr qsizetype Taille_Max_Signature = 4096;
constexpr int Delai_Connexion_Ms = 5000;
constexpr int Delai_Lecture_Ms = 15000;

Requete_Http requete(const QByteArray& adresse, int build) {
    Requete_Http q;
    q.url = adresse;
    q.entetes = Entetes_Maj(build);
    q.delai_connexion_ms = Delai_Connexion_Ms;
    q.delai_lecture_ms = Delai_Lecture_Ms;
    return q;
}

QByteArray lit(const QString& chemin, bool* ok = nullptr) {
    QFile f(chemin);
    const bool ouvert = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = ouvert;
    return ouvert ? f.readAll() : QByteArray();
}

bool installe(const QString& dossier) {
    return QFileInfo::exists(QDir(dossier).filePath(QLatin1String(Repere_Installation)));
}

} // namespace

bool Nom_De_Mise_A_Jour(const QString& nom_fichier) {
    for (const char* n : Noms_Mise_A_Jour)
        if (nom_fichier == QLatin1String(n))
            return true;
    return false;
}

int Lit_Build(QByteArrayView corps) {
    const QByteArray t = corps.toByteArray().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    // toInt takes a leading '+' and blanks; a build is digits, with a sign at most.
    const bool chiffres =
        !t.isEmpty() && std::all_of(t.begin() + (t.startsWith('-') ? 1 : 0), t.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    return ok && chiffres ? n : 62;
}

QList<QByteArray> Entetes_Maj(int build) {
    return {"version: " + QByteArray::number(build), "win: " + Entete_Win()};
}

Etat_Version Demande_Version(const CPing& ping, const QByteArray& adresse_racine,
                             const QByteArray& adresse_version, int build) {
    Etat_Version e;
    if (!ping.Ping(adresse_racine))
        return e;
    e.joignable = true;
    const Reponse_Http r = Execute(requete(adresse_version, build));
    // A missing or failed version file reads as an unreadable one.
    e.dernier_build = r.ok ? Lit_Build(r.corps) : 62;
    e.a_jour = build >= e.dernier_build;
    return e;
}

bool DownloadFile(const QByteArray& adresse, const QString& chemin, int build) {
    Requete_Http q = requete(adresse, build);
    q.taille_max = Taille_Max_Programme;
    const Reponse_Http r = Execute(q);
    if (!r.ok)
        return false;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ecrit = f.write(r.corps) == r.corps.size();
    f.close();
    return ecrit && f.error() == QFileDevice::NoError;
}

bool RunDetached(const QString& chemin) {
    QProcess p;
    p.setProgram(chemin);
    p.setWorkingDirectory(QFileInfo(chemin).absolutePath());
    // Not tied to this process's terminal or pipes: they close when it ends, and a program
    // writing into a closed pipe is killed.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}

bool Remplacable(const QString& fichier_programme) {
    const QFileInfo f(fichier_programme);
    const QString dossier = f.absolutePath();
    if (installe(dossier) || !QFileInfo(dossier).isWritable())
        return false;
    // The owner's write bit, not access(): root may write anything, but a file made read-only
    // by its owner is not to be replaced.
    return !f.exists() || (f.isWritable() && f.permissions().testFlag(QFileDevice::WriteOwner));
}

C_MiseAJour::Parametres C_MiseAJour::Parametres_Integres(const QString& fichier_courant,
                                                         const QString& dossier_donnees) {
    return {fichier_courant,   dossier_donnees,     Build_Courant(),    Adresse_Racine_Maj(),
            Adresse_Version(), Adresse_Programme(), Adresse_Signature()};
}

C_MiseAJour::C_MiseAJour(Parametres p, const CPing& ping) : parametres(std::move(p)) {
    Termine = [] { std::_Exit(0); };
    const QFileInfo courant(parametres.fichier_courant);
    nom_courant = courant.fileName();
    dossier = courant.absolutePath() + QLatin1Char('/');
    const bool copie = Nom_De_Mise_A_Jour(nom_courant);
    // The new build writes its own tables; the user's files stay as ".old".
    if (copie && !parametres.dossier_donnees.isEmpty())
        Sauvegarde_Langues(parametres.dossier_donnees);
    Pompe::Traite();
    const Etat_Version e = Demande_Version(ping, parametres.adresse_racine,
                                           parametres.adresse_version, parametres.build);
    joignable = e.joignable;
    dernier_build = e.dernier_build;
    a_jour = e.a_jour;
    const bool remplacable = Remplacable(dossier + QLatin1String(Nom_Programme));
    if (copie)
        mode = remplacable ? Mode_MiseAJour::Installation : Mode_MiseAJour::Aucun;
    else if (a_jour)
        mode = Mode_MiseAJour::Aucun;
    else if (nom_courant == QLatin1String(Nom_Programme) && remplacable)
        mode = Mode_MiseAJour::Telechargement;
    else
        annonce = true;
}

void C_MiseAJour::pause() {
    Pompe::Traite();
    Pompe::Pause(pause_ms);
}

Resultat_MiseAJour C_MiseAJour::Etape(const QString& langue) {
    if (mode == Mode_MiseAJour::Installation)
        return installe(langue);
    if (nom_courant != QLatin1String(Nom_Programme) ||
        !Remplacable(dossier + QLatin1String(Nom_Programme)))
        return Resultat_MiseAJour::Rien;
    for (const char* n : Noms_Mise_A_Jour)
        QFile::remove(dossier + QLatin1String(n));
    if (mode != Mode_MiseAJour::Telechargement)
        return Resultat_MiseAJour::Rien;
    return telecharge();
}

Resultat_MiseAJour C_MiseAJour::installe(const QString& langue) {
    if (Ouvre_Page)
        Ouvre_Page(Page_Annonce(langue));
    const QString programme = dossier + QLatin1String(Nom_Programme);
    const QString ancien = dossier + QLatin1String(Ancien_Nom_Programme);
    if (QFile::exists(programme) || QFile::exists(ancien)) {
        QFile::remove(ancien);
        QFile::remove(programme);
        pause();
    }
    if (Ferme_Son)
        Ferme_Son();
    QFile::remove(programme);
    pause();
    // These bytes were verified before this copy was started.
    bool lu = false;
    const QByteArray soi = Empreinte(lit(parametres.fichier_courant, &lu));
    const bool copie = lu && QFile::copy(parametres.fichier_courant, programme);
    pause();
    // A file swapped in after the copy is not run; when the copy failed (the old program
    // could not be deleted), the old program starts and downloads the update again.
    if (copie && Empreinte(lit(programme)) != soi) {
        QFile::remove(programme);
        return Resultat_MiseAJour::Refuse;
    }
    if (!Lance(programme))
        return Resultat_MiseAJour::Echec_Lancement;
    Termine();
    return Resultat_MiseAJour::Lance;
}

Resultat_MiseAJour C_MiseAJour::telecharge() {
    pause();
    if (Ferme_Son)
        Ferme_Son();
    Pompe::Traite();
    // Downloaded under a name no start-up recognises, renamed only once verified.
    const QString partiel =
        dossier + QStringLiteral(".vantrel_update-%1.part")
                      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    const QString cible = dossier + QLatin1String(Noms_Mise_A_Jour[0]);
    const auto refuse = [&] {
        QFile::remove(partiel);
        mode = Mode_MiseAJour::Aucun;
        return Resultat_MiseAJour::Refuse;
    };
    if (!DownloadFile(parametres.adresse_programme, partiel, parametres.build))
        return refuse();
    pause();
    Requete_Http q = requete(parametres.adresse_signature, parametres.build);
    q.taille_max = Taille_Max_Signature;
    const Reponse_Http s = Execute(q);
    bool lu = false;
    const QByteArray octets = lit(partiel, &lu);
    if (!lu || !s.ok || !Verifie_Signature(octets, Lit_Signature(s.corps), Cle_Publique_Maj()))
        return refuse();
    const QByteArray empreinte = Empreinte(octets);
    QFile::setPermissions(partiel, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                       QFileDevice::ExeOther);
    QFile::remove(cible);
    if (!QFile::rename(partiel, cible))
        return refuse();
    // The bytes about to run are the bytes that verified.
    if (Empreinte(lit(cible)) != empreinte) {
        QFile::remove(cible);
        mode = Mode_MiseAJour::Aucun;
        return Resultat_MiseAJour::Refuse;
    }
    if (!Lance(cible))
        return Resultat_MiseAJour::Echec_Lancement;
    Termine();
    return Resultat_MiseAJour::Lance;
}

} // namespace vantrel
