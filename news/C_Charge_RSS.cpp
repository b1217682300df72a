/*
 * Keeps one feed's read list and last text. The list is a sorted set loaded from and saved to
 * clics<N>.csv in the data folder; each entry is the title and link joined with no separator.
 * Telecharge replaces the text only after a successful, non-empty answer, converted to the ANSI
 * form that Items parses.
 */
#include "news/C_Charge_RSS.h"

#include "platform/Http.h"
#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QFile>
#include <QSaveFile>

namespace vantrel {

C_Charge_RSS::C_Charge_RSS(int numero, const QString& dossier)
    : Numero(numero), dossier_(dossier) {}

QString C_Charge_RSS::Fichier_Clics() const {
    return dossier_ + QStringLiteral("clics") + QString::number(Numero) + QStringLiteral(".csv");
}

void C_Charge_RSS::Charge_Clics() {
    Lus.clear();
    QFile f(Fichier_Clics());
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurFichier(f.fileName(), f.errorString());
    QByteArray tout = f.readAll();
    // CR LF, a lone CR and LF all end a line, and empty lines are skipped, so files with any line
    // ending read the same.
    tout.replace("\r\n", "\n");
    tout.replace('\r', '\n');
    for (const QByteArray& l : tout.split('\n'))
        if (!l.isEmpty())
            Lus.insert(l);
}

void C_Charge_RSS::Sauve_Clics() const {
    QByteArray octets;
    // The set's order is kept, so the file stays sorted and free of duplicates.
    for (const QByteArray& l : Lus)
        octets += l + "\r\n";
    QSaveFile f(Fichier_Clics());
    if (!f.open(QIODevice::WriteOnly))
        throw ErreurFichier(f.fileName(), f.errorString());
    if (f.write(octets) != octets.size()) {
        const QString e = f.errorString();
        f.cancelWriting();
        throw ErreurFichier(f.fileName(), e);
    }
    if (!f.commit())
        throw ErreurFichier(f.fileName(), f.errorString());
}

// The key is the same concatenation that Marque_Lu stores.
bool C_Charge_RSS::Lu(const QByteArray& titre, const QByteArray& lien) const {
    return Lus.count(titre + lien) > 0;
}

bool C_Charge_RSS::Marque_Lu(const QByteArray& titre, const QByteArray& lien) {
    const QByteArray e = titre + lien;
    // An entry spread over two lines would come back as two other entries.
    if (e.isEmpty() || e.contains('\r') || e.contains('\n'))
        return false;
    // The second member of insert's result is false for a duplicate, which is this method's
    // answer.
    return Lus.insert(e).second;
}

bool C_Charge_RSS::Telecharge(const QByteArray& adresse) {
    const Reponse_Http r =
        Http.Telecharge_Reponse(adresse, true, C_http::Mode_Redirection::RSSredirect);
    if (!r.ok || r.corps.isEmpty())
        return false;
    Texte = Vers_Ansi(Texte_Flux(r.corps, r.type_contenu));
    return true;
}

} // namespace vantrel
