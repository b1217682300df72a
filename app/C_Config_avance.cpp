/*
 * Holds the advanced settings as a table whose row r keeps the key of Cles_Reglages[r] in cell 0
 * and its value in cell 1. Charge_Reglages reads the file into the public fields with defaults,
 * and Sauve_Reglages writes them back through Valeurs with the fixed keys. The password cell is
 * protected and opened through Protege and Ouvre. Rows past Nb_Reglages are named rows found by
 * Rang_Nomme. The remaining helpers drive the search-limit slider, the tempo field and the advised
 * delay.
 */
#include "app/C_Config_avance.h"

#include "platform/Protection.h"
#include "store/Texte.h"

#include <QFileInfo>

#include <algorithm>

namespace vantrel {

// The order must match Rang, since each key is written at the rank of its enum value. "null"
// appears at two ranks.
const std::array<const char*, Nb_Reglages> Cles_Reglages = {"Max_Recherche_Global",
                                                            "Tempo_Google",
                                                            "Id_Periode",
                                                            "mode auto",
                                                            "Color_result",
                                                            "commande",
                                                            "auto close",
                                                            "auto report",
                                                            "Langue interface",
                                                            "email",
                                                            "pwd",
                                                            "analy",
                                                            "null",
                                                            "auto ana",
                                                            "active ana",
                                                            "Modelent",
                                                            "son RSS",
                                                            "null",
                                                            "UseIe",
                                                            "CheckBoxNavig",
                                                            "UseProxy",
                                                            "pws"};

namespace {
enum Rang {
    R_Max = 0,
    R_Tempo,
    R_Periode,
    R_Mode_Auto,
    R_Couleurs,
    R_Commande,
    R_Close,
    R_Report,
    R_Langue,
    R_Email,
    R_Pwd,
    R_Analy,
    R_Null1,
    R_Autoana,
    R_Active_ana,
    R_Modelent,
    R_Son,
    R_Null2,
    R_UseIe,
    R_Navig,
    R_UseProxy,
    R_Pws
};

// Writes "1" or "0", the values that coche reads back as checked or unchecked.
QByteArray Bit(bool b) {
    return b ? "1" : "0";
}
} // namespace

QByteArray Nom_Biseau(Biseau b) {
    switch (b) {
    case Biseau::bvNone:
        return "bvNone";
    case Biseau::bvLowered:
        return "bvLowered";
    case Biseau::bvRaised:
        return "bvRaised";
    case Biseau::bvSpace:
        return "bvSpace";
    }
    // Returned for a value outside the four, which gives an empty name.
    return {};
}

int C_Config_avance::Max_Pour_Position(int position) {
    static const int valeurs[] = {100, 200, 300, 500, 1000};
    // Positions outside 1..5 are clamped, so 0 gives 100 and 9 gives 1000.
    return valeurs[std::clamp(position, 1, 5) - 1];
}

int C_Config_avance::Position_Pour_Max(int max_recherche) {
    // The maxima map back as 100→1, 200→2, 300→3, 500→4 and 1000→5. Other values fall on a
    // neighbour, for example 400→4 and 250→2.
    int p = max_recherche / 100;
    if (p == 10)
        p = 5;
    else if (p == 5)
        p = 4;
    // A track bar keeps its position within its range 1..5.
    return std::clamp(p, 1, 5);
}

int C_Config_avance::Couleur_Max(int max_recherche) {
    // Values from 297 to 299 and 1000 fall through to the last colour.
    if (max_recherche <= 296)
        return 52224; // green
    if (max_recherche == 300)
        return 32767; // orange
    if (max_recherche == 500)
        return 255; // red
    return 5177344; // dark blue
}

void C_Config_avance::Curseur_Change(int position) {
    Track_max_global = std::clamp(position, 1, 5);
    Max_Recherche = Max_Pour_Position(Track_max_global);
}

QByteArray C_Config_avance::Tempo_Edite(QByteArrayView texte) {
    const int v = Vers_Entier(texte, 0);
    // Text that is not a number gives 0, and negatives also give 0. Values are taken modulo 100,
    // so 150 becomes 50.
    Tempo = v < 0 ? 0 : v % 100;
    return Depuis_Entier(Tempo);
}

QByteArray C_Config_avance::Tempo_Haut() {
    // At 99 the next value is 100, which Tempo_Edite turns into 0, so the field wraps around.
    return Tempo_Edite(Depuis_Entier((Tempo + 1) % 101));
}

QByteArray C_Config_avance::Tempo_Bas() {
    // At 0 the value stays 0. It does not wrap upward.
    if (Tempo > 0)
        return Tempo_Edite(Depuis_Entier((Tempo - 1) % 101));
    return Depuis_Entier(Tempo);
}

void C_Config_avance::Charge_Reglages(const QString& chemin) {
    Charge(chemin);
    // The companion table loads from the settings file's folder, including the final slash. A path
    // without a slash gives an empty folder.
    Source.Charge(chemin.left(chemin.lastIndexOf(QLatin1Char('/')) + 1));
    const auto nombre = [&](int r, int defaut) { return Vers_Entier(Cellule(r, 1), defaut); };
    const auto coche = [&](int r, int defaut) { return nombre(r, defaut) == 1; };

    Max_Recherche = nombre(R_Max, 500);
    Tempo = nombre(R_Tempo, 0);
    Periode = nombre(R_Periode, 2);
    // Any non-zero number counts as on here, while coche accepts only exactly 1. A stored "2"
    // therefore turns Mode_Auto on but leaves a check box off.
    Mode_Auto = nombre(R_Mode_Auto, 1) != 0;
    Couleurs = nombre(R_Couleurs, 0) != 0;
    // The slider's change handler runs once: a value outside the five is replaced.
    Curseur_Change(Position_Pour_Max(Max_Recherche));

    const int portable = Rang_Nomme(Cle_Secrets_Portables);
    // Only a named row after the fixed ones with the value 1 turns this on. The folder path is
    // given when it is on, and an empty string otherwise.
    Secrets_Portables = portable >= 0 && Vers_Entier(Cellule(portable, 1), 0) == 1;
    vantrel::Secrets_Portables(
        Secrets_Portables ? QFileInfo(chemin).absolutePath() + QLatin1Char('/') : QString());

    Load_end = Lit(R_Commande, 1);
    CheckBoxClose = coche(R_Close, 0);
    CheckBoxAutoReport = coche(R_Report, 0);
    Langue = Lit(R_Langue, 1);
    edit_email = Lit(R_Email, 1);
    const auto mdp = Ouvre(Cellule(R_Pwd, 1));
    MaskEdit1 = mdp ? QString::fromUtf8(*mdp) : QString();
    // A cell that does not open leaves the password empty and flags it, so the analytics client
    // sends nothing until one is typed.
    Mot_De_Passe_Illisible = !mdp;

    const QByteArrayView analy = Cellule(R_Analy, 1);
    // Any other text leaves Panel_anal as it was.
    if (analy == "bvRaised")
        Panel_anal = Biseau::bvRaised;
    else if (analy == "bvLowered")
        Panel_anal = Biseau::bvLowered;

    autoana = coche(R_Autoana, 0);
    Check_active_ana = coche(R_Active_ana, 0);
    Modelent = coche(R_Modelent, 1);
    SoundOn = coche(R_Son, 1);
    UseIe = coche(R_UseIe, 0);
    CheckBoxNavig = coche(R_Navig, 1);
    UseProxy = coche(R_UseProxy, 0);
    pws = coche(R_Pws, 0);
}

std::array<QByteArray, Nb_Reglages> C_Config_avance::Valeurs() const {
    std::array<QByteArray, Nb_Reglages> v;
    v[R_Max] = Depuis_Entier(Max_Recherche);
    v[R_Tempo] = Depuis_Entier(Tempo);
    v[R_Periode] = Depuis_Entier(Periode);
    v[R_Mode_Auto] = Bit(Mode_Auto);
    v[R_Couleurs] = Bit(Couleurs);
    v[R_Commande] = Load_end;
    v[R_Close] = Bit(CheckBoxClose);
    v[R_Report] = Bit(CheckBoxAutoReport);
    v[R_Langue] = Langue;
    v[R_Email] = edit_email;
    v[R_Analy] = Panel_anal == Biseau::bvRaised || Panel_anal == Biseau::bvLowered
                     ? Nom_Biseau(Panel_anal)
                     : Lit(R_Analy, 1);
    // Both "null" rows are always written as "0". The password rank stays empty here and
    // Sauve_Reglages fills it.
    v[R_Null1] = "0";
    v[R_Autoana] = Bit(autoana);
    v[R_Active_ana] = Bit(Check_active_ana);
    v[R_Modelent] = Bit(Modelent);
    v[R_Son] = Bit(SoundOn);
    v[R_Null2] = "0";
    v[R_UseIe] = Bit(UseIe);
    v[R_Navig] = Bit(CheckBoxNavig);
    v[R_UseProxy] = Bit(UseProxy);
    v[R_Pws] = Bit(pws);
    return v;
}

void C_Config_avance::Sauve_Reglages() {
    const auto v = Valeurs();
    // The stored value is kept while it still opens to the same password, so that saving
    // twice gives the same file (each protection draws a fresh nonce).
    // A value made with an older key of the user's is protected again with the current one;
    // one that cannot be opened here is kept until a password is entered (the folder may go
    // back to the account that can open it).
    QByteArray pwd = Lit(R_Pwd, 1);
    bool courante = true;
    const auto ancien = Ouvre(pwd, &courante);
    // If the stored value opens, it is protected again when its key is not the current one or its
    // password differs. If it does not open, it is replaced only by a typed, non-empty password.
    if (ancien ? !courante || QString::fromUtf8(*ancien) != MaskEdit1 : !MaskEdit1.isEmpty())
        pwd = Protege(MaskEdit1.toUtf8());
    for (int r = 0; r < Nb_Reglages; ++r) {
        // The keys are rewritten at every fixed rank, so renamed or blank key cells get their
        // fixed names back. Rows past Nb_Reglages are not touched.
        Ecrit(Cles_Reglages[static_cast<size_t>(r)], r, 0);
        Ecrit(r == R_Pwd ? QByteArrayView(pwd) : QByteArrayView(v[static_cast<size_t>(r)]), r, 1);
    }
    Sauve();
    Source.Sauve();
}

int C_Config_avance::Rang_Nomme(QByteArrayView cle) const {
    // The search runs backwards over the named rows only, so the last duplicate wins. It returns
    // -1 when the key is absent.
    for (int r = Nombre() - 1; r >= Nb_Reglages; --r)
        if (Cellule(r, 0) == cle)
            return r;
    return -1;
}

QString Delai_Conseil(int n) {
    int chiffre;
    if (n < 50)
        chiffre = 0;
    else if (n <= 200) // 50..99 get the pace of 100..200
        chiffre = 1;
    else if (n <= 1400)
        chiffre = (n - 1) / 200 + 1; // 201-400 -> 2 ... 1201-1400 -> 7
    else
        chiffre = 8;
    // For example, 30 gives "0", 50 gives "1" with no unit because n is not above 50, 150 gives
    // "1s", 400 gives "2s" and 1500 gives "8s".
    return QString::number(chiffre) + (n > 50 ? QStringLiteral("s") : QString());
}

QString Texte_Delai_Conseil(const QString& advice, int nb_mots) {
    // The advice text and the delay are joined by one space.
    return advice + QLatin1Char(' ') + Delai_Conseil(nb_mots);
}

} // namespace vantrel
