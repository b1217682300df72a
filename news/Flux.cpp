/*
 * Parses RSS text with plain byte searches rather than an XML parser. Decoupe_Items cuts the text
 * into item bodies, Champ_Item takes the first tagged field of a body, and Items_Rss builds the
 * title, link and date of each item. Date_Rfc822 turns the date into UTC, and Calcul_Ages measures
 * the age against the local clock while remembering the previous item's hours. Texte_Age and
 * Lien_Web serve the display.
 */
#include "news/Flux.h"

#include "store/Texte.h"

#include <QTimeZone>
#include <QUrl>

namespace vantrel {

std::vector<QByteArray> Decoupe_Items(QByteArrayView texte) {
    std::vector<QByteArray> items;
    const qsizetype debut = texte.indexOf("<item");
    if (debut < 0)
        return items;
    // Only the 5 bytes of "<item" are skipped, so the rest of the opening tag, such as ">" or
    // attributes, stays at the start of the body.
    QByteArrayView reste = texte.sliced(debut + 5);
    QByteArray item;
    for (;;) {
        const qsizetype fin = reste.indexOf("</item>");
        if (fin >= 0) {
            item = reste.first(fin).toByteArray();
            reste = reste.sliced(fin + 7);
        }
        items.push_back(item);
        // At most Items_Max bodies are returned.
        if (static_cast<int>(items.size()) >= Items_Max)
            break;
        const qsizetype suivant = reste.indexOf("<item");
        if (suivant < 0)
            break;
        reste = reste.sliced(suivant + 5);
    }
    return items;
}

// Only the first occurrence counts; CR, tab and LF are dropped, while spaces, CDATA markers and
// entities are kept as they are.
QByteArray Champ_Item(QByteArrayView item, QByteArrayView ouvre, QByteArrayView ferme) {
    const qsizetype i = item.indexOf(ouvre);
    if (i < 0)
        return {};
    const QByteArrayView apres = item.sliced(i + ouvre.size());
    const qsizetype j = apres.indexOf(ferme);
    if (j < 0)
        return {};
    QByteArray v;
    v.reserve(j);
    for (char c : apres.first(j))
        if (c != '\r' && c != '\t' && c != '\n')
            v += c;
    return v;
}

QByteArray Nettoie_Titre(QByteArray titre) {
    // Only the first '[' and the first ']' are removed: "[a] [b]" becomes "a [b]".
    if (const qsizetype i = titre.indexOf('['); i >= 0)
        titre.remove(i, 1);
    if (const qsizetype i = titre.indexOf(']'); i >= 0)
        titre.remove(i, 1);
    return titre;
}

std::vector<Item_Rss> Items_Rss(QByteArrayView texte) {
    std::vector<Item_Rss> items;
    for (const QByteArray& i : Decoupe_Items(texte))
        items.push_back({Nettoie_Titre(Champ_Item(i, "<title>", "</title>")),
                         Champ_Item(i, "<link>", "</link>"),
                         Champ_Item(i, "<pubDate>", "</pubDate>")});
    return items;
}

namespace {

bool entier(QByteArrayView t, int& v) {
    // At most nine digits keeps v below 1 000 000 000, within int; signs and spaces are refused.
    if (t.isEmpty() || t.size() > 9)
        return false;
    v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// Offset of a zone in minutes; false when the text is no zone.
bool zone(QByteArrayView z, int& minutes) {
    // Callers pass no empty word. "+0530" and "+05:30" both give 5 × 60 + 30 = 330 minutes, and
    // minutes of 60 or more are refused.
    if ((z[0] == '+' || z[0] == '-') && z.size() >= 5) {
        QByteArray chiffres = z.sliced(1).toByteArray();
        chiffres.replace(":", "");
        int v = 0;
        if (chiffres.size() != 4 || !entier(chiffres, v) || v % 100 >= 60)
            return false;
        minutes = (v / 100 * 60 + v % 100) * (z[0] == '-' ? -1 : 1);
        return true;
    }
    static const struct {
        const char* nom;
        int heures;
    } noms[] = {{"GMT", 0},  {"UT", 0},   {"UTC", 0},  {"Z", 0},    {"EST", -5}, {"EDT", -4},
                {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    for (const auto& n : noms)
        if (Egal_Sans_Casse(z, n.nom)) {
            minutes = n.heures * 60;
            return true;
        }
    // The dates are given in GMT: another name changes nothing.
    for (char c : z)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    minutes = 0;
    return true;
}

} // namespace

QDateTime Date_Rfc822(QByteArrayView texte) {
    QByteArray t = texte.toByteArray();
    t.replace(',', ' ');
    // Commas become spaces, so a leading weekday joined to a comma becomes its own word. Once the
    // weekday is dropped, the words must be day, month, year, time and an optional zone.
    QList<QByteArray> mots = t.simplified().split(' ');
    mots.removeAll(QByteArray());
    if (mots.isEmpty())
        return {};
    // The day of the week is optional.
    if (!mots[0].isEmpty() && !(mots[0][0] >= '0' && mots[0][0] <= '9'))
        mots.removeFirst();
    if (mots.size() < 4 || mots.size() > 5)
        return {};
    static const char* const mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int jour = 0, m = 0, annee = 0;
    if (!entier(mots[0], jour) || !entier(mots[2], annee))
        return {};
    // The month matches on its first three letters in any case, so "June" and "jun" both give 6.
    for (int i = 0; i < 12; ++i)
        if (Egal_Sans_Casse(QByteArrayView(mots[1]).first(std::min<qsizetype>(3, mots[1].size())),
                            mois[i]) &&
            mots[1].size() >= 3)
            m = i + 1;
    if (m == 0)
        return {};
    // Two-digit years 00–49 are read as 2000–2049 and 50–99 as 1900–1999; any other length but
    // four is refused.
    if (mots[2].size() == 2)
        annee += annee < 50 ? 2000 : 1900;
    else if (mots[2].size() != 4)
        return {};
    const QList<QByteArray> hms = mots[3].split(':');
    if (hms.size() < 2 || hms.size() > 3)
        return {};
    int h = 0, mi = 0, s = 0;
    if (!entier(hms[0], h) || !entier(hms[1], mi) || (hms.size() == 3 && !entier(hms[2], s)))
        return {};
    int decalage = 0;
    if (mots.size() == 5 && !zone(mots[4], decalage))
        return {};
    const QDate d(annee, m, jour);
    const QTime heure(h, mi, s);
    if (!d.isValid() || !heure.isValid())
        return {};
    // The offset is subtracted: 12:00 at -0500 has an offset of -300 minutes, so it becomes 17:00
    // UTC.
    return QDateTime(d, heure, Qt::UTC).addSecs(-60LL * decalage);
}

Age_Item Calcul_Ages::Age(QByteArrayView date, const QDateTime& maintenant) {
    const QDateTime gmt = Date_Rfc822(date);
    if (!gmt.isValid() || !maintenant.isValid())
        return {};
    // Both as wall-clock times of this machine, as the local clock reads them.
    const QDateTime locale = gmt.toLocalTime();
    const QDateTime de(locale.date(), locale.time(), Qt::UTC);
    const QDateTime a(maintenant.date(), maintenant.time(), Qt::UTC);
    const qint64 ms = de.msecsTo(a);
    // A date still to come (a wrong clock here or there) has no age to show.
    if (ms < 0)
        return {};
    Age_Item age;
    age.lisible = true;
    age.heures = ms / 3600000;
    age.minutes = (ms / 60000) % 60;
    // precedentes_ holds the previous item's hours, and an age below it is raised by whole days
    // until it is not. Example: previous 30 h, now 2 h 10 min: x = 130, cible = 1800, (1800 − 130
    // + 1439) / 1440 = 2 days, giving 50 h 10 min.
    const qint64 cible = static_cast<qint64>(precedentes_) * 60;
    const qint64 x = age.heures * 60 + age.minutes;
    if (x < cible)
        age.heures += 24 * ((cible - x + 1439) / 1440);
    precedentes_ = age.heures;
    return age;
}

QString Texte_Age(const Age_Item& age, const std::function<QString(const QString&)>& LookupText) {
    if (!age.lisible)
        return {};
    QString t = LookupText(QStringLiteral("it was")) + QLatin1Char(' ');
    // Hours are shown once there is at least one; the "s" is appended to the looked-up word for
    // two or more, so 0 and 1 stay singular.
    if (age.heures != 0) {
        t += QString::number(age.heures) + QLatin1Char(' ') + LookupText(QStringLiteral("hour"));
        if (age.heures >= 2)
            t += QLatin1Char('s');
    } else {
        t += QString::number(age.minutes) + QLatin1Char(' ') + LookupText(QStringLiteral("minut"));
        if (age.minutes >= 2)
            t += QLatin1Char('s');
    }
    return t;
}

bool Lien_Web(QByteArrayView lien) {
    // Only absolute http or https addresses with a host pass; surrounding blanks are trimmed after
    // conversion to Unicode.
    const QUrl u(Vers_Unicode(lien).trimmed());
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

} // namespace vantrel
