// The update cycle against the stand-in: check, download, verification, the update copy's
// installation and the clean-up, in a temporary program folder whose program files are small
// shell scripts that record how they were started.
#include "Garde_Hotes.h"
#include "Standin_Update.h"
#include "i18n/Langues.h"
#include "platform/Pompe.h"
#include "update/Adresses_Maj.h"
#include "update/C_MiseAJour.h"
#include "update/Ping_Stat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Appends "<its own path>|<argument count>|<working folder>" to "lances.txt" of its folder.
QByteArray Script(const QByteArray& marque) {
    // The marker line makes each script's bytes distinct, so comparisons with Lit tell the old
    // program from the new. $# records the argument count and $(pwd) the working folder.
    return "#!/bin/sh\n# " + marque +
           "\nd=$(dirname \"$0\")\necho \"$0|$#|$(pwd)\" >> \"$d/lances.txt\"\n";
}

// Each test gets its own temporary program folder. dossier always ends with a slash so that names
// are simply appended to it.
class MiseAJour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        dossier = dir_.path() + QLatin1Char('/');
    }

    // Parent folders are created first so that nested names such as lang/francais.csv work.
    // executable defaults to true because most files written here are scripts the update may
    // start.
    void Ecrit(const QString& nom, const QByteArray& octets, bool executable = true) {
        QDir().mkpath(QFileInfo(dossier + nom).absolutePath());
        QFile f(dossier + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    // An absent or unreadable file reads as empty, which lets tests compare bytes without a
    // separate existence check.
    QByteArray Lit(const QString& nom) const {
        QFile f(dossier + nom);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Existe(const QString& nom) const { return QFile::exists(dossier + nom); }
    // Hidden files are included so the exact-list checks see every file, and the names are sorted
    // so they compare equal to literal lists.
    QStringList Fichiers() const {
        return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The scripts started, once one has written its line (5 s at most).
    QByteArray Lances(bool attendre = true) const {
        // The shell creates the file before it writes the line: wait for the line's end.
        if (attendre)
            Pompe::Attend([this] { return Lit(QStringLiteral("lances.txt")).endsWith('\n'); },
                          5000);
        return Lit(QStringLiteral("lances.txt"));
    }

    // The program running as fichier in the folder, its server the stand-in (through
    // "hosts.csv"), every hook recorded.
    std::unique_ptr<C_MiseAJour> Demarre(const QString& fichier) {
        // hosts.csv routes the program's update addresses to the Standin. The Garde_Hotes g spans
        // the construction because construction already contacts the server: dernier_build is read
        // right after Demarre, with no Etape.
        Ecrit_Hosts_Maj(dossier, s);
        Garde_Hotes g(dossier);
        auto m = std::make_unique<C_MiseAJour>(
            C_MiseAJour::Parametres_Integres(dossier + fichier, dossier));
        m->pause_ms = 0;
        // The hooks only count or record, so tests can check that the program would have ended,
        // opened a page or closed its sound without any of it happening.
        m->Termine = [this] { ++termine; };
        m->Ouvre_Page = [this](const QByteArray& a) { pages << a; };
        m->Ferme_Son = [this] { ++sons_fermes; };
        return m;
    }
    // The guard is set again for the step, since Demarre's guard ended with that call and Etape is
    // where downloads happen.
    Resultat_MiseAJour Etape(C_MiseAJour& m, const QString& langue = QStringLiteral("francais")) {
        Garde_Hotes g(dossier);
        return m.Etape(langue);
    }

    // Only the request paths are kept, in the order the Standin recorded them.
    std::vector<QByteArray> Chemins() const {
        std::vector<QByteArray> v;
        for (const auto& r : s.requetes())
            v.push_back(r.chemin);
        return v;
    }

    QTemporaryDir dir_;
    QString dossier;
    Standin s;
    int termine = 0;
    int sons_fermes = 0;
    QByteArrayList pages;
};

bool cle_de_developpement() {
    // Tests whose served update must verify run only when the built-in public key equals the
    // development pair of Paire_Ed25519.
    return Cle_Publique_Maj() == Paire_Ed25519::Developpement().publique;
}

// Lit_Build takes a plain decimal, trimmed of surrounding whitespace, with '-' allowed. A leading
// '+', hex, an inner space, trailing text, markup or a value past int range each give 62, as does
// an empty body.
TEST(Build, VersionFileBodies) {
    struct Cas {
        QByteArray corps;
        int build;
    } cas[] = {{"74", 74},
               {"75", 75},
               {"75\r\n", 75},
               {" 80 ", 80},
               {"-1", -1},
               {"abc", 62},
               {"", 62},
               {"7 5", 62},
               {"75abc", 62},
               {"0x4B", 62},
               {"+75", 62},
               {"99999999999", 62},
               {"<html>75</html>", 62}};
    for (const Cas& c : cas)
        EXPECT_EQ(Lit_Build(c.corps), c.build) << c.corps.constData();
}

// Names are matched exactly and by case: "Vantrel_update" counts as an update name, but
// "VANTREL_UPDATE" and "Temp" do not.
TEST(Build, UpdateNamesAreComparedExactly) {
    for (const char* n : {"vantrel_update", "Vantrel_update", "Vantrel update", "temp"})
        EXPECT_TRUE(Nom_De_Mise_A_Jour(QString::fromLatin1(n))) << n;
    for (const char* n : {"vantrel", "Vantrel", "VANTREL_UPDATE", "temp.exe", "Temp", "stat", ""})
        EXPECT_FALSE(Nom_De_Mise_A_Jour(QString::fromLatin1(n))) << n;
}

TEST_F(MiseAJour, NoDownloadWhenNotNewerOrUnreadableOrUnreachable) {
    struct Cas {
        const char* nom;
        QByteArray version;
        int statut;
        bool joignable;
        int dernier;
    } cas[] = {
        {"same build", "74", 200, true, 74},
        {"older build", "12", 200, true, 12},
        {"not a number", "abc", 200, true, 62},
        {"no version file", "<html>Not found</html>", 404, true, 62},
        {"server unreachable", "75", 200, false, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // hosts.csv is removed so that Demarre writes it again for this case.
        QFile::remove(dossier + "hosts.csv");
        Ecrit("vantrel", Script("ancien"));
        Ecrit("Vantrel update", "reste");
        Publication p;
        p.version = c.version;
        p.statut_version = c.statut;
        Sert_Mise_A_Jour(s, p);
        // Clearing the recorded requests makes the path check at the end cover this case only,
        // since the loop reuses the same Standin.
        s.vide_requetes();
        std::unique_ptr<C_MiseAJour> m = Demarre("vantrel");
        // For the unreachable case, the program is built again in the same folder with its root
        // and version addresses on Standin::Port_Ferme. dernier_build then stays 0 and joignable
        // is false.
        if (!c.joignable) {
            Garde_Hotes g(dossier);
            // The same folder, its server now a port where nothing listens.
            m = std::make_unique<C_MiseAJour>([&] {
                auto prm = C_MiseAJour::Parametres_Integres(dossier + "vantrel", dossier);
                prm.adresse_racine =
                    "http://127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "/";
                prm.adresse_version = prm.adresse_racine + "stat/v3/version.txt";
                return prm;
            }());
            m->pause_ms = 0;
            m->Termine = [this] { ++termine; };
        }
        // In every case the program counts as up to date, with mode Aucun and no announcement, and
        // Etape does nothing.
        EXPECT_EQ(m->joignable, c.joignable);
        EXPECT_EQ(m->dernier_build, c.dernier);
        EXPECT_TRUE(m->a_jour);
        EXPECT_EQ(m->mode, Mode_MiseAJour::Aucun);
        EXPECT_FALSE(m->annonce);
        EXPECT_EQ(Etape(*m), Resultat_MiseAJour::Rien);
        EXPECT_EQ(termine, 0);
        EXPECT_FALSE(Existe("vantrel_update"));
        EXPECT_FALSE(Existe("Vantrel update")) << "the program cleans up in every case";
        EXPECT_EQ(Lit("vantrel"), Script("ancien"));
        // Only the root and the version file were requested, never the program or its signature.
        for (const QByteArray& c : Chemins())
            EXPECT_TRUE(c == "/" || c == "/stat/v3/version.txt") << c.constData();
    }
}

TEST_F(MiseAJour, NewerBuildIsDownloadedVerifiedStartedAndTheProgramEnds) {
    if (!cle_de_developpement())
        GTEST_SKIP() << "built with another update key";
    Ecrit("vantrel", Script("ancien"));
    Ecrit("Vantrel_update", "reste d'une ancienne mise à jour");
    Publication p;
    // A trailing newline is accepted, so build 75 against the running 74 selects Telechargement.
    p.version = "75\n";
    p.programme = Script("nouveau");
    Sert_Mise_A_Jour(s, p);
    auto m = Demarre("vantrel");
    EXPECT_EQ(m->dernier_build, 75);
    EXPECT_FALSE(m->a_jour);
    ASSERT_EQ(m->mode, Mode_MiseAJour::Telechargement);
    // One Etape downloads, verifies and starts vantrel_update, then calls Termine and Ferme_Son
    // once each.
    EXPECT_EQ(Etape(*m), Resultat_MiseAJour::Lance);
    EXPECT_EQ(termine, 1);
    EXPECT_EQ(sons_fermes, 1);
    EXPECT_EQ(Lit("vantrel_update"), Script("nouveau"));
    EXPECT_TRUE(QFileInfo(dossier + "vantrel_update").isExecutable());
    EXPECT_EQ(Lances(), (dossier + "vantrel_update|0|" + dir_.path() + "\n").toUtf8())
        << "started by its path, without arguments, in the program folder";
    EXPECT_EQ(Fichiers(), QStringList({"hosts.csv", "lances.txt", "vantrel", "vantrel_update"}))
        << "no partial download, the old update copy removed";

    // Every request to the update server carries the build and the program's identity.
    const auto v = s.requetes();
    ASSERT_EQ(Chemins(), (std::vector<QByteArray>{"/", "/stat/v3/version.txt", "/stat/v3/vantrel",
                                                  "/stat/v3/vantrel.sig"}));
    // The first request, to the root, is a HEAD. Each later one is a GET carrying the running
    // build as "version" and a "win" value of 256 upper-case hex digits, that is 128 bytes, ending
    // in 00.
    EXPECT_EQ(v[0].methode, "HEAD");
    for (std::size_t i = 1; i < v.size(); ++i) {
        EXPECT_EQ(v[i].methode, "GET");
        EXPECT_EQ(v[i].entete("version"), "74");
        const QByteArray win = v[i].entete("win");
        EXPECT_EQ(win.size(), 256);
        EXPECT_EQ(win, win.toUpper());
        EXPECT_TRUE(std::all_of(win.begin(), win.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        })) << win.constData();
        EXPECT_TRUE(win.endsWith("00")) << "its last byte is zero";
    }
}

TEST_F(MiseAJour, DownloadThatDoesNotVerifyIsDeletedAndStartUpGoesOn) {
    if (!cle_de_developpement())
        GTEST_SKIP() << "built with another update key";
    struct Cas {
        const char* nom;
        Forme_Signature signature;
        bool programme_absent;
        bool accepte;
    } cas[] = {
        {"signature in hex", Forme_Signature::Hex, false, true},
        {"signature by another key", Forme_Signature::Mauvaise, false, false},
        {"no signature", Forme_Signature::Absente, false, false},
        {"truncated signature", Forme_Signature::Tronquee, false, false},
        {"signature of other bytes", Forme_Signature::Autre_Fichier, false, false},
        {"no program file", Forme_Signature::Bonne, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from an empty folder with termine reset, since the loop reuses the
        // fixture.
        for (const QString& f : Fichiers())
            QFile::remove(dossier + f);
        termine = 0;
        Ecrit("vantrel", Script("ancien"));
        Publication p;
        p.version = "75";
        p.programme = Script("nouveau");
        p.signature = c.signature;
        p.programme_absent = c.programme_absent;
        Sert_Mise_A_Jour(s, p);
        auto m = Demarre("vantrel");
        ASSERT_EQ(m->mode, Mode_MiseAJour::Telechargement);
        m->Lance = [](const QString&) { return true; }; // nothing runs here
        const Resultat_MiseAJour r = Etape(*m);
        EXPECT_EQ(r, c.accepte ? Resultat_MiseAJour::Lance : Resultat_MiseAJour::Refuse);
        EXPECT_EQ(termine, c.accepte ? 1 : 0);
        // The update copy exists only when the download is accepted. A refusal leaves exactly
        // hosts.csv and vantrel, with the download deleted.
        EXPECT_EQ(Existe("vantrel_update"), c.accepte);
        if (!c.accepte) {
            EXPECT_EQ(m->mode, Mode_MiseAJour::Aucun) << "start-up goes on as if up to date";
            EXPECT_EQ(Fichiers(), QStringList({"hosts.csv", "vantrel"}));
        }
        EXPECT_EQ(Lit("vantrel"), Script("ancien"));
    }
}

TEST_F(MiseAJour, UpdateCopyBacksUpLanguagesReplacesTheProgramAndStartsIt) {
    // Started as "temp" (a name of earlier builds) in the program folder.
    Ecrit("temp", Script("nouveau"));
    Ecrit("vantrel", Script("ancien"));
    Ecrit("stat", "programme d'autrefois");
    Ecrit("lang/francais.csv", "fr", false);
    Ecrit("lang/english.csv", "en", false);
    Ecrit("lang/english.old", "older", false);
    Sert_Mise_A_Jour(s, Publication{});
    auto m = Demarre("temp");
    EXPECT_EQ(m->mode, Mode_MiseAJour::Installation);
    EXPECT_EQ(Lit("lang/francais.old"), "fr");
    EXPECT_EQ(Lit("lang/english.old"), "en");
    EXPECT_FALSE(Existe("lang/francais.csv"));
    EXPECT_FALSE(Existe("lang/english.csv"));

    // Etape with "english" opens that language's announcement page once and replaces vantrel with
    // the new bytes. It also removes "stat" and starts vantrel without arguments in the program
    // folder.
    EXPECT_EQ(Etape(*m, QStringLiteral("english")), Resultat_MiseAJour::Lance);
    EXPECT_EQ(pages, QByteArrayList{Page_Annonce(QStringLiteral("english"))});
    EXPECT_EQ(Lit("vantrel"), Script("nouveau"));
    EXPECT_TRUE(QFileInfo(dossier + "vantrel").isExecutable());
    EXPECT_FALSE(Existe("stat"));
    EXPECT_TRUE(Existe("temp")) << "the program removes it at its next start";
    EXPECT_EQ(Lances(), (dossier + "vantrel|0|" + dir_.path() + "\n").toUtf8());
    EXPECT_EQ(termine, 1);
    EXPECT_EQ(sons_fermes, 1);

    // The program, started again under its own name, removes the update copy.
    auto suite = Demarre("vantrel");
    EXPECT_EQ(suite->mode, Mode_MiseAJour::Aucun);
    EXPECT_EQ(Etape(*suite), Resultat_MiseAJour::Rien);
    EXPECT_FALSE(Existe("temp"));
    EXPECT_EQ(Lit("lang/francais.old"), "fr") << "the backup is made once, by the update copy";
}

TEST_F(MiseAJour, AnnouncementPageFollowsTheLanguage) {
    // espanol has its own page and english differs from francais, while deutsch gets the same page
    // as francais.
    EXPECT_EQ(Page_Annonce(QStringLiteral("espanol")),
              QByteArray("https://www.foro-seo.example/vantrel-nueva-version/"));
    EXPECT_NE(Page_Annonce(QStringLiteral("english")), Page_Annonce(QStringLiteral("francais")));
    EXPECT_EQ(Page_Annonce(QStringLiteral("deutsch")), Page_Annonce(QStringLiteral("francais")));
}

TEST_F(MiseAJour, ProgramNotUpdatedByDownloadOnlyAnnouncesTheNewBuild) {
    struct Cas {
        const char* nom;
        const char* fichier; // the running file
        bool lecture_seule;  // the program file's owner may not write it
        bool installe;       // the install marker beside the folder
        bool nettoie;        // leftover update copies removed
    } cas[] = {
        {"renamed program", "Vantrel", false, false, false},
        {"other name", "vantrel2", false, false, false},
        {"read-only program file", "vantrel", true, false, false},
        {"installed program", "vantrel", false, true, false},
    };
    // Each case uses its own root with the program in bin/, so that an installation marker under
    // share/vantrel from one case never reaches another.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir racine;
        dossier = racine.path() + "/bin/";
        QDir().mkpath(dossier);
        if (c.installe) {
            QDir().mkpath(racine.path() + "/share/vantrel");
            QFile marque(racine.path() + "/share/vantrel/installation");
            ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
        }
        Ecrit(c.fichier, Script("ancien"));
        if (QString::fromLatin1(c.fichier) != "vantrel")
            Ecrit("vantrel", Script("ancien"));
        Ecrit("Vantrel update", "reste");
        // With ReadOwner and ExeOwner only, the owner may run the program file but not write it.
        if (c.lecture_seule)
            QFile::setPermissions(dossier + "vantrel",
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Publication p;
        p.version = "75";
        Sert_Mise_A_Jour(s, p);
        s.vide_requetes();
        auto m = Demarre(QString::fromLatin1(c.fichier));
        EXPECT_EQ(m->dernier_build, 75) << "it still checks";
        EXPECT_EQ(m->mode, Mode_MiseAJour::Aucun);
        // annonce is set instead of a download, and the leftover "Vantrel update" stays because
        // nothing is cleaned in these layouts.
        EXPECT_TRUE(m->annonce);
        EXPECT_EQ(Etape(*m), Resultat_MiseAJour::Rien);
        EXPECT_EQ(termine, 0);
        EXPECT_FALSE(Existe("vantrel_update"));
        EXPECT_TRUE(Existe("Vantrel update"));
        EXPECT_EQ(Lit("vantrel"), Script("ancien"));
        EXPECT_EQ(Chemins(), (std::vector<QByteArray>{"/", "/stat/v3/version.txt"}));
        QFile::setPermissions(dossier + "vantrel", QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
    }
}

TEST_F(MiseAJour, UpdateCopyInAnInstalledLayoutReplacesNothing) {
    // Even when started as vantrel_update, the copy does nothing beside an installation marker:
    // mode stays Aucun, vantrel is unchanged and no end is requested.
    QTemporaryDir racine;
    dossier = racine.path() + "/bin/";
    QDir().mkpath(racine.path() + "/share/vantrel");
    QFile marque(racine.path() + "/share/vantrel/installation");
    ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
    Ecrit("vantrel_update", Script("nouveau"));
    Ecrit("vantrel", Script("ancien"));
    Sert_Mise_A_Jour(s, Publication{});
    auto m = Demarre("vantrel_update");
    EXPECT_EQ(m->mode, Mode_MiseAJour::Aucun);
    EXPECT_EQ(Etape(*m), Resultat_MiseAJour::Rien);
    EXPECT_EQ(Lit("vantrel"), Script("ancien"));
    EXPECT_EQ(termine, 0);
}

TEST(Ping, QueryIsTheFeedAndFiveMarkersUnencoded) {
    // Adresse_Ping appends the feed, then each site after a ___tavelo marker, with no
    // percent-encoding. With fewer than five sites, bare markers fill the rest, so each case here
    // ends with five markers. Six sites keep only the first five, and the empty third leaves two
    // markers side by side. An empty base gives an empty address.
    const QString cinq = QStringLiteral("___tavelo").repeated(5);
    struct Cas {
        const char* nom;
        QByteArray base;
        QString flux;
        QStringList sites;
        QString attendu;
    } cas[] = {
        {"first run: no feed, no site",
         "http://s.test/stat/?",
         {},
         {},
         "http://s.test/stat/?" + cinq},
        {"feed kept as it is",
         "http://s.test/stat/?",
         "http://f.test/a b?x=1&y=é",
         {},
         "http://s.test/stat/?http://f.test/a b?x=1&y=é" + cinq},
        {"sites after their markers, five at most",
         "http://s.test/stat/?",
         "F",
         {"a.fr", "b.fr", "", "d.fr", "e.fr", "f.fr"},
         "http://s.test/stat/?F___taveloa.fr___tavelob.fr___tavelo___tavelod.fr___taveloe.fr"},
        {"turned off", "", "F", {}, ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Adresse_Ping(c.base, c.flux, c.sites), c.attendu) << c.nom;
}

TEST(Ping, BuiltInAddressGoesToTheStatisticsPage) {
    QString navigue;
    const bool fait = Ping_Usage("F", {}, [&](const QString& a) { navigue = a; });
    // The outcome depends on the build. With no built-in statistics address, Ping_Usage returns
    // false and navigates nowhere; otherwise it navigates to an address ending in the feed and
    // five markers.
    if (Adresse_Stat().isEmpty()) {
        EXPECT_FALSE(fait);
        EXPECT_TRUE(navigue.isEmpty());
    } else {
        EXPECT_TRUE(fait);
        EXPECT_TRUE(navigue.endsWith("/stat/?F" + QStringLiteral("___tavelo").repeated(5)))
            << navigue.toStdString();
    }
}

} // namespace
