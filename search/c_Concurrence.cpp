/*
 * Keeps the competitor rows in a table loaded from the program folder. Each added row is stamped
 * with today's dd/MM day. Elague keeps today's rows whole and yesterday's without title and text,
 * drops the rest, then saves.
 */
#include "search/c_Concurrence.h"

#include "store/Fichiers_Donnees.h"

#include "store/Horloge.h"
#include "store/Texte.h"

namespace vantrel {

// Vue starts with 1000 rows.
c_Concurrence::c_Concurrence() : Vue(1000) {}

// A negative offset goes back in time: -1 gives yesterday's stamp, as Elague compares it.
QByteArray Jour_Concurrent(int decalage_jours) {
    return Horloge::Aujourdhui()
        .addDays(decalage_jours)
        .toString(QStringLiteral("dd/MM"))
        .toLatin1();
}

void c_Concurrence::Charge(const QString& dossier_programme) {
    Table_Conc.Charge(Fichiers_Donnees::Chemin(dossier_programme, Fichiers_Donnees::Concurrence));
}

void c_Concurrence::Ajoute_Concurrent(int rang, QByteArrayView adresse, QByteArrayView titre,
                                      QByteArrayView texte, QByteArrayView mot) {
    Ligne l;
    l[Conc_Jour] = Jour_Concurrent();
    l[Conc_Rang] = Depuis_Entier(rang);
    l[Conc_Adresse] = adresse.toByteArray();
    l[Conc_MotClef] = mot.toByteArray();
    l[Conc_Titre] = titre.toByteArray();
    l[Conc_Texte] = texte.toByteArray();
    // Competitors are a by-product of the positions: a row the table refuses (full, out of
    // memory) is dropped and the search goes on.
    try {
        Table_Conc.Ajoute(l);
    } catch (const std::exception&) {
        ++Refuses;
    }
}

void c_Concurrence::Elague() {
    const QByteArray t = Jour_Concurrent();
    const QByteArray y = Jour_Concurrent(-1);
    for (int i = 0; i < Table_Conc.Nombre(); ++i) {
        const QByteArrayView jour = Table_Conc.Cellule(i, Conc_Jour);
        const bool aujourdhui = Egal_Sans_Casse(jour, t);
        if (!aujourdhui && !Egal_Sans_Casse(jour, y)) {
            // A row stamped neither today nor yesterday is erased.
            Table_Conc.Efface_Ligne(i, Conc_Texte);
        } else if (!aujourdhui) {
            Table_Conc.Ecrit({}, i, Conc_Titre);
            Table_Conc.Ecrit({}, i, Conc_Texte);
        }
    }
    // Nothing is converted or written when no row is left.
    if (Table_Conc.Nombre() > 0) {
        Table_Conc.Vers_Liste();
        Table_Conc.Sauve();
    }
}

} // namespace vantrel
