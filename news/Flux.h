#pragma once
// A feed's text cut into items, the fields of an item, and the age shown under its title.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace vantrel {

constexpr int Items_Max = 10;

// The texts between "<item" and "</item>", at most Items_Max; none when the text holds no
// "<item". A round whose "</item>" is missing repeats the previous round's item.
std::vector<QByteArray> Decoupe_Items(QByteArrayView texte);
// The text between the opening and the closing tag, CR, TAB and LF removed; empty when a
// tag is missing. Entities are left as they are.
QByteArray Champ_Item(QByteArrayView item, QByteArrayView ouvre, QByteArrayView ferme);
// Removes the first "[" and then the first "]".
QByteArray Nettoie_Titre(QByteArray titre);

struct Item_Rss {
    QByteArray Titre; // cleaned
    QByteArray Lien;
    QByteArray Date; // the pubDate text
};
std::vector<Item_Rss> Items_Rss(QByteArrayView texte);

// An RFC 822 date ("Tue, 10 Jun 2003 04:00:00 GMT"; a numeric or named zone, GMT when
// none), in UTC; invalid when it cannot be read.
QDateTime Date_Rfc822(QByteArrayView texte);

struct Age_Item {
    bool lisible = false;
    qint64 heures = 0;
    qint64 minutes = 0;
};

// The ages of a feed's items, in order: each item counts its hours from its date to now in
// local time, and takes 24 hours more while it would look newer than the previous item.
class Calcul_Ages {
public:
    // maintenant: local time. An unreadable date, or one after maintenant, gives no age and
    // leaves the next items compared with the last item that had one.
    Age_Item Age(QByteArrayView date, const QDateTime& maintenant);

private:
    qint64 precedentes_ = 0;
};

// LookupText("it was") + " " + hours and the word "hour" (with "s" from 2), or, under one
// hour, minutes and the word "minut" (with "s" from 2); empty for an unreadable date.
QString Texte_Age(const Age_Item& age, const std::function<QString(const QString&)>& LookupText);

// Whether an item's link may be handed to a browser: an http or https address.
bool Lien_Web(QByteArrayView lien);

} // namespace vantrel
