#pragma once
// Small file helpers for the store tests.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vantrel::test {

inline void Ecrit_Fichier(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + chemin.toStdString());
    f.write(octets);
}

inline QByteArray Lit_Fichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace vantrel::test
