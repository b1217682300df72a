// A feed cut into items, their fields and titles, their dates and ages, the feed's charset.
#include "Garde_TZ.h"
#include "Standin_Flux.h"
#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "news/Flux.h"
#include "store/Texte.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Decoupe_Items caps the cut at ten items: 25 items in the feed give 10 and 3 give 3. An empty
// body, a page with no item tag and a channel with no items all give an empty list.
TEST(Decoupe_Items, AtMostTenItemsAndNoneWithoutAnItem) {
    const QDateTime t = QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(Decoupe_Items(Corps_Rss("c", Items_Numerotes(25, t))).size(), 10u);
    EXPECT_EQ(Decoupe_Items(Corps_Rss("c", Items_Numerotes(3, t))).size(), 3u);
    EXPECT_TRUE(Decoupe_Items("").empty());
    EXPECT_TRUE(Decoupe_Items("<html><body>Not found</body></html>").empty());
    EXPECT_TRUE(Decoupe_Items(Corps_Rss("c", {})).empty());

    // Items_Rss keeps the same ten-item cap and keeps the first ten in feed order, so the last one
    // kept is the tenth item written, numbered 9.
    const std::vector<Item_Rss> items = Items_Rss(Corps_Rss("c", Items_Numerotes(25, t)));
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].Titre, "Nouvelle 0");
    EXPECT_EQ(items[9].Lien, "http://nouvelles.test/9");
}

TEST(Decoupe_Items, RoundsAsWritten) {
    struct Cas {
        const char* nom;
        QByteArray texte;
        std::vector<QByteArray> items;
    };
    // Each piece starts just after "<item", so the rest of the opening tag stays in it, and ends
    // at the next "</item". In the third case the second item has no end, so it runs to the third
    // item's end and becomes ">b<item>c". A piece with no end at all repeats the previous piece,
    // or is empty when it is the first.
    const std::vector<Cas> cas = {
        {"text before the first item is dropped", "<title>Canal</title><item>a</item>", {">a"}},
        {"an opening tag with attributes",
         "<item rdf:about=\"x\">a</item>",
         {" rdf:about=\"x\">a"}},
        {"an item without its end runs into the next one",
         "<item>a</item><item>b<item>c</item>",
         {">a", ">b<item>c"}},
        {"a first item without its end is empty", "<item><title>t</title>", {""}},
        {"a missing end repeats the previous item", "<item>a</item>tail<item>b", {">a", ">a"}},
        {"<items> counts as an item", "<items><item>a</item></items>", {"s><item>a"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Decoupe_Items(c.texte), c.items);
    }
}

// Champ_Item returns the raw bytes between the first opening tag and the first closing tag after
// it, with only CR, LF and tab removed. Entities, markup and CDATA come back untouched for the
// caller to handle.
TEST(Champ_Item, BetweenTheTagsWithoutLineBreaksOrTabs) {
    struct Cas {
        const char* nom;
        QByteArray item, attendu;
    };
    const std::vector<Cas> cas = {
        {"plain", "<title>News</title>", "News"},
        {"breaks and tabs removed", "<title>\r\n\tTwo\r\n\tlines\n</title>", "Twolines"},
        {"entities kept", "<title>A &amp; B &lt;b&gt;</title>", "A &amp; B &lt;b&gt;"},
        {"markup kept", "<title>a <b>bold</b> title</title>", "a <b>bold</b> title"},
        {"CDATA kept", "<title><![CDATA[x]]></title>", "<![CDATA[x]]>"},
        {"no opening tag", "<link>x</link>", ""},
        {"no closing tag", "<title>x", ""},
        {"closing tag before the opening one", "</title>x<title>y", ""},
        {"first occurrence", "<title>a</title><title>b</title>", "a"},
    };
    // The closing tag must come after the opening tag: in "</title>x<title>y" the only closing tag
    // is earlier, so the result is empty.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Champ_Item(c.item, "<title>", "</title>"), c.attendu);
    }
}

// Nettoie_Titre removes the first '[' and the first ']' whatever their order, so "a]b[c" gives
// "abc". A lone bracket is still removed, and later brackets stay, as in "[[x]]" giving "[x]".
TEST(Nettoie_Titre, FirstOpeningThenFirstClosingBracket) {
    EXPECT_EQ(Nettoie_Titre("[Forum] News"), "Forum News");
    EXPECT_EQ(Nettoie_Titre("[a] [b] c"), "a [b] c");
    EXPECT_EQ(Nettoie_Titre("a]b[c"), "abc");
    EXPECT_EQ(Nettoie_Titre("[[x]]"), "[x]");
    EXPECT_EQ(Nettoie_Titre("no bracket"), "no bracket");
    EXPECT_EQ(Nettoie_Titre("only ]"), "only ");
}

