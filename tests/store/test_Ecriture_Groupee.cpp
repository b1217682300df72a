/*
 * Tests Ecriture_Groupee, which replaces several files as one group. Ouvre starts a replacement
 * for each target and Ecrit fills it. Only Valide puts the new contents in place. A refused
 * target, a group dropped without Valide, or a full disk leaves every file with its old content
 * and no temporary behind. A linked target is written through its link, a replaced file keeps its
 * mode, and temporaries left by a process that ended are removed at the next write.
 * TableauAnsiString::Sauve is checked for the same behaviour on a full disk.
 */
#include "Fichiers.h"
#include "store/Ecriture_Groupee.h"
#include "store/Erreurs.h"
#include "store/TableauAnsiString.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

QStringList Fichiers(const QString& dossier) {
    // Hidden files are listed too, and sorted by name, so any leftover temporary shows up in the
    // exact list comparisons.
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(Ecriture_Groupee, Files_are_replaced_only_once_all_were_written_and_keep_their_mode) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.csv"), b = dir.filePath("b.csv");
    Ecrit_Fichier(a, "old a");
    Ecrit_Fichier(b, "old b");
    // An unusual mode, so keeping it after the replacement is visible.
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto mode = QFile::permissions(a);
    {
        Ecriture_Groupee g;
        g.Ouvre(a).Ecrit("new a");
        EXPECT_EQ(Lit_Fichier(a), "old a") << "nothing replaced before Valide";
        g.Ouvre(b).Ecrit("new b");
        g.Valide();
    }
    EXPECT_EQ(Lit_Fichier(a), "new a");
    EXPECT_EQ(Lit_Fichier(b), "new b");
    EXPECT_EQ(QFile::permissions(a), mode);
    // Only the two targets remain: no temporary outlives Valide.
    EXPECT_EQ(Fichiers(dir.path()), (QStringList{"a.csv", "b.csv"}));
}

TEST(Ecriture_Groupee, A_linked_file_is_written_where_the_link_points) {
    QTemporaryDir dir;
    const QString vrai = dir.filePath("ailleurs.csv"), lien = dir.filePath("positions.csv");
    Ecrit_Fichier(vrai, "old");
    ASSERT_TRUE(QFile::link(vrai, lien));
    Ecriture_Groupee g;
    g.Ouvre(lien).Ecrit("new");
    g.Valide();
    // The link must stay a link while the file it points to gets the new content.
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(Lit_Fichier(vrai), "new");
}

TEST(Ecriture_Groupee, A_target_refused_midway_or_a_group_dropped_replaces_nothing) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.csv"), ro = dir.filePath("ro.csv");
    Ecrit_Fichier(a, "old a");
    Ecrit_Fichier(ro, "old ro");
    // Owner read only, so Ouvre must refuse this target before anything is replaced.
    QFile::setPermissions(ro, QFile::ReadOwner);
    try {
        Ecriture_Groupee g;
        g.Ouvre(a).Ecrit("new a");
        // Ouvre throws here. Unwinding the group must drop the temporary already written for
        // a.csv.
        g.Ouvre(ro);
        ADD_FAILURE() << "a read-only file was opened for replacement";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.Fichier, ro);
    }
    {
        // A group destroyed without Valide discards what it wrote.
        Ecriture_Groupee g;
        g.Ouvre(a).Ecrit("never committed");
    }
    EXPECT_EQ(Lit_Fichier(a), "old a");
    EXPECT_EQ(Lit_Fichier(ro), "old ro");
    EXPECT_EQ(Fichiers(dir.path()), (QStringList{"a.csv", "ro.csv"}));
}

TEST(Ecriture_Groupee, Temporaries_of_a_killed_writer_are_removed_at_the_next_write) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.csv");
    Ecrit_Fichier(a, "old a");
    // A pid that is free: a process that has ended.
    const pid_t fini = ::fork();
    if (fini == 0)
        ::_exit(0);
    ASSERT_GT(fini, 0);
    ::waitpid(fini, nullptr, 0);
    // Temporary names follow target.pid-sequence.tmp. One whose pid belongs to no live process is
    // stale.
    const QString mort = QStringLiteral("a.csv.%1-0.tmp").arg(fini);
    // A live writer's temporary, and files that only look alike, stay.
    const QString vivant = QStringLiteral("a.csv.%1-3.tmp").arg(::getpid());
    // Kept: the live writer's file, a name whose pid part is not a number, and a dead writer's
    // temporary for b.csv, since only a.csv is being written.
    for (const QString& n : {mort, vivant, QStringLiteral("a.csv.x-0.tmp"),
                             QStringLiteral("b.csv.%1-0.tmp").arg(fini)})
        Ecrit_Fichier(dir.filePath(n), "left");
    Ecriture_Groupee g;
    g.Ouvre(a).Ecrit("new a");
    g.Valide();
    const QStringList restent = Fichiers(dir.path());
    EXPECT_FALSE(restent.contains(mort)) << restent.join(' ').toStdString();
    EXPECT_TRUE(restent.contains(vivant));
    EXPECT_TRUE(restent.contains(QStringLiteral("a.csv.x-0.tmp")));
    // Four files: a.csv plus the three temporaries that must stay.
    EXPECT_EQ(restent.size(), 4) << restent.join(' ').toStdString();
    EXPECT_EQ(Lit_Fichier(a), "new a");
}

TEST(Ecriture_Groupee, A_full_disk_leaves_every_file_as_it_was) {
    // A 64 KiB tmpfs. The test is skipped where mounting is not allowed.
    Petit_Disque disque(64);
    if (!disque.Monte())
        GTEST_SKIP() << "mounting a small disk is not permitted here";
    const QString a = disque.chemin("a.csv"), b = disque.chemin("b.csv");
    Ecrit_Fichier(a, "old a");
    Ecrit_Fichier(b, "old b");
    try {
        Ecriture_Groupee g;
        g.Ouvre(a).Ecrit("new a");
        // 200 KiB cannot fit, so writing b fails with ENOSPC, and the error names b.
        g.Ouvre(b).Ecrit(QByteArray(200 * 1024, 'b'));
        g.Valide();
        ADD_FAILURE() << "200 KiB fit on a 64 KiB disk";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.Fichier, b);
        EXPECT_EQ(e.Message, qt_error_string(ENOSPC));
    }
    EXPECT_EQ(Lit_Fichier(a), "old a");
    EXPECT_EQ(Lit_Fichier(b), "old b");
    EXPECT_EQ(Fichiers(disque.chemin()), (QStringList{"a.csv", "b.csv"}));

    // The same through a table's own save: the file and the rows in memory are kept.
    TableauAnsiString t;
    t.Charge(a);
    for (int i = 0; i < 5000; ++i)
        t.Ajoute(Ligne{"row " + QByteArray::number(i), "some text to fill the disk"});
    EXPECT_THROW(t.Sauve(), ErreurFichier);
    EXPECT_EQ(Lit_Fichier(a), "old a");
    // 5001 is the one row loaded from "old a" plus the 5000 added, all still in memory after the
    // failed save.
    EXPECT_EQ(t.Nombre(), 5001);
    EXPECT_EQ(Fichiers(disque.chemin()), (QStringList{"a.csv", "b.csv"}));
}
