#pragma once
// The proxy list "proxy.txt": one proxy per line ("host port [user [password]]"), a failed
// proxy marked "bad " in front of its line; passwords are protected on disk.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace vantrel {

struct Client_Google;

class C_proxy {
public:
    // The lines as the user edits them, passwords in clear (Windows-1252).
    QByteArrayList Lignes_Proxy;
    QByteArray Hote, Port, Utilisateur, Mot_De_Passe;
    QString Fichier_Proxy;
    bool Epuise = false;
    Client_Google* Client = nullptr;
    int Ligne_Courante = 0;

    // Loads "<dossier>proxy.txt"; a missing file leaves the list empty. Protected
    // passwords are opened; clear ones are taken as they are.
    void Charge(const QString& dossier_programme);
    // Writes the lines back to Fichier_Proxy, each password protected. Throws ErreurFichier.
    void Sauve() const;

    // Chooses the next usable line after Ligne_Courante (round the list).
    void Proxy_Suivant();
    // Tries the usable proxies in turn; "bad" when none delivered the page.
    QByteArray Charge_Direct_Proxy(const QByteArray& adresse);
    // One proxied attempt; a failing proxy gets "bad " in front of its line.
    QByteArray Essai_Proxy(const QByteArray& adresse);
};

// How a protected password is written in "proxy.txt": this prefix, then the hex text.
extern const char* const Prefixe_Protege;
// The file's lines with their passwords protected (or opened, for Ouvre_Lignes).
QByteArrayList Protege_Lignes(const QByteArrayList& lignes);
QByteArrayList Ouvre_Lignes(const QByteArrayList& lignes);

} // namespace vantrel
