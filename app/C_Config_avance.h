#pragma once
// The settings file "Conf3.csv": one setting per row (key, value), read by row number,
// applied to the live settings and to plain fields standing for the controls they mirror.
#include "app/Reglages_Source.h"
#include "store/TableauAnsiString.h"

#include <QString>
#include <array>

namespace vantrel {

// Bevel states of the panels that serve as buttons.
enum class Biseau { bvNone, bvLowered, bvRaised, bvSpace };

constexpr int Nb_Reglages = 22;
// The keys written in cell 0 of rows 0..21.
extern const std::array<const char*, Nb_Reglages> Cles_Reglages;

class C_Config_avance : public TableauAnsiString {
public:
    // The live settings.
    int Max_Recherche = 500;
    int Tempo = 0;
    int Periode = 2;
    bool Mode_Auto = true;
    bool Couleurs = false;
    QByteArray Langue; // as read; the language rule needs the translation tables

    // The controls the file mirrors.
    int Track_max_global = 4; // slider position 1..5
    QByteArray Load_end;      // command run after an unattended search
    bool CheckBoxClose = false;
    bool CheckBoxAutoReport = false;
    QByteArray edit_email;
    QString MaskEdit1; // the account password, in clear in memory only
    Biseau Panel_anal = Biseau::bvRaised;
    bool autoana = false;
    bool Check_active_ana = false;
    bool Modelent = true;
    bool SoundOn = true;
    bool UseIe = false;
    bool CheckBoxNavig = true;
    bool UseProxy = false;
    bool pws = false;
    // Pages or a results API; its own file beside this one ("source.csv").
    Reglages_Source Source;

    // A row of its own after the 22, found by its key: "1" keeps the key of the protected
    // secrets in the program folder, so that the folder carries them (a portable copy on a
    // stick); otherwise the key stays with the user (secret service or private file) and a
    // copy of the folder opens none of them.
    static constexpr const char* Cle_Secrets_Portables = "portable secrets";
    bool Secrets_Portables = false;
    // The stored password exists but cannot be opened here (a folder copied from another
    // account or machine, a key lost): it must be entered again.
    bool Mot_De_Passe_Illisible = false;
    // The row of a key after the 22 rows; -1 when none has it.
    int Rang_Nomme(QByteArrayView cle) const;

    // Loads the file and applies its rows; missing rows and unreadable values give defaults.
    // The place of the protection key follows "portable secrets" (Secrets_Portables of
    // platform/Protection) before the password is opened.
    // The results source is read from the same folder.
    void Charge_Reglages(const QString& chemin);
    // Writes rows 0..21 from the fields (rows after 21 kept) and saves the file, then the
    // results source when it changed.
    void Sauve_Reglages();
    // The value of each row as Sauve_Reglages writes it, the password left empty.
    std::array<QByteArray, Nb_Reglages> Valeurs() const;

    // The slider moved: Max_Recherche follows the position.
    void Curseur_Change(int position);
    // Colour value of Label_max_global for a global maximum.
    static int Couleur_Max(int max_recherche);
    // The five slider positions 1..5: 100, 200, 300, 500, 1000.
    static int Max_Pour_Position(int position);
    // The slider position shown for a stored maximum (400 gives 4, hence 500).
    static int Position_Pour_Max(int max_recherche);

    // Pace arrows and pace box; each returns the text the box shows afterwards.
    QByteArray Tempo_Haut();
    QByteArray Tempo_Bas();
    QByteArray Tempo_Edite(QByteArrayView texte);
};

QByteArray Nom_Biseau(Biseau b);

// The digit (and "s") of the advised pace for a number of keyword rows.
QString Delai_Conseil(int nb_mots);
// The label text: the interface text of "advice", a space, the advised pace.
QString Texte_Delai_Conseil(const QString& advice, int nb_mots);

} // namespace vantrel
