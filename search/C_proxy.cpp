/*
 * Loads, saves and walks the proxy list. In memory the lines hold passwords in clear: Charge opens
 * protected ones through Ouvre_Lignes, and Sauve protects them again through Protege_Lignes.
 * Charge_Direct_Proxy moves round the list with Proxy_Suivant and gives the chosen host, port and
 * credentials to the shared Client_Google. It tries each proxy by Essai_Proxy, which marks a
 * failing line "bad " so later turns pass it by, and the client's proxy settings are emptied
 * afterwards.
 */
#include "search/C_proxy.h"

#include "store/Fichiers_Donnees.h"

#include "platform/Http.h"
#include "platform/Pompe.h"
#include "platform/Protection.h"
#include "search/Client_Google.h"
#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QFile>
#include <QSaveFile>
#include <utility>
#include <vector>

namespace vantrel {

const char* const Prefixe_Protege = "protege:";

namespace {

// Fields of a line: (start, length), split at spaces, runs of spaces counting once.
std::vector<std::pair<qsizetype, qsizetype>> champs(QByteArrayView l) {
    std::vector<std::pair<qsizetype, qsizetype>> c;
    qsizetype i = 0;
    // Example: "h  80 u" gives (0,1), (3,2) and (6,1).
    while (i < l.size()) {
        while (i < l.size() && l[i] == ' ')
            ++i;
        const qsizetype d = i;
        while (i < l.size() && l[i] != ' ')
            ++i;
        if (i > d)
            c.emplace_back(d, i - d);
    }
    return c;
}

bool est_bad(QByteArrayView champ) {
    return Egal_Sans_Casse(champ, "bad");
}

// The password field of a line, after any "bad" marks: index into champs(), or -1.
int champ_mot_de_passe(const std::vector<std::pair<qsizetype, qsizetype>>& c, QByteArrayView l) {
    size_t debut = 0;
    // Leading marks, in any case, are skipped, and the password is the fourth field after them:
    // host, port, user, password. Example: "bad bad h 80 u p" gives debut = 2 and index 5, while a
    // line with no password field gives -1.
    while (debut < c.size() && est_bad(l.sliced(c[debut].first, c[debut].second)))
        ++debut;
    return debut + 3 < c.size() ? static_cast<int>(debut + 3) : -1;
}

// Replaces (or drops, when empty) the password field of a line.
QByteArray remplace_mot_de_passe(const QByteArray& l, QByteArrayView nouveau,
                                 const std::pair<qsizetype, qsizetype>& champ) {
    QByteArray r = l;
    if (nouveau.isEmpty()) {
        // Drop the field with the spaces before it.
        qsizetype d = champ.first;
        while (d > 0 && r[d - 1] == ' ')
            --d;
        r.remove(d, champ.first + champ.second - d);
    } else {
        r.replace(champ.first, champ.second, nouveau.toByteArray());
    }
    return r;
}

} // namespace

QByteArrayList Protege_Lignes(const QByteArrayList& lignes) {
    QByteArrayList out;
    for (const QByteArray& l : lignes) {
        const auto c = champs(l);
        const int m = champ_mot_de_passe(c, l);
        if (m < 0) {
            out << l;
            continue;
        }
        const QByteArray clair = l.mid(c[m].first, c[m].second);
        const QByteArray hex = Protege(clair);
        // No key to protect with: the password is not kept rather than kept in clear.
        out << remplace_mot_de_passe(l, hex.isEmpty() ? QByteArray() : Prefixe_Protege + hex, c[m]);
    }
    return out;
}

QByteArrayList Ouvre_Lignes(const QByteArrayList& lignes) {
    QByteArrayList out;
    for (const QByteArray& l : lignes) {
        const auto c = champs(l);
        const int m = champ_mot_de_passe(c, l);
        const QByteArrayView champ =
            m < 0 ? QByteArrayView() : QByteArrayView(l).sliced(c[m].first, c[m].second);
        // A password without the prefix was written in clear and is kept as it is.
        if (m < 0 || !champ.startsWith(QByteArrayView(Prefixe_Protege))) {
            out << l;
            continue;
        }
        // A value that cannot be opened (another user's key) gives an empty password.
        const auto clair = Ouvre(champ.sliced(qstrlen(Prefixe_Protege)));
        out << remplace_mot_de_passe(l, clair ? QByteArrayView(*clair) : QByteArrayView(), c[m]);
    }
    return out;
}

void C_proxy::Charge(const QString& dossier_programme) {
    Fichier_Proxy = Fichiers_Donnees::Chemin(dossier_programme, Fichiers_Donnees::Proxies);
    Lignes_Proxy.clear();
    Ligne_Courante = 0;
    QFile f(Fichier_Proxy);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurFichier(Fichier_Proxy, f.errorString());
    QByteArray texte = f.readAll();
    // Line ends of any platform become \n before splitting, and one final newline is dropped so it
    // gives no empty last line.
    texte.replace("\r\n", "\n");
    texte.replace('\r', '\n');
    if (texte.endsWith('\n'))
        texte.chop(1);
    // An empty file leaves the list empty rather than holding one empty line.
    if (texte.isEmpty())
        return;
    Lignes_Proxy = Ouvre_Lignes(texte.split('\n'));
}

void C_proxy::Sauve() const {
    QByteArray texte;
    for (const QByteArray& l : Protege_Lignes(Lignes_Proxy))
        texte += l + "\r\n";
    // QSaveFile writes to a temporary file and replaces Fichier_Proxy only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(Fichier_Proxy);
    if (!f.open(QIODevice::WriteOnly) || f.write(texte) != texte.size() || !f.commit())
        throw ErreurFichier(Fichier_Proxy, f.errorString());
}

void C_proxy::Proxy_Suivant() {
    Epuise = false;
    const auto vide = [this] {
        Hote.clear();
        Port.clear();
        Utilisateur.clear();
        Mot_De_Passe.clear();
    };
    if (Lignes_Proxy.isEmpty()) {
        Epuise = true;
        vide();
        return;
    }
    const int n = static_cast<int>(Lignes_Proxy.size());
    // At most one full turn, starting after Ligne_Courante, which keeps the chosen line so the
    // next call resumes after it. Example: with 3 lines and Ligne_Courante = 2, the turn tries 0,
    // 1, then 2.
    for (int essai = 0; essai < n; ++essai) {
        Ligne_Courante = (Ligne_Courante + 1) % n;
        const QByteArray& l = Lignes_Proxy.at(Ligne_Courante);
        const auto c = champs(l);
        vide();
        // A line of fewer than two fields leaves every field empty, and a marked line puts "bad"
        // in Hote; the test below skips both.
        if (c.size() >= 2) {
            const auto champ = [&](size_t i) { return l.mid(c[i].first, c[i].second); };
            Hote = champ(0);
            Port = champ(1);
            if (c.size() >= 3)
                Utilisateur = champ(2);
            if (c.size() >= 4)
                Mot_De_Passe = champ(3);
        }
        // A line without host and port is as unusable as a marked one: taking it would
        // send the request without any proxy.
        if (!Hote.isEmpty() && !est_bad(Hote))
            return;
    }
    vide();
    Epuise = true;
}

QByteArray C_proxy::Charge_Direct_Proxy(const QByteArray& adresse) {
    QByteArray resultat;
    // Each turn takes the next usable line, and Essai_Proxy marks a line that fails, so each
    // failed proxy drops out of later turns.
    for (;;) {
        Proxy_Suivant();
        if (Epuise) {
            resultat = "bad";
            break;
        }
        if (Client) {
            Client->proxy_hote = Hote;
            Client->proxy_port = Vers_Entier(Port, 80);
            Client->proxy_utilisateur = Utilisateur;
            Client->proxy_mot_de_passe = Utilisateur.isEmpty() ? QByteArray() : Mot_De_Passe;
        }
        resultat = Essai_Proxy(adresse);
        // A stopped request is no fault of the proxy: the others are not tried either.
        if (resultat != "bad" || (Client && Client->Arrete))
            break;
    }
    // Cleared whatever the outcome, so the next request on this client goes out without a proxy.
    if (Client)
        Client->Vide_Proxy();
    return resultat;
}

QByteArray C_proxy::Essai_Proxy(const QByteArray& adresse) {
    if (est_bad(Hote) || !Client)
        return "bad";
    // With 100 ms to connect and 2 s for reading, a slow proxy soon counts as failed.
    Client->delai_connexion_ms = 100;
    Client->delai_lecture_ms = 2000;
    const Reponse_Http r = Client->Get(adresse);
    if (r.ok)
        return Vers_Texte_Ansi(r);
    // A stopped request leaves the line unmarked, since the proxy did not fail.
    if (r.abandonne)
        return "bad";
    Pompe::Pause(1);
    // The mark goes into Lignes_Proxy itself, so both Proxy_Suivant and a later Sauve see the line
    // as bad.
    if (Ligne_Courante >= 0 && Ligne_Courante < Lignes_Proxy.size())
        Lignes_Proxy[Ligne_Courante].prepend("bad ");
    Pompe::Pause(1);
    return "bad";
}

} // namespace vantrel
