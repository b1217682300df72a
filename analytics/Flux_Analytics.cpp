#include "analytics/Flux_Analytics.h"

namespace vantrel {

namespace {

constexpr QStringView Marque_Mot = u"type='text'>ga:keyword=";
constexpr QStringView Marque_Fin_Mot = u" | ga:pagePath";
constexpr QStringView Marque_Chemin = u"name='ga:pagePath' value='";
constexpr QStringView Marque_Fin_Valeur = u"'/>";
constexpr QStringView Marque_Visites = u"name='ga:visits' type='integer' value='";
constexpr QStringView Marque_Total = u"ga:visits' type='integer' value='";

// The marker scanner: each step searches a marker from the cursor, takes the text before it
// and moves the cursor past it.
class Curseur {
public:
    explicit Curseur(QStringView t) : t_(t) {}
    bool Trouve(QStringView marque) {
        const qsizetype p = t_.indexOf(marque, pos_);
        if (p < 0)
            return false;
        avant_ = t_.sliced(pos_, p - pos_);
        pos_ = p + marque.size();
        return true;
    }
    QStringView Avant() const { return avant_; }

private:
    QStringView t_;
    qsizetype pos_ = 0;
    QStringView avant_;
};

} // namespace

QString Normalise_Mot(QString mot) {
    mot.replace(QLatin1Char('"'), QLatin1Char(' '));
    mot.replace(QLatin1Char('+'), QLatin1Char(' '));
    mot.replace(QLatin1String("  "), QLatin1String(" "));
    mot.replace(QLatin1String("  "), QLatin1String(" "));
    return mot;
}

std::vector<Entree_Flux> Lit_Entrees(QStringView texte) {
    std::vector<Entree_Flux> out;
    Curseur c(texte);
    if (!c.Trouve(Marque_Mot))
        return out;
    while (true) {
        Entree_Flux e;
        if (!c.Trouve(Marque_Fin_Mot))
            break;
        e.mot = Normalise_Mot(c.Avant().toString());
        if (!c.Trouve(Marque_Chemin) || !c.Trouve(Marque_Fin_Valeur))
            break;
        QStringView chemin = c.Avant();
        // The last character, whole (a character beyond the basic plane is two units).
        if (!chemin.isEmpty()) {
            const qsizetype n = chemin.size() >= 2 && chemin.back().isLowSurrogate() &&
                                        chemin[chemin.size() - 2].isHighSurrogate()
                                    ? 2
                                    : 1;
            chemin.chop(n);
        }
        e.chemin = chemin.toString();
        if (!c.Trouve(Marque_Visites) || !c.Trouve(Marque_Fin_Valeur))
            break;
        e.visites = c.Avant().toString();
        out.push_back(std::move(e));
        if (!c.Trouve(Marque_Mot))
            break;
    }
    return out;
}

int Lit_Total(QStringView texte) {
    const qsizetype p = texte.indexOf(Marque_Total);
    if (p < 0)
        return 1;
    QStringView dix = texte.sliced(p + Marque_Total.size());
    dix = dix.first(std::min<qsizetype>(10, dix.size()));
    // Without the closing "'/" among them (a total of nine digits or more) nothing is read.
    const qsizetype f = dix.indexOf(u"'/");
    dix = dix.first(std::max<qsizetype>(f, 0));
    bool ok = false;
    const int v = dix.trimmed().toInt(&ok);
    return ok ? v : 1;
}

std::optional<QByteArray> Lit_Jeton(const QByteArray& corps) {
    const qsizetype p = corps.indexOf("Auth=");
    if (p < 0)
        return std::nullopt;
    QByteArray jeton = corps.mid(p + 5);
    // Only its own line, ended by CR or LF: what follows must not reach the header.
    for (qsizetype i = 0; i < jeton.size(); ++i)
        if (jeton[i] == '\r' || jeton[i] == '\n') {
            jeton.truncate(i);
            break;
        }
    return jeton;
}

QByteArray Corps_Multipart(const std::vector<std::pair<QByteArray, QByteArray>>& champs,
                           const QByteArray& frontiere) {
    QByteArray b;
    for (const auto& [nom, valeur] : champs) {
        b += "--" + frontiere + "\r\n";
        b += "Content-Disposition: form-data; name=\"" + nom + "\"\r\n\r\n";
        b += valeur + "\r\n";
    }
    b += "--" + frontiere + "--\r\n";
    return b;
}

} // namespace vantrel