// Each form is the same instant in UTC. The day name is optional, the month ignores letter case
// and may be written in full, and a two-digit year is read as 2003. Zones may be names or offsets
// with or without a colon, so 06:00:07 +0200 less two hours and 00:00:07 EDT plus four hours both
// give 04:00:07.
TEST(Date_Rfc822, ReadsTheUsualForms) {
    const QDateTime attendu(QDate(2003, 6, 10), QTime(4, 0, 7), Qt::UTC);
    for (const char* t : {"Tue, 10 Jun 2003 04:00:07 GMT", "Tue, 10 Jun 2003 04:00:07 +0000",
                          "10 Jun 2003 04:00:07", "Tue, 10 Jun 2003 06:00:07 +0200",
                          "Tue, 10 Jun 2003 00:00:07 EDT", "  Tue,  10  jun 2003 04:00:07  UT ",
                          "Tue, 10 June 2003 04:00:07 Z", "Tue, 10 Jun 03 04:00:07 GMT",
                          "Tue, 10 Jun 2003 01:30:07 -02:30"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Date_Rfc822(t), attendu);
    }
    // Seconds may be left out and then count as zero.
    EXPECT_EQ(Date_Rfc822("Tue, 10 Jun 2003 04:00 GMT"),
              QDateTime(QDate(2003, 6, 10), QTime(4, 0), Qt::UTC));
    // Any of these gives an invalid QDateTime: the ISO 8601 form, 31 February, an unknown month,
    // hour 25, a two-digit offset, or a date with no time.
    for (const char* t : {"", "yesterday", "2003-06-10T04:00:07Z", "Tue, 31 Feb 2003 04:00:07 GMT",
                          "Tue, 10 Foo 2003 04:00:07 GMT", "Tue, 10 Jun 2003 25:00:07 GMT",
                          "Tue, 10 Jun 2003 04:00:07 +99", "Tue, 10 Jun 2003"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Date_Rfc822(t).isValid());
    }
}

// The ages of a list of items published the given minutes before now (-1: no date).
std::vector<QString> ages(const std::vector<int>& minutes, Table_Integree langue,
                          const QDateTime& maintenant) {
    // The built-in table supplies the texts that Texte_Age looks up by key, so the expected
    // strings are exactly those of the chosen language, spacing included.
    C_Langue table;
    table.Charge_Texte(Contenu_Table(langue));
    const auto lookup = [&table](const QString& k) { return table.LookupText(k); };
    // One Calcul_Ages serves the whole list, because each item's age is checked against the item
    // before it.
    Calcul_Ages calcul;
    std::vector<QString> out;
    for (int m : minutes) {
        // Dates are written in UTC through Date_Rss, m minutes before now. A negative m gives a
        // string Date_Rss could not have produced.
        const QByteArray date =
            m < 0 ? QByteArray("not a date") : Date_Rss(maintenant.toUTC().addSecs(-60LL * m));
        out.push_back(Texte_Age(calcul.Age(date, maintenant), lookup));
    }
    return out;
}

// An age under 60 minutes is shown in minutes and anything longer in whole hours, rounded down. So
// 90 minutes shows 1 hour and 179 minutes shows 2 hours. French uses the singular for 0 and 1.
TEST(Age, HoursOrMinutesInTheInterfaceLanguage) {
    // The local zone is set to Paris, so the local "now" of 12:30 has a known UTC offset.
    const Garde_TZ paris("Europe/Paris");
    const QDateTime maintenant(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime);
    EXPECT_EQ(ages({90}, Table_Integree::Francais, maintenant),
              std::vector<QString>{"il y a 1 heure"});
    EXPECT_EQ(ages({5}, Table_Integree::Francais, maintenant),
              std::vector<QString>{"il y a 5 minutes"});
    EXPECT_EQ(ages({90}, Table_Integree::Anglais, maintenant), std::vector<QString>{"  1 hour"});
    EXPECT_EQ(ages({5}, Table_Integree::Anglais, maintenant), std::vector<QString>{"  5 minuts"});
    EXPECT_EQ(ages({1}, Table_Integree::Francais, maintenant),
              std::vector<QString>{"il y a 1 minute"});
    EXPECT_EQ(ages({0}, Table_Integree::Francais, maintenant),
              std::vector<QString>{"il y a 0 minute"});
    EXPECT_EQ(ages({179}, Table_Integree::Francais, maintenant),
              std::vector<QString>{"il y a 2 heures"});
    EXPECT_EQ(ages({60 * 50}, Table_Integree::Espagnol, maintenant),
              std::vector<QString>{"  50 hours"});
}

