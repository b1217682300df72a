/*
 * Tests Dossier_Programme_Pour, which picks the folder where the program keeps its data. It tries
 * a folder given with --dir first, then VANTREL_HOME, then the executable's folder when it is
 * writable and not an installed layout, and otherwise XDG_DATA_HOME/vantrel or
 * ~/.local/share/vantrel. Each environment variable is set through a Garde_Environnement, which
 * puts it back when the guard leaves scope. The tests also check that a per-user folder is created
 * private to its user, that an existing one keeps its mode, and what error text comes back when it
 * cannot be made.
 */
#include "Fichiers.h"
#include "Garde_Environnement.h"
#include "store/Dossier.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Adds the slash that every folder returned by Dossier_Programme_Pour ends with.
QString barre(const QString& d) {
    return d + QLatin1Char('/');
}

// Where the data of the programs in r/bin goes, and which folder must exist afterwards.
struct Cas {
    const char* nom;
    QString choisi;                  // --dir
    std::optional<QString> variable; // VANTREL_HOME
    std::optional<QString> xdg;      // XDG_DATA_HOME
    bool repere;                     // r/share/vantrel/installation exists
    QString executable;              // the executable's folder; empty: r/bin
    QString attendu;                 // the program folder
};

} // namespace

TEST(Dossier_Programme, Regle) {
    QTemporaryDir t;
    const QString r = t.path();
    const QString home = r + "/home";
    const QString bin = r + "/bin";
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(bin));
    // HOME points inside the temporary folder, so the ~/.local/share fallback is created there and
    // not in the real home.
    const Garde_Environnement g_home("HOME", home);

    const Cas cas[] = {
        {"given folder first", r + "/choisi", r + "/var", r + "/xdg", true, {}, r + "/choisi/"},
        {"given folder made absolute",
         "relatif",
         {},
         {},
         true,
         {},
         QDir::currentPath() + "/relatif/"},
        {"VANTREL_HOME before the executable", {}, r + "/var", {}, false, {}, r + "/var/"},
        {"VANTREL_HOME before an install", {}, r + "/var", r + "/xdg", true, {}, r + "/var/"},
        {"portable copy: writable, no marker", {}, {}, r + "/xdg", false, {}, barre(bin)},
        {"installed layout, even writable", {}, {}, r + "/xdg", true, {}, r + "/xdg/vantrel/"},
        {"folder not writable", {}, {}, r + "/xdg", false, r + "/absent", r + "/xdg/vantrel/"},
        {"XDG_DATA_HOME unset", {}, {}, std::nullopt, true, {}, home + "/.local/share/vantrel/"},
        {"XDG_DATA_HOME empty", {}, {}, QString(), true, {}, home + "/.local/share/vantrel/"},
        {"XDG_DATA_HOME relative is ignored",
         {},
         {},
         "rel",
         true,
         {},
         home + "/.local/share/vantrel/"},
    };
    // Each case starts clean. The install marker, the XDG folder and HOME are removed and HOME is
    // made again, so a folder left by an earlier case cannot make a later one pass.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(r + "/share").removeRecursively();
        QDir(r + "/xdg").removeRecursively();
        QDir(home).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home));
        if (c.repere) {
            ASSERT_TRUE(QDir().mkpath(r + "/share/vantrel"));
            // Builds what the Cas comment calls an installed layout: share/vantrel beside bin,
            // plus the marker file named by Repere_Installation, resolved from bin.
            Ecrit_Fichier(QDir(bin).filePath(QLatin1String(Repere_Installation)), "x");
        }
        const Garde_Environnement g_var("VANTREL_HOME", c.variable);
        const Garde_Environnement g_xdg("XDG_DATA_HOME", c.xdg);
        // Preset to a non-empty value so the test proves the call clears the error on success.
        QString erreur = "not cleared";
        const QString d =
            Dossier_Programme_Pour(c.choisi, c.executable.isEmpty() ? bin : c.executable, &erreur);
        EXPECT_EQ(d, c.attendu);
        EXPECT_EQ(erreur, QString());
        // Only the per-user folder is made, private to its user; a given folder is left as is.
        const bool utilisateur = c.attendu.endsWith("/vantrel/");
        // bin exists already. A folder given with --dir, through VANTREL_HOME or made absolute
        // must not be created by the call.
        EXPECT_EQ(QFileInfo(d).isDir(), utilisateur || c.attendu == barre(bin));
        if (utilisateur) {
            // Masking with 0x7777 keeps only the permission bits. The new folder must carry the
            // owner and user bits and nothing for group or others.
            EXPECT_EQ(QFileInfo(d).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadUser |
                                                               QFile::WriteUser | QFile::ExeUser);
        }
    }
}

// An existing folder keeps its own mode; a second start finds it again.
TEST(Dossier_Programme, Dossier_Existant) {
    QTemporaryDir t;
    const QString xdg = t.path() + "/xdg";
    ASSERT_TRUE(QDir().mkpath(xdg + "/vantrel"));
    // Group bits are set by hand. The call must leave an existing folder's mode as it is rather
    // than narrow it to the owner.
    ASSERT_TRUE(QFile::setPermissions(xdg + "/vantrel", QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadGroup |
                                                            QFile::ExeGroup));
    const Garde_Environnement g_var("VANTREL_HOME", std::nullopt);
    const Garde_Environnement g_xdg("XDG_DATA_HOME", xdg);
    QString erreur;
    // r/absent does not exist, so the executable's folder cannot serve and the XDG folder is
    // chosen.
    EXPECT_EQ(Dossier_Programme_Pour({}, t.path() + "/absent", &erreur), xdg + "/vantrel/");
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_TRUE(QFileInfo(xdg + "/vantrel").permissions() & QFile::ReadGroup);
}

// A per-user folder that cannot be made says which and why, and the caller stops.
TEST(Dossier_Programme, Creation_Impossible) {
    QTemporaryDir t;
    const QString r = t.path();
    ASSERT_TRUE(QDir().mkpath(r + "/xdg"));
    // Two ways to block creation: a file at the exact path of the program folder, and a file where
    // XDG_DATA_HOME itself should be a folder.
    Ecrit_Fichier(r + "/xdg/vantrel", "a file where the folder goes");
    Ecrit_Fichier(r + "/fichier", "a file where XDG_DATA_HOME goes");
    const Garde_Environnement g_var("VANTREL_HOME", std::nullopt);
    for (const QString& xdg : {r + "/xdg", r + "/fichier"}) {
        SCOPED_TRACE(xdg.toStdString());
        const Garde_Environnement g_xdg("XDG_DATA_HOME", xdg);
        QString erreur;
        // The path is still returned. Only the error string tells the caller to stop.
        EXPECT_EQ(Dossier_Programme_Pour({}, r + "/absent", &erreur), xdg + "/vantrel/");
        // The message names the folder without its trailing slash, then a colon, then the system's
        // reason.
        const QString debut = "cannot create the program folder " + xdg + "/vantrel: ";
        EXPECT_TRUE(erreur.startsWith(debut)) << erreur.toStdString();
        EXPECT_GT(erreur.size(), debut.size()) << "the system's reason";
    }
}
