#include "Export.h"
#include "Recherche.h"
#include "Texte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

QByteArray Exporte_Texte(const TableauAnsiString& h, const Filtre_Export& f, Format_Export x,
                         Bilan_Export* b = nullptr) {
    QByteArray o;
    const Bilan_Export r = Exporte(h, f, x, [&o](QByteArrayView v) { o += v; });
    if (b)
        *b = r;
    return o;
}

struct Historique_Export : Recherche {
    Historique_Export() {
        Ajoute({"01/03/2026", "3", "mot, \"cité\"", "site.fr", "http://g/q", "1200",
                "http://site.fr/a,b", "5"});
        Ajoute({"02/03/2026", "1100", "zèbre", "site.fr", "http://g/q2", "", "", ""});
        Ajoute({"02/03/2026", "14", "[Total_position]", "site.fr"});
        Ajoute({"02/03/2026", "7", "autre", "autre.fr", "", "0012", "http://autre.fr/", "-1"});
        Ajoute({"31/02/2026", "2", "mauvaise date", "site.fr"});
        Ajoute({"03/03/2026", "9", "a\"b", "site.fr"});
        for (int i = 0; i < Nombre(); ++i)
            for (int c = 0; c < Colonnes; ++c)
                Ecrit(Vers_Ansi(QString::fromUtf8(Lit(i, c))), i, c); // written here in UTF-8
    }
};

TEST(Export, Csv) {
    Historique_Export h;
    Filtre_Export f;
    f.sites = {"site.fr"};
    Bilan_Export b;
    const QByteArray o = Exporte_Texte(h, f, Format_Export::Csv, &b);
    EXPECT_EQ(o, QByteArray("date,site,keyword,position,url,results,visits,aggregate\r\n"
                            "2026-03-01,site.fr,\"mot, \"\"cité\"\"\",3,\"http://site.fr/a,b\","
                            "1200,5,false\r\n"
                            "2026-03-02,site.fr,zèbre,1100,,,,false\r\n"
                            "2026-03-02,site.fr,[Total_position],14,,,,true\r\n"
                            "2026-03-03,site.fr,\"a\"\"b\",9,,,,false\r\n"));
    EXPECT_EQ(b.lignes, 4);
    EXPECT_EQ(b.dates_illisibles, 1);
}

TEST(Export, JsonEtBornes) {
    Historique_Export h;
    Filtre_Export f;
    f.tous = true;
    f.debut = QDate(2026, 3, 2);
    f.fin = QDate(2026, 3, 2);
    const QByteArray o = Exporte_Texte(h, f, Format_Export::Json);
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(o, &e);
    ASSERT_EQ(e.error, QJsonParseError::NoError) << o.toStdString();
    const QJsonArray a = d.array();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].toObject(), QJsonObject({{"date", "2026-03-02"},
                                            {"site", "site.fr"},
                                            {"keyword", QString::fromUtf8("zèbre")},
                                            {"position", 1100},
                                            {"url", ""},
                                            {"results", QJsonValue::Null},
                                            {"visits", QJsonValue::Null},
                                            {"aggregate", false}}));
    EXPECT_TRUE(a[1].toObject()["aggregate"].toBool());
    EXPECT_EQ(a[2].toObject()["site"].toString(), "autre.fr");
    EXPECT_EQ(a[2].toObject()["results"].toInt(), 12);
    EXPECT_EQ(a[2].toObject()["visits"].toInt(), -1);

    f.debut = QDate(2027, 1, 1);
    f.fin = QDate();
    EXPECT_EQ(Exporte_Texte(h, f, Format_Export::Json), QByteArray("[]\n"));
    f.debut = QDate();
    f.fin = QDate();
    f.tous = false;
    f.sites = {"autre.fr"};
    EXPECT_EQ(Exporte_Texte(h, f, Format_Export::Csv).count('\n'), 2);
}

TEST(Export, ChaineJson) {
    QByteArray o;
    Chaine_Json(o, "a\"b\\c\x01\t");
    EXPECT_EQ(o, QByteArray("\"a\\\"b\\\\c\\u0001\\u0009\""));
}

} // namespace