TEST(Age, AnItemNewerThanThePreviousOneCountsOneMoreDay) {
    const Garde_TZ paris("Europe/Paris");
    const QDateTime maintenant(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime);
    // 3 h, then 30 min (newer: +24 h), then 26 h 30 (older than 24 h 30: kept), then 2 h 30
    // (newer than 26 h: +24 h), then 26 h 30 again (equal: kept).
    EXPECT_EQ(
        ages({180, 30, 26 * 60 + 30, 150, 26 * 60 + 30}, Table_Integree::Francais, maintenant),
        (std::vector<QString>{"il y a 3 heures", "il y a 24 heures", "il y a 26 heures",
                              "il y a 26 heures", "il y a 26 heures"}));
    // Minutes count against the previous hours: 59 min after an item of 1 h is 24 h.
    EXPECT_EQ(ages({60, 59}, Table_Integree::Francais, maintenant),
              (std::vector<QString>{"il y a 1 heure", "il y a 24 heures"}));
}

// The 3-minute item follows a 5-minute one, with an unreadable date between them. It still shows 3
// minutes and not 24 hours.
TEST(Age, UnreadableDatesShowNoAgeAndDoNotMoveTheNextOnes) {
    const Garde_TZ paris("Europe/Paris");
    const QDateTime maintenant(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime);
    EXPECT_EQ(ages({-1, 5, -1, 3}, Table_Integree::Francais, maintenant),
              (std::vector<QString>{"", "il y a 5 minutes", "", "il y a 3 minutes"}));
}

TEST(Age, GmtDatesAreComparedInLocalTime) {
    // 10:00 GMT is 11:00 in Paris in winter and 12:00 in summer; now is 12:30 local.
    const Garde_TZ paris("Europe/Paris");
    // Two calculators are used, so the summer date is not checked against the winter one.
    Calcul_Ages hiver, ete;
    const Age_Item a = hiver.Age("Fri, 15 Mar 2024 10:00:00 GMT",
                                 QDateTime(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime));
    EXPECT_EQ(a.heures, 1);
    EXPECT_EQ(a.minutes, 30);
    const Age_Item b = ete.Age("Mon, 15 Jul 2024 10:00:00 GMT",
                               QDateTime(QDate(2024, 7, 15), QTime(12, 30), Qt::LocalTime));
    // In July Paris is two hours ahead, so 12:30 local is 10:30 GMT, only 30 minutes after
    // publication.
    EXPECT_EQ(b.heures, 0);
    EXPECT_EQ(b.minutes, 30);
}

TEST(Age, FutureDatesShowNoAgeAndCarriedHoursNeverWrap) {
    const Garde_TZ paris("Europe/Paris");
    const QDateTime maintenant(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime);
    C_Langue table;
    table.Charge_Texte(Contenu_Table(Table_Integree::Francais));
    const auto lookup = [&table](const QString& k) { return table.LookupText(k); };
    // This date is five minutes before now. After each odd date it shows whether that date changed
    // how the next item is counted.
    const QByteArray cinq = Date_Rss(maintenant.toUTC().addSecs(-300));
    struct Cas {
        const char* nom;
        std::vector<QByteArray> dates;
        std::vector<QString> textes;
    };
    const Cas cas[] = {
        // 14:00 in Paris: half an hour ahead.
        {"ahead of now", {"Fri, 15 Mar 2024 13:00:00 GMT", cinq}, {"", "il y a 5 minutes"}},
        {"year 9999", {"Fri, 31 Dec 9999 23:59:59 GMT", cinq}, {"", "il y a 5 minutes"}},
        {"one second ahead",
         {Date_Rss(maintenant.toUTC().addSecs(1)), cinq},
         {"", "il y a 5 minutes"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Calcul_Ages calcul;
        std::vector<QString> textes;
        for (const QByteArray& d : c.dates)
            textes.push_back(Texte_Age(calcul.Age(d, maintenant), lookup));
        EXPECT_EQ(textes, c.textes);
    }
    // About 1,094,700 hours, beyond 16 bits: the next item is still counted older.
    Calcul_Ages calcul;
    const Age_Item vieux = calcul.Age("Mon, 01 Jan 1900 12:00:00 GMT", maintenant);
    const Age_Item suivant = calcul.Age(cinq, maintenant);
    // The item that is five minutes old is carried to at least the old item's hour count, but to
    // less than one day more. The carried count is not cut down to a small integer.
    EXPECT_GT(vieux.heures, 1000000);
    EXPECT_GE(suivant.heures, vieux.heures);
    EXPECT_LT(suivant.heures, vieux.heures + 24);
}

// Lien_Web accepts http and https in any letter case, with spaces around the address and entities
// in the query. It rejects other schemes, a bare host, and a scheme with nothing after it.
TEST(Lien_Web, OnlyHttpAndHttpsAddresses) {
    for (const char* oui :
         {"http://a.test/x", "https://a.test/?q=1&amp;r=2", " http://a.test/ ", "HTTP://A.TEST/"}) {
        SCOPED_TRACE(oui);
        EXPECT_TRUE(Lien_Web(oui));
    }
    for (const char* non : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://a.test/",
                            "a.test/page", "http://", "mailto:a@b.test"}) {
        SCOPED_TRACE(non);
        EXPECT_FALSE(Lien_Web(non));
    }
}

} // namespace
